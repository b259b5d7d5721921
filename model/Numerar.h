#pragma once
// Difficulty order and session building: Numerar resolves the references,
// runs the feasibility checks, weighs every subject line and sorts the lines,
// easiest first; Apila then builds the session array in that order (every
// connection as rings taken from its matrix, every line's own sessions split
// into one record per hour, or half-hour, chained as a ring). The generation
// walks the array from UltimaSesion down, so the hardest lines go first.
#include "model/Modelo.h"

#include <cstdint>

// The organise record of a subject line.
struct TPesoLinea
{
    int32_t Linea;
    int32_t CeldasPermitidas; // half-hour cells the line may stand in
    float Peso;               // difficulty weight; the sort key
};

// NumLineasAsig + 5 records; allocated by Numerar, freed by Apila.
extern TPesoLinea* PesosLineas;
extern int NumPesosLineas; // records allocated

// Class half-hours of every group, teacher and room (filled by the checks);
// kept until the next Numerar.
extern int32_t* HorasClaseProf;
extern int32_t* HorasClaseGrupo;
extern int32_t* HorasClaseAula;
// Weighted load of every group; kept for the weighting test of the search.
extern uint8_t* PonderacionGrupo;
// Loads of the warnings and connection sizes; only while Numerar runs.
extern float* CargaGrupo;
extern float* CargaProf;
extern float* CargaAula;
extern float* CargaConexion; // 1000

// Records allocated in each of the arrays above.
extern int NumHorasClaseProf, NumHorasClaseGrupo, NumHorasClaseAula, NumPonderacionGrupo;

int Numerar();
int ComparaPesos(int a, int b);
void CambiaPesos(int a, int b);
// Builds the sessions from PesosLineas (a successful Numerar first); 0 when
// they do not fit, after the memory message.
int Apila();

// A session record of subject line `linea` as Apila writes it: cleared, with
// the line's references and data. The caller sets the piece (duration,
// number, ring), its place in the ring and, for a connection, its fields.
void RegistroDeLinea(TSesion& s, int linea);
// Links records primero..ultimo as one ring, as Apila does.
void EnlazaAnillo(int primero, int ultimo);

// Frees the arrays that Numerar keeps for the search (and any left over).
void LiberaArraysNumerar();
