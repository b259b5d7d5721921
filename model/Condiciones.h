#pragma once
// Placement conditions: whether one real member of a session ring may stand
// at the cells that a ring cell gives it, under the level being tried
// (level 0 = the condition is not applied). Used by the cell test, by the
// valuation of change combinations and by the moving mode that looks for
// rings breaking a condition where they stand.
#include "model/Escuela.h"
#include "model/Modelo.h"

#include <cstdint>

namespace modelo {

// 0 refused, 1 accepted, 2 accepted and the member touches a preferred cell.
int CompruebaPreferencias(TEscuela& esc, TSesion* m, int celdaAnillo, int8_t nivel);
inline int CompruebaPreferencias(TSesion* m, int celdaAnillo, int8_t nivel)
{
    return CompruebaPreferencias(Escuela(), m, celdaAnillo, nivel);
}
// 0 refused, 1 accepted. Level 100 is the strict check of the moving mode.
int CompruebaContiguidad(TEscuela& esc, TSesion* m, int celdaAnillo, int8_t nivel);
inline int CompruebaContiguidad(TSesion* m, int celdaAnillo, int8_t nivel)
{
    return CompruebaContiguidad(Escuela(), m, celdaAnillo, nivel);
}
// 0 refused, 1 accepted. `profesor` >= 0 names the teacher; with a teacher,
// no session and cell -1 the teacher's whole week is checked.
int CompruebaMinimoSesiones(TEscuela& esc, int profesor, TSesion* m, int celdaAnillo, int8_t nivel);
inline int CompruebaMinimoSesiones(int profesor, TSesion* m, int celdaAnillo, int8_t nivel)
{
    return CompruebaMinimoSesiones(Escuela(), profesor, m, celdaAnillo, nivel);
}
// 0 refused, 1 accepted.
int CompruebaPonderacion(TEscuela& esc, TSesion* m, int celdaAnillo, int8_t nivel);
inline int CompruebaPonderacion(TSesion* m, int celdaAnillo, int8_t nivel)
{
    return CompruebaPonderacion(Escuela(), m, celdaAnillo, nivel);
}

// Level used by CompruebaContiguidad for the strict check.
inline constexpr int8_t NivelContiguidadEstricto = 100;

// Caches of the minimum-sessions test (the school's HorasSemanaProf and
// DiasSinMinimoProf), one entry per teacher slot, filled on first use. The generation run resets them (-1)
// before it starts; the reset also drops the index of sessions by subject line that the cell test keeps
// (rebuilt on next use), so call it whenever the sessions were rebuilt.
void ReiniciaCachesMinimoSesiones(TEscuela& esc);

// Drops the per-entity preference grids kept between calls. Only needed when
// availability grids or preference codes are edited while a search is under
// way (the caches also notice such edits by themselves).
void InvalidaCacheCondiciones(TEscuela& esc);
inline void InvalidaCacheCondiciones()
{
    InvalidaCacheCondiciones(Escuela());
}

} // namespace modelo
