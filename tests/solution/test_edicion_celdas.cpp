// The editing of a timetable view without its window: the drag of a session
// or free text, the cell selection, the permutation, the swaps of days, hours
// and teachers with a scripted report, and the summary of an entity.
#include "common/EdicionManual.h"
#include "common/NombreCaso.h"
#include "model/Combinaciones.h"
#include "model/Escuela.h"
#include "model/Horas.h"
#include "model/InformeColocacion.h"
#include "model/Modelo.h"
#include "model/ServiciosSolucion.h"
#include "solution/EdicionCeldas.h"

#include <array>
#include <cstring>
#include <functional>

using namespace escuela;
using namespace solucion;
using namespace modelo;
using tvtest::EdicionManual;

namespace {

using Celdas = EdicionManual;

// A teacher cell freed by a move reads -2, one never used -1: both are free.
std::vector<long long> Libre(std::vector<long long> v)
{
    for (long long& x : v)
        if (x == -2) x = -1;
    return v;
}

// Presses at a cell and releases at another through the drag state machine.
int Arrastra(const TEntidad* arr, int eOrigen, int dOrigen, int hOrigen, int eDestino, int dDestino,
             int hDestino)
{
    TArrastre a;
    EXPECT_TRUE(a.Pulsa(true, true, arr, dOrigen, hOrigen, eOrigen));
    return a.Suelta(true, arr, dDestino, hDestino, eDestino);
}

// ---- dragging ----

struct CasoArrastre
{
    const char* nombre;
    bool fijaEnMedio; // a fixed session of 1A at the target: impossible
    int respuesta;    // the report's answer
    int esperado;
};

class ArrastrarPone : public Celdas, public ::testing::WithParamInterface<CasoArrastre>
{
};

TEST_P(ArrastrarPone, RechazaOCancelaSegunElInforme)
{
    const CasoArrastre& c = GetParam();
    const int s = Indeterminada(mat, g, r, 0, t);
    PonElegida(s, t, Celda(0, 0));
    Escuela().Sesiones[s].Marcas = MarcaFija;
    const int otra = Nueva(len, g, t2, r2);
    ASSERT_TRUE(Pon(otra, Celda(1, 2)));
    if (c.fijaEnMedio) Escuela().Sesiones[otra].Marcas = MarcaFija;
    ui.respuesta = c.respuesta;
    const auto antes = Estado();
    EXPECT_EQ(Arrastra(Escuela().Grupos, g, 0, 0, g, 1, 4), c.esperado);
    ASSERT_EQ(ui.informes.size(), 1u) << "the displaced session is announced";
    if (c.esperado == mrCancel) {
        EXPECT_EQ(Libre(Estado()), Libre(antes)) << "sessions, marks, grids and uses as before";
        EXPECT_EQ(Escuela().Sesiones[s].Marcas, MarcaFija);
        EXPECT_EQ(Usos(0), 1);
        EXPECT_TRUE(ui.modos.empty());
    } else {
        EXPECT_EQ(Escuela().Sesiones[s].Posicion, Celda(1, 2));
        EXPECT_EQ(Escuela().Sesiones[otra].Posicion, -1);
        EXPECT_EQ(Usos(0), 1) << "the moved ring keeps one use";
        EXPECT_EQ(ui.modos, (c.esperado == mrYes ? std::vector<std::string>{"PonerDesplazadas"}
                                                 : std::vector<std::string>{}));
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, ArrastrarPone,
                         ::testing::Values(CasoArrastre{"fija en medio", true, mrOk, mrCancel},
                                           CasoArrastre{"No poner", false, mrCancel, mrCancel},
                                           CasoArrastre{"poner y generar", false, mrYes, mrYes},
                                           CasoArrastre{"poner", false, mrOk, mrOk}),
                         tvtest::NombreCaso());

// The second hour of a two-hour session is pressed: the ring moves from its
// first cell, and the pressed session is the one that goes.
TEST_F(Celdas, ArrastrarLaSegundaHoraMueveElAnillo)
{
    const int doble = Nueva(mat, g, t, r, 2);
    ASSERT_TRUE(Pon(doble, Celda(0, 0)));
    ASSERT_EQ(Escuela().Grupos[g].Ocupacion[Celda(0, 1)], doble + 1);
    EXPECT_EQ(Arrastra(Escuela().Grupos, g, 0, 2, g, 2, 6), mrOk);
    EXPECT_TRUE(ui.informes.empty());
    EXPECT_EQ(Escuela().Sesiones[doble].Posicion, Celda(2, 3)) << "the ring starts at the drop cell";
    EXPECT_EQ(Escuela().Sesiones[doble + 1].Posicion, Celda(2, 4));
    EXPECT_EQ(Escuela().Grupos[g].Ocupacion[Celda(0, 0)], -1);
    EXPECT_EQ(Escuela().Grupos[g].Ocupacion[Celda(0, 1)], -1);
}

// "Ver cambios" shows the moves of the edit: the dragged ring leaves its
// first cell (recorded before the put's own moves), goes to the drop cell,
// and the ring it displaces leaves the drop cell. Only the displaced ring's
// line waits for "Poner desplazadas".
TEST_F(Celdas, ElArrastreAnotaLaCeldaQueDejaElAnillo)
{
    const int doble = Nueva(mat, g, t, r, 2);
    ASSERT_TRUE(Pon(doble, Celda(0, 0)));
    const int otra = Nueva(len, g, t2, r2);
    ASSERT_TRUE(Pon(otra, Celda(1, 3)));
    ui.respuesta = mrOk;
    // The second hour of the ring is pressed.
    EXPECT_EQ(Arrastra(Escuela().Grupos, g, 0, 2, g, 1, 4), mrOk);
    ASSERT_EQ(ui.informes.size(), 1u);
    const TCombinacion& c = Escuela().Combinaciones[CombinacionEnCurso];
    std::vector<std::array<int, 3>> movimientos;
    for (int i = 0; i < c.NumMovimientos; ++i)
        movimientos.push_back({c.Movimientos[i].Sesion, c.Movimientos[i].Destino, c.Movimientos[i].Origen});
    EXPECT_EQ(movimientos, (std::vector<std::array<int, 3>>{
                               {doble, -1, Celda(0, 0)}, {doble, Celda(1, 2), -1}, {otra, -1, Celda(1, 3)}}));
    RegistraDesplazadas();
    EXPECT_EQ(EstadoEditor().AsigDesplazadas[0], Escuela().Sesiones[otra].Linea);
    EXPECT_EQ(EstadoEditor().AsigDesplazadas[1], -1);
}

TEST_F(Celdas, SoltarEnLaMismaCeldaOFueraNoMueveNada)
{
    const int s = Nueva(mat, g, t, r);
    ASSERT_TRUE(Pon(s, Celda(0, 1)));
    const auto antes = Estado();
    // The same cell, another group's row at the same day and hour, a
    // release outside the cells, an empty origin.
    EXPECT_EQ(Arrastra(Escuela().Grupos, g, 0, 2, g, 0, 2), 0);
    EXPECT_EQ(Arrastra(Escuela().Grupos, g, 0, 2, g2, 0, 2), 0);
    TArrastre a;
    a.Pulsa(true, true, Escuela().Grupos, 0, 2, g);
    EXPECT_EQ(a.Suelta(false, Escuela().Grupos, 3, 0, g), 0);
    EXPECT_EQ(a.Estado(), 0);
    EXPECT_EQ(Arrastra(Escuela().Grupos, g, 2, 2, g, 3, 2), 0);
    EXPECT_EQ(Libre(Estado()), Libre(antes));
    EXPECT_TRUE(ui.informes.empty());
}

// A double click sets -1: the press that belongs to it starts no drag and the
// release moves nothing.
TEST_F(Celdas, TrasElDobleClicLaSueltaNoMueve)
{
    const int s = Nueva(mat, g, t, r);
    ASSERT_TRUE(Pon(s, Celda(0, 0)));
    TArrastre a;
    a.Pulsa(true, true, Escuela().Grupos, 0, 0, g);
    a.DobleClic();
    EXPECT_FALSE(a.Pulsa(true, true, Escuela().Grupos, 0, 0, g));
    EXPECT_EQ(a.Suelta(true, Escuela().Grupos, 1, 0, g), 0);
    EXPECT_EQ(Escuela().Sesiones[s].Posicion, Celda(0, 0));
    EXPECT_TRUE(a.Pulsa(true, true, Escuela().Grupos, 0, 0, g)) << "the next press drags again";
}

TEST_F(Celdas, ArrastrarUnTextoLibreRechazadoLoDejaDondeEstaba)
{
    const int s = Nueva(mat, g, t, r);
    ASSERT_TRUE(Pon(s, Celda(1, 0)));
    Escuela().Sesiones[s].Marcas = MarcaFija;
    Texto(Escuela().Grupos, g, Celda(0, 3), "Tutoria");
    ui.respuesta = mrOk;
    EXPECT_EQ(Arrastra(Escuela().Grupos, g, 0, 6, g, 1, 0), mrCancel);
    const int t0 = BuscaTextoLibre(0, 6, Escuela().Grupos, g);
    ASSERT_GE(t0, 0);
    EXPECT_STREQ(Escuela().TextosLibres[t0].Lineas[0], "Tutoria");
    // Onto a free cell it goes.
    EXPECT_EQ(Arrastra(Escuela().Grupos, g, 0, 6, g, 2, 0), mrOk);
    EXPECT_LT(BuscaTextoLibre(0, 6, Escuela().Grupos, g), 0);
    EXPECT_GE(BuscaTextoLibre(2, 0, Escuela().Grupos, g), 0);
}

// Cut of a cell holding a free text keeps the copy: Pegar puts it elsewhere.
TEST_F(Celdas, CortarUnTextoLibreLoGuardaParaPegar)
{
    Texto(Escuela().Grupos, g, Celda(0, 0), "Guardia");
    CortaCelda(Escuela().Grupos, g, 0, 0);
    EXPECT_LT(BuscaTextoLibre(0, 0, Escuela().Grupos, g), 0);
    EXPECT_EQ(PegaCelda(Escuela().Grupos, g, 3, 4), mrOk);
    const int x = BuscaTextoLibre(3, 4, Escuela().Grupos, g);
    ASSERT_GE(x, 0);
    EXPECT_STREQ(Escuela().TextosLibres[x].Lineas[0], "Guardia");
}

// ---- selecting a cell ----

TEST_F(Celdas, SeleccionarUnaCelda)
{
    tvtest::Restaura medias(Escuela().MediasHoras, 1);
    const int s = Nueva(mat, g, t, r);
    ASSERT_TRUE(Pon(s, Celda(1, 2, 1)));
    TFormatoCelda f;
    f.HoraDesde = 1;
    f.HoraHasta = 6;
    TEstadoVista e;
    e.Vista = 2;
    e.Entidades = TTipoEntidades::Grupos;
    e.Entidad = g;
    e.PeriodosVista = 6;
    e.Formato = &f;
    int entidad = g;
    // The lower half of Tuesday's third hour: its second half-hour.
    ASSERT_TRUE(SeleccionaCelda(e, f, entidad, 2, 3, false, true));
    EXPECT_EQ(f.DiaActual, 1);
    EXPECT_EQ(f.HuecoActual, 4);
    EXPECT_EQ(f.MediaActual, 1);
    EXPECT_EQ(f.SesionActual, s);
    int d, h, en;
    ASSERT_TRUE(CeldaActual(e, 2, 3, f.MediaActual, d, h, en));
    EXPECT_EQ(h, 5);
    // A cell cut by the edge, a point outside: nothing selected.
    f.DiaActual = 4;
    EXPECT_FALSE(SeleccionaCelda(e, f, entidad, 5, 3, true, false));
    EXPECT_FALSE(SeleccionaCelda(e, f, entidad, -1, 3, false, false));
    EXPECT_EQ(f.DiaActual, 4);
    // A title selects the first data cell of its row.
    ASSERT_TRUE(SeleccionaCelda(e, f, entidad, 0, 2, false, false));
    EXPECT_EQ(f.DiaActual, 0);
    EXPECT_EQ(f.HuecoActual, 2);
    // All groups: the row's entity, the last one past the end.
    int filas[MaxFilasVista + 1] = {-1, g2, g};
    e.Vista = 5;
    e.FilasVista = filas;
    e.NumFilasVista = 2;
    ASSERT_TRUE(SeleccionaCelda(e, f, entidad, 8, 2, false, false));
    EXPECT_EQ(entidad, g);
    EXPECT_EQ(f.DiaActual, 1);
    EXPECT_EQ(f.HuecoActual, 2);
    ASSERT_TRUE(CeldaActual(e, 8, 1, 0, d, h, en));
    EXPECT_EQ(en, g2);
    EXPECT_FALSE(CeldaActual(e, 8, 3, 0, d, h, en)) << "no row 3";
    EXPECT_FALSE(CeldaActual(e, 31, 1, 0, d, h, en)) << "no sixth day";
}

// ---- permuting ----

class Permutar : public Celdas
{
  public:
    void SetUp() override
    {
        Celdas::SetUp();
        // A at Monday 1-2 (two hours), B at Tuesday 1, C at Wednesday 1, all
        // of 1A; D of 1A at Tuesday 2 stands in A's way.
        a = Nueva(mat, g, t, r, 2);
        b = Nueva(len, g, t2, r2);
        c = Nueva(mat, g, t, r);
        d = Nueva(len, g, t2, r2);
        ASSERT_TRUE(Pon(a, Celda(0, 0)));
        ASSERT_TRUE(Pon(b, Celda(1, 0)));
        ASSERT_TRUE(Pon(c, Celda(2, 0)));
        ASSERT_TRUE(Pon(d, Celda(1, 1)));
        LimpiaPermutacion();
        // A is marked on its second hour.
        ASSERT_EQ(MarcaPermutacion(Escuela().Grupos[g].Ocupacion[Celda(0, 1)]), 1);
        ASSERT_EQ(MarcaPermutacion(b), 1);
        ASSERT_EQ(MarcaPermutacion(c), 1);
    }
    void TearDown() override
    {
        LimpiaPermutacion();
        Celdas::TearDown();
    }
    int a = 0, b = 0, c = 0, d = 0;
};

TEST_F(Permutar, RotaYDeshaceConNoPoner)
{
    EXPECT_EQ(EstadoEditor().ListaPermutacion[1].Posicion, Celda(0, 0))
        << "the ring's first cell, not the clicked hour";
    const auto antes = Estado();
    ui.respuesta = mrCancel;
    EXPECT_EQ(Permuta(), mrCancel);
    ASSERT_EQ(ui.informes.size(), 1u);
    EXPECT_EQ(Libre(Estado()), Libre(antes));
    EXPECT_EQ(SesionesPermutacion(), 3) << "the list stays for another try";

    ui.respuesta = mrOk;
    EXPECT_EQ(Permuta(), mrOk);
    EXPECT_EQ(Escuela().Sesiones[a].Posicion, Celda(1, 0));
    EXPECT_EQ(Escuela().Sesiones[a + 1].Posicion, Celda(1, 1));
    EXPECT_EQ(Escuela().Sesiones[b].Posicion, Celda(2, 0));
    EXPECT_EQ(Escuela().Sesiones[c].Posicion, Celda(0, 0));
    EXPECT_EQ(Escuela().Sesiones[d].Posicion, -1) << "displaced by A";
    EXPECT_EQ(SesionesPermutacion(), 0);
}

TEST_F(Permutar, ImposibleLoDejaTodo)
{
    Escuela().Sesiones[d].Marcas = MarcaFija;
    const auto antes = Estado();
    ui.respuesta = mrOk;
    EXPECT_EQ(Permuta(), mrCancel);
    ASSERT_EQ(ui.informes.size(), 1u);
    EXPECT_EQ(ui.informes[0].Lineas.back(), "\xA1\xA1\xA1Imposible efectuar cambios!!!.");
    EXPECT_EQ(Libre(Estado()), Libre(antes));
}

TEST_F(Permutar, MarcarQuitaYConNueveNoAnade)
{
    // Marking a listed ring (by its other hour) takes it out.
    EXPECT_EQ(MarcaPermutacion(a), -1);
    EXPECT_EQ(EstadoEditor().ListaPermutacion[1].Sesion, b);
    EXPECT_EQ(EstadoEditor().ListaPermutacion[3].Sesion, -1);
    LimpiaPermutacion();
    std::vector<int> s;
    for (int k = 0; k < 10; ++k) {
        s.push_back(Nueva(mat, g2, t, r));
        ASSERT_TRUE(Pon(s.back(), Celda(3 + k / 5, k % 5)));
    }
    for (int k = 0; k < 9; ++k)
        ASSERT_EQ(MarcaPermutacion(s[static_cast<size_t>(k)]), 1);
    EXPECT_EQ(MarcaPermutacion(s[9]), 0);
    EXPECT_EQ(MarcaPermutacion(s[3]), -1);
    for (int j = 1; j <= 8; ++j)
        EXPECT_EQ(EstadoEditor().ListaPermutacion[j].Sesion, s[static_cast<size_t>(j < 4 ? j - 1 : j)]) << j;
    EXPECT_EQ(EstadoEditor().ListaPermutacion[9].Sesion, -1);
}

TEST_F(Permutar, MenosDeDosNoMueveNada)
{
    LimpiaPermutacion();
    MarcaPermutacion(b);
    const auto antes = Estado();
    EXPECT_EQ(Permuta(), 0);
    EXPECT_EQ(Libre(Estado()), Libre(antes));
}

// ---- swapping days and hours ----

TEST_F(Celdas, IntercambiarDiasConFiltros)
{
    const int lunes = Nueva(mat, g, t, r), martes = Nueva(len, g, t2, r2), otroGrupo = Nueva(mat, g2, t2, r2);
    ASSERT_TRUE(Pon(lunes, Celda(0, 3)));
    ASSERT_TRUE(Pon(martes, Celda(1, 5)));
    ASSERT_TRUE(Pon(otroGrupo, Celda(1, 0)));
    // Day edits 2 and 1, hours 0: the whole of Tuesday with Monday, for 1A.
    TIntercambioDiaHora i{1, -1, 0, -1};
    EXPECT_EQ(IntercambiaDiasHoras(i, "*", "1A", "*"), mrOk);
    EXPECT_TRUE(ui.informes.empty()) << (ui.informes.empty() ? "" : ui.informes[0].Lineas[0]);
    EXPECT_EQ(Escuela().Sesiones[lunes].Posicion, Celda(1, 3));
    EXPECT_EQ(Escuela().Sesiones[martes].Posicion, Celda(0, 5));
    EXPECT_EQ(Escuela().Sesiones[otroGrupo].Posicion, Celda(1, 0)) << "1B does not pass the filter";
    // Nothing to do: the same band, one side a whole band, a day past the week.
    const auto antes = Estado();
    for (TIntercambioDiaHora x : {TIntercambioDiaHora{1, 2, 1, 2}, TIntercambioDiaHora{1, -1, 0, 2},
                                  TIntercambioDiaHora{5, -1, 0, -1}, TIntercambioDiaHora{-1, -1, -1, -1}})
        EXPECT_EQ(IntercambiaDiasHoras(x, "*", "*", "*"), 0);
    EXPECT_EQ(Libre(Estado()), Libre(antes));
}

TEST_F(Celdas, IntercambiarHorasTomaLaSegundaMediaHora)
{
    tvtest::Restaura medias(Escuela().MediasHoras, 1);
    const int media = Nueva(mat, g, t, r);
    ASSERT_EQ(Escuela().Sesiones[media].Duracion, 1);
    ASSERT_TRUE(Pon(media, Celda(2, 2, 1)));
    const int otra = Nueva(len, g2, t2, r2);
    ASSERT_TRUE(Pon(otra, Celda(4, 4)));
    // Hours 3 and 5 of every day.
    EXPECT_EQ(IntercambiaDiasHoras({-1, 2, -1, 4}, "*", "*", "*"), mrOk);
    EXPECT_EQ(Escuela().Sesiones[media].Posicion, Celda(2, 4)) << "lands on the first half-hour";
    EXPECT_EQ(Escuela().Sesiones[otra].Posicion, Celda(4, 2));
}

TEST_F(Celdas, IntercambiarDiasConChoqueNoPonerLoDejaTodo)
{
    const int lunes = Nueva(mat, g, t, r), martes = Nueva(len, g2, t, r2);
    const int estorbo = Nueva(mat, g2, t2, r);
    ASSERT_TRUE(Pon(lunes, Celda(0, 0)));
    ASSERT_TRUE(Pon(martes, Celda(1, 1)));
    ASSERT_TRUE(Pon(estorbo, Celda(1, 0)));
    const auto antes = Estado();
    ui.respuesta = mrCancel;
    // Only P1's sessions swap; on Tuesday room A1 is taken by P2's class.
    EXPECT_EQ(IntercambiaDiasHoras({0, -1, 1, -1}, "P1", "*", "*"), mrCancel);
    ASSERT_EQ(ui.informes.size(), 1u);
    EXPECT_EQ(Libre(Estado()), Libre(antes));
    ui.respuesta = mrOk;
    EXPECT_EQ(IntercambiaDiasHoras({0, -1, 1, -1}, "P1", "*", "*"), mrOk);
    EXPECT_EQ(Escuela().Sesiones[lunes].Posicion, Celda(1, 0));
    EXPECT_EQ(Escuela().Sesiones[martes].Posicion, Celda(0, 1));
    EXPECT_EQ(Escuela().Sesiones[estorbo].Posicion, -1);
}

// ---- swapping teachers ----

std::vector<std::string> TextosCajas(const plat::Contestador& c)
{
    std::vector<std::string> v;
    for (const auto& caja : c.Cajas())
        v.push_back(caja.texto);
    return v;
}

TEST_F(Celdas, IntercambiarProfesoresMensajes)
{
    const int s = Nueva(mat, g, t, r);
    ASSERT_TRUE(Pon(s, Celda(0, 0)));
    struct Caso
    {
        std::vector<std::string> textos;
        const char* mensaje;
    };
    const Caso casos[] = {
        {{"MAT", "1A", "P1", "LEN", "", "P2"}, "Datos incompletos"},
        {{"MAT", "1A", "P1", "LEN", "1B", "P1"}, "El profesor es el mismo."},
        {{"MAT", "1A", "P1", "LEN", "1B", "P2"}, "La primera asignatura, no existe o no tiene profesor fijo"},
        {{"LEN", "1A", "P2", "MAT", "1A", "P1"}, "La primera asignatura, no existe o no tiene profesor fijo"},
    };
    for (const Caso& c : casos) {
        plat::Contestador cajas;
        std::vector<TCambioProfesor> cambios;
        const auto antes = Estado();
        EXPECT_EQ(IntercambiaProfesores(c.textos.data(), cambios), 0);
        EXPECT_EQ(TextosCajas(cajas), std::vector<std::string>{c.mensaje}) << c.textos[3];
        EXPECT_TRUE(cambios.empty());
        EXPECT_EQ(Libre(Estado()), Libre(antes));
    }
}

TEST_F(Celdas, IntercambiarProfesoresConChoque)
{
    const int s1 = Nueva(mat, g, t, r), s2 = Nueva(len, g2, t2, r2);
    const int p2Lunes = Nueva(mat, g2, t2, r2);
    ASSERT_TRUE(Pon(s1, Celda(0, 0)));
    ASSERT_TRUE(Pon(s2, Celda(1, 0)));
    ASSERT_TRUE(Pon(p2Lunes, Celda(0, 0))) << "P2 also teaches on Monday at 1st";
    const std::string textos[6] = {"MAT", "1A", "P1", "LEN", "1B", "P2"};
    std::vector<TCambioProfesor> cambios;
    const auto antes = Estado();
    ui.respuesta = mrCancel;
    EXPECT_EQ(IntercambiaProfesores(textos, cambios), mrCancel);
    ASSERT_EQ(ui.informes.size(), 1u);
    EXPECT_EQ(Libre(Estado()), Libre(antes));
    EXPECT_EQ(Escuela().Sesiones[s1].IdProf, t);
    EXPECT_EQ(Escuela().Sesiones[s2].IdProf, t2);
    EXPECT_TRUE(cambios.empty());

    ui.respuesta = mrOk;
    EXPECT_EQ(IntercambiaProfesores(textos, cambios), mrOk);
    EXPECT_EQ(Escuela().Sesiones[s1].IdProf, t2);
    EXPECT_EQ(Escuela().Sesiones[s2].IdProf, t);
    EXPECT_EQ(Escuela().Profes[t2].Ocupacion[Celda(0, 0)], s1);
    EXPECT_EQ(Escuela().Sesiones[p2Lunes].Posicion, -1);
    EXPECT_STREQ(Escuela().LineasAsig[Escuela().Sesiones[s1].Linea].PROF, "P2");
    EXPECT_EQ(Escuela().LineasAsig[Escuela().Sesiones[s2].Linea].IdProf, t);
    EXPECT_EQ(cambios.size(), 2u);
    EXPECT_EQ(Escuela().DatosModificados, 1);
}

// Inside a connection only the member of the side changes; the other line
// keeps its teacher.
TEST_F(Celdas, IntercambiarProfesoresEnUnaConexion)
{
    const int t3 = Profe("P3");
    const int lMat = Linea(mat, g, t, r, 3), lLen = Linea(len, g2, t2, r2, 3);
    const int con = Conexion({lMat, lLen}, 2, 1);
    const int rel = Nueva(len, g, t3, r);
    ASSERT_TRUE(Pon(con, Celda(0, 0)));
    ASSERT_TRUE(Pon(rel, Celda(2, 0)));
    const std::string textos[6] = {"MAT", "1A", "P1", "LEN", "1A", "P3"};
    std::vector<TCambioProfesor> cambios;
    ui.respuesta = mrOk;
    EXPECT_EQ(IntercambiaProfesores(textos, cambios), mrOk);
    EXPECT_EQ(Escuela().Sesiones[con].IdProf, t3);
    EXPECT_EQ(Escuela().Sesiones[con + 1].IdProf, t2);
    EXPECT_STREQ(Escuela().LineasAsig[lMat].PROF, "P3");
    EXPECT_STREQ(Escuela().LineasAsig[lLen].PROF, "P2");
    EXPECT_STREQ(Escuela().LineasAsig[Escuela().Sesiones[rel].Linea].PROF, "P1");
    EXPECT_EQ(Escuela().Profes[t3].Ocupacion[Celda(0, 0)], con);
    EXPECT_EQ(Escuela().Profes[t2].Ocupacion[Celda(0, 0)], con + 1);
    ASSERT_EQ(cambios.size(), 2u);
}

// ---- the summary ----

TEST_F(Celdas, HorasDeUnaEntidad)
{
    // Classes in hours 1 and 4 of Monday: permanence 4 hours, gaps 2; with a
    // cut at hour 2, two blocks of one hour each.
    const int a = Nueva(mat, g, t, r), b = Nueva(len, g, t, r);
    ASSERT_TRUE(Pon(a, Celda(0, 0)));
    ASSERT_TRUE(Pon(b, Celda(0, 3)));
    int p = -1, h = -1, sp = -1, pu = -1;
    ASSERT_TRUE(CalculaHorasEntidad(Escuela().Profes, t, p, h, sp, pu));
    EXPECT_EQ(p, 8);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(pu, 4);
    FijaCortes(2);
    ASSERT_TRUE(CalculaHorasEntidad(Escuela().Profes, t, p, h, sp, pu));
    EXPECT_EQ(p, 4);
    EXPECT_EQ(h, 0);
    int x = 7;
    EXPECT_FALSE(CalculaHorasEntidad(Escuela().Profes, MaxProfes - 1, x, x, x, x));
    EXPECT_EQ(x, 7);
}

TEST_F(Celdas, TextosDelResumen)
{
    // 10 class hours of P1, 8 placed (4 two-hour sessions) with a one-hour gap.
    const int l = Linea(mat, g, t, r, 5);
    std::strcpy(Escuela().LineasAsig[l].NHORAS, "10");
    std::strcpy(Escuela().Profes[t].Nombre, "Ana Ruiz");
    for (int k = 0; k < 4; ++k) {
        const int s = Sesion(l, 4);
        ASSERT_TRUE(Pon(s, k == 3 ? Celda(3, 3) : Celda(k, 0)));
    }
    const int re = Nueva(len, g2, t, r2); // no hours in its line
    Escuela().Sesiones[re].IdProfR = t2;
    ASSERT_EQ(CuentaHorasClase(2, t), 20);
    EXPECT_EQ(TextoResumen(1, t), "Profesor: Ana Ruiz\n"
                                  "Puestas: 8.0    Sin poner: 2.0 \n"
                                  "Huecos: 0.0    Reasig : 1.0 \n"
                                  "Permanencia: 8.0 ");
    EXPECT_EQ(TextoResumen(4, t), "Profesor: Ana Ruiz\n"
                                  "Puestas: 8.0 \n"
                                  "Sin poner :2.0 \n"
                                  "Huecos: 0.0 \n"
                                  "Permanencia :8.0 \n"
                                  "Reasig : 1.0 ");
    EXPECT_EQ(TextoResumen(2, g), "Grupo: 1A\nPuestas: 8.0 \nSin poner: 2.0 \nReasig: 0.0 ");
    EXPECT_EQ(TextoResumen(6, r), "Aula: A1\nPuestas: 8.0 \nSin poner: 2.0 \nReasig: 0.0 ");
    EXPECT_EQ(TextoResumen(5, MaxGrupos - 1), "");
}

TEST(Resumen, VentanaQueDescribe)
{
    struct Caso
    {
        std::vector<int> abiertas, activas;
        int esperada;
    };
    for (const Caso& c : {Caso{{0, 3, 5}, {5}, 5}, Caso{{0, 3, 5}, {0, 3}, 3}, Caso{{0, 3}, {}, 0},
                          Caso{{3}, {}, -1}, Caso{{3, 4}, {4}, 4}}) {
        bool ab[10] = {}, ac[10] = {};
        for (int s : c.abiertas)
            ab[s] = true;
        for (int s : c.activas)
            ac[s] = true;
        EXPECT_EQ(VentanaDelResumen(ab, ac), c.esperada);
    }
}

} // namespace
