// Geometry and navigation of the draw grids, without a window.
#include "solution/GeometriaRejilla.h"

#include <gtest/gtest.h>

using namespace solucion;

namespace {

// Title column 50 wide, title row 20 high, data cells 100 x 40, 1 px lines:
// column c >= 1 starts at 51 + 101 (c - 1), row r >= 1 at 21 + 41 (r - 1).
TGeometriaRejilla Rejilla(int columnas = 8, int filas = 12, int ancho = 400, int alto = 200)
{
    TGeometriaRejilla g;
    g.FijaDimensiones(columnas, filas);
    g.FijaAnchoDefecto(100);
    g.FijaAltoDefecto(40);
    g.FijaAnchoColumna(0, 50);
    g.FijaAltoFila(0, 20);
    g.FijaVista(ancho, alto);
    return g;
}

TEST(GeometriaRejilla, RectangulosYPuntoACeldaConDesplazamiento)
{
    TGeometriaRejilla g = Rejilla();
    EXPECT_EQ(g.RectCelda(0, 0), (TRect{0, 0, 50, 20}));
    EXPECT_EQ(g.RectCelda(2, 3), (TRect{152, 103, 252, 143}));

    struct Caso
    {
        int primeraC, primeraF, x, y;
        bool dentro;
        int c, r;
    };
    const Caso casos[] = {
        {1, 1, 10, 5, true, 0, 0},     // corner
        {1, 1, 60, 30, true, 1, 1},    // first data cell
        {1, 1, 151, 30, false, -1, 1}, // on the grid line between columns 1 and 2
        {1, 1, 152, 61, false, 2, -1}, // on the line below row 1
        {3, 4, 60, 30, true, 3, 4},    // scrolled: the first shown cell is (3, 4)
        {3, 4, 10, 30, true, 0, 4},    // the title column stays, rows scroll
        {3, 4, 60, 5, true, 3, 0},     // the title row stays, columns scroll
        {1, 1, -1, 5, false, -1, -1},  {1, 1, 400, 5, false, -1, -1}, // past the view
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message()
                     << "x " << k.x << " y " << k.y << " scroll " << k.primeraC << "," << k.primeraF);
        g.Desplaza(k.primeraC, k.primeraF);
        int c = -9, r = -9;
        EXPECT_EQ(g.CeldaEn(k.x, k.y, c, r), k.dentro);
        EXPECT_EQ(c, k.c);
        EXPECT_EQ(r, k.r);
    }
    // Scrolled-away cells have no rectangle.
    g.Desplaza(3, 4);
    EXPECT_TRUE(g.RectCelda(2, 2).Vacio());
}

TEST(GeometriaRejilla, CeldasCortadasPorElBordeNoSeEligen)
{
    // View 400 x 200: columns 1..3 end at 151, 252, 353; column 4 (354..454)
    // is cut. Rows 1..4 end at 61, 102, 143, 184; row 5 is cut.
    TGeometriaRejilla g = Rejilla();
    EXPECT_TRUE(g.CompletamenteVisible(3, 4));
    EXPECT_FALSE(g.CompletamenteVisible(4, 1));
    EXPECT_FALSE(g.CompletamenteVisible(1, 5));
    // A cell whose right edge reaches the view's edge is cut too.
    TGeometriaRejilla justa = Rejilla(8, 12, 353, 200);
    EXPECT_FALSE(justa.CompletamenteVisible(3, 1));
    TGeometriaRejilla holgada = Rejilla(8, 12, 354, 184);
    EXPECT_TRUE(holgada.CompletamenteVisible(3, 4));
    EXPECT_EQ(g.UltimaColumnaVisible(), 4);
    EXPECT_EQ(g.UltimaFilaVisible(), 5);
}

