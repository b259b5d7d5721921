#pragma once
// Placement rules: the alternation of a subject's sessions over the days and
// the count, block and pair preference codes evaluated against occupancy
// grids. They steer the cell test, value change combinations and fill the
// placement report.
#include "model/Modelo.h"

#include <cstdint>

namespace modelo {

// 2 the alternation is met, 1 partly met, 0 not met.
uint8_t EvaluaAlternancia(TEscuela& esc, TSesion* s, int celda, uint8_t nivel);
inline uint8_t EvaluaAlternancia(TSesion* s, int celda, uint8_t nivel)
{
    return EvaluaAlternancia(Escuela(), s, celda, nivel);
}

// 0 when every count, block and pair code of `codigos` (ten 4-character codes)
// is met with a session at `celda`, else the shortfall of the first code that
// is not. Count codes whose mark is below `tipoMinimo` ('.' < 'a' < 'd' < 'o'
// < 'p' < 'x' < 'z') are skipped. A cell is occupied when it holds a session.
int EvaluaMacrosCuadro(TEscuela& esc, const int32_t* ocupacion, const char* codigos, int celda,
                       uint8_t tipoMinimo);
inline int EvaluaMacrosCuadro(const int32_t* ocupacion, const char* codigos, int celda, uint8_t tipoMinimo)
{
    return EvaluaMacrosCuadro(Escuela(), ocupacion, codigos, celda, tipoMinimo);
}
// The same on the session's own grid, where only cells holding a session of
// the session's subject line count as occupied.
int EvaluaMacrosSesion(TEscuela& esc, TSesion* s, const char* codigos, int celda, uint8_t tipoMinimo);
inline int EvaluaMacrosSesion(TSesion* s, const char* codigos, int celda, uint8_t tipoMinimo)
{
    return EvaluaMacrosSesion(Escuela(), s, codigos, celda, tipoMinimo);
}
// false when none of the ten codes is a count, block or pair code: then
// EvaluaMacrosCuadro and EvaluaMacrosSesion answer 0 whatever the grid and cell.
bool CodigosEvaluables(const char* codigos);
// How far the codes are from being met by the timetable as it stands.
int CuentaMacrosIncumplidas(TEscuela& esc, const int32_t* ocupacion, const char* codigos);
inline int CuentaMacrosIncumplidas(const int32_t* ocupacion, const char* codigos)
{
    return CuentaMacrosIncumplidas(Escuela(), ocupacion, codigos);
}

// The occupancy grid the rules read for a session (reassigned group, group,
// reassigned teacher, teacher, chosen teacher, reassigned room, room, chosen
// room: the first usable); null when there is none. `paraMacros` takes the
// chosen teacher/room only when the teacher/room is undetermined.
const int32_t* CuadroSesion(TEscuela& esc, const TSesion* s, bool paraMacros = false);

// Strength order of the availability marks used by the count codes.
int RangoMarca(char marca);

} // namespace modelo
