#pragma once
// The data module's new-record rules: the AlNuevoRegistro handlers of the
// subject-name, teacher, group, room, subject-line (main and lower grids) and
// teacher-subject tables. A new row gets the lowest free model slot as ID, a
// new N and its defaults; teachers, groups and rooms are posted at once and
// read into their slot. What a rule reads of the data frame (filter bar,
// active page, LFlex, the master tables' current rows) comes through
// TDataMod::Marco().
#include <string>

namespace entrada {

class TDataMod;

} // namespace entrada

namespace plat {
class Tabla;
}

namespace entrada {

// The handlers themselves, for a table object of the module.
void NuevoRegistroNomAsg(TDataMod& m, plat::Tabla& t);
void NuevoRegistroProf(TDataMod& m, plat::Tabla& t);
void NuevoRegistroGrup(TDataMod& m, plat::Tabla& t);
void NuevoRegistroAula(TDataMod& m, plat::Tabla& t);
void NuevoRegistroAsig(TDataMod& m, plat::Tabla& t);        // main grid (TablaAsig)
void NuevoRegistroAsigEstruct(TDataMod& m, plat::Tabla& t); // lower grids (TablaAsigEstruct)
void NuevoRegistroAsigProf(TDataMod& m, plat::Tabla& t);

// Helpers the rules use, for other writers of new rows.
// A filter-bar text without the blanks (and control characters) around it;
// only blanks is empty.
std::string RecortaBlancos(const std::string& s);
// The abbreviation of a new teacher, group or room: the text of its N when it
// fits four characters, else "" (the entity check then reports it).
std::string AbrevDeNumero(int n);
// COLORFONDO of a new subject name whose N is `n`: the decimal text of
// PaletaColores[n mod 23] (a 0x00BBGGRR value).
std::string ColorFondoNuevo(int n);

// Installs the seven new-record handlers on the module's tables.
void InstalaReglasNuevoRegistro(TDataMod& m);

} // namespace entrada
