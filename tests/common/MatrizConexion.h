#pragma once
// An empty cell matrix of a connection made by hand for tests: `filas` rows
// of `columnas` cells and the block row, every cell reset.
#include "model/Claves.h"
#include "model/Escuela.h"
#include "model/Modelo.h"

#include <cstddef>

namespace tvtest {

using modelo::Escuela;
using modelo::IniciaCeldaConexion;
using modelo::TCeldaConexion;
using modelo::TConexion;

inline void CreaMatriz(int n, int reparto, int filas, int columnas)
{
    TConexion& c = Escuela().Conexiones[n];
    delete[] c.Celdas;
    c.Filas = filas;
    c.Columnas = columnas;
    c.Reparto = reparto;
    c.Celdas = new TCeldaConexion[static_cast<std::size_t>((filas + 1) * columnas)];
    for (int i = 0; i < (filas + 1) * columnas; ++i)
        IniciaCeldaConexion(&c.Celdas[i]);
}

// Frees what CreaMatriz made.
inline void LiberaMatriz(int n)
{
    TConexion& c = Escuela().Conexiones[n];
    delete[] c.Celdas;
    c.Celdas = nullptr;
    c.Filas = c.Columnas = c.Reparto = 0;
}

} // namespace tvtest
