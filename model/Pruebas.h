#pragma once
// Feasibility checks before organising: the data checks, the class hours of
// every group, teacher and room, the cells each subject line may use, the size
// of each connection and, in a full generation and when the user asks for
// them, warnings on the capacity of the timetable. Every finding is a row of
// the error table; any numbered row stops the preparation.
#include "model/Modelo.h"

namespace modelo {

// 1 when nothing was found; 0 when the model has no subject names, a finding
// was written or a step failed.
int Pruebas(TEscuela& esc);

// Numbers the subject lines (TAuxAsig::N) in the order of the subject table;
// resolves the references again. 0 when that resolution failed.
int RenumeraLineasAsig(TEscuela& esc);

} // namespace modelo