TEST(GeometriaRejilla, PasosDeTeclaEnLosBordes)
{
    TGeometriaRejilla g = Rejilla();
    struct Caso
    {
        int c0, r0;
        TTecla t;
        bool control;
        int c, r;
    };
    const Caso casos[] = {
        {1, 1, TTecla::Arriba, false, 1, 1}, // never onto the titles
        {1, 1, TTecla::Izquierda, false, 1, 1}, {1, 1, TTecla::Derecha, false, 2, 1},
        {7, 11, TTecla::Abajo, false, 7, 11}, // nor past the last cell
        {7, 11, TTecla::Derecha, false, 7, 11}, {3, 5, TTecla::Inicio, false, 1, 5},
        {3, 5, TTecla::Fin, false, 7, 5},       {3, 5, TTecla::Inicio, true, 1, 1},
        {3, 5, TTecla::Fin, true, 7, 11},       {3, 1, TTecla::AvPag, false, 3, 5}, // four whole rows in view
        {3, 10, TTecla::AvPag, false, 3, 11},   {3, 2, TTecla::RePag, false, 3, 1},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message()
                     << "from " << k.c0 << "," << k.r0 << " key " << static_cast<int>(k.t));
        g.Desplaza(1, 1);
        g.MueveActual(k.c0, k.r0);
        g.Paso(k.t, k.control);
        EXPECT_EQ(g.Columna(), k.c);
        EXPECT_EQ(g.Fila(), k.r);
        EXPECT_TRUE(g.CompletamenteVisible(g.Columna(), g.Fila())) << "the current cell is kept in view";
    }
}

TEST(GeometriaRejilla, ElActualSeMantieneVisibleYElDesplazamientoSeAcota)
{
    TGeometriaRejilla g = Rejilla();
    g.MueveActual(7, 11);
    g.HazVisibleActual();
    EXPECT_TRUE(g.CompletamenteVisible(7, 11));
    EXPECT_EQ(g.PrimeraColumna(), g.MaxPrimeraColumna());
    g.MueveActual(1, 1);
    g.HazVisibleActual();
    EXPECT_EQ(g.PrimeraColumna(), 1);
    EXPECT_EQ(g.PrimeraFila(), 1);
    g.Desplaza(100, 100);
    EXPECT_EQ(g.PrimeraColumna(), g.MaxPrimeraColumna());
    EXPECT_EQ(g.PrimeraFila(), g.MaxPrimeraFila());
    // Shrinking the grid brings the current cell back inside.
    g.MueveActual(7, 11);
    g.FijaDimensiones(3, 2);
    EXPECT_EQ(g.Columna(), 2);
    EXPECT_EQ(g.Fila(), 1);
}

TEST(GeometriaRejilla, RejillaSinTitulosConLineasDeDosPixeles)
{
    TGeometriaRejilla g;
    g.FijaFijas(0, 0);
    g.FijaDimensiones(4, 2);
    g.FijaAnchoDefecto(14);
    g.FijaAltoDefecto(14);
    g.FijaAltoFila(0, 3);
    g.FijaGrosorLinea(2);
    g.FijaVista(200, 200);
    EXPECT_EQ(g.RectCelda(0, 0), (TRect{0, 0, 14, 3}));
    EXPECT_EQ(g.RectCelda(1, 1), (TRect{16, 5, 30, 19}));
    int c, r;
    ASSERT_TRUE(g.CeldaEn(17, 6, c, r));
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 1);
    EXPECT_FALSE(g.CeldaEn(15, 6, c, r)); // the 2-pixel line
    g.MueveActual(0, 0);                  // no titles: every cell is a data cell
    EXPECT_EQ(g.Columna(), 0);
}

TEST(GeometriaRejilla, PasoDeMediaHoraEnLosBordes)
{
    struct Caso
    {
        int fila, media;
        TTecla t;
        int filaFin, mediaFin;
    };
    const int filas = 5; // title + rows 1..4
    const Caso casos[] = {
        {2, 0, TTecla::Abajo, 2, 1},  // down from the first half stays in the row
        {2, 1, TTecla::Abajo, 3, 0},  // ... from the second goes to the next row
        {2, 1, TTecla::Arriba, 2, 0}, // up from the second half stays in the row
        {2, 0, TTecla::Arriba, 1, 1}, // ... from the first goes to the previous row's second
        {1, 0, TTecla::Arriba, 1, 0}, // never onto the title row
        {4, 1, TTecla::Abajo, 4, 1},  // never past the last row
        {4, 0, TTecla::Abajo, 4, 1},  {3, 1, TTecla::Izquierda, 3, 1},
    };
    for (const Caso& k : casos) {
        int f = k.fila, m = k.media;
        PasoMediaHora(f, m, k.t, filas);
        EXPECT_EQ(f, k.filaFin) << k.fila << "," << k.media;
        EXPECT_EQ(m, k.mediaFin) << k.fila << "," << k.media;
    }
}

} // namespace
