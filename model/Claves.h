#pragma once
// Reference resolution and connection matrices: every subject line's texts
// become indices, its working record is filled, and every connection is laid
// out as a matrix of which session runs at the same time as which, keeping an
// arrangement made earlier while it still fits the data.
#include "model/Escuela.h"
#include "model/Modelo.h"

#include <cstdint>

namespace modelo {

// The school holds the member count of each connection number (counted afresh
// by every AsignaClaves), the connection whose matrix must be laid out afresh
// (or 29999) and the last ring number given inside the matrix being built.

// Resolves every line and rebuilds every connection while RecalcularClaves is
// set (1 at once otherwise). 0 on failure, after its message.
int AsignaClaves(TEscuela& esc);
// Forgets the arrangements the flexible connections' order searches found:
// the next AsignaClaves searches each of them afresh.
void OlvidaArreglosFlexibles(TEscuela& esc);
// Lays out the matrix of connection n; 0 when it gets none.
int ConstruyeConexion(TEscuela& esc, int n);
inline int ConstruyeConexion(int n)
{
    return ConstruyeConexion(Escuela(), n);
}
// Cuts the matrix of connection n into runs and sets every cell's offset.
void CalculaDesplazamientos(TEscuela& esc, int n);
inline void CalculaDesplazamientos(int n)
{
    return CalculaDesplazamientos(Escuela(), n);
}
void IniciaCeldaConexion(TCeldaConexion* celda);
// 1 when a session of line `linea` clashes with what column `columna` of the
// flexible matrix of connection n already holds, else 0.
int CabeEnConexion(TEscuela& esc, int n, int linea, int columna);
inline int CabeEnConexion(int n, int linea, int columna)
{
    return CabeEnConexion(Escuela(), n, linea, columna);
}

} // namespace modelo
