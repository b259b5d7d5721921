// The placement search: ring walking, descriptions, the basic search's order
// of relaxation and depth, undetermined teachers, and stopping or skipping
// in the middle of a search.
#include "common/GeneracionPrueba.h"

#include "common/Restaura.h"
#include "model/Conexiones.h"
#include "model/Escuela.h"
#include "model/Modelo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace gen_prueba;
using namespace modelo;

namespace {

// Runs the placement search on tiny hand-built weeks and checks both the answer and the state left
// behind. Most tests build lines and sessions, set the search limits, call ColocaSesion on one
// ring, then read positions, chosen teachers and the run's state. PreparaDesplazamiento supplies
// the standard conflict, in which one ring must push another away. The school and the run are
// shared global state, so a test that searches repeatedly must rebuild or undo what the previous
// round placed. The remaining tests call the helpers around the search directly: ring steps,
// descriptions, teacher assignment, flexible rearrangement and failure texts.
class Busqueda : public ConRunPreparado
{
  protected:
    // One day of `horas` hours; Y (group G1, teacher Q) holds hour 0; Z
    // (group G1, teacher P) may only go to hour 0, so it must displace Y,
    // which has the other hours free.
    struct Desplazamiento
    {
        int y, z, p, q;
    };
    // Y and Z share group G1, so they can't overlap. Z's only open hour is the one Y holds, which
    // means Z can be placed only by a search deep enough to move Y first.
    static Desplazamiento PreparaDesplazamiento(int horas = 3)
    {
        escuela::Reinicia(1, horas);
        ReservaArraysBusqueda(8, 8);
        const int g1 = escuela::Grupo("G1");
        const int p = escuela::Profe("P1"), q = escuela::Profe("P2");
        const int a1 = escuela::Aula("A1"), a2 = escuela::Aula("A2");
        const int m1 = escuela::Asignatura("MAT"), m2 = escuela::Asignatura("LEN");
        const int y = escuela::Sesion(escuela::Linea(m1, g1, q, a1, 1), 2);
        const int z = escuela::Sesion(escuela::Linea(m2, g1, p, a2, 1), 2);
        EXPECT_TRUE(escuela::Pon(y, 0));
        // Cells are half hours, so hour 0 is cells 0 and 1 and the closed part starts at 2. With
        // three hours, cells 2 to 5 are closed to Z's teacher, while Y's teacher keeps them open.
        for (int c = 2; c < 2 * horas; ++c)
            Escuela().Profes[p].Cuadro[c] = 'x';
        return {y, z, p, q};
    }

