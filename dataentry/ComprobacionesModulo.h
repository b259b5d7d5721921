#pragma once
// The data checks as data entry runs them: each one first numbers the rows of
// its work table in the table's present order (when the data module has the
// table open), marks the module as checking and holds the error list's views
// while it writes into the error table. Without the module or its tables the
// row numbers are those the last table copy left, so a headless run reports
// the same rows. Nothing runs while EventosActivos is 0 (the main window is
// closing its child windows).
#include "model/ServiciosDatos.h"

#include <string>
#include <vector>

class TDataMod;

void CompruebaNomAsigDatos(TDataMod* m);
void CompruebaAsigDatos(TDataMod* m);
void CompruebaAsigProfDatos(TDataMod* m);
// 1 when it reported something; 0 also when the kind's table is open and empty.
int CompruebaEntidadesDatos(TDataMod* m, const std::string& tipo, int registro);

// Data entry's side of the data services, over the data module in use
// (DataMod; without it each part does what a headless run does): the error
// table, the checks, the subject table's renumbering and the checking mark.
// The main window's services add the status bar, hourglass and meter.
class ServiciosEntradaDatos : public ServiciosDatos
{
  public:
    void AnadeError(const std::string& texto, const std::string& tabla, int linea, int item) override;
    void VaciarErrores() override;

    void CompruebaNomAsig() override;
    void CompruebaAsig() override;
    void CompletaAsigProf() override;
    void CompruebaAsigProf() override;
    int CompruebaEntidades(const std::string& tipo, int registro) override;

    void PonComprobando(int valor) override;
    void ActivaVistasAsig(bool activas) override;
    bool RenumeraTablaAsig(std::vector<int>& idsEnOrden) override;
};
