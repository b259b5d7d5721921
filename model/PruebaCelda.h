#pragma once
// The cell test of the placement search: may a session ring go to a cell,
// and which rings would have to leave. It also chooses a room for members
// whose room is undetermined and notes an incident when a member with an
// undetermined teacher has none chosen.
#include "model/Modelo.h"
#include "model/SesionesBusqueda.h"

#include <cstdint>

namespace modelo {

// The list of rings a placement would displace: ring heads, -1 for none.
inline constexpr int MaxDesplazados = 20;
// Rings beyond this many make a cell impossible for the search.
inline constexpr int MaxDesplazadosUtiles = 10;

// Answers of PruebaCelda.
inline constexpr int CeldaImposible = MaxDesplazadosUtiles + 1;

// Answers of CompruebaOcupacion besides 0..19 (rings listed so far); from
// MaxDesplazadosUtiles on, the member cannot stand there.
inline constexpr int OcupaMismaForma = 31;   // the same ring shape is already there
inline constexpr int OcupaFueraDia = 32;     // past the day's end, next day, or across a cut
inline constexpr int OcupaFijada = 33;       // a ring that must leave is fixed or already moved
inline constexpr int OcupaMaximoDiario = 34; // teacher's daily maximum exceeded
inline constexpr int OcupaSinAula = 35;      // no room can be chosen
inline constexpr int OcupaSinProfesor = 36;  // undetermined teacher without a choice

// 0 the cell is free for the ring; 1..20 rings to displace (listed in
// `desplazados`, MaxDesplazados entries); 11 impossible (also for cell -1).
// Callers treat more than 10 as impossible. Levels: weighting, alternation,
// contiguity, preferences.
int PruebaCelda(TEscuela& esc, int sesion, int celda, int8_t nivelPond, int8_t nivelAlter, int8_t nivelContig,
                int8_t nivelPref, int* desplazados);
inline int PruebaCelda(int sesion, int celda, int8_t nivelPond, int8_t nivelAlter, int8_t nivelContig,
                       int8_t nivelPref, int* desplazados)
{
    return PruebaCelda(Escuela(), sesion, celda, nivelPond, nivelAlter, nivelContig, nivelPref, desplazados);
}
// PruebaCelda for a caller that only takes a cell where nothing has to move
// (the last level of the search): the same 0 when the ring goes in as it
// stands; otherwise more than 0, and then the list and the answer may stop at
// the first ring to move. Whatever PruebaCelda leaves behind is left alike.
int PruebaCeldaLibre(TEscuela& esc, int sesion, int celda, int8_t nivelPond, int8_t nivelAlter,
                     int8_t nivelContig, int8_t nivelPref, int* desplazados);
inline int PruebaCeldaLibre(int sesion, int celda, int8_t nivelPond, int8_t nivelAlter, int8_t nivelContig,
                            int8_t nivelPref, int* desplazados)
{
    return PruebaCeldaLibre(Escuela(), sesion, celda, nivelPond, nivelAlter, nivelContig, nivelPref,
                            desplazados);
}
// Occupancy test of one member at ring cell `celdaAnillo`.
int CompruebaOcupacion(TEscuela& esc, TSesion* m, int celdaAnillo, int* desplazados, int8_t nivelPref);
inline int CompruebaOcupacion(TSesion* m, int celdaAnillo, int* desplazados, int8_t nivelPref)
{
    return CompruebaOcupacion(Escuela(), m, celdaAnillo, desplazados, nivelPref);
}
// Adds the ring of `sesion`: 1 added, 0 already listed or the list is full.
int AnadeDesplazado(TEscuela& esc, int* desplazados, int sesion);
inline int AnadeDesplazado(int* desplazados, int sesion)
{
    return AnadeDesplazado(Escuela(), desplazados, sesion);
}
// Scores the rooms for a member whose room is undetermined: 0 when it is
// not undetermined, else 1.
int PuntuaAulas(TEscuela& esc, TSesion* m);

// The cells a member covers when its ring stands at `celdaAnillo`: start and
// length (the occupancy test adds the piece to the offset).
int InicioMiembro(TEscuela& esc, const TSesion* m, int celdaAnillo);
int LongitudMiembro(TEscuela& esc, const TSesion* m);
inline int LongitudMiembro(const TSesion* m)
{
    return LongitudMiembro(Escuela(), m);
}

} // namespace modelo
