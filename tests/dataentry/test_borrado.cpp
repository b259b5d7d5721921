// What deleting a row does to the model: the freed slot, the references
// cleared in lines, teacher-subject rows and sessions, and the recount.
#include "dataentry/Borrado.h"

#include "common/EscuelaPrueba.h"
#include "common/EscuelaSintetica.h"
#include "common/ModeloLimpio.h"
#include "dataentry/Comprobaciones.h"
#include "model/AuxAsig.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "platform/Mensajes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace entrada;
using namespace modelo;

namespace {

using tvtest::AnadeEntidad;
using tvtest::AnadeGrupo;
using tvtest::AnadeLinea;
using tvtest::AnadeNomAsig;
using tvtest::Pon;

class Registro : public SumideroErrores
{
  public:
    void AnadeError(const char* texto, const char*, int, int) override { textos.push_back(texto); }
    std::vector<std::string> textos;
};

// A session of a line, after the last one.
int Sesion(int linea)
{
    // UltimaSesion is the index of the last session, not a count, so it is raised before use: from
    // -1 the first session lands in slot 0.
    escuela::LlenaSesion(Escuela().Sesiones[++Escuela().UltimaSesion], linea);
    return Escuela().UltimaSesion;
}

// The tests rely on the slots given here: MAT, LEN and GUA are subjects 0 to 2, 1A and 1B groups 0
// and 1, P1 to P3 teachers 0 to 2, A1 and A2 rooms 0 and 1. Adding a name ahead of these would
// shift the numbers the tests use.
class Borrado : public tvtest::ConModeloLimpio
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConModeloLimpio::SetUp());
        CierraIdioma();
        // -1 stands for no sessions. It matters on repeated calls too, as the table-driven tests
        // run SetUp again for each case without a TearDown between.
        Escuela().UltimaSesion = -1;
        for (const char* a : {"MAT", "LEN", "GUA"})
            AnadeNomAsig(a);
        // GUA is flagged as an activity because a later test names it in a line's ACTIV as well as
        // in another's ASIG.
        Escuela().NomAsig[2].ACTIV = 1;
        for (const char* g : {"1A", "1B"})
            Escuela().Grupos[AnadeGrupo(g, "ESO", "1")].GRUPO()[0] = g[1];
        for (const char* p : {"P1", "P2", "P3"})
            AnadeEntidad(Escuela().Profes, Escuela().NumProfes, p);
        for (const char* a : {"A1", "A2"})
            AnadeEntidad(Escuela().Aulas, Escuela().NumAulas, a);
    }

    void TearDown() override
    {
        // The protected-names test sets this flag in the global model. Clearing it here works even
        // if that test stops early on a failed assertion.
        Escuela().ImpedirCambiarNombres = 0;
        ConModeloLimpio::TearDown();
    }

    // A line with its references resolved.
    int Linea(int asig, int grupo, int prof, int aula)
    {
        // Group, teacher and room may be VACIO, which gives an empty text and avoids indexing the
        // tables with it. The subject has no such guard and must be a real slot.
        const int i =
            AnadeLinea(Escuela().NomAsig[asig].ABREV, grupo == VACIO ? "" : Escuela().Grupos[grupo].ABREV,
                       prof == VACIO ? "" : Escuela().Profes[prof].ABREV,
                       aula == VACIO ? "" : Escuela().Aulas[aula].ABREV, "3", "21");
        TLineaAsig& l = Escuela().LineasAsig[i];
        // The ids are set by hand to match the texts above; a delete has to clear both, so a line
        // where they disagreed would prove nothing.
        l.IdNomAsig = asig;
        l.IdGrupo = grupo;
        l.IdProf = prof;
        l.IdAula = aula;
        return i;
    }

    // Appends a row whose column c names teacher profes[c] with one group. The teachers must be
    // real slots, and the list no longer than the row's columns, as neither is checked.
    int FilaAsigProf(int asig, std::vector<int> profes)
    {
        const int j = Escuela().NumAsigProf++;
        TAsigProf& a = Escuela().AsigProf[j];
        a.ID = j;
        a.IdNomAsig = asig;
        Pon(a.ASIG, Escuela().NomAsig[asig].ABREV);
        Pon(a.NIVEL, "ESO");
        Pon(a.CURSO, "1");
        for (size_t c = 0; c < profes.size(); ++c) {
            a.IdProfes[c] = profes[c];
            Pon(a.PR[c], Escuela().Profes[profes[c]].ABREV);
            a.NGR[c] = 1;
        }
        return j;
    }
};

