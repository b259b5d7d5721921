// Change combinations: recording each distinct way once, valuing and sorting
// them, and applying the best or the one the user picks.
#include "common/GeneracionPrueba.h"

#include "common/Restaura.h"
#include "model/Colocacion.h"
#include "model/Escuela.h"
#include "model/Modelo.h"
#include "platform/OrdenaShell.h"

#include <gtest/gtest.h>

using namespace gen_prueba;
using namespace modelo;

namespace {

// Gives each test a prepared run on a very small week: one day of two hours. An hour takes two
// cells, so a two-cell session can start the hours at cell 0 or cell 2, and the expected positions
// below follow from that.
class Combinacion : public ConRunPreparado
{
  protected:
    void SetUp() override
    {
        Prepara(1, 2);
        // Mode 0 empties the recorded combinations as well as the working one, so the counts and
        // indices checked by the tests start from zero.
        LimpiaDesplazadas(0);
        Escuela().ParamGen.Avanzada = 1;
        Escuela().Potencia = 1;
    }

    // Builds the least a session needs and returns its index. Tests then reach teacher P1 as
    // Profes[0], so it has to be the first teacher created after a reset.
    int UnaSesion()
    {
        const int g = escuela::Grupo("G1"), p = escuela::Profe("P1"), a = escuela::Aula("A1");
        return escuela::Sesion(escuela::Linea(escuela::Asignatura("MAT"), g, p, a, 1), 2);
    }
};

TEST_F(Combinacion, LaMismaFormaSeAnotaUnaVezYUnaMasLargaNoEsSuDuplicado)
{
    const int s = UnaSesion();
    TNodoColoca* raiz = NuevoNodo();
    TNodoColoca* hijo = NuevoNodo();
    // An entry holds session, origin, destination, child node and parent node. Origin -1 means the
    // session was not placed before; the child entry then moves it on from 2 to 4.
    raiz[0] = {s, -1, 0, hijo, nullptr};
    hijo[0] = {s, 2, 4, nullptr, raiz};
    RegistraCombinacion(raiz);
    RegistraCombinacion(raiz);
    EXPECT_EQ(Escuela().NumCombinaciones, 1);
    EXPECT_EQ(Escuela().Combinaciones[0].NumMovimientos, 2);
    EXPECT_EQ(Escuela().Combinaciones[0].Movimientos[1].Origen, 2);
    EXPECT_EQ(Escuela().Combinaciones[0].Movimientos[1].Destino, 4);

    // Only the first move of the recorded one: a different way.
    raiz[0].Hijo = nullptr;
    RegistraCombinacion(raiz);
    EXPECT_EQ(Escuela().NumCombinaciones, 2);
    EXPECT_EQ(Escuela().Combinaciones[1].NumMovimientos, 1);
    // The way recorded before had a second move, and the slot past the end of this shorter one
    // must not still show it.
    EXPECT_EQ(Escuela().Combinaciones[1].Movimientos[1].Sesion, -1);
    // The child is linked again because LiberaArbol reaches it only through its parent entry.
    raiz[0].Hijo = hijo;
    LiberaArbol(raiz);
}

TEST_F(Combinacion, NoSeAnotaUnaFormaConMasMovimientosDeLosQueCabenEnLaLista)
{
    const int s = UnaSesion();
    TNodoColoca* raiz = NuevoNodo();
    int total = 0;
    for (int i = 0; i < EntradasNodo; ++i) {
        raiz[i] = {s, -1, 0, NuevoNodo(), nullptr};
        ++total;
        // Each origin repeats the destination one level up: the session goes to 0, then from 0 to
        // 2, then back from 2 to 0.
        for (int j = 0; j < EntradasNodo; ++j) {
            raiz[i].Hijo[j] = {s, 0, 2, i < 9 ? NuevoNodo() : nullptr, raiz};
            ++total;
            if (!raiz[i].Hijo[j].Hijo) continue;
            for (int k = 0; k < 2; ++k) {
                raiz[i].Hijo[j].Hijo[k] = {s, 2, 0, nullptr, raiz[i].Hijo};
                ++total;
            }
        }
    }
    // If the tree fitted in the list, the checks below would prove nothing about the limit.
    ASSERT_GT(total, MaxMovimientos);
    RegistraCombinacion(raiz);
    // A way that does not fit is dropped whole, not recorded cut short; the flag tells that it
    // happened.
    EXPECT_EQ(Escuela().NumCombinaciones, 0);
    EXPECT_EQ(Escuela().MovimientosDesbordados, 1);
    EXPECT_EQ(Escuela().Combinaciones[CombinacionEnCurso].NumMovimientos, MaxMovimientos)
        << "the list is never overrun";
    LiberaArbol(raiz);
    EXPECT_EQ(RunEnCurso().MemoriaNodos, 0);
}

TEST_F(Combinacion, LaFormaMasBarataSeAplicaSinPreguntar)
{
    InterfazPrueba ui;
    UsaInterfaz usa(ui);
    const int s = UnaSesion();
    Escuela().Profes[0].Cuadro[0] = Escuela().Profes[0].Cuadro[1] = 'p'; // hour 0 is not preferred
    Escuela().PesoPrefer = 10;
    EXPECT_EQ(ColocaSesion(s, -1), 1);
    EXPECT_EQ(Escuela().NumCombinaciones, 2) << "both free cells are recorded";
    // The ways are sorted by value, so index 0 is the one to cell 2 and the way to the unpreferred
    // cell 0 comes second.
    EXPECT_EQ(Escuela().Combinaciones[0].Movimientos[0].Destino, 2);
    EXPECT_LT(Escuela().Combinaciones[0].Valor, Escuela().Combinaciones[1].Valor);
    EXPECT_EQ(Escuela().Combinaciones[1].NoPreferidas, 1);
    EXPECT_EQ(Escuela().Sesiones[s].Posicion, 2);
    EXPECT_EQ(ui.elecciones, 0);
    EXPECT_EQ(CompruebaHorario(false), "");
}

TEST_F(Combinacion, SinPesosDePonderacionYAlternanciaSusCifrasSiguenEnCero)
{
    const int s = UnaSesion();
    Escuela().PesoPonder = 0;
    Escuela().PesoAlter = 0;
    EXPECT_EQ(ColocaSesion(s, -1), 1);
    // With nothing recorded the loop would pass without checking a single figure.
    ASSERT_GT(Escuela().NumCombinaciones, 0);
    for (int i = 0; i < Escuela().NumCombinaciones; ++i) {
        EXPECT_EQ(Escuela().Combinaciones[i].Ponderacion, 0);
        EXPECT_EQ(Escuela().Combinaciones[i].Alternancia, 0);
        EXPECT_EQ(Escuela().Combinaciones[i].Reservado, 0);
    }
}

TEST_F(Combinacion, LaEleccionDelUsuario)
{
    struct Caso
    {
        int eleccion;
        int resultado;
        int posicion; // -1 none applied
        int estado;
    };
    // 0 hour 0 (cheaper), 1 hour 1; -1 none; -2 stop; 5 was never recorded.
    for (const Caso& c : {Caso{1, 1, 2, EstadoEnMarcha}, Caso{-1, 0, -1, EstadoParado},
                          Caso{-2, 0, -1, EstadoParado}, Caso{5, 0, -1, EstadoParado}}) {
        // Every case needs a new school and run, as the previous one may leave the session placed
        // or the run stopped.
        escuela::Reinicia(1, 2);
        ReservaArraysBusqueda(8, 8);
        IniciaRun();
        Escuela().ParamGen.Avanzada = 1;
        Escuela().ParamGen.MostrarCambios = 1;
        Escuela().Potencia = 1;
        Escuela().PesoPrefer = 10;
        const int s = UnaSesion();
        // Here hour 1 is the unpreferred one, so index 0 leads to cell 0 and index 1 to cell 2.
        // Picking 1 and ending at 2 shows that the user's choice wins over the cheapest way.
        Escuela().Profes[0].Cuadro[2] = Escuela().Profes[0].Cuadro[3] = 'p';
        InterfazPrueba ui;
        UsaInterfaz usa(ui);
        ui.eleccion = c.eleccion;
        EXPECT_EQ(ColocaSesion(s, -1), c.resultado) << c.eleccion;
        EXPECT_EQ(ui.elecciones, 1);
        EXPECT_EQ(Escuela().Sesiones[s].Posicion, c.posicion) << c.eleccion;
        EXPECT_EQ(RunEnCurso().EstadoGeneracion, c.estado) << c.eleccion;
        // The picks -1 and 5 also end in EstadoParado, but of these cases only -2 raises Parar.
        EXPECT_EQ(Escuela().ParamGen.Parar, c.eleccion == -2 ? 1 : 0);
    }
}

TEST_F(Combinacion, NoSeAnotanMasDeDoscientas)
{
    escuela::Reinicia(7, 20);
    ReservaArraysBusqueda(8, 8);
    IniciaRun();
    Escuela().ParamGen.Avanzada = 1;
    Escuela().Potencia = 1;
    tvtest::Restaura medias(Escuela().MediasHoras, 1);
    tvtest::Restaura mitad(Escuela().SesionesMitadHora, 1);
    const int g = escuela::Grupo("G1"), p = escuela::Profe("P1", 40), a = escuela::Aula("A1");
    // A one-cell session with half-hour starts has 7 x 20 x 2 = 280 cells to try, more than the
    // list may record.
    const int s = escuela::Sesion(escuela::Linea(escuela::Asignatura("MAT"), g, p, a, 1), 1);
    EXPECT_EQ(ColocaSesion(s, -1), 1);
    EXPECT_EQ(Escuela().NumCombinaciones, MaxCombinacionesBusqueda);
    EXPECT_GE(Escuela().Sesiones[s].Posicion, 0);
}

TEST_F(Combinacion, SaltarTrasLaPrimeraFormaLaAplica)
{
    const int s = UnaSesion();
    InterfazPrueba ui;
    UsaInterfaz usa(ui);
    ui.saltarEn = 2;
    EXPECT_EQ(ColocaSesion(s, -1), 1);
    // Both cells are free, but the skip arrives before the second way is recorded, so the single
    // one found is applied.
    EXPECT_EQ(Escuela().NumCombinaciones, 1);
    EXPECT_EQ(Escuela().Sesiones[s].Posicion, Escuela().Combinaciones[0].Movimientos[0].Destino);
    EXPECT_EQ(RunEnCurso().EstadoGeneracion, EstadoSaltar);
}

TEST_F(Combinacion, OrdenadoPorValorYVaciado)
{
    const float valores[4] = {3, 1, 2, 1};
    for (int i = 0; i < 4; ++i) {
        Escuela().Combinaciones[i].Valor = valores[i];
        // The move count serves as a tag that shows which record went where.
        Escuela().Combinaciones[i].NumMovimientos = i;
    }
    OrdenaShell(
        4, [](int a, int b) { return ComparaCombinaciones(Escuela(), a, b); },
        [](int a, int b) { CambiaCombinaciones(Escuela(), a, b); });
    for (int i = 0; i + 1 < 4; ++i)
        EXPECT_LE(Escuela().Combinaciones[i].Valor, Escuela().Combinaciones[i + 1].Valor);
    // Value 3 was given to record 0, so its tag 0 must arrive at the end with it: the swap moves
    // whole records, not just values. The two records of value 1 may end in either order.
    EXPECT_EQ(Escuela().Combinaciones[3].NumMovimientos, 0);

    Escuela().Combinaciones[CombinacionEnCurso].NumMovimientos = 3;
    Escuela().NumCombinaciones = 4;
    LimpiaDesplazadas(1);
    EXPECT_EQ(Escuela().Combinaciones[CombinacionEnCurso].NumMovimientos, 0);
    EXPECT_EQ(Escuela().Combinaciones[CombinacionEnCurso].Movimientos[0].Sesion, -1);
    EXPECT_EQ(Escuela().Combinaciones[0].Valor, 1) << "mode 1 leaves the recorded ones";
    EXPECT_EQ(Escuela().NumCombinaciones, 0);
    LimpiaDesplazadas(0);
    EXPECT_EQ(Escuela().Combinaciones[0].Valor, 0);
    // Mode 0 clears the recorded ones too, down to move slots far beyond those in use.
    EXPECT_EQ(Escuela().Combinaciones[0].Movimientos[199].Destino, -1);
}

} // namespace
