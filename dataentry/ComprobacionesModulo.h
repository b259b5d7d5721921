#pragma once
// The data checks as data entry runs them: each one first numbers the rows of
// its work table in the table's present order (when the data module has the
// table open), marks the module as checking and holds the error list's views
// while it writes into the error table. Without the module or its tables the
// row numbers are those the last table copy left, so a headless run reports
// the same rows. Nothing runs while EventosActivos is 0 (the main window is
// closing its child windows). The main window's data services
// (shell/ui/ServiciosVentana.h) run them on DataMod.
#include <string>

namespace entrada {

class TDataMod;

void CompruebaNomAsigDatos(TDataMod* m);
void CompruebaAsigDatos(TDataMod* m);
void CompruebaAsigProfDatos(TDataMod* m);
// 1 when it reported something; 0 also when the kind's table is open and empty.
int CompruebaEntidadesDatos(TDataMod* m, const std::string& tipo, int registro);

} // namespace entrada
