#pragma once
// Difficulty order and session building: Numerar resolves the references,
// runs the feasibility checks, weighs every subject line and sorts the lines,
// easiest first; Apila then builds the session array in that order (every
// connection as rings taken from its matrix, every line's own sessions split
// into one record per hour, or half-hour, chained as a ring). The generation
// walks the array from UltimaSesion down, so the hardest lines go first.
#include "model/Cargas.h"
#include "model/Modelo.h"

#include <cstdint>

namespace modelo {

int Numerar(TEscuela& esc);
int ComparaPesos(TEscuela& esc, int a, int b);
void CambiaPesos(TEscuela& esc, int a, int b);
// Builds the sessions from PesosLineas (a successful Numerar first); 0 when
// they do not fit, after the memory message.
int Apila(TEscuela& esc);

// A session record of subject line `linea` as Apila writes it: cleared, with
// the line's references and data. The caller sets the piece (duration,
// number, ring), its place in the ring and, for a connection, its fields.
void RegistroDeLinea(TEscuela& esc, TSesion& s, int linea);
inline void RegistroDeLinea(TSesion& s, int linea)
{
    return RegistroDeLinea(Escuela(), s, linea);
}
// Links records primero..ultimo as one ring, as Apila does.
void EnlazaAnillo(TEscuela& esc, int primero, int ultimo);
inline void EnlazaAnillo(int primero, int ultimo)
{
    return EnlazaAnillo(Escuela(), primero, ultimo);
}

// Frees the arrays that Numerar keeps for the search (and any left over).
void LiberaArraysNumerar(TEscuela& esc);

} // namespace modelo
