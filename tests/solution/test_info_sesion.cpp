// The session panel's and editor's work on the timetable without their
// windows: reassignment with scripted answers, the split of a multiple
// session, the free text of a cell, the distribution grid's drawing and the
// editor's choice of subject lines.
#include "common/CarpetaTemporal.h"
#include "common/EdicionManual.h"
#include "common/MatrizConexion.h"
#include "common/NombreCaso.h"
#include "common/Restaura.h"
#include "common/TablaAsig.h"
#include "model/Claves.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "platform/tablas/Tabla.h"
#include "solution/InfoSesion.h"
#include "solution/Seleccion.h"

#include <algorithm>
#include <filesystem>
#include <memory>

using namespace escuela;
using namespace solucion;
using namespace modelo;
using plat::Respuesta;
using tvtest::EdicionManual;

namespace {

// Adds a third teacher, group and room to the entities of EdicionManual, so a test can reassign to
// P3, 1C or A3, and keeps the numbers of the connection matrices it creates so that TearDown can
// free them.
class InfoSesionPrueba : public EdicionManual
{
  public:
    void SetUp() override
    {
        // The base set-up runs first because the entities added below join the school it prepares.
        EdicionManual::SetUp();
        t3 = escuela::Profe("P3");
        g3 = escuela::Grupo("1C");
        r3 = escuela::Aula("A3");
        // ConexionSesion is a global that PreparaMiniRejilla and PosicionaLineasEditor leave set.
        // It is cleared here and again in TearDown so that no test starts with the connection of
        // an earlier one.
        ConexionSesion = VACIO;
    }
    void TearDown() override
    {
        // The matrices go before the base tears down, in the reverse order of the set-up.
        for (int n : conexiones_)
            tvtest::LiberaMatriz(n);
        ConexionSesion = VACIO;
        EdicionManual::TearDown();
    }
    // A three-member ring: X (MAT 1A P1 A1), a member of LEN 1B P1 A2 and a
    // member of MAT 1C P2 A2, each of its own line, unplaced.
    int Anillo()
    {
        // Separate declarators are evaluated from left to right, so the lines are created in the
        // order a, b, c. The tests count on that order in the records too: with x as the returned
        // session, x + 1 is the LEN member and x + 2 the MAT member of 1C.
        const int a = Linea(mat, g, t, r, 1), b = Linea(len, g2, t, r2, 1), c = Linea(mat, g3, t2, r2, 1);
        return escuela::Conexion({a, b, c}, 2, 7);
    }
    // An empty matrix for connection n, freed at the end.
    void Matriz(int n, int reparto, int filas, int columnas)
    {
        tvtest::CreaMatriz(n, reparto, filas, columnas);
        // A matrix made with tvtest::CreaMatriz directly would not be freed by TearDown; going
        // through this helper is what registers it.
        conexiones_.push_back(n);
    }
    // The teacher, group and room texts the panel gives for session s, in the order of Textos.
    // AplicaReasignacion and PonSesionReasignada take them beside the wanted texts, so a wanted
    // text equal to the own one can be told from a real reassignment.
    static std::array<std::string, 3> Propios(int s)
    {
        const TextosSesionPanel p = TextosDeSesion(s);
        return {p.Prof, p.Grupo, p.Aula};
    }
    int t3 = 0, g3 = 0, r3 = 0;

