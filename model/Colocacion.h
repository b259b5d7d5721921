#pragma once
// The only writers of session indices into the occupancy grids: placing a
// ring of sessions at a ring cell, taking it out again, and applying a list
// of moves. They do not judge whether a placement is allowed (the callers
// test the cells first); they only guard the ring's head.
#include "model/Modelo.h"

// Places the ring of `sesion` at ring cell `celda`; the caller learns the
// outcome from the session's Posicion (-1: not placed). Sets SolucionModificada.
void ColocaAnillo(int sesion, int celda);
// Writes one member (index `indice`) of a ring placed at `celda`; 1 done, 0
// failed (a clash on the head's cells takes the whole ring out again).
int ColocaMiembro(TSesion* m, int indice, int celda, bool cabeza);

// Takes the ring of `sesion` out of every grid; returns the former Posicion of
// the first placed member met from `sesion` on, -1 when none was placed.
int QuitaAnillo(int sesion);
// Takes one member out; returns `anterior`, or the member's own former
// Posicion when `anterior` is -1.
int QuitaMiembro(TSesion* m, int indice, int anterior);

// Applies change combination `n` of Combinaciones: every removal first, then
// every placement, each from the last move down to the first.
void AplicaCombinacion(int n);
