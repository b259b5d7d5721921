#pragma once
// The placement search: finds a cell for one session ring and puts it there,
// relaxing the conditions step by step and deepening the displacement search
// (basic), or recording every way and applying the best (advanced). Also the
// ring-walking helpers of the generation walks and the one-line description
// of a session used in status texts and incidents.
#include "model/Modelo.h"

#include <cstdint>

struct TNodoColoca;

// Root of the displacement tree being searched; null between searches.
extern TNodoColoca* RaizBusqueda;
// Depth of the current deepening iteration (0 .. Potencia - 1).
extern int8_t ProfundidadActual;
// Level of the minimum-sessions condition in force for the cell tests.
extern int8_t NivelMinimoSesiones;

// The search was interrupted ("&Parar") or ran out of memory.
inline constexpr int SesionInterrumpida = -111;

// Places the ring of `sesion`. `origen` is -1 when placing, the cell the ring
// held before when moving (never tried again). 1 placed (or interrupted by
// "&Parar": EstadoGeneracion stays 1); 0 not placed, with EstadoGeneracion 1.
int ColocaSesion(int sesion, int origen);
int ColocaConBusqueda(int sesion, int origen);
int ColocaBasica(int sesion, int origen);

// Start of every deepening iteration: no session carries the in-tree mark,
// and every free cell of a room in use holds -1.
void LimpiaMarcasBusqueda();

// Opens the search tree of one deepening iteration at depth `profundidad` for
// the ring of `anillo` (moved to its head) coming from `origen`. Null when
// memory runs out: the failure is reported and the run stopped.
TNodoColoca* AbreRaizBusqueda(int& anillo, int origen, int profundidad);

// Failure text of a ring and the failure time.
void MuestraFalloColocacion(int sesion);

// 1 when the flexible connection of the session has been re-arranged so that
// a retry makes sense.
int ReordenaConexionFlexible(int sesion);

// Gives the unplaced sessions of the line (or its connection) with an
// undetermined teacher a teacher from the subject-teacher table.
int AsignaIndeterminados(int sesion, int cuenta);

// 1 when the two rings have the same shape (every member of a has a partner
// in b with the same line and length).
int AnillosEquivalentes(int a, int b);
// The last index of the ring below the ring holding n; n itself when negative.
int AnilloAnterior(int n);
// The first index above the ring holding n; n itself when negative.
int AnilloSiguiente(int n);

// The one-line description of a session, 31 characters at fixed columns
// (empty for a placeholder); `buffer` holds at least 40 characters.
char* DescribeSesion(const TSesion* s, char* buffer);

// Set when a node of the displacement tree could not be allocated: the search
// then ends as a failure, never as a placement.
extern bool FalloMemoriaBusqueda;

// ---- test hooks ----
// The next `n` node allocations succeed and the one after fails (-1: never).
extern int FallaReservaTras;
