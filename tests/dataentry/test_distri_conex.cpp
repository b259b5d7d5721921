// The connection distribution panel's commands on hand-made matrices.
#include "common/MatrizConexion.h"
#include "common/ModeloLimpio.h"
#include "dataentry/DistriConex.h"
#include "model/Claves.h"
#include "model/Conexiones.h"
#include "model/Escuela.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using namespace tvtest;
using namespace entrada;
using namespace modelo;

namespace {

// Index of the one connection the fixture works on: it picks the entry of Escuela().Conexiones and
// is written as NCONFLEX into each line and session made here.
constexpr int kN = 5;

// The helpers depend on one another's order. Linea comes first, since Pon copies the line's NCON
// into the cell; Matriz must have made the cells Pon writes; Coloca reads its line back from a
// cell, so it follows Pon. The tests call MuestraConexion once the cells are laid out.
class DistriConexPrueba : public ConModeloLimpio
{
  protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function; the macro makes this
        // one stop too instead of going on with a half-built model.
        ASSERT_NO_FATAL_FAILURE(ConModeloLimpio::SetUp());
        Escuela().NumDias = 5;
        Escuela().NumHoras = 6;
        DistriConex = EstadoDistriConex{};
        // Coloca increments before it writes, so -1 puts the first session at index 0.
        Escuela().UltimaSesion = -1;
    }
    void TearDown() override
    {
        DistriConex = EstadoDistriConex{};
        ConModeloLimpio::TearDown();
    }
    // A line of its own subject, group, teacher and room.
    int Linea(int ncon = VACIO, int prof = -1)
    {
        // Lines are numbered by creation order. With teachers from 100 + i and rooms from 200 + i,
        // two lines share nothing unless a test passes the same `prof` to both.
        const int i = Escuela().NumLineasAsig++;
        TLineaAsig& l = Escuela().LineasAsig[i];
        l.IdNomAsig = i;
        l.IdGrupo = i;
        l.IdProf = prof >= 0 ? prof : 100 + i;
        l.IdAula = 200 + i;
        l.NCON = static_cast<int16_t>(ncon);
        l.NCONFLEX = static_cast<int16_t>(kN);
        return i;
    }
    void Matriz(int reparto, int filas, int columnas) { tvtest::CreaMatriz(kN, reparto, filas, columnas); }
    // A session of `piezas` columns of line `l` from column `col` of row `f`.
    void Pon(int f, int col, int l, int piezas = 1)
    {
        // Pon(0, 1, b, 2) fills columns 1 and 2 with Pieza 0 and 1, both with NumPiezas 2. Nothing
        // checks that the cells were empty.
        for (int k = 0; k < piezas; ++k) {
            TCeldaConexion* x = ObtenCeldaConexion(kN, f, col + k);
            x->Linea = l;
            x->Duracion = 2;
            x->Pieza = static_cast<int16_t>(k);
            x->NumPiezas = static_cast<int16_t>(piezas);
            x->Conexion = Escuela().LineasAsig[l].NCON;
        }
    }
    // A placed session of the connection in cell (f, col), at slot `p`.
    void Coloca(int f, int col, int p)
    {
        // One session covers one column, so a two-piece session needs a call for each of its
        // columns.
        const int s = ++Escuela().UltimaSesion;
        TSesion& x = Escuela().Sesiones[s];
        x.Linea = ObtenCeldaConexion(kN, f, col)->Linea;
        x.NCON = VACIO;
        x.NCONFLEX = kN;
        x.Fila = static_cast<uint8_t>(f);
        x.Columna = static_cast<uint8_t>(col);
        x.Posicion = p;
    }
    std::vector<int> Fila(int f)
    {
        // Takes the full width of the matrix, empty cells included, so an index in the result is a
        // column and two results compare position by position.
        std::vector<int> v;
        for (int col = 0; col < Escuela().Conexiones[kN].Columnas; ++col)
            v.push_back(ObtenCeldaConexion(kN, f, col)->Linea);
        return v;
    }
};

} // namespace

