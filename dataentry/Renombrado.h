#pragma once
// Keeping the model and the work tables in step while the user edits a
// subject name, teacher, group or room: the edited row goes into its slot and
// a changed abbreviation follows into every subject line and teacher-subject
// row that refers to the slot by its resolved index (lines with a pattern
// such as "*..." are not resolved to it and stay). The subject-line and
// teacher-subject tables are rewritten only when some text really changed,
// so an edit of a name alone writes nothing.
#include "dataentry/Borrado.h"

#include <vector>

namespace entrada {

class TDataMod;

} // namespace entrada

namespace plat {
class Tabla;
}

namespace entrada {

// What a carry touched.
struct Renombrado
{
    std::vector<int> lineas; // the subject lines whose text changed
    bool asigProf = false;   // some teacher-subject row's text changed
    bool Algo() const { return !lineas.empty() || asigProf; }
};

// Copies the abbreviation of subject name `id` into ASIG of the lines whose
// subject it is and into ACTIV of the lines whose activity it is, and into
// ASIG of the teacher-subject rows naming it.
Renombrado RenombraNomAsigModelo(int id);
// Copies the abbreviation of teacher, group or room `id` into PROF, GRUP or
// AULA of its lines and, for a teacher, into PR1..PR10 of the rows where it
// is listed.
Renombrado RenombraEntidadModelo(ClaseEntidad c, int id);

// Writes the texts (ASIG, GRUP, PROF, AULA, ACTIV) of those subject lines
// into their rows of asig.dbf, found by ID whatever filter the module's
// objects have; only those rows are written, and only where a text differs.
// Returns how many.
int EscribeTextosLineas(TDataMod& m, const std::vector<int>& lineas);

// The change handlers' work for the row just edited in the module's table of
// that kind (TablaNomAsg, TablaProf, TablaGrup, TablaAula): nothing while the
// program writes a table, a check runs or a new record is being given its
// slot; else the row into its slot, the carry, the tables rewritten where it
// touched something (the lines' rows only) and the keys resolved again.
// true when it ran.
//
// A subject name's row is edited in place: its carry reaches the model as
// it is typed, and the tables only with the row, when it is written (the
// rules below). Its handler, run on the row as its file holds it again (an
// edit refused or cancelled), takes the model back and drops the carry the
// tables never took. A teacher's, group's or room's row is written first:
// its handler carries into the tables at once.
bool RegistroNomAsigEditado(TDataMod& m);
bool RegistroEntidadEditado(TDataMod& m, ClaseEntidad c);

// The rules of the subject-name, teacher, group and room tables that write a
// new abbreviation's carry with the row: before the row is written, the row's
// table and the tables its carry rewrites (subject lines, teacher-subject
// rows) are held, so that one another program keeps stops the edit before
// anything is written; once it is, the carry is written under the same hold
// (the table's write is one command, plat::OrdenReservada).
void InstalaReglasRenombrado(TDataMod& m);
// The same for a subject-line table (TablaAsig, TablaAsigEstruct) or the
// teacher-subject table: as each field of the row receives a value the user
// typed (the row is in edit or insert and modified), the row goes into the
// model slot its ID names, so the page check, the save and the next insert
// see it. Nothing while the program writes a table or a check runs.
bool RegistroLineaEditado(TDataMod& m, plat::Tabla& t);

} // namespace entrada
