#pragma once
// Change combinations: a list of ring moves with its valuation. Record 200 of
// Combinaciones is the move list being built; 0..199 hold the combinations of
// an advanced search; 201..204 are spare.
//
// The advanced search (ColocaAvanzada) runs the displacement search with every
// condition at level 0, records here each distinct way it finds of placing the
// ring, values the whole timetable with that way applied, and applies the
// cheapest one (or the one the user picks in the browser).
#include <cstdint>

struct TMovimiento
{
    int32_t Sesion;  // head of the ring moved; -1 empty
    int32_t Destino; // cell the ring goes to; -1 none
    int32_t Origen;  // cell the ring leaves; -1 when it was not placed
};

inline constexpr int MaxMovimientos = 200;
inline constexpr int NumRegistrosCombinacion = 205;
inline constexpr int CombinacionEnCurso = 200;
// Combinations a single search records at most (records 0..199).
inline constexpr int MaxCombinacionesBusqueda = 200;
// The browser and the sort rely on the records of one search being exactly
// the ones below the list being built.
static_assert(MaxCombinacionesBusqueda == CombinacionEnCurso);
static_assert(CombinacionEnCurso < NumRegistrosCombinacion);

struct TCombinacion
{
    TMovimiento Movimientos[MaxMovimientos];
    int32_t NumMovimientos;
    float Huecos;
    float NoPreferidas;
    float Prohibidas;
    float Macros;
    float MinimoSesiones;
    float Ponderacion;
    float Alternancia;
    float Valor;
    float Reservado; // always 0
};

extern TCombinacion Combinaciones[NumRegistrosCombinacion];
extern int32_t NumCombinaciones;
extern int32_t CombinacionActual;

// Empties record 200 (modo 1) or records 0..200 (any other modo): every move
// {-1, -1, -1}, no moves, every figure 0. NumCombinaciones becomes 0 in every
// mode.
void LimpiaDesplazadas(int modo);

struct TNodoColoca;

// Records the combination the tree holds now, when it is new and whole.
void RegistraCombinacion(TNodoColoca* raiz);
// Appends the moves of the node and of its children to record 200. A tree with
// more moves than the list holds sets MovimientosDesbordados.
void RecogeMovimientos(TNodoColoca* nodo);
// Set by RecogeMovimientos when a move did not fit; such a list is never
// recorded (a cut list would undo part of the displacements).
extern int MovimientosDesbordados;
// OrdenaShell callbacks: ascending by Valor.
int ComparaCombinaciones(int i, int j);
void CambiaCombinaciones(int i, int j);
