#pragma once
// The groups of the data folder follow from the placed types: the export and
// the groups editor rebuild the table `grupos` from `tipgrup` and `cursos`.
#include "organiser/Esquema.h"

#include <string_view>

namespace organizador {

// Empties `grupos` and appends one row per distinct TNCG of `tipgrup` (in
// TNCG order) whose course is in `cursos`, numbered 1, 2, ...: ABREV is the
// course's ABREV followed by the group letter, TURNO, NIVEL and CURSO come
// from the course. The new rows are worked out before the table is touched.
// Throws plat::ErrorTabla.
void RehaceGrupos(std::string_view baseDatos = kBaseDatos);

} // namespace organizador