TEST_F(DistriConexPrueba, UnaConexionPlanaNoCambia)
{
    const int a = Linea(kN), b = Linea(kN);
    Matriz(0, 2, 30);
    Pon(0, 0, a);
    Pon(1, 2, b);
    MuestraConexion(kN);
    // Taken after MuestraConexion, so the comparison below covers only what the commands do.
    const auto antes0 = Fila(0), antes1 = Fila(1);
    EmpiezaArrastre(0, 0);
    EXPECT_EQ(DistriConex.ColumnaOrigen, -1);
    EXPECT_FALSE(SueltaArrastre(5));
    EXPECT_FALSE(OtraCombinacion());
    EXPECT_FALSE(OtraCombinacionPorNivel(0));
    FijaConexion(true);
    EXPECT_EQ(Escuela().Conexiones[kN].Reparto, 0);
    EXPECT_EQ(Fila(0), antes0);
    EXPECT_EQ(Fila(1), antes1);
}

TEST_F(DistriConexPrueba, NingunaConexionMostradaNoHaceNada)
{
    MuestraConexion(VACIO);
    EXPECT_EQ(ConexionActual(), nullptr);
    EmpiezaArrastre(0, 0);
    EXPECT_FALSE(SueltaArrastre(1));
    EXPECT_FALSE(OtraCombinacionPorNivel(0));
    EXPECT_EQ(TextoDiaHora(0, 0), "");
}

TEST_F(DistriConexPrueba, LasPiezasColocadasNoSeArrastran)
{
    const int a = Linea(), b = Linea();
    Matriz(1, 2, 30);
    Pon(0, 0, a, 2);
    Pon(1, 0, b);
    Coloca(0, 0, 3);
    Coloca(0, 1, 4);
    Coloca(1, 0, 3);
    MuestraConexion(kN);
    EXPECT_TRUE(HaySesionesColocadas());
    // Both pieces of the two-column session are tried as well as the single one, since a drag may
    // start from either piece.
    for (auto [f, col] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}}) {
        EmpiezaArrastre(f, col);
        EXPECT_EQ(DistriConex.ColumnaOrigen, -1) << f << "," << col;
    }
    EXPECT_FALSE(SueltaArrastre(5));
    EXPECT_EQ(Fila(0)[0], a);
}

TEST_F(DistriConexPrueba, ArrastreYSuelta)
{
    const int a = Linea(), b = Linea(), c = Linea();
    Matriz(1, 2, 30);
    Pon(0, 0, a);
    Pon(0, 1, b, 2); // columns 1 and 2
    Pon(1, 5, c);
    MuestraConexion(kN);
    // The last occupied column is 5, where c sits in row 1, so the count over both rows is 6.
    ASSERT_EQ(DistriConex.ColumnasUsadas, 6);

    // On its own column: cancelled.
    EmpiezaArrastre(0, 0);
    EXPECT_EQ(DistriConex.ColumnaOrigen, 0);
    EXPECT_FALSE(SueltaArrastre(0));
    EXPECT_EQ(Fila(0)[0], a);

    // A piece of a two-column session drags the whole session from its first piece.
    EmpiezaArrastre(0, 2);
    // Column 2 holds piece 1 of b, so the origin steps back to column 1, where piece 0 is.
    EXPECT_EQ(DistriConex.ColumnaOrigen, 1);
    EXPECT_EQ(DistriConex.AnchoArrastre, 2);
    EXPECT_TRUE(SueltaArrastre(3));
    auto f0 = Fila(0);
    EXPECT_EQ(f0[1], VACIO);
    EXPECT_EQ(f0[2], VACIO);
    EXPECT_EQ(f0[3], b);
    EXPECT_EQ(f0[4], b);
    EXPECT_EQ(ObtenCeldaConexion(kN, 0, 4)->Pieza, 1);

    // Onto an occupied cell: refused.
    EmpiezaArrastre(0, 0);
    EXPECT_FALSE(SueltaArrastre(3));
    EXPECT_EQ(Fila(0)[0], a);

    // Beyond the last used column: right after it, unchecked.
    EmpiezaArrastre(0, 0);
    // Six columns are in use, so the drop at 20 lands in column 6 and the count grows to 7.
    EXPECT_TRUE(SueltaArrastre(20));
    f0 = Fila(0);
    EXPECT_EQ(f0[0], VACIO);
    EXPECT_EQ(f0[6], a);
    EXPECT_EQ(DistriConex.ColumnasUsadas, 7);
}