TEST_F(Borrado, ElProfesorSinUsoQuedaLibreComoLoDejaUnReinicio)
{
    // The line uses slot 0 of each kind, so teacher 1 has no reference and can go without clearing
    // anything else.
    Linea(0, 0, 0, 0);
    // Both grids are dirtied so that the reset below is seen to happen. The pointer is kept to
    // show that Ocupacion is refilled in place: a delete that replaced or dropped the buffer would
    // fail.
    Escuela().Profes[1].Cuadro[3] = 'x';
    Escuela().Profes[1].Ocupacion[5] = 7;
    int32_t* ocupacion = Escuela().Profes[1].Ocupacion;
    EXPECT_FALSE(EntidadEnUso(ClaseEntidad::Profe, 1));
    ASSERT_TRUE(BorraEntidadModelo(ClaseEntidad::Profe, 1, false));
    EXPECT_EQ(Escuela().Profes[1].Id, VACIO);
    EXPECT_STREQ(Escuela().Profes[1].ABREV, "");
    EXPECT_EQ(Escuela().Profes[1].Ocupacion, ocupacion);
    for (int c = 0; c < MaxCeldasSemana; ++c) {
        ASSERT_EQ(Escuela().Profes[1].Cuadro[c], '.');
        ASSERT_EQ(Escuela().Profes[1].Ocupacion[c], -1);
    }
    EXPECT_EQ(Escuela().NumProfes, 3) << "a lower slot leaves the count";
    // MaxProfes is one past the last slot and -1 one before the first; both are refused with
    // false.
    EXPECT_FALSE(BorraEntidadModelo(ClaseEntidad::Profe, MaxProfes, false));
    EXPECT_FALSE(BorraEntidadModelo(ClaseEntidad::Profe, -1, false));
}

