#pragma once
// The only writers of session indices into the occupancy grids: placing a
// ring of sessions at a ring cell, taking it out again, and applying a list
// of moves. They do not judge whether a placement is allowed (the callers
// test the cells first); they only guard the ring's head.
#include "model/Modelo.h"

namespace modelo {

// Places the ring of `sesion` at ring cell `celda`; the caller learns the
// outcome from the session's Posicion (-1: not placed). Sets SolucionModificada.
void ColocaAnillo(TEscuela& esc, int sesion, int celda);
inline void ColocaAnillo(int sesion, int celda)
{
    return ColocaAnillo(Escuela(), sesion, celda);
}
// Whether the ring of `sesion` fits at ring cell `celda` as ColocaAnillo
// would lay it out: every cell of every real member inside the week and the
// day of `celda`, and free (or held by this ring) in the grids of its group,
// teacher and room.
bool AnilloCabe(TEscuela& esc, int sesion, int celda);
inline bool AnilloCabe(int sesion, int celda)
{
    return AnilloCabe(Escuela(), sesion, celda);
}
// Writes one member (index `indice`) of a ring placed at `celda`; 1 done, 0
// failed (a clash on the head's cells takes the whole ring out again).
int ColocaMiembro(TEscuela& esc, TSesion* m, int indice, int celda, bool cabeza);

// Takes the ring of `sesion` out of every grid; returns the former Posicion of
// the first placed member met from `sesion` on, -1 when none was placed.
int QuitaAnillo(TEscuela& esc, int sesion);
inline int QuitaAnillo(int sesion)
{
    return QuitaAnillo(Escuela(), sesion);
}

// Applies change combination `n` of Combinaciones: every removal first, then
// every placement, each from the last move down to the first.
void AplicaCombinacion(TEscuela& esc, int n);
inline void AplicaCombinacion(int n)
{
    return AplicaCombinacion(Escuela(), n);
}

// ---- what the search leaves behind ----
// Sets the in-tree mark (MarcaBusqueda) on every real member of the ring of
// `sesion`.
void MarcaAnilloEnArbol(TEscuela& esc, int sesion);
// Clears it on them (the other marks stay: fixed, marked).
void DesmarcaAnilloEnArbol(TEscuela& esc, int sesion);
// The cleaning of LimpiaMarcasBusqueda done on what the search touched since
// the last cleaning: no session keeps the in-tree mark, and the room cells it
// freed hold -1 again. false when nothing was followed (no run keeps facts,
// or the sessions changed since the last full cleaning): the caller then
// cleans everything and calls RastroBusquedaLimpio.
bool LimpiaRastroBusqueda(TEscuela& esc);
// A full cleaning has just been done: follow what the search touches from now on.
void RastroBusquedaLimpio(TEscuela& esc);

} // namespace modelo
