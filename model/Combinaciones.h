#pragma once
// Change combinations: a list of ring moves with its valuation. Record 200 of
// Combinaciones is the move list being built; 0..199 hold the combinations of
// an advanced search; 201..204 are spare.
//
// The advanced search (ColocaAvanzada) runs the displacement search with every
// condition at level 0, records here each distinct way it finds of placing the
// ring, values the whole timetable with that way applied, and applies the
// cheapest one (or the one the user picks in the browser).
#include "model/Escuela.h"
#include <cstdint>

namespace modelo {

// Empties record 200 (modo 1) or records 0..200 (any other modo): every move
// {-1, -1, -1}, no moves, every figure 0. NumCombinaciones becomes 0 in every
// mode.
void LimpiaDesplazadas(TEscuela& esc, int modo);
inline void LimpiaDesplazadas(int modo)
{
    return LimpiaDesplazadas(Escuela(), modo);
}

struct TNodoColoca;

// Records the combination the tree holds now, when it is new and whole.
void RegistraCombinacion(TEscuela& esc, TNodoColoca* raiz);
inline void RegistraCombinacion(TNodoColoca* raiz)
{
    return RegistraCombinacion(Escuela(), raiz);
}
// Appends the moves of the node and of its children to record 200. A tree with
// more moves than the list holds sets the school's MovimientosDesbordados: such
// a list is never recorded (a cut list would undo part of the displacements).
void RecogeMovimientos(TEscuela& esc, TNodoColoca* nodo);
// OrdenaShell callbacks: ascending by Valor.
int ComparaCombinaciones(TEscuela& esc, int i, int j);
void CambiaCombinaciones(TEscuela& esc, int i, int j);

} // namespace modelo
