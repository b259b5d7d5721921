#pragma once
// The displacement tree: a depth-bounded search that places one ring and, to
// make room, takes up to ten other rings out and places them again elsewhere
// with one depth less. Every node remembers what it moved, so a failed branch
// is undone exactly (placements removed, displaced rings back on their cells
// with the teacher and room they had chosen).
#include "model/Modelo.h"

#include <cstdint>

inline constexpr int EntradasNodo = 10;

// One entry of a node; a node is an array of EntradasNodo entries.
struct TNodoColoca
{
    int32_t Sesion;          // head of the ring; -1 empty entry
    int32_t PosicionPrevia;  // cell the ring held before (root: the origin); -1 none
    int32_t PosicionElegida; // cell chosen by the current branch; -1 none
    TNodoColoca* Hijo;       // node of the rings this placement displaced
    TNodoColoca* Padre;      // node holding the entry that displaced this node's rings
};

// A node of EntradasNodo empty entries (MemoriaNodos += 200), or null when
// memory runs out (or a test asked for a failure).
TNodoColoca* NuevoNodo();

// Set to 1 by BuscaEnArbol when the ring is already in the tree.
extern int EnArbol;

// 1 when every entry of the node found a cell (placements stay), else 0.
int Recurre(TNodoColoca* nodo, int8_t profundidad, int8_t pond, int8_t alter, int8_t contig, int8_t pref);

// Fills `lista` (one slot per cell of the week, -1 for none) with the cells to
// try for the ring of `sesion`, in order.
void OrdenaCeldasCandidatas(int sesion, int* lista);
void AnadeCeldaCandidata(int sesion, int dia, int celda, char* mascara, char marca, int* lista, int* cuenta);
int CabeEnDia(int sesion, int dia, int celda);
int DiaMenosCargado(const TSesion* s);

void BuscaEnArbol(TNodoColoca* nodo, int sesion);
void QuitaArbol(TNodoColoca* nodo);
void RestauraArbol(TNodoColoca* nodo);
void DeshaceArbol(TNodoColoca* nodo);
void LiberaArbol(TNodoColoca* nodo);
void MarcaEnArbol(int sesion);
void DesmarcaEnArbol(int sesion);

// Cells the tree has searched since the counter was last reset (the
// benchmark's count of cell tests).
extern long long PruebasCelda;
