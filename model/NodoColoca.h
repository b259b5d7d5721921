#pragma once
// A node of the displacement tree, on its own so that the change
// combinations can read a tree without depending on the search that grows it.
#include <cstdint>

namespace modelo {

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

// Where the tree takes its nodes from: the heap, unless a run is handed
// another (a test's that runs out after a number of nodes).
class TReservaNodos
{
  public:
    virtual ~TReservaNodos() = default;
    // EntradasNodo uninitialised entries, or null when memory runs out.
    virtual TNodoColoca* Reserva();
    virtual void Libera(TNodoColoca* nodo);
};

} // namespace modelo
