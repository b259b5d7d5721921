#pragma once
// State of the data-entry unit shared by the data module, its new-record
// rules, the transfers between the work tables and the model, and the data
// frame: the change flags, the subject-line error mark and the sort-index
// names of the pages. Plain globals, one per concept, as the frame and its
// neighbours read and set them.
#include <string>

namespace entrada {

// A work table was edited since the last check that found no errors.
extern int TablasModificadas;
// Rows were added or deleted, or subject lines or teacher-subject rows
// changed, since the last page check.
extern int EstructuraModificada;
// Something changed since the last page check (the page check clears it).
extern int CambiosPendientes;
// The error table holds a row about a subject line (TABLA "ASIG", LINEA >= 0):
// the subject-line filter bar stays off while it is set.
extern int ErroresEnAsig;

// The record number of the teacher, group and room table when the user last
// moved to another row of it (-1 none yet): the side panels follow a move to
// another record, not every change of the row.
extern int UltimoRegistroProf, UltimoRegistroGrup, UltimoRegistroAula;

// Index names by which the pages order their tables.
extern std::string IndiceNomAsg;   // "ABREV": subject-name page
extern std::string IndiceAsigProf; // "ASIG": teacher-subject page
extern std::string IndiceAsig;     // "ASIG": subject-line and cross-table pages
extern std::string IndiceProf;     // "ASIG": subject lines under the teacher page
extern std::string IndiceGrup;     // "ASIG": ... under the group page
extern std::string IndiceAula;     // "ASIG": ... under the room page
extern std::string IndiceConex;    // "ASIG": ... under the connection page

// Back to the values the program starts with (tests).
void ReiniciaEstadoMarco();

} // namespace entrada
