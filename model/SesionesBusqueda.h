#pragma once
// What the search, its walks and the cell test share about the session array:
// which records are real members, the ring steps in index order, ring shapes,
// the index of sessions by subject line, the work arrays of the cell test and
// the one-line description of a session.
#include "model/Escuela.h"
#include "model/Modelo.h"

#include <cstdint>

namespace modelo {

// true when `s` is a real member (has a subject line).
inline bool MiembroReal(const TSesion* s)
{
    return s->Linea >= 0 && s->Linea < MaxLineasAsig;
}

// 1 when the two rings have the same shape (every member of a has a partner
// in b with the same line and length).
int AnillosEquivalentes(TEscuela& esc, int a, int b);
inline int AnillosEquivalentes(int a, int b)
{
    return AnillosEquivalentes(Escuela(), a, b);
}
// The last index of the ring below the ring holding n; n itself when negative.
int AnilloAnterior(TEscuela& esc, int n);
inline int AnilloAnterior(int n)
{
    return AnilloAnterior(Escuela(), n);
}
// The first index above the ring holding n; n itself when negative.
int AnilloSiguiente(TEscuela& esc, int n);
inline int AnilloSiguiente(int n)
{
    return AnilloSiguiente(Escuela(), n);
}

// Real members from index `desde` (0 when negative) up to UltimaSesion that
// are not placed.
int CuentaSinColocar(TEscuela& esc, int desde);
inline int CuentaSinColocar(int desde)
{
    return CuentaSinColocar(Escuela(), desde);
}

// The one-line description of a session, 31 characters at fixed columns
// (empty for a placeholder); `buffer` holds at least 40 characters.
char* DescribeSesion(TEscuela& esc, const TSesion* s, char* buffer);
inline char* DescribeSesion(const TSesion* s, char* buffer)
{
    return DescribeSesion(Escuela(), s, buffer);
}

// Sessions of a subject line in index order (an index kept between calls and
// rebuilt when the sessions change). `n` receives the count.
const int32_t* SesionesDeLinea(TEscuela& esc, int linea, int& n);
inline const int32_t* SesionesDeLinea(int linea, int& n)
{
    return SesionesDeLinea(Escuela(), linea, n);
}
// Drops that index (ReiniciaCachesMinimoSesiones calls it).
void InvalidaIndiceSesionesLinea(TEscuela& esc);
inline void InvalidaIndiceSesionesLinea()
{
    InvalidaIndiceSesionesLinea(Escuela());
}

// Marks a room of the cell test's records as not a candidate (Holgura) or
// not scored (CeldasOcupadas): above every figure the test compares.
inline constexpr int32_t AulaSinPuntuar = 30000;

// One record per room slot (NumAulas + 5), rewritten by every cell test.
struct TAulaBusqueda
{
    int32_t Profesor;       // teacher of the tested ring who holds this room, VACIO none
    int32_t Holgura;        // spare seats; VACIO no figure; AulaSinPuntuar not a candidate
    int32_t CeldasOcupadas; // occupied cells in the week; 0 the line's room; AulaSinPuntuar not scored
};

// The work arrays of the search live in the school (AulasBusqueda: NumAulas +
// 5 records; ProfesBusqueda: students of the tested ring per teacher slot;
// their sizes as allocated). Numerar allocates them (ReservaArraysBusqueda)
// and they stay until the next Numerar; null before (the cell test then
// allocates them itself).
// (Re)allocates both arrays for `numAulas` rooms and `numProfes` teachers;
// 0 on allocation failure (nothing allocated then).
int ReservaArraysBusqueda(TEscuela& esc, int numAulas, int numProfes);
inline int ReservaArraysBusqueda(int numAulas, int numProfes)
{
    return ReservaArraysBusqueda(Escuela(), numAulas, numProfes);
}
void LiberaArraysBusqueda(TEscuela& esc);

} // namespace modelo
