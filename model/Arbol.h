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

// What one node adds to the memory figure the dialog shows.
inline constexpr long MemoriaPorNodo = 200;

// A node of EntradasNodo empty entries (MemoriaNodos += MemoriaPorNodo), or
// null when memory runs out.
TNodoColoca* NuevoNodo();

// Start of every deepening iteration: no session carries the in-tree mark,
// and every free cell of a room in use holds -1.
void LimpiaMarcasBusqueda();

// Opens the search tree of one deepening iteration at depth `profundidad` for
// the ring of `anillo` (moved to its head) coming from `origen`. Null when
// memory runs out: the failure is reported and the run stopped.
TNodoColoca* AbreRaizBusqueda(int& anillo, int origen, int profundidad);

// 1 when every entry of the node found a cell (placements stay), else 0.
int Recurre(TNodoColoca* nodo, int8_t profundidad, int8_t pond, int8_t alter, int8_t contig, int8_t pref);

// Fills `lista` (one slot per cell of the week, -1 for none) with the cells to
// try for the ring of `sesion`, in order.
void OrdenaCeldasCandidatas(int sesion, int* lista);
void AnadeCeldaCandidata(int sesion, int dia, int celda, char* mascara, char marca, int* lista, int* cuenta);
int CabeEnDia(int sesion, int dia, int celda);
int DiaMenosCargado(const TSesion* s);

// Sets the run's EnArbol to 1 when the ring of `sesion` is in the tree.
void BuscaEnArbol(TNodoColoca* nodo, int sesion);
// BuscaEnArbol from the root for every ring of a displaced list (the first
// MaxDesplazadosUtiles positions, -1 none): EnArbol is 1 when one of them is
// in the tree.
void BuscaAnillosEnArbol(TNodoColoca* raiz, const int* lista);
void QuitaArbol(TNodoColoca* nodo);
void RestauraArbol(TNodoColoca* nodo);
void DeshaceArbol(TNodoColoca* nodo);
void LiberaArbol(TNodoColoca* nodo);
void MarcaEnArbol(int sesion);
void DesmarcaEnArbol(int sesion);
