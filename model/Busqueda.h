#pragma once
// The placement search: finds a cell for one session ring and puts it there,
// relaxing the conditions step by step and deepening the displacement search
// (basic), or recording every way and applying the best (advanced). Also the
// status and failure texts of the ring being placed. It works on the run in
// progress (RunEnCurso()).
#include "model/Modelo.h"
#include "model/RunGeneracion.h"
#include "model/SesionesBusqueda.h"

namespace modelo {

// Places the ring of `sesion`. `origen` is -1 when placing, the cell the ring
// held before when moving (never tried again). 1 placed (or interrupted by
// "&Parar": EstadoGeneracion stays 1); 0 not placed, with EstadoGeneracion 1.
int ColocaSesion(TEscuela& esc, int sesion, int origen);
inline int ColocaSesion(int sesion, int origen)
{
    return ColocaSesion(Escuela(), sesion, origen);
}
int ColocaConBusqueda(TEscuela& esc, int sesion, int origen);
int ColocaBasica(TEscuela& esc, int sesion, int origen);
// The advanced search for the ring of `sesion`: 1 when a combination was
// applied, 0 otherwise.
int ColocaAvanzada(TEscuela& esc, int sesion, int origen);

// The depth the search deepens to: the dialog's, or 1 for the whole review pass.
int PotenciaBusqueda(TEscuela& esc);

// The headline and counters for the ring at `sesion`.
void MuestraEstadoGeneracion(TEscuela& esc, int sesion);
// Failure text of a ring and the failure time.
void MuestraFalloColocacion(TEscuela& esc, int sesion);
inline void MuestraFalloColocacion(int sesion)
{
    return MuestraFalloColocacion(Escuela(), sesion);
}

// 1 when the flexible connection of the session has been re-arranged so that
// a retry makes sense.
int ReordenaConexionFlexible(TEscuela& esc, int sesion);
inline int ReordenaConexionFlexible(int sesion)
{
    return ReordenaConexionFlexible(Escuela(), sesion);
}

// Gives the unplaced sessions of the line (or its connection) with an
// undetermined teacher a teacher from the subject-teacher table.
int AsignaIndeterminados(TEscuela& esc, int sesion, int cuenta);
inline int AsignaIndeterminados(int sesion, int cuenta)
{
    return AsignaIndeterminados(Escuela(), sesion, cuenta);
}

} // namespace modelo
