#pragma once
// A node of the placement search: up to a few identical students of one type
// placed together. The connection rules read a node's subject entries.
#include <cstdint>
#include <vector>

namespace organizador {

struct TAsigNodo
{
    int32_t Asig = -1; // index into the course subjects; -1 none
    uint8_t DivElegida = 255;
    uint8_t ConElegida = 255;
    uint8_t DivPrevia = 255;
    uint8_t ConPrevia = 255;
};

struct TNodoArbol
{
    int32_t Tipo = -1; // -1 free node, -2 the end marker of a list
    int32_t Cuenta = 0;
    uint8_t Curso = 255;
    char Opcion = 0;
    uint8_t Repite = 0;
    uint8_t GrupoPrevio = 255;
    uint8_t GrupoElegido = 255;
    std::vector<TAsigNodo> Asigs; // in the students' entry order
    // The students this node's placement took out; lists are made and freed
    // by the search that builds them.
    TNodoArbol* Hijos = nullptr;
};

} // namespace organizador