TEST_F(DistriConexPrueba, UnaSueltaNoJuntaElMismoProfesorEnDosNiveles)
{
    const int a = Linea(VACIO, 7), b = Linea(VACIO, 7), c = Linea();
    Matriz(1, 2, 30);
    Pon(0, 0, a);
    Pon(1, 2, b);
    Pon(1, 3, c);
    MuestraConexion(kN);
    EmpiezaArrastre(0, 0);
    // Cell (0, 2) is itself empty; the refusal comes from row 1 of the same column. Column 3 is
    // accepted below because c shares no teacher, group or room with a.
    EXPECT_FALSE(SueltaArrastre(2)); // b has the same teacher there
    EmpiezaArrastre(0, 0);
    EXPECT_TRUE(SueltaArrastre(3));
    EXPECT_EQ(Fila(0)[3], a);
}

TEST_F(DistriConexPrueba, UnaLineaDeConexionPlanaArrastraTodasSusPiezas)
{
    // Differs from kN: a and b belong to plain connection 9 inside the matrix of kN. Grabbing a in
    // row 0 must therefore also carry b in row 1, while c, outside that connection, stays put.
    constexpr int g = 9;
    const int a = Linea(g), b = Linea(g), c = Linea();
    Matriz(1, 3, 30);
    Pon(0, 0, a);
    Pon(1, 0, b);
    Pon(2, 4, c);
    MuestraConexion(kN);
    EmpiezaArrastre(0, 0);
    ASSERT_EQ(DistriConex.ColumnaOrigen, 0);
    EXPECT_TRUE(SueltaArrastre(2));
    EXPECT_EQ(Fila(0)[2], a);
    EXPECT_EQ(Fila(1)[2], b);
    EXPECT_EQ(Fila(0)[0], VACIO);
    EXPECT_EQ(Fila(1)[0], VACIO);
    EXPECT_EQ(Fila(2)[4], c);
}

TEST_F(DistriConexPrueba, DiaYHoraDeLaCeldaColocada)
{
    const int a = Linea(), b = Linea(), c = Linea();
    Matriz(1, 1, 30);
    Pon(0, 0, a);
    Pon(0, 1, b);
    Pon(0, 2, c);
    Coloca(0, 0, 1);
    Coloca(0, 1, 0);
    MuestraConexion(kN);
    // The literal is split because a hex escape takes every hex digit after it, and the "a" that
    // follows would be read as part of it. Position 1 reads as hour 1.5 and position 0 as 1.0, so
    // a position is half an hour.
    EXPECT_EQ(TextoDiaHora(0, 0), "D\xED"
                                  "a: 1, Hora: 1.5");
    EXPECT_EQ(TextoDiaHora(0, 1), "D\xED"
                                  "a: 1, Hora: 1.0");
    // This cell has a line but no placed session; the next check asks for row 3 of a matrix with a
    // single row. Both give an empty text.
    EXPECT_EQ(TextoDiaHora(0, 2), "");
    EXPECT_EQ(TextoDiaHora(3, 2), "");
}

TEST_F(DistriConexPrueba, OtraCombinacionPorNivelDaRepartosNuevosSinPerderCeldas)
{
    std::vector<int> lineas;
    Matriz(1, 2, 30);
    for (int col = 0; col < 4; ++col) {
        lineas.push_back(Linea());
        Pon(0, col, lineas.back());
    }
    Pon(1, 0, Linea());
    MuestraConexion(kN);
    // Seeded with the starting arrangement, so coming back to it counts as a repeat too.
    std::set<std::vector<int>> vistos{Fila(0)};
    int nuevos = 0;
    // The limit of 100 ends the loop if the command never runs out; four distinct lines in four
    // columns have only 24 orders.
    while (OtraCombinacionPorNivel(0) && nuevos < 100) {
        const auto f = Fila(0);
        EXPECT_TRUE(vistos.insert(f).second) << "arrangement shown twice";
        std::vector<int> usados(f.begin(), f.begin() + 4);
        // `lineas` is already ascending because Linea hands out rising indices, so only the row
        // needs sorting. A line pushed past column 3 would also show up here, as a missing value.
        std::sort(usados.begin(), usados.end());
        EXPECT_EQ(usados, lineas) << "a cell was lost or doubled";
        ++nuevos;
    }
    EXPECT_GT(nuevos, 3);
}