TEST_F(Borrado, CadaReferenciaHaceUsadaAUnaEntidad)
{
    struct Caso
    {
        const char* nombre;
        ClaseEntidad clase;
        std::function<void(int)> usa; // uses slot 1 of the kind
    };
    const std::vector<Caso> casos = {
        {"teacher of a line", ClaseEntidad::Profe, [this](int x) { Linea(0, 0, x, 0); }},
        {"teacher of a teacher-subject column", ClaseEntidad::Profe,
         [this](int x) {
             // The teacher goes in the third column, behind two of teacher 0, so a scan that
             // stopped at the first column would miss it.
             FilaAsigProf(0, {0, 0, x});
         }},
        {"session teacher", ClaseEntidad::Profe, [](int x) { Escuela().Sesiones[Sesion(0)].IdProf = x; }},
        {"chosen teacher", ClaseEntidad::Profe,
         [](int x) { Escuela().Sesiones[Sesion(0)].IdProfElegido = x; }},
        {"saved teacher", ClaseEntidad::Profe,
         [](int x) { Escuela().Sesiones[Sesion(0)].IdProfGuardado = x; }},
        {"replacing teacher", ClaseEntidad::Profe, [](int x) { Escuela().Sesiones[Sesion(0)].IdProfR = x; }},
        {"group of a line", ClaseEntidad::Grupo, [this](int x) { Linea(0, x, 0, 0); }},
        {"session group", ClaseEntidad::Grupo, [](int x) { Escuela().Sesiones[Sesion(0)].IdGrupo = x; }},
        {"replacing group", ClaseEntidad::Grupo, [](int x) { Escuela().Sesiones[Sesion(0)].IdGrupoR = x; }},
        {"room of a line", ClaseEntidad::Aula, [this](int x) { Linea(0, 0, 0, x); }},
        {"session room", ClaseEntidad::Aula, [](int x) { Escuela().Sesiones[Sesion(0)].IdAula = x; }},
        {"chosen room", ClaseEntidad::Aula, [](int x) { Escuela().Sesiones[Sesion(0)].IdAulaElegida = x; }},
        {"saved room", ClaseEntidad::Aula, [](int x) { Escuela().Sesiones[Sesion(0)].IdAulaGuardada = x; }},
        {"replacing room", ClaseEntidad::Aula, [](int x) { Escuela().Sesiones[Sesion(0)].IdAulaR = x; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // SetUp is called by hand to start each case afresh; otherwise the reference left by one
        // case would make slot 1 used before the next begins.
        ASSERT_NO_FATAL_FAILURE(SetUp());
        // A line and a session on slot 0 come first, so the False that follows shows that
        // references to another slot do not count.
        Linea(0, 0, 0, 0);
        Sesion(0);
        EXPECT_FALSE(EntidadEnUso(c.clase, 1));
        c.usa(1);
        EXPECT_TRUE(EntidadEnUso(c.clase, 1));
    }
    // A session past UltimaSesion is no session.
    ASSERT_NO_FATAL_FAILURE(SetUp());
    // SetUp has put UltimaSesion back to -1, so even slot 0 lies past the end.
    Escuela().Sesiones[0].IdAula = 1;
    EXPECT_FALSE(EntidadEnUso(ClaseEntidad::Aula, 1));
}

TEST_F(Borrado, ElAulaDeLaUltimaSesionSeVaciaEnTodasPartes)
{
    const int l = Linea(0, 0, 0, 1);
    const int s0 = Sesion(l);
    // The earlier session of the same line is moved to room 0, which must survive: sessions are
    // cleared by the room they hold, not by their line.
    Escuela().Sesiones[s0].IdAula = 0;
    const int s = Sesion(l);
    Escuela().Sesiones[s].IdAulaElegida = Escuela().Sesiones[s].IdAulaGuardada =
        Escuela().Sesiones[s].IdAulaR = 1;
    Escuela().Sesiones[s + 1].IdAula = 1; // past UltimaSesion: left alone
    ASSERT_TRUE(EntidadEnUso(ClaseEntidad::Aula, 1));
    // The last argument is true in the tests that expect references to be cleared, and false where
    // the deleted slot itself is what matters.
    ASSERT_TRUE(BorraEntidadModelo(ClaseEntidad::Aula, 1, true));
    EXPECT_EQ(Escuela().Sesiones[s].IdAula, VACIO);
    EXPECT_EQ(Escuela().Sesiones[s].IdAulaElegida, VACIO);
    EXPECT_EQ(Escuela().Sesiones[s].IdAulaGuardada, VACIO);
    EXPECT_EQ(Escuela().Sesiones[s].IdAulaR, VACIO);
    EXPECT_EQ(Escuela().Sesiones[s0].IdAula, 0);
    EXPECT_EQ(Escuela().Sesiones[s + 1].IdAula, 1);
    EXPECT_STREQ(Escuela().LineasAsig[l].AULA, "");
    EXPECT_EQ(Escuela().LineasAsig[l].IdAula, VACIO);
    // Room 1 was the highest of two, so the count goes from 2 to 1.
    EXPECT_EQ(Escuela().NumAulas, 1) << "the highest slot went: the count falls";
}

TEST_F(Borrado, UnGrupoBorradoDeSusLineasLasDejaSanas)
{
    CreaAuxAsig(Escuela());
    for (int i = 0; i < 3; ++i)
        Linea(i % 2, 1, 0, 0);
    Linea(0, 0, 1, 1);
    ASSERT_TRUE(BorraEntidadModelo(ClaseEntidad::Grupo, 1, true));
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(Escuela().LineasAsig[i].GRUP, "");
        EXPECT_EQ(Escuela().LineasAsig[i].IdGrupo, VACIO);
    }
    EXPECT_EQ(Escuela().LineasAsig[3].IdGrupo, 0);
    Registro r;
    CompruebaAsig(r);
    // The heading alone means the check had nothing to say about the three lines left with no
    // group.
    EXPECT_EQ(r.textos, std::vector<std::string>{"EN ASIGNATURAS"});
}

TEST_F(Borrado, ElProfesorSeQuitaDeLasColumnasAsignaturaProfesor)
{
    // Teacher 1 stands in columns 0 and 2, so clearing must not stop at the first hit. Teacher 0
    // stays in column 1: the columns are emptied where they are, not closed up.
    FilaAsigProf(0, {1, 0, 1});
    FilaAsigProf(1, {2});
    ASSERT_TRUE(BorraEntidadModelo(ClaseEntidad::Profe, 1, true));
    const TAsigProf& a = Escuela().AsigProf[0];
    EXPECT_EQ(a.IdProfes[0], VACIO);
    EXPECT_STREQ(a.PR[0], "");
    EXPECT_EQ(a.IdProfes[1], 0);
    EXPECT_STREQ(a.PR[1], "P1");
    EXPECT_EQ(a.IdProfes[2], VACIO);
    EXPECT_EQ(a.NGR[2], 1) << "the groups stay: the next check asks for a teacher";
    EXPECT_EQ(Escuela().AsigProf[1].IdProfes[0], 2);
}

TEST_F(Borrado, ElNombreDeAsignaturaDejaUnGuionDondeSeUsaba)
{
    CreaAuxAsig(Escuela());
    // Line l has LEN as subject and GUA as activity, line m has GUA as subject. Deleting GUA must
    // therefore touch only ACTIV in the first and ASIG in the second.
    const int l = Linea(1, 0, 0, 0);
    Pon(Escuela().LineasAsig[l].ACTIV, "GUA");
    Escuela().LineasAsig[l].IdActiv = 2;
    const int m = Linea(2, 0, 0, 0);
    const int j = FilaAsigProf(2, {0});
    const int s = Sesion(m);
    ASSERT_TRUE(BorraNomAsigModelo(2));
    EXPECT_EQ(Escuela().NomAsig[2].Id, VACIO);
    EXPECT_STREQ(Escuela().NomAsig[2].ABREV, "");
    EXPECT_EQ(Escuela().NumNomAsig, 2);
    // A subject or activity text becomes "-", unlike group, teacher and room texts, which become
    // empty.
    EXPECT_STREQ(Escuela().LineasAsig[l].ACTIV, "-");
    EXPECT_EQ(Escuela().LineasAsig[l].IdActiv, VACIO);
    EXPECT_STREQ(Escuela().LineasAsig[l].ASIG, "LEN");
    EXPECT_STREQ(Escuela().LineasAsig[m].ASIG, "-");
    EXPECT_EQ(Escuela().LineasAsig[m].IdNomAsig, VACIO);
    EXPECT_STREQ(Escuela().AsigProf[j].ASIG, "-");
    EXPECT_EQ(Escuela().AsigProf[j].IdNomAsig, VACIO);
    EXPECT_EQ(Escuela().Sesiones[s].IdNomAsig, VACIO);

    Registro r;
    CompruebaAsig(r);
    // The messages number lines from 1, so slots 0 and 1 appear as 1 and 2. The accents are single
    // escaped bytes and must match exactly.
    EXPECT_EQ(r.textos,
              (std::vector<std::string>{"EN ASIGNATURAS", "Actividad desconocida en l\xEDnea n\xBA 1",
                                        "Asignatura desconocida en l\xEDnea n\xBA 2"}));
}

TEST_F(Borrado, LasCuentasSeRehacenDesdeSuPropioInicio)
{
    // Subject names, lines and teacher-subject rows: from the capacity down,
    // so a slot in use above a stale count is found.
    Escuela().NomAsig[10].Id = 10;
    // The count was 3 while slot 10 is in use. A search from the capacity down finds it and gives
    // 10 + 1 = 11.
    ASSERT_TRUE(BorraNomAsigModelo(1));
    EXPECT_EQ(Escuela().NumNomAsig, 11);

    Linea(0, 0, 0, 0);
    Linea(0, 0, 0, 0);
    Escuela().LineasAsig[20].ID = 20;
    // The count is set to 2 although slot 20 is in use, so the recount to 21 cannot come from the
    // old value.
    Escuela().NumLineasAsig = 2;
    ASSERT_TRUE(BorraLineaAsigModelo(1));
    EXPECT_EQ(Escuela().NumLineasAsig, 21);
    EXPECT_EQ(Escuela().LineasAsig[1].ID, VACIO);
    EXPECT_EQ(Escuela().LineasAsig[1].NCON, VACIO);
    EXPECT_EQ(Escuela().LineasAsig[1].IdProf, VACIO);
    // With slots 20 and 1 both free, the next used line is 0 and the count drops to 1.
    ASSERT_TRUE(BorraLineaAsigModelo(20));
    EXPECT_EQ(Escuela().NumLineasAsig, 1);

    FilaAsigProf(0, {0});
    FilaAsigProf(0, {0});
    ASSERT_TRUE(BorraAsigProfModelo(1));
    EXPECT_EQ(Escuela().NumAsigProf, 1);
    EXPECT_EQ(Escuela().AsigProf[1].ID, VACIO);
    EXPECT_EQ(Escuela().AsigProf[1].IdProfes[0], VACIO);

    // Teachers, groups and rooms: from the old count down.
    Escuela().Profes[10].Id = 10;
    // Slot 10 is above the old count of 3, so it is not seen. Slot 2 has just been freed and slot
    // 1 is used, which gives 2.
    ASSERT_TRUE(BorraEntidadModelo(ClaseEntidad::Profe, 2, false));
    EXPECT_EQ(Escuela().NumProfes, 2)
        << "the highest used teacher went: the count falls to the next used slot + 1";
    // Slot 1 is still in use, so freeing the one below it does not lower the count.
    ASSERT_TRUE(BorraEntidadModelo(ClaseEntidad::Profe, 0, false));
    EXPECT_EQ(Escuela().NumProfes, 2);
}

// ---- the rules of the delete handlers ----

class Efectos : public EfectosBorrado
{
  public:
    // Each effect appends a word and does nothing else, so hechos shows which effects a rule
    // called and in what order.
    void Reserva() override { hechos.push_back("reserva"); }
    void EscribeAsig() override { hechos.push_back("asig"); }
    void EscribeAsigProf() override { hechos.push_back("asigprof"); }
    void MarcaCambios(bool tablas) override { hechos.push_back(tablas ? "cambios+tablas" : "cambios"); }
    std::vector<std::string> hechos;
};

// The literal is split after the last escape because a hex escape takes in every hex digit that
// follows: joined, the B of "Borrar" would become part of it.
const char* const Pregunta =
    "Hay asignaturas que usan este nombre. Si lo borra, ser\xE1 eliminado de ellas. Puede "
    "cambiar la abreviatura. \xBF"
    "Borrar?";

TEST_F(Borrado, LasReglasSoloPreguntanPorLoQueEstaEnUso)
{
    using V = std::vector<std::string>;
    struct Caso
    {
        const char* nombre;
        std::function<bool(EfectosBorrado&)> regla;
        // The answers are queued in order before the rule runs; preguntas is the number of boxes
        // it must then have shown.
        std::vector<plat::Respuesta> respuestas;
        bool borra;
        int preguntas;
        V hechos;
        std::function<bool()> libre; // the slot is free afterwards
    };
    // What is rewritten depends on the kind. A teacher in use touches lines and teacher-subject
    // rows, a room or group just the lines, and an unused teacher neither. Subject names rewrite
    // both, used or not, and mark changes without the tables flag. In each deletion the
    // reservation comes first; after a No there are no effects at all.
    const std::vector<Caso> casos = {
        {"unused teacher",
         [](EfectosBorrado& e) { return ReglaBorrarEntidad(ClaseEntidad::Profe, 2, e); },
         {},
         true,
         0,
         V{"reserva", "cambios+tablas"},
         [] { return Escuela().Profes[2].Id == VACIO; }},
        {"teacher in use, No",
         [](EfectosBorrado& e) { return ReglaBorrarEntidad(ClaseEntidad::Profe, 0, e); },
         {plat::Respuesta::No},
         false,
         1,
         V{},
         [] { return Escuela().Profes[0].Id == 0 && Escuela().LineasAsig[0].IdProf == 0; }},
        {"teacher in use, Yes",
         [](EfectosBorrado& e) { return ReglaBorrarEntidad(ClaseEntidad::Profe, 0, e); },
         {plat::Respuesta::Si},
         true,
         1,
         V{"reserva", "cambios+tablas", "asig", "asigprof"},
         [] {
             return Escuela().Profes[0].Id == VACIO && Escuela().LineasAsig[0].IdProf == VACIO &&
                    Escuela().AsigProf[0].IdProfes[0] == VACIO;
         }},
        {"room in use, Yes",
         [](EfectosBorrado& e) { return ReglaBorrarEntidad(ClaseEntidad::Aula, 0, e); },
         {plat::Respuesta::Si},
         true,
         1,
         V{"reserva", "cambios+tablas", "asig"},
         [] { return Escuela().Aulas[0].Id == VACIO; }},
        {"group in use, Yes",
         [](EfectosBorrado& e) { return ReglaBorrarEntidad(ClaseEntidad::Grupo, 0, e); },
         {plat::Respuesta::Si},
         true,
         1,
         V{"reserva", "cambios+tablas", "asig"},
         [] { return Escuela().LineasAsig[0].IdGrupo == VACIO; }},
        {"unused subject name",
         [](EfectosBorrado& e) { return ReglaBorrarNomAsig(1, e); },
         {},
         true,
         0,
         V{"reserva", "cambios", "asig", "asigprof"},
         [] { return Escuela().NomAsig[1].Id == VACIO; }},
        {"subject name in use, No",
         [](EfectosBorrado& e) { return ReglaBorrarNomAsig(0, e); },
         {plat::Respuesta::No},
         false,
         1,
         V{},
         [] { return Escuela().NomAsig[0].Id == 0; }},
        {"subject name in use, Yes",
         [](EfectosBorrado& e) { return ReglaBorrarNomAsig(0, e); },
         {plat::Respuesta::Si},
         true,
         1,
         V{"reserva", "cambios", "asig", "asigprof"},
         [] { return Escuela().NomAsig[0].Id == VACIO && std::string(Escuela().LineasAsig[0].ASIG) == "-"; }},
        {"subject name in use, already confirmed",
         [](EfectosBorrado& e) {
             // The object has to be alive while the rule runs: it lasts to the end of the lambda,
             // and meanwhile a name in use is deleted without a question.
             BorradoConfirmado ya;
             return ReglaBorrarNomAsig(0, e);
         },
         {},
         true,
         0,
         V{"reserva", "cambios", "asig", "asigprof"},
         [] { return Escuela().NomAsig[0].Id == VACIO; }},
        {"subject line",
         [](EfectosBorrado& e) {
             // The test takes no verdict from this rule; the fixed true just fits the common
             // signature, and hechos and libre do the checking.
             ReglaBorrarLineaAsig(0, e);
             return true;
         },
         {},
         true,
         0,
         V{"reserva", "cambios+tablas"},
         [] { return Escuela().LineasAsig[0].ID == VACIO && Escuela().NumLineasAsig == 0; }},
        {"teacher-subject row",
         [](EfectosBorrado& e) {
             ReglaBorrarAsigProf(0, e);
             return true;
         },
         {},
         true,
         0,
         V{"reserva", "cambios+tablas"},
         [] { return Escuela().AsigProf[0].ID == VACIO && Escuela().NumAsigProf == 0; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_NO_FATAL_FAILURE(SetUp());
        // These two put slot 0 of each kind in use, so cases on slot 0 ask, and those on teacher 2
        // or subject 1 do not.
        Linea(0, 0, 0, 0);
        FilaAsigProf(0, {0});
        plat::Contestador preguntas(plat::Respuesta::Cancelar);
        for (plat::Respuesta r : c.respuestas)
            preguntas.Encola(r);
        Efectos e;
        EXPECT_EQ(c.regla(e), c.borra);
        EXPECT_EQ(e.hechos, c.hechos);
        // This has to be an ASSERT: with no box shown, the lines below would index an empty list.
        ASSERT_EQ(static_cast<int>(preguntas.Cajas().size()), c.preguntas);
        if (c.preguntas) {
            EXPECT_EQ(preguntas.Cajas()[0].titulo, "Atenci\xF3n");
            EXPECT_EQ(preguntas.Cajas()[0].texto, Pregunta);
            EXPECT_EQ(preguntas.Cajas()[0].botones, plat::Botones::SiNo);
        }
        EXPECT_TRUE(c.libre());
    }
}

TEST_F(Borrado, LosNombresProtegidosNuncaSeBorran)
{
    Linea(0, 0, 0, 0);
    Escuela().ImpedirCambiarNombres = 1;
    // The answer ready is Yes, so the refusals below cannot come from a No; the empty box list
    // shows that nothing was asked.
    plat::Contestador preguntas(plat::Respuesta::Si);
    Efectos e;
    // The slots tried are unused ones, which would go without a question if the flag were off.
    EXPECT_FALSE(ReglaBorrarNomAsig(1, e));
    EXPECT_FALSE(ReglaBorrarEntidad(ClaseEntidad::Profe, 2, e));
    EXPECT_FALSE(ReglaBorrarEntidad(ClaseEntidad::Grupo, 1, e));
    EXPECT_FALSE(ReglaBorrarEntidad(ClaseEntidad::Aula, 1, e));
    EXPECT_TRUE(e.hechos.empty());
    EXPECT_TRUE(preguntas.Cajas().empty());
    EXPECT_EQ(Escuela().NomAsig[1].Id, 1);
    EXPECT_EQ(Escuela().Profes[2].Id, 2);
    // Subject lines still go.
    ReglaBorrarLineaAsig(0, e);
    EXPECT_EQ(Escuela().LineasAsig[0].ID, VACIO);
}

} // namespace
