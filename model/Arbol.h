#pragma once
// The displacement tree: a depth-bounded search that places one ring and, to
// make room, takes up to ten other rings out and places them again elsewhere
// with one depth less. Every node remembers what it moved, so a failed branch
// is undone exactly (placements removed, displaced rings back on their cells
// with the teacher and room they had chosen).
//
// The tree works on the run in progress (RunEnCurso()): its root, depth, memory
// figure, count of cell tests and the source of its nodes.
#include "model/Modelo.h"
#include "model/NodoColoca.h"

#include <cstdint>

namespace modelo {

// What one node adds to the memory figure the dialog shows.
inline constexpr long MemoriaPorNodo = 200;

// A node of EntradasNodo empty entries (MemoriaNodos += MemoriaPorNodo), or
// null when memory runs out.
TNodoColoca* NuevoNodo();

// Start of every deepening iteration: no session carries the in-tree mark,
// and every free cell of a room in use holds -1.
void LimpiaMarcasBusqueda(TEscuela& esc);

// Opens the search tree of one deepening iteration at depth `profundidad` for
// the ring of `anillo` (moved to its head) coming from `origen`. Null when
// memory runs out: the failure is reported and the run stopped.
TNodoColoca* AbreRaizBusqueda(TEscuela& esc, int& anillo, int origen, int profundidad);

// 1 when every entry of the node found a cell (placements stay), else 0.
int Recurre(TEscuela& esc, TNodoColoca* nodo, int8_t profundidad, int8_t pond, int8_t alter, int8_t contig,
            int8_t pref);
inline int Recurre(TNodoColoca* nodo, int8_t profundidad, int8_t pond, int8_t alter, int8_t contig,
                   int8_t pref)
{
    return Recurre(Escuela(), nodo, profundidad, pond, alter, contig, pref);
}

// Fills `lista` (one slot per cell of the week, -1 for none) with the cells to
// try for the ring of `sesion`, in order.
void OrdenaCeldasCandidatas(TEscuela& esc, int sesion, int* lista);
inline void OrdenaCeldasCandidatas(int sesion, int* lista)
{
    return OrdenaCeldasCandidatas(Escuela(), sesion, lista);
}
void AnadeCeldaCandidata(TEscuela& esc, int sesion, int dia, int celda, char* mascara, char marca, int* lista,
                         int* cuenta);
int CabeEnDia(TEscuela& esc, int sesion, int dia, int celda);
int DiaMenosCargado(TEscuela& esc, const TSesion* s);
inline int DiaMenosCargado(const TSesion* s)
{
    return DiaMenosCargado(Escuela(), s);
}

// Sets the run's EnArbol to 1 when the ring of `sesion` is in the tree.
void BuscaEnArbol(TEscuela& esc, TNodoColoca* nodo, int sesion);
inline void BuscaEnArbol(TNodoColoca* nodo, int sesion)
{
    return BuscaEnArbol(Escuela(), nodo, sesion);
}
// BuscaEnArbol from the root for every ring of a displaced list (the first
// MaxDesplazadosUtiles positions, -1 none): EnArbol is 1 when one of them is
// in the tree.
void BuscaAnillosEnArbol(TEscuela& esc, TNodoColoca* raiz, const int* lista);
void QuitaArbol(TEscuela& esc, TNodoColoca* nodo);
void RestauraArbol(TEscuela& esc, TNodoColoca* nodo);
inline void RestauraArbol(TNodoColoca* nodo)
{
    return RestauraArbol(Escuela(), nodo);
}
void DeshaceArbol(TEscuela& esc, TNodoColoca* nodo);
inline void DeshaceArbol(TNodoColoca* nodo)
{
    return DeshaceArbol(Escuela(), nodo);
}
void LiberaArbol(TNodoColoca* nodo);
void MarcaEnArbol(TEscuela& esc, int sesion);
inline void MarcaEnArbol(int sesion)
{
    return MarcaEnArbol(Escuela(), sesion);
}
void DesmarcaEnArbol(TEscuela& esc, int sesion);
inline void DesmarcaEnArbol(int sesion)
{
    return DesmarcaEnArbol(Escuela(), sesion);
}

} // namespace modelo
