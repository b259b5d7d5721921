#pragma once
// The main window's side of what the engine asks of the program while it
// works (model/ServiciosDatos.h): the text of status panel 0, the hourglass,
// the progress meter OvcMeter1 and the memory warning. The main window
// installs one for its lifetime. Data entry's parts go to the data module
// (DataMod, made before the main window): the error table, the checking mark,
// the subject grids' controls, the subject table's renumbering, the
// teacher-subject rows of undetermined teachers, the data checks, which
// number the rows of the module's tables first
// (dataentry/ComprobacionesModulo.h), and those rows (dataentry/FilasError.h).
// It reaches the window as LadoPrincipal.
#include "model/ServiciosDatos.h"

#include <string>
#include <vector>

class LadoPrincipal;

class TServiciosVentana : public modelo::ServiciosDatos
{
  public:
    explicit TServiciosVentana(LadoPrincipal& ventana);
    ~TServiciosVentana() override;
    TServiciosVentana(const TServiciosVentana&) = delete;
    TServiciosVentana& operator=(const TServiciosVentana&) = delete;

    void AjustarPanelSol() override;

    // ---- data entry: the data module's side (dataentry/Modulo.h) ----
    void AnadeError(const std::string& texto, const std::string& tabla, int linea, int item) override;
    void VaciarErrores() override;
    void PonComprobando(int valor) override;
    void ActivaVistasAsig(bool activas) override;
    bool RenumeraTablaAsig(std::vector<int>& idsEnOrden) override;
    void CompletaAsigProf() override;
    void CompruebaNomAsig() override;
    void CompruebaAsig() override;
    void CompruebaAsigProf() override;
    int CompruebaEntidades(const std::string& tipo, int registro) override;
    int FilaEntidad(modelo::TablaEntidades tabla, int slot) override;

    void TextoEstado(const std::string& texto) override;
    void CursorEspera(bool espera) override;
    void Progreso(int porcentaje) override;
    void MensajeMemoria(const std::string& donde) override;

  private:
    LadoPrincipal& ventana_;
    int esperas_ = 0; // hourglasses put up and not yet taken down
    bool errorTablaAvisado_ = false;
};
