#pragma once
// The main window's side of what the engine asks of the program while it
// works (model/ServiciosDatos.h): the text of status panel 0, the hourglass,
// the progress meter OvcMeter1 and the memory warning. The main window
// installs one for its lifetime. Data entry adds its parts (the error table,
// the data checks, the subject table's renumbering) to this same object;
// until then those keep the defaults they inherit.
#include "model/ServiciosDatos.h"

class TMainForm;

class TServiciosVentana : public ServiciosDatos
{
  public:
    explicit TServiciosVentana(TMainForm& ventana);
    ~TServiciosVentana() override;
    TServiciosVentana(const TServiciosVentana&) = delete;
    TServiciosVentana& operator=(const TServiciosVentana&) = delete;

    void AjustarPanelSol() override;
    void TextoEstado(const std::string& texto) override;
    void CursorEspera(bool espera) override;
    void Progreso(int porcentaje) override;
    void MensajeMemoria(const std::string& donde) override;

  protected:
    TMainForm& Ventana() const { return ventana_; }

  private:
    TMainForm& ventana_;
    int esperas_ = 0; // hourglasses put up and not yet taken down
};