    // Every condition off and depth 1.
    static void TodoApagado()
    {
        // Equal start and end values leave no range to relax, so the search has a single level for
        // each condition.
        Escuela().ParamGen.PondDesde = Escuela().ParamGen.PondHasta = 0;
        Escuela().ParamGen.AlterDesde = Escuela().ParamGen.AlterHasta = 0;
        Escuela().ParamGen.ContigDesde = Escuela().ParamGen.ContigHasta = 0;
        Escuela().ParamGen.PrefDesde = Escuela().ParamGen.PrefHasta = 0;
        Escuela().ParamGen.MinimoSesiones = 0;
        Escuela().ParamGen.Avanzada = 0;
        Escuela().Potencia = 1;
    }
};

TEST_F(Busqueda, PasosDelRecorridoDeAnillos)
{
    const int g = escuela::Grupo("G1"), p = escuela::Profe("P1"), a = escuela::Aula("A1");
    const int l = escuela::Linea(escuela::Asignatura("MAT"), g, p, a, 3);
    // A session of 6 half hours is stored as three one-hour members, so this ring takes indices 0
    // to 2 and the next one starts at 3.
    ASSERT_EQ(escuela::Sesion(l, 6), 0); // 0..2
    ASSERT_EQ(escuela::Sesion(l, 4), 3); // 3..4
    ASSERT_EQ(escuela::Sesion(l, 2), 5); // 5
    struct Caso
    {
        int n, anterior, siguiente;
    };
    // The steps do not always land on a ring's head: going back from 3 gives 2, the last member of
    // the ring before, and going forward from 1 gives 4, the second member of ring 3..4. Forward
    // from the last ring gives 6, one past the last session built so far, and -1 gives -1 both
    // ways.
    for (const Caso& c : {Caso{-1, -1, -1}, Caso{0, -1, 1}, Caso{1, -1, 4}, Caso{2, -1, 4}, Caso{3, 2, 4},
                          Caso{4, 2, 6}, Caso{5, 4, 6}}) {
        EXPECT_EQ(AnilloAnterior(c.n), c.anterior) << c.n;
        EXPECT_EQ(AnilloSiguiente(c.n), c.siguiente) << c.n;
    }
    EXPECT_EQ(AnillosEquivalentes(0, 0), 1);
    EXPECT_EQ(AnillosEquivalentes(3, 0), 1) << "same line and length";
    EXPECT_EQ(AnillosEquivalentes(-1, 0), 0);
    const int l2 = escuela::Linea(escuela::Asignatura("LEN"), g, p, a, 1);
    const int otra = escuela::Sesion(l2, 2);
    EXPECT_EQ(AnillosEquivalentes(otra, 5), 0) << "another line";
    // Ring 3..4 now mixes two lines, which makes the comparison one-sided. Each member of the
    // first ring needs a partner in the second: the lone LEN session finds one at 4, but with the
    // arguments swapped the MAT member at 3 finds none.
    Escuela().Sesiones[4].Linea = l2;
    EXPECT_EQ(AnillosEquivalentes(otra, 3), 1) << "members of b without a partner do not matter";
    EXPECT_EQ(AnillosEquivalentes(3, otra), 0);
}

TEST_F(Busqueda, LaDescripcionTieneColumnasFijas)
{
    const int g = escuela::Grupo("1A"), p = escuela::Profe("PEPE"), a = escuela::Aula("LAB");
    const int l = escuela::Linea(escuela::Asignatura("MAT"), g, p, a, 1, 'B');
    const int s = escuela::Sesion(l, 4);
    Escuela().Sesiones[s].NCON = 12;
    // The text is 31 characters long, so 40 leaves room for it and its terminator.
    char buf[40];
    const std::string t = DescribeSesion(&Escuela().Sesiones[s], buf);
    ASSERT_EQ(t.size(), 31u);
    EXPECT_EQ(t.substr(0, 3), "MAT");
    EXPECT_EQ(t.substr(5, 2), "1A");
    EXPECT_EQ(t.substr(10, 4), "PEPE");
    EXPECT_EQ(t.substr(15, 3), "LAB");
    // The duration is shown in hours: 4 half hours read as 2.0, although the session described is
    // only the first of the two members.
    EXPECT_EQ(t.substr(20, 3), "2.0");
    EXPECT_EQ(t[25], 'B');
    EXPECT_EQ(t.substr(28, 2), "12");

    // A session without a line gives an empty text, not a row of blank columns.
    Escuela().Sesiones[s].Linea = VACIO;
    EXPECT_EQ(std::string(DescribeSesion(&Escuela().Sesiones[s], buf)), "");
}

TEST_F(Busqueda, SinNingunaCondicionCadaAnilloTomaUnaIteracion)
{
    InterfazPrueba ui;
    UsaInterfaz usa(ui);
    Escuela().Potencia = 1;
    const int g = escuela::Grupo("G1"), p = escuela::Profe("P1"), a = escuela::Aula("A1");
    const int s = escuela::Sesion(escuela::Linea(escuela::Asignatura("MAT"), g, p, a, 1), 2);
    EXPECT_EQ(ColocaSesion(s, -1), 1);
    EXPECT_GE(Escuela().Sesiones[s].Posicion, 0);
    // Nothing can be relaxed and the depth limit is 1, so exactly one level is reported.
    // Prohibited cells are still respected in it, as the S shows.
    ASSERT_EQ(ui.niveles.size(), 1u);
    EXPECT_EQ(ui.niveles[0].pot, "1");
    EXPECT_EQ(ui.niveles[0].prefer, "N");
    EXPECT_EQ(ui.niveles[0].prohib, "S");
    EXPECT_EQ(CompruebaHorario(), "");
}

TEST_F(Busqueda, SeAhondaLaProfundidadAntesDeRelajarUnaCondicion)
{
    const Desplazamiento d = PreparaDesplazamiento();
    InterfazPrueba ui;
    UsaInterfaz usa(ui);
    Escuela().Potencia = 3;
    // The search starts with preferences at level 1 and may relax them to 0, while the depth may
    // grow to 3. Two ways of loosening are therefore open, and the test shows which is taken
    // first.
    Escuela().ParamGen.PrefDesde = 1;
    Escuela().ParamGen.PrefHasta = 0;
    EXPECT_EQ(ColocaSesion(d.z, -1), 1);
    EXPECT_EQ(Escuela().Sesiones[d.z].Posicion, 0);
    EXPECT_GT(Escuela().Sesiones[d.y].Posicion, 0);
    // Depth 1 fails because Y is in the way, and depth 2 moves it. Had the condition been relaxed
    // first, the second level would show N for preferences and a depth of 1.
    ASSERT_EQ(ui.niveles.size(), 2u);
    EXPECT_EQ(ui.niveles[1].prefer, "S") << "placed under the strict level";
    EXPECT_EQ(ui.niveles[1].pot, "2");
    EXPECT_EQ(RunEnCurso().EstadoGeneracion, EstadoEnMarcha);
    EXPECT_EQ(CompruebaHorario(), "");
    // The node memory count must return to zero after a search, whether it succeeds or not.
    EXPECT_EQ(RunEnCurso().MemoriaNodos, 0);
}

TEST_F(Busqueda, FallaUnAnilloQueNoSePuedeColocar)
{
    const Desplazamiento d = PreparaDesplazamiento();
    Escuela().Potencia = 1; // no displacement allowed
    EXPECT_EQ(ColocaSesion(d.z, -1), 0);
    EXPECT_EQ(RunEnCurso().EstadoGeneracion, EstadoParado);
    EXPECT_EQ(Escuela().Sesiones[d.z].Posicion, -1);
    // A failed search must leave the ring that stood in the way exactly where it was.
    EXPECT_EQ(Escuela().Sesiones[d.y].Posicion, 0);
}

TEST_F(Busqueda, PararOSaltarEnCualquierMomentoDejaRejillasSanas)
{
    for (int accion = 0; accion < 2; ++accion) {
        // The button is pressed at each of the first twelve heartbeats in turn, so the
        // interruption falls at different points of the displacement, including while Y is off the
        // timetable.
        for (long en = 1; en <= 12; ++en) {
            // Each round needs a fresh school and run, because the one before may have moved Y or
            // left the run stopped.
            const Desplazamiento d = PreparaDesplazamiento(4);
            IniciaRun();
            InterfazPrueba ui;
            UsaInterfaz usa(ui);
            (accion == 0 ? ui.pararEn : ui.saltarEn) = en;
            Escuela().Potencia = 2;
            const int r = ColocaSesion(d.z, -1);
            SCOPED_TRACE((accion == 0 ? "stop at beat " : "skip at beat ") + std::to_string(en));
            EXPECT_EQ(CompruebaHorario(), "");
            EXPECT_EQ(RunEnCurso().MemoriaNodos, 0);
            EXPECT_NE(Escuela().Sesiones[d.y].Posicion, -1) << "a displaced ring is never lost";
            // Fewer beats than `en` means the search ended before the button was pressed, so the
            // placement must have succeeded and the checks for an interrupted run do not apply.
            if (ui.latidos < en) {
                EXPECT_EQ(r, 1); // finished before the button
                continue;
            }
            EXPECT_EQ(RunEnCurso().EstadoGeneracion, EstadoParado);
            if (accion == 1) {
                EXPECT_EQ(r, 0) << "a skipped ring that is not placed is a failure";
            }
            // If Z did not get in, Y's move has to be undone in full. If Z did get in, Y only has
            // to be somewhere on the timetable, which the check above covers.
            if (Escuela().Sesiones[d.z].Posicion == -1) {
                EXPECT_EQ(Escuela().Sesiones[d.y].Posicion, 0);
            }
        }
    }
}

TEST_F(Busqueda, QuedarseSinMemoriaEnLaBusquedaEsUnFallo)
{
    const Desplazamiento d = PreparaDesplazamiento();
    plat::Contestador contesta;
    Escuela().Potencia = 2;
    ReservaQueFalla reserva;
    // The depth 1 root uses the first allocation and the depth 2 root the second, so the failure
    // comes when the search goes down to move Y.
    reserva.quedan = 2; // both roots allocate, the first child does not
    run.ReservaNodos = &reserva;
    EXPECT_EQ(ColocaSesion(d.z, -1), 0);
    EXPECT_EQ(RunEnCurso().EstadoGeneracion, EstadoParado);
    EXPECT_EQ(Escuela().Sesiones[d.z].Posicion, -1);
    EXPECT_EQ(Escuela().Sesiones[d.y].Posicion, 0);
    ASSERT_FALSE(contesta.Cajas().empty());
    // The message tells where memory ran out: this text belongs to a child node, while a failure
    // at the root reports EN COLOCA 2.
    EXPECT_NE(contesta.Cajas().back().texto.find("EN RECURRE 2"), std::string::npos);
    EXPECT_EQ(CompruebaHorario(), "");
    EXPECT_EQ(RunEnCurso().MemoriaNodos, 0);
}

TEST_F(Busqueda, UnaReservaFallidaEnLaRaizEsUnFallo)
{
    const int g = escuela::Grupo("G1"), p = escuela::Profe("P1"), a = escuela::Aula("A1");
    const int s = escuela::Sesion(escuela::Linea(escuela::Asignatura("MAT"), g, p, a, 1), 2);
    plat::Contestador contesta;
    ReservaQueFalla reserva;
    reserva.quedan = 0;
    run.ReservaNodos = &reserva;
    EXPECT_EQ(ColocaSesion(s, -1), 0);
    EXPECT_EQ(RunEnCurso().EstadoGeneracion, EstadoParado);
    // A failed root allocation also marks the generated session as interrupted, besides stopping
    // the run.
    EXPECT_EQ(RunEnCurso().SesionGenerada, SesionInterrumpida);
    ASSERT_FALSE(contesta.Cajas().empty());
    EXPECT_NE(contesta.Cajas().back().texto.find("EN COLOCA 2"), std::string::npos);
}

TEST_F(Busqueda, UnProfesorIndeterminadoTomaElDeUnAnilloColocadoDeLaMismaForma)
{
    const int g = escuela::Grupo("G1"), p = escuela::Profe("P1"), a = escuela::Aula("A1");
    escuela::Profe("P2");
    const int l = escuela::Linea(escuela::Asignatura("MAT"), g, INDETERMINADO, a, 3);
    const int s1 = escuela::Sesion(l, 2), s2 = escuela::Sesion(l, 2), s3 = escuela::Sesion(l, 2);
    // Only s1 has a teacher and a place. P2 exists as well, so ending up with P1 shows that the
    // choice was copied from the placed ring of the same line.
    Escuela().Sesiones[s1].IdProfElegido = p;
    ASSERT_TRUE(escuela::Pon(s1, 0));
    EXPECT_EQ(ColocaSesion(s3, -1), 1);
    EXPECT_EQ(Escuela().Sesiones[s3].IdProfElegido, p);
    // The choice reaches s2 too, although s2 was never asked to be placed.
    EXPECT_EQ(Escuela().Sesiones[s2].IdProfElegido, p);
    EXPECT_GE(Escuela().Sesiones[s3].Posicion, 0);
    EXPECT_EQ(CompruebaHorario(), "");
}

TEST_F(Busqueda, ProfesoresDeLaTablaAsignaturaProfesorHastaSuUltimaFila)
{
    const int g = escuela::Grupo("G1"), a = escuela::Aula("A1");
    const int p1 = escuela::Profe("P1"), p2 = escuela::Profe("P2");
    const int l = escuela::Linea(escuela::Asignatura("MAT"), g, INDETERMINADO, a, 2);
    const int s1 = escuela::Sesion(l, 2), s2 = escuela::Sesion(l, 2);
    const int fila = 450; // a row past the teachers' capacity, within the table's
    TAsigProf& ap = Escuela().AsigProf[fila];
    // Unused slots must be VACIO, because 0 is a valid teacher index and would name the first
    // teacher.
    for (int k = 0; k < 10; ++k)
        ap.IdProfes[k] = VACIO;
    ap.IdProfes[0] = p1;
    ap.NGR[0] = 0; // already given to all its groups
    ap.IdProfes[1] = p2;
    ap.NGR[1] = 1;
    Escuela().Sesiones[s1].FilaAsigProf = Escuela().Sesiones[s2].FilaAsigProf = fila;
    EXPECT_EQ(AsignaIndeterminados(s1, 0), 1);
    EXPECT_EQ(Escuela().Sesiones[s1].IdProfElegido, p2);
    EXPECT_EQ(Escuela().Sesiones[s2].IdProfElegido, p2) << "every session of the line";
    // The use is counted in the slot of the teacher chosen, here slot 1, once for the line and not
    // once for each of its two sessions.
    EXPECT_EQ(ap.Usos[1], 1);
    EXPECT_EQ(AsignaIndeterminados(s1, 1), 0);
}

TEST_F(Busqueda, NoSeColocaUnProfesorIndeterminadoSinCandidatos)
{
    const int g = escuela::Grupo("G1"), a = escuela::Aula("A1");
    // The teacher exists but is no candidate: the session has no table row naming P1, and no
    // placed ring of its line offers a teacher to copy.
    escuela::Profe("P1");
    const int l = escuela::Linea(escuela::Asignatura("MAT"), g, INDETERMINADO, a, 1);
    const int s = escuela::Sesion(l, 2);
    Escuela().Potencia = 1;
    EXPECT_EQ(ColocaSesion(s, -1), 0);
    EXPECT_EQ(Escuela().Sesiones[s].Posicion, -1);
    EXPECT_EQ(RunEnCurso().EstadoGeneracion, EstadoParado);
}

TEST_F(Busqueda, MoverConservaElProfesorElegidoYVuelveAElegirElAula)
{
    struct Mira : InterfazPrueba
    {
        int prof = -2, aula = -2, s = -1;
        void Latido() override
        {
            // -2 means no beat has been seen yet. Only the first beat is recorded, since later
            // ones may see choices the search has made itself.
            if (prof == -2) {
                prof = Escuela().Sesiones[s].IdProfElegido;
                aula = Escuela().Sesiones[s].IdAulaElegida;
            }
        }
    };
    const int g = escuela::Grupo("G1"), p = escuela::Profe("P1"), a = escuela::Aula("A1");
    const int s =
        escuela::Sesion(escuela::Linea(escuela::Asignatura("MAT"), g, INDETERMINADO, INDETERMINADO, 1), 2);
    for (int poniendo = 0; poniendo < 2; ++poniendo) {
        Escuela().Sesiones[s].IdProfElegido = p;
        Escuela().Sesiones[s].IdAulaElegida = a;
        Mira ui;
        ui.s = s;
        UsaInterfaz usa(ui);
        Escuela().ParamGen.Poniendo = poniendo;
        // The first round may have placed the ring, and the second has to start with it off the
        // timetable.
        if (Escuela().Sesiones[s].Posicion >= 0) QuitaAnillo(s);
        ColocaSesion(s, -1);
        EXPECT_EQ(ui.aula, VACIO);
        // When moving (Poniendo 0) the teacher set beforehand survives into the search; when
        // placing (1) it is cleared and chosen again. The room is cleared in both cases.
        EXPECT_EQ(ui.prof, poniendo ? VACIO : p);
    }
}

TEST_F(Busqueda, ReordenacionFlexibleSoloCuandoTieneSentido)
{
    const int g = escuela::Grupo("G1"), p = escuela::Profe("P1"), a = escuela::Aula("A1");
    const int l = escuela::Linea(escuela::Asignatura("MAT"), g, p, a, 1);
    const int s = escuela::Sesion(l, 2);
    // Each call from here on meets one more of the requirements, so the reason for the 0 changes
    // from step to step.
    EXPECT_EQ(ReordenaConexionFlexible(s), 0) << "not in a flexible connection";
    Escuela().Sesiones[s].NCONFLEX = 7;
    Escuela().Conexiones[7].Reparto = 1;
    RunEnCurso().ModoGeneracion = TModoGeneracion::PonerNoColocadas;
    EXPECT_EQ(ReordenaConexionFlexible(s), 0) << "only when placing everything";
    RunEnCurso().ModoGeneracion = TModoGeneracion::PonerTodas;
    Escuela().Conexiones[7].Reparto = 2;
    EXPECT_EQ(ReordenaConexionFlexible(s), 0) << "arranged by the user";
    Escuela().Conexiones[7].Reparto = 1;
    EXPECT_EQ(ReordenaConexionFlexible(s), 0) << "no matrix";
    const int t = escuela::Sesion(l, 4);
    Escuela().Sesiones[t].NCONFLEX = Escuela().Sesiones[t + 1].NCONFLEX = 7;
    EXPECT_EQ(ReordenaConexionFlexible(t), 0) << "holds a piece of a split session";
}

TEST_F(Busqueda, ElTextoDeFalloNombraLaSesionYElTiempo)
{
    InterfazPrueba ui;
    UsaInterfaz usa(ui);
    const int g = escuela::Grupo("G1"), p = escuela::Profe("P1"), a = escuela::Aula("A1");
    const int s = escuela::Sesion(escuela::Linea(escuela::Asignatura("MAT"), g, p, a, 1), 2);
    Escuela().ParamGen.HoraFallo = 0;
    MuestraFalloColocacion(s);
    ASSERT_EQ(ui.textos.size(), 1u);
    EXPECT_NE(ui.textos[0].find("NO PUEDO COLOCAR"), std::string::npos);
    EXPECT_NE(ui.textos[0].find("MAT"), std::string::npos);
    EXPECT_NE(Escuela().ParamGen.HoraFallo, 0);
    EXPECT_EQ(ui.botones.back(), BotonesGeneracion::Inactivos);

    Escuela().ParamGen.Poniendo = 0;
    MuestraFalloColocacion(s);
    EXPECT_NE(ui.textos.back().find("NO PUEDO MOVER"), std::string::npos);

    tvtest::Restaura repaso(Escuela().ParamGen.Repaso, 1);
    // Cleared again so that the last check can tell whether a failure during the review pass wrote
    // the time.
    Escuela().ParamGen.HoraFallo = 0;
    MuestraFalloColocacion(s);
    EXPECT_EQ(ui.textos.size(), 2u) << "nothing during the review pass";
    EXPECT_EQ(Escuela().ParamGen.HoraFallo, 0);
}

// A flexible connection of two rows and three one-hour columns in a week of
// two days of one hour: row 0 holds a line with an undetermined teacher in
// every column, row 1 holds L3, L2, L2. The teacher of L2 may not teach on
// the second day and a subject meets its group once a day, so the columns
// holding L2 clash; once the arrangement moves L3 into the middle column,
// that column fits the second day.
TEST_F(Busqueda, UnReintentoFlexibleSigueConElAnilloQueFallo)
{
    escuela::Reinicia(2, 1);
    ReservaArraysBusqueda(8, 8);
    // Rearranging a flexible connection is allowed only in the mode that places everything, so the
    // run must start in it.
    IniciaRun(TModoGeneracion::PonerTodas);
    TodoApagado();

    const int g1 = escuela::Grupo("G1"), g2 = escuela::Grupo("G2"), g3 = escuela::Grupo("G3");
    const int t = escuela::Profe("T"), p2 = escuela::Profe("P2"), p3 = escuela::Profe("P3");
    const int a1 = escuela::Aula("A1"), a2 = escuela::Aula("A2"), a3 = escuela::Aula("A3");
    const int l1 = escuela::Linea(escuela::Asignatura("MAT"), g1, INDETERMINADO, a1, 3);
    const int l2 = escuela::Linea(escuela::Asignatura("LEN"), g2, p2, a2, 2);
    const int l3 = escuela::Linea(escuela::Asignatura("ING"), g3, p3, a3, 1);
    const int n = 7;
    for (int l : {l1, l2, l3})
        Escuela().LineasAsig[l].NCONFLEX = n;

    // Column `col` is stored as sessions 2*col and 2*col+1, row 0 first. The middle column is
    // therefore sessions 2 and 3, and the last one 4 and 5.
    const int fila1[3] = {l3, l2, l2};
    for (int col = 0; col < 3; ++col) {
        for (int f = 0; f < 2; ++f) {
            TSesion& s = Escuela().Sesiones[2 * col + f];
            escuela::LlenaSesion(s, f == 0 ? l1 : fila1[col]);
            s.Duracion = 2;
            s.Desplazamiento = 0;
            s.Pieza = 0;
            s.NumPiezas = 1;
            s.Fila = static_cast<uint8_t>(f);
            s.Columna = static_cast<uint8_t>(col);
            s.FilaAsigProf = f == 0 ? 0 : VACIO;
        }
        // Linking both rows of a column into one ring makes them share a position.
        EnlazaAnillo(2 * col, 2 * col + 1);
    }
    // The sessions were written straight into the array, so the index of the last of the six has
    // to be set by hand.
    Escuela().UltimaSesion = 5;

    TAsigProf& ap = Escuela().AsigProf[0];
    for (int k = 0; k < 10; ++k)
        ap.IdProfes[k] = VACIO;
    ap.IdProfes[0] = t;
    // A teacher whose NGR is 0 is passed over, so T needs a positive value to be eligible.
    ap.NGR[0] = 5;
    ap.Usos[0] = 0;

    TConexion& c = Escuela().Conexiones[n];
    c.Reparto = 1;
    c.Filas = 2;
    c.Columnas = 3;
    // Nine cells are three columns by three rows: the two of the connection and one more, row 2,
    // whose Duracion is filled in below with 1, 2 and 3.
    c.Celdas = new TCeldaConexion[9];
    for (int k = 0; k < 9; ++k)
        c.Celdas[k] = {VACIO, 255, -1, -1, 0, VACIO, VACIO, -1, -1};
    for (int col = 0; col < 3; ++col)
        ObtenCeldaConexion(n, 2, col)->Duracion = static_cast<uint8_t>(col + 1);

    // With one hour a day, cells 2 and 3 are the whole second day, so L2 can only go on the first.
    Escuela().Profes[p2].Cuadro[2] = Escuela().Profes[p2].Cuadro[3] = 'z';

    // G1 is in all three columns and the week has two hours, so only two columns can fit. The
    // search starts from the last column, which takes the first day with L2. The middle one also
    // holds L2 and fails until L3 is moved into it.
    EXPECT_EQ(ColocaSesion(4, -1), 1);
    EXPECT_EQ(RunEnCurso().EstadoGeneracion, EstadoEnMarcha);
    EXPECT_EQ(Escuela().Sesiones[4].Posicion, 0) << "the first column stays where the final attempt put it";
    EXPECT_EQ(Escuela().Sesiones[3].Linea, l3) << "the middle column was re-arranged";
    // Both members of the middle column start at cell 2, the second day, though the call named
    // only session 4.
    EXPECT_EQ(Escuela().Sesiones[2].Posicion, 2);
    EXPECT_EQ(Escuela().Sesiones[3].Posicion, 2);
    EXPECT_EQ(Escuela().Sesiones[2].IdProfElegido, t);
    EXPECT_EQ(CompruebaHorario(), "");
}

} // namespace
