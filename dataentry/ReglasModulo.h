#pragma once
// Every rule of the data module's tables, installed at once on a module just
// made: the new-record handlers (dataentry/ReglasNuevoRegistro.h), the delete
// handlers (dataentry/Borrado.h), the rules that write a new abbreviation's
// carry with its row (dataentry/Renombrado.h) and the template tables' rules
// (dataentry/Plantillas.h). The rules use the module; the module knows none
// of them, so whoever makes it (the program, a tool, a test) installs them.

namespace entrada {

class TDataMod;

void InstalaReglasModulo(TDataMod& m);

} // namespace entrada
