#pragma once
// Copying between the work tables and the in-memory model, table by table
// and in both directions, as plain operations over the
// data module's table objects; the data frame exposes them under the same
// names (LeeTablas is reached by name).
//
//   write  (model -> table): empties the table and appends one row per record
//          in use, in slot order, with the module's events off;
//   read   (table -> model): walks the whole table and puts every row into
//          the slot its ID names, then runs the table's check;
//   read-record: puts the current row of a table into one slot.
//
// The reads mirror the table, so nothing stays that the user deleted: a teacher, group or
// room slot without a row is freed (its occupancy grid stays), and an empty
// group or subject-line table empties the model's groups or lines. A short
// CUAD1/CUAD2 leaves '.' in the cells it does not cover; a colour or style
// text that is no number reads as 0. LeeAsig reads every row once whatever
// index the table is on: the three-digit rewrite of NCON/NCONFLEX is applied
// after the walk.
#include <string>

namespace entrada {

class TDataMod;

} // namespace entrada

namespace plat {
class Tabla;
}

namespace entrada {

// ---- writes ----
void EscribeNomAsig(TDataMod& m);
void EscribeProfes(TDataMod& m);
void EscribeGrupos(TDataMod& m);
void EscribeAulas(TDataMod& m);
void EscribeAsig(TDataMod& m);
void EscribeAsigProf(TDataMod& m);
void EscribeConex(TDataMod& m);

// ---- reads ----
void LeeNomAsig(TDataMod& m);
void LeeProfes(TDataMod& m);
void LeeGrupos(TDataMod& m);
void LeeAulas(TDataMod& m);
void LeeAsig(TDataMod& m);
void LeeAsigProf(TDataMod& m);

// ---- read-record: the current row into slot `id` (ignored at or past the
// array's capacity) ----
void LeeRegistroNomAsig(TDataMod& m, int id);
void LeeRegistroProf(TDataMod& m, int id);
void LeeRegistroGrupo(TDataMod& m, int id);
void LeeRegistroAula(TDataMod& m, int id);
void LeeRegistroAsigProf(TDataMod& m, int id);
// From the current row of `tabla` (TablaAsig or TablaAsigEstruct). A
// connection number typed with fewer than three digits puts the row in edit
// state with the three-digit text; the next move or post stores it.
void LeeRegistroAsig(plat::Tabla& tabla, int id);

// Every table and the data comment (before a generation run).
void LeeTablas(TDataMod& m);

// Adds the teacher-subject rows that lines with an undetermined teacher
// ("*...") need: one per subject, level and course.
void CompletaAsigProf();

// The teacher, group or room grid split into CUAD1 and CUAD2 for `celdas`
// cells of the week (CUAD1 cells 0..199, CUAD2 the rest), and back.
void DivideCuadro(const char* cuadro, int celdas, std::string& cuad1, std::string& cuad2);
void UneCuadro(char* cuadro, int celdas, const std::string& cuad1, const std::string& cuad2);

} // namespace entrada