  private:
    std::vector<int> conexiones_;
};

using Textos = std::array<std::string, 3>;

// A teacher cell freed by a move reads -2, one never used -1: both are free.
std::vector<long long> Libre(std::vector<long long> v)
{
    // Works on its own copy, so the caller's snapshot keeps its -2 values. The change applies to
    // the whole vector, not just to teacher cells, so both sides of a comparison must pass through
    // here.
    for (long long& x : v)
        if (x == -2) x = -1;
    return v;
}

// ---- reassignment ----

struct CasoChoque
{
    const char* nombre;
    // Wanted teacher, group and room, in that order.
    Textos textos;
    const char* principio; // of the question
};

class ReasignarPregunta : public InfoSesionPrueba, public ::testing::WithParamInterface<CasoChoque>
{
};

// X is MAT 1A P1 A1, and each case changes just one of those texts to one that another ring member
// holds. P2 meets the third member and 1B the second. A2 belongs to both, yet the question names
// the third, because the second shares X's teacher and the room change reaches it as well.
TEST_P(ReasignarPregunta, PorCadaClaseDeChoque)
{
    const CasoChoque& c = GetParam();
    const int x = Anillo();
    // Answers Yes to the questions asked from here on and records their boxes, so that the test
    // can read the text and buttons afterwards.
    plat::Contestador si(Respuesta::Si);
    EXPECT_EQ(AplicaReasignacion(x, c.textos, Propios(x)), 0);
    // An ASSERT, since the lines below index the first box. More than one is allowed because a Yes
    // lets the walk go on to further questions.
    ASSERT_GE(si.Cajas().size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test; the
    // rest of the question is left free and printed on failure.
    EXPECT_EQ(si.Cajas()[0].texto.rfind(c.principio, 0), 0u) << si.Cajas()[0].texto;
    EXPECT_EQ(si.Cajas()[0].botones, plat::Botones::SiNo);
    EXPECT_EQ(Escuela().SolucionModificada, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ReasignarPregunta,
    ::testing::Values(
        CasoChoque{"profesor", {"P2", "1A", "A1"}, "El profesor reasignado tiene MAT del grupo 1C"},
        CasoChoque{"grupo", {"P1", "1B", "A1"}, "El grupo reasignado tiene LEN del profesor P1"},
        CasoChoque{"aula", {"P1", "1A", "A2"}, "El aula reasignada tiene MAT del profesor P2 grupo 1C"}),
    tvtest::NombreCaso());

// Shows that the question comes before the write: a No returns 1 and leaves teacher, group and
// room alone, while the pending session text is dropped even so.
TEST_F(InfoSesionPrueba, UnNoDejaEsaClaseYLasSiguientesComoEstaban)
{
    const int x = Anillo();
    // Starting from P3, 1C and A3 instead of empty fields makes an early clearing visible: a field
    // emptied before the question would read VACIO below.
    Escuela().Sesiones[x].IdProfR = t3;
    Escuela().Sesiones[x].IdGrupoR = g3;
    Escuela().Sesiones[x].IdAulaR = r3;
    EstadoEditor().TextosEditados.Sesiones = ".5";
    plat::Contestador no(Respuesta::No);
    // P2 clashes with the third member and 1B with the second, so two questions would be possible.
    // Only the teacher's is asked, because its No ends the walk before the group is looked at.
    EXPECT_EQ(AplicaReasignacion(x, {"P2", "1B", ""}, Propios(x)), 1);
    EXPECT_EQ(no.Cajas().size(), 1u) << "the walk ends at the first No";
    EXPECT_EQ(Escuela().Sesiones[x].IdProfR, t3) << "asked first, so nothing was cleared";
    EXPECT_EQ(Escuela().Sesiones[x].IdGrupoR, g3);
    EXPECT_EQ(Escuela().Sesiones[x].IdAulaR, r3);
    EXPECT_TRUE(EstadoEditor().TextosEditados.Sesiones.empty());

    // Answering Yes writes the teacher; an emptied room lookup clears the room.
    plat::Contestador si(Respuesta::Si);
    // Same clash on the teacher, now accepted: the result is 0, P2 is written, and the empty room
    // text turns A3 into VACIO.
    EXPECT_EQ(AplicaReasignacion(x, {"P2", "1C", ""}, Propios(x)), 0);
    EXPECT_EQ(Escuela().Sesiones[x].IdProfR, t2);
    EXPECT_EQ(Escuela().Sesiones[x].IdGrupoR, g3);
    EXPECT_EQ(Escuela().Sesiones[x].IdAulaR, VACIO);
    EXPECT_EQ(EstadoEditor().TextosEditados.Grupo, "") << "the questions leave the edited texts alone";
}

// Two different reaches of one reassignment: the room passes to ring members with the same
// teacher, while teacher and group pass only to records with the same IdAnillo.
TEST_F(InfoSesionPrueba, ElAulaAlcanzaAlMismoProfesorYProfesorYGrupoSoloALasPiezas)
{
    const int x = Anillo();
    // The second member shares X's teacher; the third is taught by another.
    for (int k = 0; k < 3; ++k)
        Escuela().Sesiones[x + k].IdAnillo = static_cast<int16_t>(VACIO);
    plat::Contestador si(Respuesta::Si);
    // P1 and 1A are X's own texts, so only the room A3 is a change. It lands on x and x + 1, both
    // taught by P1, and skips x + 2, taught by P2.
    EXPECT_EQ(AplicaReasignacion(x, {"P1", "1A", "A3"}, Propios(x)), 0);
    EXPECT_EQ(Escuela().Sesiones[x].IdAulaR, r3);
    EXPECT_EQ(Escuela().Sesiones[x + 1].IdAulaR, r3) << "same teacher";
    EXPECT_EQ(Escuela().Sesiones[x + 2].IdAulaR, VACIO) << "another teacher";
    // X and the third member become the pieces of one split session.
    Escuela().Sesiones[x].IdAnillo = 4;
    Escuela().Sesiones[x + 2].IdAnillo = 4;
    // With IdAnillo 4 on x and x + 2, the new teacher and group are written to both. The record
    // between them, x + 1, still has VACIO there and stays out, although it is in the same ring.
    EXPECT_EQ(AplicaReasignacion(x, {"P3", "1C", "A3"}, Propios(x)), 0);
    EXPECT_EQ(Escuela().Sesiones[x].IdProfR, t3);
    EXPECT_EQ(Escuela().Sesiones[x + 2].IdProfR, t3) << "a piece of the split session";
    EXPECT_EQ(Escuela().Sesiones[x + 1].IdProfR, VACIO);
    EXPECT_EQ(Escuela().Sesiones[x].IdGrupoR, g3);
    EXPECT_EQ(Escuela().Sesiones[x + 2].IdGrupoR, g3);
    EXPECT_EQ(Escuela().Sesiones[x + 1].IdGrupoR, VACIO);
}

// A placed session is refused silently: no box, no write, and a result of 0. So 0 means that
// nobody answered No, not that something was reassigned; ReasignacionPosible is what tells the two
// apart.
TEST_F(InfoSesionPrueba, UnaSesionColocadaNoSeReasigna)
{
    const int x = Anillo();
    ASSERT_TRUE(Pon(x, Celda(0, 0)));
    // Cleared after the placement, so a 1 at the end could only come from AplicaReasignacion.
    Escuela().SolucionModificada = 0;
    plat::Contestador si(Respuesta::Si);
    EXPECT_FALSE(ReasignacionPosible(x));
    EXPECT_EQ(AplicaReasignacion(x, {"P3", "1C", "A3"}, Propios(x)), 0);
    EXPECT_EQ(Escuela().Sesiones[x].IdProfR, VACIO);
    EXPECT_EQ(Escuela().Sesiones[x].IdGrupoR, VACIO);
    EXPECT_EQ(Escuela().Sesiones[x].IdAulaR, VACIO);
    EXPECT_EQ(Escuela().SolucionModificada, 0);
    EXPECT_TRUE(si.Cajas().empty());
}

// ---- the panel's cut and put ----

TEST_F(InfoSesionPrueba, QuitarComoUnCorteDevuelveElUso)
{
    const int s = Indeterminada(mat, g, r, 0, t);
    PonElegida(s, t, Celda(0, 0));
    // The fixed mark is set by hand to show that the cut takes out a fixed session too and leaves
    // no mark behind.
    Escuela().Sesiones[s].Marcas = MarcaFija;
    ASSERT_EQ(Usos(0), 1);
    // The removal must undo all that the placement did: the position returns to -1 and the use
    // counted for the chosen teacher drops from 1 to 0.
    QuitaSesion(s);
    EXPECT_EQ(Escuela().Sesiones[s].Posicion, -1);
    EXPECT_EQ(Escuela().Sesiones[s].Marcas, 0);
    EXPECT_EQ(Usos(0), 0);
}

// A put that does not happen puts the ring taken out for its new
// reassignment back where it stood, as it was.
TEST_F(InfoSesionPrueba, PonerReasignadaDevuelveElAnilloSiNoSePone)
{
    const int x = Indeterminada(mat, g, r, 0, t);
    // An earlier reassignment to A2, so that the test can tell a restored field from one that was
    // merely cleared.
    Escuela().Sesiones[x].IdAulaR = r2;
    PonElegida(x, t, Celda(1, 1));
    Escuela().Sesiones[x].Marcas = MarcaMarcada;
    // Makes x the edited session for this test only; the previous value comes back when the
    // variable leaves scope.
    auto editada = tvtest::Restaura(SeleccionEdicion().SesionEditada, x);
    const auto antes = Estado();
    plat::Contestador si(Respuesta::Si);
    bool puso = false;
    // The steps run in a fixed order: the ring is taken out, the reassignment is applied, then the
    // callback does the put. This callback places nothing, so the function sees the ring still
    // out, restores it and returns true.
    EXPECT_TRUE(PonSesionReasignada(x, {"", "", "A1"}, Propios(x), [&] {
        EXPECT_EQ(Escuela().Sesiones[x].Posicion, -1) << "taken out before the put";
        EXPECT_EQ(Escuela().Sesiones[x].IdAulaR, VACIO) << "own room: the reassignment is cleared";
    }));
    // Taking the ring out and putting it back can leave -2 where the first snapshot had -1, hence
    // Libre on both sides.
    EXPECT_EQ(Libre(Estado()), Libre(antes)) << "cell, marks and uses as before";
    EXPECT_EQ(Escuela().Sesiones[x].IdAulaR, r2);

    // When the put places it, it stays where the put left it.
    EXPECT_FALSE(PonSesionReasignada(x, {"", "", "A3"}, Propios(x), [&] {
        // An ASSERT inside the lambda leaves only the lambda, not the test. The flag set after it
        // proves that the callback ran to its end.
        ASSERT_TRUE(Pon(x, Celda(2, 2)));
        puso = true;
    }));
    EXPECT_TRUE(puso);
    EXPECT_EQ(Escuela().Sesiones[x].Posicion, Celda(2, 2));
    EXPECT_EQ(Escuela().Sesiones[x].IdAulaR, r3);
}

// ---- splitting ----

TEST_F(InfoSesionPrueba, DisgregarTresHorasSinConexion)
{
    // Three hours take three consecutive records, s to s + 2, joined in one ring and placed in
    // hours 2, 3 and 4 of day 1.
    const int s = Nueva(mat, g, t, r, 3);
    ASSERT_TRUE(Pon(s, Celda(1, 2)));
    ASSERT_TRUE(DisgregarPosible(s));
    EXPECT_TRUE(Disgrega(s));
    for (int k = 0; k < 3; ++k) {
        const TSesion& m = Escuela().Sesiones[s + k];
        // Each record pointing to itself is what makes it a ring of one. The split rewrites links
        // and piece numbers but moves nothing: record s + k keeps Celda(1, 2 + k), and the group's
        // occupation still names it there.
        EXPECT_EQ(m.Siguiente, s + k) << "a ring of its own";
        EXPECT_EQ(m.NumPiezas, 1);
        EXPECT_EQ(m.Pieza, 0);
        EXPECT_EQ(m.Disgregada, 1);
        EXPECT_EQ(m.IdAnillo, static_cast<int16_t>(VACIO));
        EXPECT_EQ(m.Posicion, Celda(1, 2 + k)) << "stays in its cell";
        EXPECT_EQ(Escuela().Grupos[g].Ocupacion[Celda(1, 2 + k)], s + k);
        EXPECT_EQ(CeldaDelAnillo(s + k), Celda(1, 2 + k));
    }
    EXPECT_EQ(TextosDeSesion(s + 1).Ses.rfind("Sesi\xF3n actual disgregada", 0), 0u);
    // A split piece is a one-piece session, so there is nothing left to split.
    EXPECT_FALSE(DisgregarPosible(s));
}

// With several lines in a connection, the split cuts between columns and keeps the rows of one
// column together, as they are taught at the same time.
TEST_F(InfoSesionPrueba, DisgregarUnaConexionPlanaColumnaAColumna)
{
    // Two lines of connection 5, two hours: records by column, rows in order.
    const int a = Linea(mat, g, t, r, 2), b = Linea(len, g2, t2, r2, 2);
    Escuela().LineasAsig[a].NCON = Escuela().LineasAsig[b].NCON = 5;
    Matriz(5, 0, 2, 2);
    const int primero = Escuela().UltimaSesion + 1;
    // Column outside and row inside gives primero = (row 0, column 0), +1 = (1, 0), +2 = (0, 1),
    // +3 = (1, 1). The expected links below depend on this order.
    for (int col = 0; col < 2; ++col)
        for (int fila = 0; fila < 2; ++fila) {
            TSesion& m = Escuela().Sesiones[++Escuela().UltimaSesion];
            LlenaSesion(m, fila == 0 ? a : b);
            m.Duracion = 2;
            m.Pieza = static_cast<int16_t>(col);
            m.NumPiezas = 2;
            m.Fila = static_cast<uint8_t>(fila);
            m.Columna = static_cast<uint8_t>(col);
            // The matrix cell repeats the line and piece numbers of the session record. The split
            // has to change both, which is why the cell is checked at the end as well.
            TCeldaConexion* c = ObtenCeldaConexion(5, fila, col);
            c->Linea = m.Linea;
            c->Pieza = m.Pieza;
            c->NumPiezas = 2;
        }
    // One ring through all four records, the state before a split.
    EnlazaAnillo(primero, Escuela().UltimaSesion);
    ASSERT_TRUE(DisgregarPosible(primero));
    // Called on the second record to show that any member of the ring will do. The ring of four
    // becomes two rings of two: records 0 and 1, and records 2 and 3.
    EXPECT_TRUE(Disgrega(primero + 1));
    EXPECT_EQ(Escuela().Sesiones[primero].Siguiente, primero + 1);
    EXPECT_EQ(Escuela().Sesiones[primero + 1].Siguiente, primero);
    EXPECT_EQ(Escuela().Sesiones[primero + 2].Siguiente, primero + 3);
    EXPECT_EQ(Escuela().Sesiones[primero + 3].Siguiente, primero + 2);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Escuela().Sesiones[primero + k].NumPiezas, 1);
        EXPECT_EQ(Escuela().Sesiones[primero + k].Pieza, 0);
    }
    // Cell (1, 1) was piece 1 of 2; after the split it is piece 0 of 1, like its session record.
    EXPECT_EQ(ObtenCeldaConexion(5, 1, 1)->NumPiezas, 1);
    EXPECT_EQ(ObtenCeldaConexion(5, 1, 1)->Pieza, 0);
}

// The same two-hour session that could be split is refused once NCONFLEX is set. Disgrega checks
// this itself and returns false with the ring and piece count untouched, so a caller that skips
// DisgregarPosible does no damage.
TEST_F(InfoSesionPrueba, UnaConexionFlexibleNoSeDisgrega)
{
    const int s = Nueva(mat, g, t, r, 2);
    Escuela().Sesiones[s].NCONFLEX = Escuela().Sesiones[s + 1].NCONFLEX = 3;
    const int siguiente = Escuela().Sesiones[s].Siguiente;
    EXPECT_FALSE(DisgregarPosible(s));
    EXPECT_FALSE(Disgrega(s));
    EXPECT_EQ(Escuela().Sesiones[s].Siguiente, siguiente);
    EXPECT_EQ(Escuela().Sesiones[s].NumPiezas, 2);
}

// ---- buttons ----

TEST_F(InfoSesionPrueba, BotonesSegunLaSeleccionYLaPagina)
{
    // Two opposite cases: s has two hours and is unplaced, so it can be split but not removed; u
    // has one hour and is placed, so it can be removed but not split.
    const int s = Nueva(mat, g, t, r, 2), u = Nueva(len, g2, t2, r2);
    ASSERT_TRUE(Pon(u, Celda(0, 0)));
    BotonesSesion b = BotonesDeSesion(s, -1, true);
    EXPECT_TRUE(b.Limpiar && b.Copiar && b.Poner && b.Disgregar && b.TabTexto);
    EXPECT_FALSE(b.Quitar || b.Editar);
    b = BotonesDeSesion(u, -1, true);
    EXPECT_TRUE(b.Quitar);
    EXPECT_FALSE(b.Disgregar);
    // With -1 as the first argument and a record as the second, editing and clearing are offered,
    // while putting, copying and the text tab are not.
    b = BotonesDeSesion(-1, s, false);
    EXPECT_TRUE(b.Editar && b.Limpiar);
    EXPECT_FALSE(b.Poner || b.Copiar || b.TabTexto);
    b = BotonesDeSesion(-1, -1, true);
    EXPECT_FALSE(b.Limpiar || b.Copiar || b.Poner || b.Quitar || b.Editar || b.Disgregar);
}

// ---- free texts ----

TEST_F(InfoSesionPrueba, PonerTextoLibre)
{
    const int ocupada = Nueva(mat, g, t, r);
    ASSERT_TRUE(Pon(ocupada, Celda(0, 1)));
    const int reg = 2500; // far past the first 400 records
    // The first line is longer than a record line holds; the check after the loop shows it cut
    // after 25 characters.
    const std::array<std::string, 5> lineas{"Reuni\xF3n de departamento con tutores", "B", "", "", "E"};
    struct Caso
    {
        const char* nombre;
        Textos entidades;
        int hora;
        // What PonTextoLibre returns: 1 when it refuses with an error box, 0 when the text is
        // written.
        int resultado;
        const char* mensaje;
    };
    // Hour 1 is the cell where P1 and A1 are busy with the session placed above, hour 2 is free.
    // The case that succeeds must stay last, since the checks after the loop read the record it
    // leaves.
    for (const Caso& c : {Caso{"profesor desconocido", {"ZZ", "", ""}, 2, 1, "Profesor desconocido"},
                          Caso{"grupo desconocido", {"", "9Z", ""}, 2, 1, "Grupo desconocido"},
                          Caso{"profesor ocupado",
                               {"P1", "", ""},
                               1,
                               1,
                               "El profesor tiene la celda ocupada por una sesi\xF3n normal"},
                          Caso{"aula ocupada",
                               {"", "", "A1"},
                               1,
                               1,
                               "El aula tiene la celda ocupada por una sesi\xF3n normal"},
                          Caso{"puesto", {"P2", "1B", ""}, 2, 0, nullptr}}) {
        SCOPED_TRACE(c.nombre);
        // Emptied for each case, so a Posicion of -1 after a refusal says that this very call
        // wrote nothing.
        VaciaTextoLibre(Escuela().TextosLibres[reg]);
        plat::Contestador caja;
        // The time is passed as twice the hour: hour 2 goes in as 4 and is stored as Celda(0, 2).
        EXPECT_EQ(PonTextoLibre(reg, 0, 2 * c.hora, lineas, c.entidades), c.resultado);
        if (c.mensaje) {
            ASSERT_EQ(caja.Cajas().size(), 1u);
            EXPECT_EQ(caja.Cajas()[0].texto, c.mensaje);
            EXPECT_EQ(caja.Cajas()[0].tipo, plat::TipoMensaje::Error);
            EXPECT_EQ(Escuela().TextosLibres[reg].Posicion, -1) << "nothing written";
        } else {
            EXPECT_TRUE(caja.Cajas().empty());
        }
    }
    const TTextoLibre& x = Escuela().TextosLibres[reg];
    EXPECT_EQ(x.Posicion, Celda(0, 2));
    EXPECT_EQ(x.IdProf, t2);
    EXPECT_EQ(x.IdGrupo, g2);
    EXPECT_EQ(x.IdAula, VACIO);
    EXPECT_EQ(LineaTexto(x, 0), std::string("Reuni\xF3n de departamento c")) << "25 characters";
    EXPECT_EQ(LineaTexto(x, 0).size(), 25u);
    EXPECT_EQ(LineaTexto(x, 4), "E");
    // Three empty lookups remove the text.
    EXPECT_EQ(PonTextoLibre(reg, 0, 4, lineas, {"", " ", ""}), 0);
    EXPECT_EQ(x.Posicion, -1);
    EXPECT_EQ(x.IdProf, VACIO);
    EXPECT_EQ(LineaTexto(x, 0), "");
}

TEST_F(InfoSesionPrueba, GuardaTextosEnElSeleccionado)
{
    auto seleccionado = tvtest::Restaura(SeleccionEdicion().TextoLibreSeleccionado);
    auto editado = tvtest::Restaura(SeleccionEdicion().TextoLibreEditado);
    const int a = Texto(Escuela().Profes, t, Celda(0, 0), "uno");
    SeleccionEdicion().TextoLibreSeleccionado = a;
    SeleccionEdicion().TextoLibreEditado = a;
    GuardaTextos({"uno", "", "tres", "", ""}, nullptr);
    EXPECT_EQ(SeleccionEdicion().TextoLibreEditado, -1) << "line 3 differs from the edited text";
    EXPECT_EQ(LineaTexto(Escuela().TextosLibres[a], 2), "tres");
    EXPECT_EQ(LineaTexto(Escuela().TextosLibres[a], 0), "uno");
}

// ---- the distribution grid ----

int Rellenos(const plat::ListaDibujo& l)
{
    // Counts the filled rectangles, so a drawing whose size equals this number has no texts and no
    // lines.
    return static_cast<int>(std::count_if(l.begin(), l.end(), [](const plat::OrdenDibujo& o) {
        return o.tipo == plat::OrdenDibujo::Tipo::Relleno;
    }));
}

TEST_F(InfoSesionPrueba, RejillaDeUnaSesionSinConexion)
{
    Escuela().NomAsig[mat].COLORFONDO = 0x00FF00;
    const int l = Linea(mat, g, t, r, 3);
    std::strcpy(Escuela().LineasAsig[l].NHORAS, "3");
    // Session s gives two columns and u the third, which makes the three columns expected below.
    const int s = escuela::Sesion(l, 4); // two pieces of one session
    const int u = escuela::Sesion(l, 2);
    ASSERT_TRUE(Pon(u, Celda(2, 0)));
    // Besides returning the size, this sets ConexionSesion; a session without a connection leaves
    // it at VACIO.
    const MiniRejilla m = PreparaMiniRejilla(s, false);
    EXPECT_EQ(ConexionSesion, VACIO);
    EXPECT_EQ(m.Filas, 1);
    EXPECT_EQ(m.Columnas, 3);
    const plat::ListaDibujo d = DibujaMiniRejilla(s, m, false);
    ASSERT_GE(d.size(), 3u);
    // Columns are 16 pixels apart, a 14-pixel cell and a 2-pixel line. A piece followed by another
    // of the same session is drawn 16 wide, covering the line between them; the third column
    // starts at 2 x 16 = 32.
    EXPECT_EQ(d[0].ancho, 16) << "the first piece joins the second";
    EXPECT_EQ(d[0].color, 0x00FF00);
    EXPECT_EQ(d[1].texto, "MA");
    // The third column is the placed session: its mark follows its text.
    EXPECT_TRUE(std::any_of(d.begin(), d.end(), [](const plat::OrdenDibujo& o) {
        return o.tipo == plat::OrdenDibujo::Tipo::Linea && o.x == 32 && o.color == plat::ColorRojo;
    }));
    EXPECT_EQ(SesionDeMiniRejilla(s, 0, 2), u);
    EXPECT_EQ(SesionDeMiniRejilla(s, 0, 5), -1);
    // The editor's grid: colours only, 9-pixel cells.
    const plat::ListaDibujo e = DibujaMiniRejilla(s, PreparaMiniRejilla(s, true), true);
    EXPECT_EQ(Rellenos(e), static_cast<int>(e.size()));
    EXPECT_EQ(e[0].alto, 9);
    // The same joining at the smaller size: 9 pixels of cell plus 2 of line.
    EXPECT_EQ(e[0].ancho, 11);
}

TEST_F(InfoSesionPrueba, RejillaDeUnaConexionConBloques)
{
    const int a = Linea(mat, g, t, r, 2), b = Linea(len, g2, t2, r2, 2);
    // Two rows of lines and four columns, of which only the first three are filled. The grid drawn
    // below has three columns, so the empty last one is not shown.
    Matriz(6, 1, 2, 4);
    for (int col = 0; col < 2; ++col) {
        TCeldaConexion* c = ObtenCeldaConexion(6, 0, col);
        c->Linea = a;
        c->Pieza = static_cast<int16_t>(col);
        c->NumPiezas = 2;
        TCeldaConexion* d = ObtenCeldaConexion(6, 1, col + 1);
        d->Linea = b;
        d->NumPiezas = 1;
        // Row 2, just past the two rows of lines, holds the block number of each column in
        // Duracion. The blocks here are 1, 1 and 2.
        ObtenCeldaConexion(6, 2, col)->Duracion = 1; // block 1 over columns 0 and 1
    }
    ObtenCeldaConexion(6, 2, 2)->Duracion = 2;
    const int s = Nueva(mat, g, t, r);
    Escuela().Sesiones[s].NCONFLEX = 6;
    Escuela().Sesiones[s].Fila = 0;
    Escuela().Sesiones[s].Columna = 0;
    ASSERT_TRUE(Pon(s, Celda(0, 3)));
    const MiniRejilla m = PreparaMiniRejilla(s, false);
    EXPECT_EQ(ConexionSesion, 6);
    // Two rows of lines plus the block row, which is drawn on top as grid row 0.
    EXPECT_EQ(m.Filas, 3);
    EXPECT_EQ(m.Columnas, 3);
    const plat::ListaDibujo d = DibujaMiniRejilla(s, m, false);
    // Block row: white bars, the first widened into the second.
    ASSERT_GT(d.size(), 3u);
    EXPECT_EQ(d[0].alto, 3);
    EXPECT_EQ(d[0].color, plat::ColorBlanco);
    // Columns 0 and 1 share block 1, so the first bar covers the line up to the second. The second
    // is followed by block 2 and keeps its 14 pixels.
    EXPECT_EQ(d[0].ancho, 16);
    EXPECT_EQ(d[1].ancho, 14);
    EXPECT_EQ(d[2].color, plat::ColorNegro);
    // The placed cell (0, 0) carries the mark, the joined first piece is widened.
    const auto marca = std::find_if(d.begin(), d.end(), [](const plat::OrdenDibujo& o) {
        return o.tipo == plat::OrdenDibujo::Tipo::Linea;
    });
    ASSERT_NE(marca, d.end());
    EXPECT_EQ(marca->x, 0);
    EXPECT_EQ(marca->y, 5 + 1);
    // Grid rows run one ahead of matrix rows because of the block row: grid row 1 is matrix row 0,
    // where s has its Fila.
    EXPECT_EQ(SesionDeMiniRejilla(s, 1, 0), s);
    EXPECT_EQ(SesionDeMiniRejilla(s, 0, 0), -1) << "the block row selects nothing";
}

// ---- the editor's subject lines ----

class LineasEditor : public InfoSesionPrueba
{
  public:
    void SetUp() override
    {
        InfoSesionPrueba::SetUp();
        // The table below is opened under this same name, so the base has to be named, given its
        // folder and opened before the table is created.
        base.FijaNombre("PruebaInfoSesion");
        base.FijaCarpeta(carpeta.Ruta());
        base.Abre();
        tabla = std::make_unique<plat::Tabla>("PruebaInfoSesion", "asig.dbf");
        tabla->DefCampos() = tvtest::CamposAsig();
        // The indexes are declared before CreaTabla, which builds the table from these
        // definitions; they cover the three fields that tie a line to itself or to its connection.
        for (const char* n : {"ID", "NCON", "NCONFLEX"})
            tabla->DefIndices().push_back({n, "", plat::IxNinguna});
        tabla->CreaTabla();
        tabla->Abre();
        // ID, ASIG, GRUP, PROF, AULA, NCON, NCONFLEX; lines 3 and 4 differ
        // only in their hours.
        const std::vector<std::tuple<int, const char*, const char*, const char*, const char*, const char*>>
            filas{{0, "MAT", "1A", "P1", "7", ""}, {1, "LEN", "1B", "P2", "7", ""},
                  {2, "MAT", "1C", "P2", "", "9"}, {3, "ING", "1A", "P1", "", ""},
                  {4, "ING", "1A", "P1", "", ""},  {5, "FIS", "1B", "P1", "", "9"}};
        for (const auto& [id, asig, grup, prof, ncon, flex] : filas) {
            tabla->Anade();
            (*tabla)("ID").FijaEntero(id);
            (*tabla)("ASIG").FijaTexto(asig);
            (*tabla)("GRUP").FijaTexto(grup);
            (*tabla)("PROF").FijaTexto(prof);
            (*tabla)("NCON").FijaTexto(ncon);
            (*tabla)("NCONFLEX").FijaTexto(flex);
            tabla->Publica();
        }
    }
    void TearDown() override
    {
        // The table is let go before its database closes, and the school is torn down last.
        tabla.reset();
        base.Cierra();
        InfoSesionPrueba::TearDown();
    }
    // A session of line `id`.
    int SesionDeLinea(int id)
    {
        // Adds lines until number id exists, so the cases may come in any order. The added lines
        // are all alike: the connections that the test is about are written only in the table.
        while (Escuela().NumLineasAsig <= id)
            Linea(mat, g, t, r, 1);
        return escuela::Sesion(id, 2);
    }
    // Declared first and so destroyed last, after the table and the database that keep their files
    // in this folder.
    tvtest::CarpetaTemporal carpeta;
    plat::BaseDatos base;
    std::unique_ptr<plat::Tabla> tabla;
};

TEST_F(LineasEditor, RangoSegunLaConexion)
{
    struct Caso
    {
        const char* nombre;
        int linea;
        std::vector<std::string> ids;
        int conexion;
    };
    for (const Caso& c : {Caso{"flexible", 2, {"2", "5"}, 9}, Caso{"plana", 1, {"0", "1"}, 7},
                          Caso{"sola", 4, {"4"}, VACIO}}) {
        SCOPED_TRACE(c.nombre);
        const int s = SesionDeLinea(c.linea);
        EXPECT_TRUE(PosicionaLineasEditor(*tabla, s));
        EXPECT_EQ(ConexionSesion, c.conexion);
        // Checked before the ids are collected, while the cursor is still where
        // PosicionaLineasEditor left it.
        EXPECT_EQ((*tabla)("ID").ComoEntero(), c.linea) << "on the edited line itself";
        std::vector<std::string> ids;
        // The bookmark brings the cursor back to the edited line once the ids have been read.
        const plat::Marcador m = tabla->ObtenMarcador();
        for (const std::string& v : tvtest::Columna(*tabla, "ID"))
            ids.push_back(v);
        tabla->IrAMarcador(m);
        EXPECT_EQ(ids, c.ids);
    }
    // The range of the last case is still in force at this point, so the empty list shows that a
    // session of -1 replaces it instead of leaving the old lines in view.
    EXPECT_FALSE(PosicionaLineasEditor(*tabla, -1));
    EXPECT_TRUE(tvtest::Columna(*tabla, "ID").empty()) << "no session lists no line";
}

} // namespace
