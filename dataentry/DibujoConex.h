#pragma once
// The drawing of a connection's cell matrix as a display list, shared by the
// connection distribution panel and the smaller matrix grids of the session
// panel and the session editor, which leave parts of it out (the row of
// column numbers and the column of row labels, the texts, the placed marks).
#include "platform/ListaDibujo.h"

#include <cstdint>
#include <string>

namespace entrada {

struct OpcionesDibujoConex
{
    int Conexion = 0;            // the matrix drawn
    int Filas = 0, Columnas = 0; // grid rows and columns drawn
    // Row 0 holds the column numbers and column 0 the row labels; then the
    // block row is grid row 1, else grid row 0.
    bool Rotulos = true;
    bool Textos = true; // the subject's first two characters in each cell
    bool Marcas = true; // the placed mark on placed cells
    // In a plain connection's grid, no mark for a session that also belongs
    // to a flexible connection.
    bool SinMarcaFlexible = true;
    int FilaActual = -1, ColumnaActual = -1; // grid cell drawn with its colours exchanged
    int FilaRoja = -1;                       // grid row whose label is red
    int ColumnasUsadas = 0;                  // the column numbers stop two past them
    int FilasConexion = 0;                   // the row labels stop at them
    int Celda = 14, Linea = 2, AltoBloque = 3;
};

// Grid geometry of those options: top and height of a grid row, and the
// rectangle of a cell before any widening.
int AltoFilaConex(const OpcionesDibujoConex& o, int fila);
int ArribaFilaConex(const OpcionesDibujoConex& o, int fila);

// One matrix cell, as every one of these grids draws it: the background,
// widened over the grid line when the cell is not the last piece of its
// session, the text at (left + 1, top + 3), and the placed mark.
struct CeldaDibujo
{
    int x = 0, y = 0, ancho = 0, alto = 0;
    int32_t fondo = plat::ColorBlanco, letra = plat::ColorNegro;
    std::string texto;
    bool ensancha = false;
    bool marca = false;
};
void AnadeCelda(plat::ListaDibujo& l, const CeldaDibujo& c, int linea);

// The whole grid of a connection's matrix.
plat::ListaDibujo DibujaMatrizConexion(const OpcionesDibujoConex& o);

} // namespace entrada
