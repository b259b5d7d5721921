#pragma once
// What the difficulty order (Numerar) and the feasibility checks (Pruebas)
// share: the organise record of every subject line and the class hours and
// loads of every group, teacher and room.
#include "model/Escuela.h"
#include <cstdint>

namespace modelo {

// The organise record of a subject line.
struct TPesoLinea
{
    int32_t Linea;
    int32_t CeldasPermitidas; // half-hour cells the line may stand in
    float Peso;               // difficulty weight; the sort key
};

// The school holds the records (PesosLineas: NumLineasAsig + 5, allocated by
// Numerar, freed by Apila), the class half-hours of every group, teacher and
// room (filled by the checks, kept until the next Numerar), the weighted load
// of every group (kept for the weighting test of the search), the loads of the
// warnings and connection sizes (only while Numerar runs) and the records
// allocated in each.

} // namespace modelo
