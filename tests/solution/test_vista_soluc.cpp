// The views of a solution window as plain data: cells to (day, slot,
// entity) and back, the row order of the all-entity views, the data cells'
// size from the layout, and the choice of a window slot.
#include "common/HorarioDibujo.h"
#include "model/ServiciosSolucion.h"
#include "solution/VistaSoluc.h"

#include <gtest/gtest.h>

#include <vector>

using namespace solucion;
using namespace modelo;

namespace {

class VistaSoluc : public ::testing::Test
{
  protected:
    tvtest::HorarioDibujo h;
    void SetUp() override
    {
        h.Prepara(5, 6);
        FormatosCeldaPorDefecto();
        for (int i = 0; i < 5; ++i)
            tvtest::HorarioDibujo::Profe("P" + std::to_string(i));
    }
    void TearDown() override { RellenaFilasVista({}, 0); }
    TEstadoVista Estado(int vista, int desde, int hasta)
    {
        TFormatoCelda& f = PresentacionActual().FormatosCelda[FormatoDeVista(vista)];
        f.HoraDesde = desde;
        f.HoraHasta = hasta;
        TEstadoVista e;
        e.Vista = vista;
        e.Entidades = EntidadesDeVista(vista);
        e.Formato = &f;
        e.PeriodosVista = hasta - desde + 1;
        e.FilasVista = EstadoEditor().FilasVista;
        e.NumFilasVista = EstadoEditor().NumFilasVista;
        return e;
    }
};

TEST_F(VistaSoluc, LasCeldasDeLasVistasDeUnaYDeTodasLasEntidadesNombranDiaHoraYEntidad)
{
    RellenaFilasVista({4, 1, 3}, MaxProfes);
    struct Caso
    {
        int vista, columna, fila;
        bool valida;
        TCeldaVista celda;
    };
    // Hours 2 to 5 shown: four periods a day.
    const Caso casos[] = {
        {1, 1, 1, true, {0, 2, 2}},   // Monday, the second hour, the view's teacher
        {1, 5, 4, true, {4, 8, 2}},   // Friday, the fifth hour
        {1, 3, 5, false, {2, 10, 2}}, // past the hours shown
        {1, 0, 1, false, {}},         // the title column
        {4, 1, 1, true, {0, 2, 4}},   // row 1 shows the first entity of the order
        {4, 6, 2, true, {1, 4, 1}},   // column 6: Tuesday's second period shown (third hour)
        {4, 20, 3, true, {4, 8, 3}},  // the last column: Friday, the fifth hour
        {4, 21, 3, false, {5, 2, 3}}, // past the week
        {4, 1, 4, false, {0, 2, -1}}, // past the rows
    };
    for (const Caso& c : casos) {
        TEstadoVista e = Estado(c.vista, 2, 5);
        e.Entidad = 2;
        TCeldaVista celda;
        EXPECT_EQ(CeldaDeVista(e, c.columna, c.fila, celda), c.valida)
            << c.vista << ":" << c.columna << "," << c.fila;
        if (!c.valida) continue;
        EXPECT_EQ(celda, c.celda) << c.vista << ":" << c.columna << "," << c.fila;
        int col = 0, fil = 0;
        ASSERT_TRUE(ColumnaFilaDeVista(e, celda, col, fil));
        EXPECT_EQ(col, c.columna);
        EXPECT_EQ(fil, c.fila);
    }
}

TEST_F(VistaSoluc, ElOrdenDeFilasDejaFueraLosIdsEnOSobreLaCapacidad)
{
    RellenaFilasVista({3, 400, 0, 401, 2, -1, 399}, MaxProfes);
    EXPECT_EQ(EstadoEditor().NumFilasVista, 4);
    EXPECT_EQ(std::vector<int>(EstadoEditor().FilasVista + 1, EstadoEditor().FilasVista + 5),
              (std::vector<int>{3, 0, 2, 399}));
    for (int i = 5; i <= MaxFilasVista; ++i)
        ASSERT_EQ(EstadoEditor().FilasVista[i], -1) << i;
    EXPECT_EQ(EstadoEditor().FilasVista[0], -1);
    // A shorter order clears what the longer one left.
    RellenaFilasVista({1}, MaxProfes);
    EXPECT_EQ(EstadoEditor().NumFilasVista, 1);
    EXPECT_EQ(EstadoEditor().FilasVista[2], -1);
}

TEST_F(VistaSoluc, LasCeldasDeDatosTomanSuTamanoDeLaDisposicion)
{
    struct Caso
    {
        int vista, anchoCelda, numLineas, altoLinea, medias, ancho, alto, columnas, filas;
    };
    const Caso casos[] = {
        {1, 72, 2, 24, 0, 92, 48, 6, 5},   // 20 pixels for the connection strips
        {1, -20, 2, 24, 0, 100, 48, 6, 5}, // a sum of 0 gives 100
        {2, 92, 3, 20, 1, 112, 120, 6, 5}, // half hours: every row twice as high
        {4, 92, 2, 24, 0, 112, 48, 21, 4}, // the all-entity view: a column per day and period
    };
    for (const Caso& c : casos) {
        h.Prepara(5, 6, c.medias);
        FormatosCeldaPorDefecto();
        tvtest::HorarioDibujo::Profe("A");
        RellenaFilasVista({0, 0, 0}, MaxProfes);
        TEstadoVista e = Estado(c.vista, 2, 5);
        TFormatoCelda& f = PresentacionActual().FormatosCelda[FormatoDeVista(c.vista)];
        f.AnchoCelda = c.anchoCelda;
        f.NumLineas = c.numLineas;
        f.AltoLinea = c.altoLinea;
        TGeometriaRejilla g;
        GeometriaVista(e, 17, 33, g);
        EXPECT_EQ(g.AnchoColumna(1), c.ancho) << c.anchoCelda;
        EXPECT_EQ(g.AltoFila(1), c.alto) << c.numLineas;
        EXPECT_EQ(g.AnchoColumna(0), 33);
        EXPECT_EQ(g.AltoFila(0), 17);
        EXPECT_EQ(g.NumColumnas(), c.columnas);
        EXPECT_EQ(g.NumFilas(), c.filas);
    }
}

TEST(SlotsSoluc, SeTomaLaPrimeraRanuraLibreYUnaCerradaVuelvePrimero)
{
    int abiertos[10] = {1, 1, 1, 1};
    EXPECT_EQ(SlotLibre(abiertos), 4);
    abiertos[3] = 0;
    EXPECT_EQ(SlotLibre(abiertos), 3);
    for (int& a : abiertos)
        a = 1;
    EXPECT_EQ(SlotLibre(abiertos), -1);
}

} // namespace