TEST_F(DistriConexPrueba, OtraCombinacionPorNivelConMenosDeDosColumnas)
{
    const int a = Linea();
    Matriz(1, 1, 30);
    Pon(0, 0, a);
    MuestraConexion(kN);
    EXPECT_FALSE(OtraCombinacionPorNivel(0));
    EXPECT_EQ(Fila(0)[0], a);
}

TEST_F(DistriConexPrueba, UnaSesionColocadaNoSeMueveAlIntercambiar)
{
    const int a = Linea(), b = Linea(), c = Linea();
    Matriz(1, 1, 30);
    Pon(0, 0, a);
    Pon(0, 1, b);
    Pon(0, 2, c);
    Coloca(0, 1, 5);
    MuestraConexion(kN);
    while (OtraCombinacionPorNivel(0))
        EXPECT_EQ(Fila(0)[1], b);
    // Repeated after the loop because its body never runs if the first call returns false.
    EXPECT_EQ(Fila(0)[1], b);
}

// A flexible connection's sessions are built from its matrix: each command
// that lays the matrix out anew puts them out of step with the data (the
// timetable rebuilds them when it is next shown); on a plain connection the
// commands change nothing, and the sessions stay as they are.
TEST_F(DistriConexPrueba, RedistribuirDesfasaLasSesionesDeLaConexion)
{
    const struct
    {
        const char* nombre;
        // The lambdas capture nothing, so they convert to plain function pointers and share one
        // table.
        bool (*orden)();
    } ordenes[] = {
        {"arrastre",
         [] {
             EmpiezaArrastre(0, 0);
             return SueltaArrastre(20);
         }},
        {"otra combinacion", [] { return OtraCombinacion(); }},
        {"otra combinacion por nivel", [] { return OtraCombinacionPorNivel(0); }},
    };
    for (int reparto : {1, 0})
        for (const auto& o : ordenes) {
            SCOPED_TRACE(testing::Message() << o.nombre << ", reparto " << reparto);
            // All six cases run in one test body with no SetUp between them, so the state,
            // distribution marks and line count left by the previous command are cleared by hand.
            DistriConex = EstadoDistriConex{};
            for (int& e : Escuela().EstadoDistribucion)
                e = 0;
            Escuela().NumLineasAsig = 0;
            std::vector<int> lineas;
            for (int i = 0; i < 5; ++i)
                lineas.push_back(Linea(reparto ? VACIO : kN));
            Matriz(reparto, 2, 30);
            for (int col = 0; col < 4; ++col)
                Pon(0, col, lineas[static_cast<size_t>(col)]);
            Pon(1, 0, lineas[4]);
            MuestraConexion(kN);
            // Set after the panel is shown, so that a 0 afterwards can only come from the command
            // being tried.
            Escuela().SistemaReorganizado = 1;
            const bool cambia = o.orden();
            EXPECT_EQ(cambia, reparto == 1);
            EXPECT_EQ(Escuela().SistemaReorganizado, cambia ? 0 : 1);
        }
}

TEST(EtiquetaColumna, CortadaADosCaracteres)
{
    // Short numbers are padded on the left to two characters; longer ones keep their first two, so
    // 100 becomes "10".
    EXPECT_EQ(EtiquetaColumna(1), " 1");
    EXPECT_EQ(EtiquetaColumna(42), "42");
    EXPECT_EQ(EtiquetaColumna(100), "10");
}

TEST(HistoriaRepartos, ElRegistro1001PisaElPrimero)
{
    EstadoDistriConex e;
    for (int i = 0; i < MaxHistoriaRepartos; ++i)
        e.AnotaReparto({i, 1});
    EXPECT_TRUE(e.RepartoYaVisto({0, 1}));
    // The history is full at this point, so the new record takes the slot of {0, 1} and
    // NumHistoria restarts at 1. {1, 1} must still be found, which means the search cannot stop at
    // NumHistoria once the history has wrapped.
    e.AnotaReparto({5000, 1});
    EXPECT_FALSE(e.RepartoYaVisto({0, 1}));
    EXPECT_TRUE(e.RepartoYaVisto({1, 1}));
    EXPECT_TRUE(e.RepartoYaVisto({5000, 1}));
    EXPECT_EQ(e.NumHistoria, 1);
}
