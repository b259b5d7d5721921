/*
 * Turns a connection's cell matrix into a flat list of drawing orders. DibujaMatrizConexion walks
 * the grid row by row, picks the colours, text, widening and mark of a cell into a CeldaDibujo,
 * and AnadeCelda turns that into orders: background, then text, then mark. Nothing is kept between
 * calls; the connections, lines, subject names and sessions are read from Escuela() each time.
 */
#include "dataentry/DibujoConex.h"

#include "dataentry/DistriConex.h"
#include "model/Escuela.h"
#include "model/Modelo.h"

#include <cstring>
#include <utility>

using namespace modelo;

namespace entrada {

using plat::ListaDibujo;
using plat::OrdenDibujo;

namespace {

void Rellena(ListaDibujo& l, int x, int y, int ancho, int alto, int32_t color)
{
    l.push_back(OrdenDibujo{OrdenDibujo::Tipo::Relleno, x, y, ancho, alto, color, {}});
}

void Escribe(ListaDibujo& l, int x, int y, int32_t color, std::string texto)
{
    if (!texto.empty())
        l.push_back(OrdenDibujo{OrdenDibujo::Tipo::Texto, x, y, 0, 0, color, std::move(texto)});
}

const TCeldaConexion* Celda(int conexion, int fila, int columna)
{
    return ObtenCeldaConexion(conexion, fila, columna);
}

bool Flexible(int conexion)
{
    return Escuela().Conexiones && ConexionValida(conexion) && Escuela().Conexiones[conexion].Reparto > 0;
}

} // namespace

int AltoFilaConex(const OpcionesDibujoConex& o, int fila)
{
    return fila == (o.Rotulos ? 1 : 0) ? o.AltoBloque : o.Celda;
}

// Adds up the heights above, since the block row differs from the rest. With the default sizes and
// labels the tops are 0, 16, 21 and 37: 14 + 2, then 3 + 2, then 14 + 2.
int ArribaFilaConex(const OpcionesDibujoConex& o, int fila)
{
    int y = 0;
    for (int r = 0; r < fila; ++r)
        y += AltoFilaConex(o, r) + o.Linea;
    return y;
}

void AnadeCelda(ListaDibujo& l, const CeldaDibujo& c, int linea)
{
    Rellena(l, c.x, c.y, c.ancho + (c.ensancha ? linea : 0), c.alto, c.fondo);
    Escribe(l, c.x + 1, c.y + 3, c.letra, c.texto);
    // The mark goes in after the background and text because it covers the top of the cell: a
    // white strip three high with a red line through its middle.
    if (c.marca) {
        Rellena(l, c.x, c.y, c.ancho + (c.ensancha ? linea : 0), 3, plat::ColorBlanco);
        l.push_back(OrdenDibujo{OrdenDibujo::Tipo::Linea, c.x, c.y + 1, c.ancho - 1, 0, plat::ColorRojo, {}});
    }
}

ListaDibujo DibujaMatrizConexion(const OpcionesDibujoConex& o)
{
    ListaDibujo l;
    const int d = o.Rotulos ? 1 : 0; // grid rows and columns before the matrix
    const bool flexible = Flexible(o.Conexion);
    const TConexion* con =
        Escuela().Conexiones && ConexionValida(o.Conexion) ? &Escuela().Conexiones[o.Conexion] : nullptr;
    // Zero rows without a valid connection, so the grid is still drawn but its matrix cells stay
    // blank.
    const int filasMatriz = con ? con->Filas : 0;
    for (int r = 0; r < o.Filas; ++r) {
        const int y = ArribaFilaConex(o, r), alto = AltoFilaConex(o, r);
        for (int c = 0; c < o.Columnas; ++c) {
            CeldaDibujo x;
            x.x = c * (o.Celda + o.Linea);
            x.y = y;
            x.ancho = o.Celda;
            x.alto = alto;
            if (o.Rotulos && r == 0) {
                if (c >= 1) {
                    x.fondo = c % 2 ? plat::ColorGris : plat::ColorBlanco;
                    x.letra = c % 2 ? plat::ColorBlanco : plat::ColorGris;
                    if (c <= o.ColumnasUsadas + 2) x.texto = EtiquetaColumna(c);
                }
            } else if (r == d) {
                x.fondo = plat::ColorGris;
                if (c >= d) {
                    // The block row is stored in the matrix as the row after the last one, at
                    // index Filas.
                    const TCeldaConexion* b = Celda(o.Conexion, filasMatriz, c - d);
                    if (b && b->Duracion != 255 && static_cast<int8_t>(b->Duracion) > 0) {
                        x.fondo = b->Duracion % 2 ? plat::ColorBlanco : plat::ColorNegro;
                        const TCeldaConexion* sig = Celda(o.Conexion, filasMatriz, c - d + 1);
                        // Neighbours with the same number join into one strip. For 1, 1, 2 the
                        // first cell is white and widened, the second white and not widened, the
                        // third black.
                        x.ensancha = sig && sig->Duracion == b->Duracion;
                    }
                }
            } else if (o.Rotulos && c == 0) {
                x.fondo = r % 2 ? plat::ColorGris : plat::ColorBlanco;
                x.letra = r % 2 ? plat::ColorBlanco : plat::ColorGris;
                if (flexible && r == o.FilaRoja) x.letra = plat::ColorRojo;
                if (r <= o.FilasConexion + 2) x.texto = std::to_string(r - 1).substr(0, 2);
            } else {
                // With labels grid cell (2, 1) is matrix cell (0, 0); without them it is grid cell
                // (1, 0).
                const int fm = r - d - 1, cm = c - d;
                // The row limit keeps the stored block row from being drawn as a row of lines.
                const TCeldaConexion* m = fm < filasMatriz ? Celda(o.Conexion, fm, cm) : nullptr;
                if (m && m->Linea >= 0 && m->Linea < Escuela().NumLineasAsig) {
                    const int id = Escuela().LineasAsig[m->Linea].IdNomAsig;
                    if (Escuela().NomAsig && id >= 0 && id < Escuela().NumNomAsig && id != VACIO) {
                        x.fondo = Escuela().NomAsig[id].COLORFONDO;
                        x.letra = Escuela().NomAsig[id].COLORFUENT;
                        if (o.Textos)
                            x.texto.assign(Escuela().NomAsig[id].ABREV,
                                           strnlen(Escuela().NomAsig[id].ABREV, 2));
                    }
                    // Of a three-piece session, pieces 0 and 1 are widened and piece 2 keeps the
                    // grid line after it.
                    x.ensancha = m->Pieza < m->NumPiezas - 1;
                }
                // Must follow the choice of the subject's colours, as it exchanges whatever was
                // chosen.
                if (flexible && r == o.FilaActual && c == o.ColumnaActual) std::swap(x.fondo, x.letra);
                if (o.Marcas && m && m->Posicion >= 0) {
                    x.marca = true;
                    if (o.SinMarcaFlexible && !flexible && m->Sesion >= 0 && Escuela().Sesiones &&
                        m->Sesion < MaxSesiones)
                        x.marca = Escuela().Sesiones[m->Sesion].NCONFLEX == VACIO;
                }
            }
            AnadeCelda(l, x, o.Linea);
        }
    }
    return l;
}

} // namespace entrada
