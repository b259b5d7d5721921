// Generation runs: the seven modes headless on the fixture school, the
// review pass, the end of a run, and stopping and resuming.
#include "common/GeneracionPrueba.h"

#include "common/EscuelaPrueba.h"
#include "common/Restaura.h"
#include "model/Colocacion.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "model/Numerar.h"
#include "model/ServiciosSolucion.h"
#include "platform/Bombeo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace gen_prueba;
using namespace modelo;

namespace {

// Fixture for whole runs on the generated school. It joins the generation set-up with the run
// object that tests reach as run, so a test can prepare that object and look at it again after
// GeneraHorario has used a run of its own.
class Generacion : public ConGeneracion, protected ConRun
{
  protected:
    // Places the whole fixture; true when nothing is left unplaced.
    bool GeneraTodo(InterfazPrueba& ui, int potencia = 1)
    {
        // The depth belongs to the school, not to the call, so it has to be set before
        // GeneraHorario starts.
        Escuela().Potencia = static_cast<uint8_t>(potencia);
        GeneraHorario(Escuela(), TModoGeneracion::PonerTodas, ui);
        // The second condition rejects an empty school: with UltimaSesion at -1 there is nothing
        // to count as unplaced, and the first condition alone would hold.
        return tvtest::SesionesSinColocar() == 0 && Escuela().UltimaSesion >= 0;
    }

    // Answers Yes to the message boxes, which lets runs go on unattended; a test that needs
    // another answer queues it first.
    plat::Contestador contesta{plat::Respuesta::Si};
};

TEST(ModosGeneracion, LosNombresSeLeenExactosEnLosBordes)
{
    // Each name goes to a mode and back, so a name swapped between two modes in only one of the
    // two directions is noticed.
    const char* nombres[] = {"PonerTodas",    "PonerNoColocadas", "PonerEditada", "PonerDesplazadas",
                             "MoverNoCondic", "MoverMarcadas",    "MoverEditada"};
    for (const char* n : nombres) {
        const TModoGeneracion m = ModoPorNombre(n);
        EXPECT_NE(m, TModoGeneracion::Ninguno) << n;
        EXPECT_STREQ(NombreModo(m), n);
        // rfind with position 0 can match only at the start, so this is a "begins with Mover"
        // test: true for the last three names and false for the first four.
        EXPECT_EQ(ModoMueve(m), std::string(n).rfind("Mover", 0) == 0) << n;
    }
    // Near misses: empty, wrong case, a trailing space and a bare prefix. A lookup that ignored
    // case, trimmed or matched prefixes would fail here.
    for (const char* n : {"", "ponertodas", "PonerTodas ", "Mover"})
        EXPECT_EQ(ModoPorNombre(n), TModoGeneracion::Ninguno) << n;
    EXPECT_STREQ(NombreModo(TModoGeneracion::Ninguno), "");
}

TEST_F(Generacion, LaEscuelaDePruebaSeColocaEnteraAProfundidadUno)
{
    InterfazPrueba ui;
    ASSERT_TRUE(GeneraTodo(ui, 1)) << tvtest::SesionesSinColocar() << " unplaced";
    // Keeps the test from passing on a school so small that placing everything proves nothing.
    EXPECT_GT(tvtest::SesionesColocadas(), 10);
    EXPECT_EQ(CompruebaHorario(), "");
    EXPECT_TRUE(ui.fin.RunTerminado);
    EXPECT_EQ(ui.respaldos, 1);
    EXPECT_EQ(ui.botones.back(), BotonesGeneracion::Terminados);
    EXPECT_EQ(Escuela().SolucionModificada, 1) << "the new timetable is still to be saved";
    EXPECT_EQ(Escuela().HaySolucion, 1);
    EXPECT_EQ(Escuela().RecalcularClaves, 1);
    EXPECT_FALSE(plat::EstaOcupado());
}

TEST_F(Generacion, UnaCorridaTieneSuEstadoYNoTocaElAnterior)
{
    // What a suspended run of the test's own holds.
    InterfazPrueba propia;
    // Each field gets a recognisable value, so that a run which wrote into this object instead of
    // its own would leave a difference for the checks at the end.
    run.Interfaz = &propia;
    run.EstadoGeneracion = EstadoSaltar;
    run.SesionGenerada = 5;
    run.MemoriaNodos = 600;
    run.RunTerminado = 1;

    struct Mira : InterfazPrueba
    {
        // A copy of the run taken while it is going on. It cannot be read afterwards, because by
        // then RunEnCurso gives the test's own run again.
        TRunGeneracion alEmpezar;
        void LeeTablas() override { alEmpezar = RunEnCurso(); }
    } ui;
    ASSERT_TRUE(GeneraTodo(ui, 1));
    // The new run must start from its own interface and cleared fields: 600 in MemoriaNodos or 1
    // in RunTerminado here would be values carried over from the suspended one.
    EXPECT_EQ(ui.alEmpezar.Interfaz, &ui);
    EXPECT_EQ(ui.alEmpezar.MemoriaNodos, 0);
    EXPECT_EQ(ui.alEmpezar.RunTerminado, 0);
    EXPECT_TRUE(ui.fin.RunTerminado);

    // Compares addresses first: the very same object must be in use again, not a copy that happens
    // to hold equal values.
    EXPECT_EQ(&RunEnCurso(), &run);
    EXPECT_EQ(&Interfaz(), &propia);
    EXPECT_EQ(run.EstadoGeneracion, EstadoSaltar);
    EXPECT_EQ(run.SesionGenerada, 5);
    EXPECT_EQ(run.MemoriaNodos, 600);
    EXPECT_EQ(propia.botones.size(), 0u) << "the new run shows nothing through the old interface";
}

// A run works on the school it is given: a school of the test's own is placed
// while the program's school, in use around the run, stays as it was.
TEST_F(Generacion, GeneraLaEscuelaQueRecibe)
{
    std::vector<int> antes;
    for (int i = 0; i <= Escuela().UltimaSesion; ++i)
        antes.push_back(Escuela().Sesiones[i].Posicion);
    auto propia = std::make_unique<TEscuela>();
    {
        // The helpers that build the school and reset its parameters work on the school in use, so
        // the new one is in use only while it is set up. The block ends before the run, which must
        // then find its school through the argument alone.
        EscuelaEnUso enUso(*propia);
        tvtest::CreaEscuelaGeneracion();
        ReiniciaParamGen();
        Escuela().Potencia = 1;
    }
    TEscuela& programa = Escuela();
    InterfazPrueba ui;
    GeneraHorario(*propia, TModoGeneracion::PonerTodas, ui);
    EXPECT_EQ(&Escuela(), &programa);
    EXPECT_TRUE(ui.fin.RunTerminado);
    std::vector<int> despues;
    for (int i = 0; i <= Escuela().UltimaSesion; ++i)
        despues.push_back(Escuela().Sesiones[i].Posicion);
    EXPECT_EQ(despues, antes);
    // The counters and LiberaModelo take no school, so the new one is put in use again to be
    // examined and released. Being declared after propia, enUso ends first, and the program's
    // school is back before the other is destroyed.
    EscuelaEnUso enUso(*propia);
    EXPECT_EQ(tvtest::SesionesSinColocar(), 0);
    EXPECT_GT(tvtest::SesionesColocadas(), 10);
    LiberaArraysNumerar(Escuela());
    LiberaModelo();
}

// Two schools of the test's own, generated one after the other and then in
// turns while the school in use is a third one: each gives the timetable it
// gives as the school in use, and the third stays as it was. A step of the
// run, the preparation or the search that read the school in use instead of
// the one it was handed would test the third school's cells, or none.
TEST_F(Generacion, DosEscuelasPropiasDanSuHorarioConOtraEnUso)
{
    struct Caso
    {
        int horas;
        bool bloquea; // group 1A loses the last hour of Tuesday
        uint8_t potencia;
    };
    // Two schools made to give different timetables: six hours a day with free cells at depth 1,
    // and a tight three-hour day with a blocked hour at depth 2.
    const Caso casos[2] = {{6, false, 1}, {3, true, 2}};
    // Builds a school for a case and returns it owned. Returning moves only the pointer, so the
    // school keeps its address, and enUso restores the previous school on the way out.
    auto crea = [](const Caso& c) {
        auto e = std::make_unique<TEscuela>();
        EscuelaEnUso enUso(*e);
        tvtest::CreaEscuelaGeneracion();
        ReiniciaParamGen();
        Escuela().NumHoras = c.horas;
        // An hour takes two cells, so with three hours a day Tuesday has cells 6 to 11 and its
        // last hour is 10 and 11. With six hours a day the same cells would be the last hour of
        // Monday.
        if (c.bloquea) Escuela().Grupos[0].Cuadro[10] = Escuela().Grupos[0].Cuadro[11] = 'x';
        Escuela().Potencia = c.potencia;
        return e;
    };
    // Flattens a timetable to four numbers a session, so that comparing two vectors compares
    // lines, positions and chosen teachers and rooms. It reads only its argument and works
    // whichever school is in use.
    auto horario = [](const TEscuela& e) {
        std::vector<int> v;
        for (int i = 0; i <= e.UltimaSesion; ++i) {
            const TSesion& s = e.Sesiones[i];
            v.insert(v.end(), {s.Linea, s.Posicion, s.IdProfElegido, s.IdAulaElegida});
        }
        return v;
    };
    // Tells only that the run reached its end, not that everything was placed; the timetable
    // itself is compared by the caller.
    auto genera = [](TEscuela& e) {
        InterfazPrueba ui;
        GeneraHorario(e, TModoGeneracion::PonerTodas, ui);
        return ui.fin.RunTerminado != 0;
    };
    // Releasing acts on the school in use, so the school is put in use for just that long.
    auto libera = [](TEscuela& e) {
        EscuelaEnUso enUso(e);
        LiberaArraysNumerar(Escuela());
        LiberaModelo();
    };

    // The reference timetables: each school generated alone, as the school in use.
    std::vector<int> solas[2];
    for (int k = 0; k < 2; ++k) {
        auto e = crea(casos[k]);
        {
            EscuelaEnUso enUso(*e);
            ASSERT_TRUE(genera(*e)) << k;
        }
        solas[k] = horario(*e);
        libera(*e);
    }
    ASSERT_NE(solas[0], solas[1]) << "the two schools must differ to tell them apart";

    // The third: the program's school, with a week of its own and placed.
    Escuela().NumHoras = 4;
    InterfazPrueba ui;
    // The result is not checked, because the third school does not have to be fully placed; it
    // only needs a finished run and a timetable that can be compared later.
    GeneraTodo(ui, 1);
    ASSERT_TRUE(ui.fin.RunTerminado);
    const std::vector<int> tercera = horario(Escuela());
    TEscuela* enUso = &Escuela();

    // Both schools exist at once, so that anything the runs share between them can show up as a
    // changed timetable.
    std::unique_ptr<TEscuela> propias[2] = {crea(casos[0]), crea(casos[1])};
    // The order is 0, 1, 0, 1. In the second turn each school already holds a timetable and the
    // other has been generated in between, and the result must still equal the one it gave alone.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        for (int k = 0; k < 2; ++k) {
            ASSERT_TRUE(genera(*propias[k])) << "turn " << vuelta << ", school " << k;
            EXPECT_EQ(horario(*propias[k]), solas[k]) << "turn " << vuelta << ", school " << k;
            EXPECT_EQ(&Escuela(), enUso);
            EXPECT_EQ(horario(Escuela()), tercera) << "turn " << vuelta << ", school " << k;
        }
    }
    for (auto& e : propias)
        libera(*e);
}

TEST_F(Generacion, UnaSemillaFijaRepiteLaCorrida)
{
    InterfazPrueba ui1, ui2;
    ASSERT_TRUE(GeneraTodo(ui1, 2));
    std::vector<int> primera;
    for (int i = 0; i <= Escuela().UltimaSesion; ++i)
        primera.push_back(Escuela().Sesiones[i].Posicion);
    // Rebuilds the school so that the second run starts from unplaced sessions and not from the
    // timetable the first one left.
    tvtest::CreaEscuelaGeneracion();
    ASSERT_TRUE(GeneraTodo(ui2, 2));
    std::vector<int> segunda;
    for (int i = 0; i <= Escuela().UltimaSesion; ++i)
        segunda.push_back(Escuela().Sesiones[i].Posicion);
    EXPECT_EQ(primera, segunda);
}

TEST_F(Generacion, LaEscuelaDePruebaNecesitaProfundidadDosConUnaCeldaBloqueada)
{
    // Three hours a day make the school tight; group 1A loses the last hour
    // of Tuesday.
    auto corre = [&](bool bloquea, int potencia, uint32_t semilla) {
        // Rebuilding comes first in every call; the shorter day, the blocked cells and the seed
        // are then applied to a fresh school, and no call inherits from the one before.
        tvtest::CreaEscuelaGeneracion();
        Escuela().NumHoras = 3;
        if (bloquea) Escuela().Grupos[0].Cuadro[10] = Escuela().Grupos[0].Cuadro[11] = 'x';
        FijaSemillaGeneracion(semilla);
        InterfazPrueba ui;
        const bool todo = GeneraTodo(ui, potencia);
        // Checked for incomplete runs too: leaving sessions unplaced is allowed, an inconsistent
        // timetable is not.
        EXPECT_EQ(CompruebaHorario(), "") << semilla;
        return todo;
    };
    EXPECT_FALSE(corre(true, 1, 11)) << "free cells alone do not do";
    // Several seeds show that the outcome comes from the school and the depth, not from one lucky
    // order of the search.
    for (uint32_t semilla = 1; semilla <= 6; ++semilla) {
        EXPECT_TRUE(corre(false, 1, semilla)) << semilla;
        EXPECT_TRUE(corre(true, 2, semilla)) << "one displacement level does, seed " << semilla;
    }
}

TEST_F(Generacion, CadaModoCorreSinVentanasSobreLaEscuelaDePrueba)
{
    InterfazPrueba ui;
    ASSERT_TRUE(GeneraTodo(ui, 2));
    ASSERT_EQ(CompruebaHorario(), "");
    // Finds the head of a ring of the given line, looking from the last session down and passing
    // over sessions that belong to a connection of either kind; -1 when the line has none.
    auto anillo = [](int linea) {
        for (int i = Escuela().UltimaSesion; i >= 0; --i)
            if (Escuela().Sesiones[i].Linea == linea && Escuela().Sesiones[i].NCON == VACIO &&
                Escuela().Sesiones[i].NCONFLEX == VACIO)
                return BuscaCabezaAnillo(i);
        return -1;
    };
    // One step of the sequence: the mode by name and what has to be done to the timetable before
    // it runs.
    struct Paso
    {
        const char* modo;
        int quita;  // a ring of this line is taken out first (-1 none)
        bool edita; // that ring (or a placed one) becomes the edited session
        bool marca; // a placed ring is marked
        bool colocaTodo;
    };
    const Paso pasos[] = {
        {"PonerNoColocadas", 0, false, false, true}, {"PonerEditada", 2, true, false, true},
        {"PonerDesplazadas", 3, false, false, true}, {"MoverNoCondic", -1, false, false, true},
        {"MoverMarcadas", -1, false, true, true},    {"MoverEditada", -1, true, false, true},
    };
    // The steps share one timetable and their order matters: each must leave everything placed,
    // since the next one takes out, marks or edits a ring of that result.
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.modo);
        int s = p.quita >= 0 ? anillo(p.quita) : anillo(9);
        ASSERT_GE(s, 0);
        if (p.quita >= 0) QuitaAnillo(s);
        if (p.quita == 3) {
            EstadoEditor().AsigDesplazadas[0] = 3;
            EstadoEditor().AsigDesplazadas[1] = -1;
        }
        if (p.marca) Escuela().Sesiones[s].Marcas |= MarcaMarcada;
        // -1 stands for no edited session, which also clears the choice of the step before.
        seleccion.estado.SesionEditada = p.edita ? s : -1;
        InterfazPrueba otro;
        GeneraHorario(Escuela(), ModoPorNombre(p.modo), otro);
        EXPECT_EQ(otro.cierres, 0);
        EXPECT_EQ(CompruebaHorario(), "");
        if (p.colocaTodo) {
            EXPECT_EQ(tvtest::SesionesSinColocar(), 0);
        }
        EXPECT_TRUE(otro.fin.RunTerminado);
        EXPECT_EQ(otro.respaldos, 1) << "every run ends with the backup";
        EXPECT_EQ(Escuela().SolucionModificada, 1);
        // Takes the mark off again, because the timetable goes on to the next step.
        if (p.marca) Escuela().Sesiones[s].Marcas &= static_cast<uint8_t>(~MarcaMarcada);
    }
}

TEST_F(Generacion, UnModoParcialNecesitaUnaSolucion)
{
    InterfazPrueba ui;
    // Without a timetable in memory a partial mode has nothing to complete: it warns, closes the
    // dialog once and never reaches the end of a run.
    Escuela().HaySolucion = 0;
    GeneraHorario(Escuela(), TModoGeneracion::PonerNoColocadas, ui);
    ASSERT_FALSE(contesta.Cajas().empty());
    EXPECT_NE(contesta.Cajas().back().texto.find("No hay soluci\xF3n en memoria."), std::string::npos);
    EXPECT_EQ(ui.cierres, 1);
    EXPECT_FALSE(ui.fin.RunTerminado);
}

TEST_F(Generacion, UnaSolucionModificadaSeOfreceGuardarPrimero)
{
    InterfazPrueba ui;
    // The finished run leaves SolucionModificada at 1, and that is what makes the next run ask
    // about saving.
    ASSERT_TRUE(GeneraTodo(ui, 1));
    std::vector<int> antes;
    for (int i = 0; i <= Escuela().UltimaSesion; ++i)
        antes.push_back(Escuela().Sesiones[i].Posicion);

    // Cancel: nothing happens, the dialog stays open.
    contesta.Limpia();
    // The queued answer is used before the usual Yes, so the question about saving, the first box,
    // gets Cancel.
    contesta.Encola(plat::Respuesta::Cancelar);
    InterfazPrueba cancela;
    GeneraHorario(Escuela(), TModoGeneracion::PonerTodas, cancela);
    ASSERT_GE(contesta.Cajas().size(), 1u);
    EXPECT_NE(contesta.Cajas()[0].texto.find("Salvar"), std::string::npos);
    std::vector<int> despues;
    for (int i = 0; i <= Escuela().UltimaSesion; ++i)
        despues.push_back(Escuela().Sesiones[i].Posicion);
    EXPECT_EQ(antes, despues);
    // Unlike the refusal for lack of a solution, which closes the dialog, a cancel leaves it open
    // with its buttons idle and makes no backup.
    EXPECT_EQ(cancela.cierres, 0);
    EXPECT_EQ(cancela.respaldos, 0);
    EXPECT_EQ(cancela.botones.back(), BotonesGeneracion::Inactivos);

    // Yes saves, then generates.
    contesta.Limpia();
    InterfazPrueba si;
    GeneraHorario(Escuela(), TModoGeneracion::PonerTodas, si);
    EXPECT_EQ(si.salvados, 1);
    EXPECT_EQ(tvtest::SesionesSinColocar(), 0);

    // Not modified: no question.
    Escuela().SolucionModificada = 0;
    contesta.Limpia();
    InterfazPrueba limpio;
    GeneraHorario(Escuela(), TModoGeneracion::PonerTodas, limpio);
    // Other boxes may still appear, so each one is searched for the question about saving instead
    // of expecting none at all.
    for (const auto& c : contesta.Cajas())
        EXPECT_EQ(c.texto.find("Salvar"), std::string::npos);
    EXPECT_EQ(limpio.salvados, 0);
}

TEST_F(Generacion, ElFinDeUnaCorridaDejaElHorarioPorGuardar)
{
    InterfazPrueba ui;
    // Set beforehand to see that the backup at the end does not count as a save: both modified
    // flags must still be 1 afterwards.
    Escuela().DatosModificados = 1;
    ASSERT_TRUE(GeneraTodo(ui, 1));
    EXPECT_EQ(ui.respaldos, 1);
    EXPECT_EQ(Escuela().SolucionModificada, 1);
    EXPECT_EQ(Escuela().DatosModificados, 1);
    // Zero means that no failure is waiting for the timer to restart the run.
    EXPECT_EQ(Escuela().ParamGen.HoraFallo, 0);
}

// Follows where a run is: the ring of every beat of the search, the rings
// the walk shows, and what was left unplaced when the review pass began.
struct InterfazParada : InterfazPrueba
{
    std::vector<int> anilloEnLatido;
    std::vector<std::pair<int, int>> mostrados; // {ring, review pass}
    int sinColocarAlRepasar = -1;

    void Latido() override
    {
        // Noted before the base handles the beat, so the beat at which a stop is asked for is in
        // the list too.
        anilloEnLatido.push_back(RunEnCurso().UltimaSesionTratada);
        InterfazPrueba::Latido();
    }
    void MuestraEstado(const EstadoVisible& e) override
    {
        // The state shown counts sessions from 1; taking one off gives the index that is compared
        // with UltimaSesionTratada.
        mostrados.emplace_back(e.actual - 1, Escuela().ParamGen.Repaso);
    }
    void MuestraBotones(BotonesGeneracion b) override
    {
        // Counted at the moment the review pass is announced, because afterwards it may have
        // placed those sessions and the number that let it start would be lost.
        if (b == BotonesGeneracion::Repasando) sinColocarAlRepasar = tvtest::SesionesSinColocar();
        InterfazPrueba::MuestraBotones(b);
    }
};

TEST_F(Generacion, PararEnMedioYSeguir)
{
    // A run without a stop tells which ring every beat of the search belongs
    // to; with the fixed seed a stopped run follows it beat for beat.
    Escuela().Potencia = 2;
    InterfazParada seco;
    GeneraHorario(Escuela(), TModoGeneracion::PonerTodas, seco);
    ASSERT_EQ(tvtest::SesionesSinColocar(), 0);
    // A stop at the first beat of each of the first rings the walk tries: the
    // hardest rings come first, some longer than a tenth of the sessions.
    std::vector<long> paradas;
    // Takes a beat whenever its ring differs from that of the beat before, up to six. Beats are
    // numbered from 1, hence the + 1: rings 7, 7, 3 would give stops at beats 1 and 3.
    for (size_t b = 0; b < seco.anilloEnLatido.size() && paradas.size() < 6; ++b) {
        if (b == 0 || seco.anilloEnLatido[b] != seco.anilloEnLatido[b - 1])
            paradas.push_back(static_cast<long>(b) + 1);
    }
    ASSERT_GE(paradas.size(), 3u);

    int conRepaso = 0, sinRepaso = 0;
    for (long en : paradas) {
        SCOPED_TRACE(en);
        // The same school and depth as in the run without a stop; otherwise the beat numbers would
        // not fall on the same rings.
        tvtest::CreaEscuelaGeneracion();
        InterfazParada ui;
        ui.pararEn = en;
        Escuela().Potencia = 2;
        GeneraHorario(Escuela(), TModoGeneracion::PonerTodas, ui);
        ASSERT_FALSE(ui.fin.RunTerminado) << "a stop does not restart by itself";
        EXPECT_EQ(Escuela().ParamGen.Parar, 1);
        EXPECT_EQ(CompruebaHorario(), "");
        EXPECT_EQ(ui.fin.MemoriaNodos, 0);
        const int parado = ui.fin.UltimaSesionTratada;
        ASSERT_GE(parado, 0);
        // Remembered before resuming, since the review pass may place the ring and the position
        // would then say nothing about the stop.
        const bool sinSitio = Escuela().Sesiones[parado].Posicion == -1;

        // "&Generar" resumes the suspended run; it then goes on to its end.
        ui.mostrados.clear();
        // Makes the suspended run, kept in ui.fin, the current one, so that EjecutaSinDialogo
        // continues it instead of starting afresh.
        UsaRun reanuda(ui.fin);
        RunEnCurso().DialogoAbierto = 1;
        EjecutaSinDialogo();
        EXPECT_TRUE(RunEnCurso().RunTerminado);
        EXPECT_EQ(CompruebaHorario(), "");
        if (sinSitio) {
            // Only the normal walk, with repaso 0, is barred from the stopped ring; the review
            // pass is expected to try it again.
            for (const auto& [anillo, repaso] : ui.mostrados)
                EXPECT_FALSE(anillo == parado && repaso == 0)
                    << "the walk passes over the ring it stopped at";
        }

        // When at most a tenth is left, the review pass places it; otherwise
        // what is left is the stopped ring's shape, for the next partial run.
        const bool repaso = ui.Mostro(BotonesGeneracion::Repasando);
        // The number that decides the review pass: the one noted when it began or, if it did not
        // run, what is unplaced now, which nothing has changed since.
        const int antes = repaso ? ui.sinColocarAlRepasar : tvtest::SesionesSinColocar();
        // The tenth is an integer division of the last index: with UltimaSesion at 47, four
        // unplaced sessions still start the review pass and five do not.
        EXPECT_EQ(repaso, antes <= Escuela().UltimaSesion / 10) << antes << " unplaced";
        if (repaso) {
            ++conRepaso;
            EXPECT_EQ(tvtest::SesionesSinColocar(), 0) << "the review pass places the ring that was stopped";
        } else {
            ++sinRepaso;
            for (int i = 0; i <= Escuela().UltimaSesion; ++i) {
                // Passes over sessions whose line lies outside the ordinary lines. The others may
                // be unplaced only if they have the shape of the stopped ring, which the walk does
                // not try again.
                if (Escuela().Sesiones[i].Linea < MaxLineasAsig && Escuela().Sesiones[i].Posicion == -1) {
                    EXPECT_EQ(AnillosEquivalentes(parado, i), 1) << "session " << i << " was left unplaced";
                }
            }
            InterfazPrueba resto;
            GeneraHorario(Escuela(), TModoGeneracion::PonerNoColocadas, resto);
            EXPECT_EQ(tvtest::SesionesSinColocar(), 0);
            EXPECT_EQ(CompruebaHorario(), "");
        }
    }
    // Both outcomes must occur among the stops, or one branch of the loop would have checked
    // nothing.
    EXPECT_GT(conRepaso, 0) << "no stop left a ring short enough for the review pass";
    EXPECT_GT(sinRepaso, 0) << "no stop left more than a tenth unplaced";
}

// Every state the dialog is shown, against the timetable at that moment.
struct InterfazContadores : InterfazPrueba
{
    struct Visto
    {
        int total, sinColocar, sesiones, sinColocarReal, repaso;
    };
    std::vector<Visto> vistos;
    void MuestraEstado(const EstadoVisible& e) override
    {
        // The real counts are taken in the same call as the shown ones, because the search moves
        // sessions between one state and the next.
        vistos.push_back({e.total, e.sinColocar, Escuela().UltimaSesion + 1, tvtest::SesionesSinColocar(),
                          Escuela().ParamGen.Repaso});
    }
    void Comprueba(const char* caso) const
    {
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_FALSE(vistos.empty()) << caso;
        for (const Visto& v : vistos) {
            EXPECT_EQ(v.total, v.sesiones) << caso << ": \"Total\" is the number of sessions";
            EXPECT_EQ(v.sinColocar, v.sinColocarReal) << caso << (v.repaso ? " (review pass)" : "");
        }
    }
};

TEST_F(Generacion, LosContadoresMuestranLasSesionesYLoRealmenteSinColocar)
{
    InterfazContadores entero;
    Escuela().Potencia = 2;
    GeneraHorario(Escuela(), TModoGeneracion::PonerTodas, entero);
    ASSERT_EQ(tvtest::SesionesSinColocar(), 0);
    entero.Comprueba("whole run");
    // The first state must count every session, so a counter that left out the ring being tried
    // would show too few.
    EXPECT_EQ(entero.vistos.front().sinColocar, entero.vistos.front().sesiones)
        << "at the start every session is unplaced, the current one too";

    // A run stopped at its first beat waits with the ring it was placing
    // still unplaced: the last state shown counts it.
    tvtest::CreaEscuelaGeneracion();
    InterfazContadores parado;
    parado.pararEn = 1;
    GeneraHorario(Escuela(), TModoGeneracion::PonerTodas, parado);
    ASSERT_FALSE(parado.fin.RunTerminado);
    parado.Comprueba("stopped run");
    EXPECT_EQ(parado.vistos.back().sinColocar, tvtest::SesionesSinColocar());

    // The rest of it, placed in the mode of the unplaced sessions.
    InterfazContadores mueve;
    GeneraHorario(Escuela(), TModoGeneracion::PonerNoColocadas, mueve);
    mueve.Comprueba("unplaced ones");
}

// Synthetic rings for the walks, without the preparation.
class Recorridos : public ConRunPreparado
{
  protected:
    void SetUp() override
    {
        // One day of four hours, that is eight half-hour cells, which is why the tests below block
        // cells 0 to 7 to leave a teacher with no room.
        Prepara(1, 4);
        Escuela().Potencia = 1;
    }
    void TearDown() override
    {
        // The base takes down its run first, and only then is the shared state cleared for the
        // next test.
        ConRunPreparado::TearDown();
        ReiniciaEstado();
    }
    plat::Contestador contesta{plat::Respuesta::Si};
};

TEST_F(Recorridos, LaPasadaDeRevisionEmpiezaConUnDecimoOMenosSinColocar)
{
    const int g = escuela::Grupo("G1"), p = escuela::Profe("P1"), a = escuela::Aula("A1");
    for (int c = 0; c < 8; ++c)
        Escuela().Profes[p].Cuadro[c] = 'x';
    const int l = escuela::Linea(escuela::Asignatura("MAT"), g, p, a, 1);
    for (int i = 0; i <= 100; ++i)
        escuela::Sesion(l, 2);
    // With the last index at 100 the limit is 100 / 10 = 10, so the two counts tried below fall on
    // either side of it.
    ASSERT_EQ(Escuela().UltimaSesion, 100);
    Escuela().Potencia = 3; // the dialog's depth
    for (int sinColocar : {10, 11}) {
        // Positions are written directly into the sessions without filling the grids. The teacher
        // has no free cell, so the review pass can place nothing and the count stays as set.
        for (int i = 0; i <= 100; ++i)
            Escuela().Sesiones[i].Posicion = i < sinColocar ? -1 : 0;
        InterfazPrueba ui;
        UsaInterfaz usa(ui);
        RunEnCurso().UltimaSesionTratada = -1;
        Repasa();
        EXPECT_EQ(ui.Mostro(BotonesGeneracion::Repasando), sinColocar == 10) << sinColocar;
        EXPECT_EQ(Escuela().ParamGen.Repaso, 0);
        EXPECT_EQ(Escuela().Potencia, 3) << "the dialog's depth is left alone";
        for (const NivelesVisibles& n : ui.niveles)
            EXPECT_EQ(n.pot, "1") << "the review pass searches at depth 1";
        // Levels are shown only when the pass really searched: with 10 unplaced there must be
        // some, with 11 none.
        EXPECT_EQ(ui.niveles.empty(), sinColocar != 10);
        EXPECT_EQ(ui.respaldos, 0) << "the review pass does not end the run";
    }
    // The counters of the review pass: what is really unplaced, not the
    // sessions below the current one.
    for (int i = 0; i <= 100; ++i)
        Escuela().Sesiones[i].Posicion = i % 20 == 0 ? -1 : 0;
    // Sessions 0, 20, 40, 60, 80 and 100 are unplaced, six in all and so under the limit. Being
    // scattered, they give a different number from any count based on the current index.
    InterfazContadores contadores;
    UsaInterfaz usa(contadores);
    RunEnCurso().UltimaSesionTratada = -1;
    Repasa();
    contadores.Comprueba("review pass");
    ASSERT_TRUE(contadores.Mostro(BotonesGeneracion::Repasando));
}

TEST_F(Recorridos, NoSePruebaUnAnilloDeLaFormaQueAcabaDeFallar)
{
    const int g = escuela::Grupo("G1"), g2 = escuela::Grupo("G2");
    const int p = escuela::Profe("P1"), q = escuela::Profe("P2"), a = escuela::Aula("A1"),
              b = escuela::Aula("A2");
    const int ok = escuela::Sesion(escuela::Linea(escuela::Asignatura("LEN"), g2, q, b, 1), 2);
    for (int c = 0; c < 8; ++c)
        Escuela().Profes[p].Cuadro[c] = 'x';
    // Both sessions come from one line whose teacher is blocked all day, so they have the same
    // shape and neither can be placed.
    const int l = escuela::Linea(escuela::Asignatura("MAT"), g, p, a, 2);
    const int r1 = escuela::Sesion(l, 2), r2 = escuela::Sesion(l, 2);
    InterfazPrueba ui;
    UsaInterfaz usa(ui);
    RunEnCurso().EstadoGeneracion = EstadoParado; // resume: walk without preparing
    RunEnCurso().SesionReanudar = Escuela().UltimaSesion;
    EjecutaSinDialogo();
    // Trying the second ring as well would add another failure text and make three.
    EXPECT_EQ(ui.textos.size(), 2u) << "one failure text, then the end";
    EXPECT_NE(ui.textos[0].find("MAT"), std::string::npos);
    EXPECT_EQ(Escuela().Sesiones[r1].Posicion, -1);
    EXPECT_EQ(Escuela().Sesiones[r2].Posicion, -1);
    // The failure ends only the attempts at that shape; the ring with a free teacher is still
    // placed.
    EXPECT_GE(Escuela().Sesiones[ok].Posicion, 0);
    EXPECT_TRUE(RunEnCurso().RunTerminado);
}

TEST_F(Recorridos, UnMovimientoSinSitioLoDejaTodoComoEstaba)
{
    // Replaces the fixture's school with one day of two hours, so the search arrays and the run
    // have to be set up again for it.
    escuela::Reinicia(1, 2);
    ReservaArraysBusqueda(8, 8);
    IniciaRun(TModoGeneracion::MoverEditada);
    const int g = escuela::Grupo("G1"), a = escuela::Aula("A1");
    escuela::Profe("P0");
    const int p = escuela::Profe("P1");
    const int l = escuela::Linea(escuela::Asignatura("MAT"), g, INDETERMINADO, INDETERMINADO, 1);
    const int s = escuela::Sesion(l, 4); // two hours: the whole day
    Escuela().Sesiones[s].IdProfElegido = Escuela().Sesiones[s + 1].IdProfElegido = p;
    Escuela().Sesiones[s].IdAulaElegida = Escuela().Sesiones[s + 1].IdAulaElegida = a;
    ASSERT_TRUE(escuela::Pon(s, 0));
    // The two pieces lie two cells apart and fill cells 0 to 3, the whole day, which leaves the
    // ring no other place to move to.
    ASSERT_EQ(Escuela().Sesiones[s + 1].Posicion, 2);
    const Foto antes = Foto::Toma();

    InterfazPrueba ui;
    UsaInterfaz usa(ui);
    MueveEditada(s + 1); // the second hour stands for the ring
    EXPECT_TRUE(Foto::Toma() == antes);
    EXPECT_EQ(Escuela().Sesiones[s].Posicion, 0);
    // The second piece is checked by itself, because the search has to give back the chosen
    // teacher and room on the whole ring and not only on its head.
    EXPECT_EQ(Escuela().Sesiones[s + 1].IdProfElegido, p);
    EXPECT_EQ(Escuela().Sesiones[s + 1].IdAulaElegida, a);
    EXPECT_EQ(Escuela().ParamGen.Parar, 1);
    EXPECT_NE(ui.textos.back().find("NO PUEDO MOVER"), std::string::npos);
    EXPECT_EQ(CompruebaHorario(), "");
}

TEST_F(Recorridos, LosModosDeUnaSesionRechazanUnaSesionAusenteOErronea)
{
    const int g = escuela::Grupo("G1"), p = escuela::Profe("P1"), a = escuela::Aula("A1");
    const int l = escuela::Linea(escuela::Asignatura("MAT"), g, p, a, 1);
    const int s = escuela::Sesion(l, 2);
    InterfazPrueba ui;
    UsaInterfaz usa(ui);
    struct Caso
    {
        bool mover;
        int sesion;
        bool colocada;
        const char* texto;
    };
    for (const Caso& c : {Caso{false, -1, false, "No hay sesi\xF3n editada"},
                          Caso{false, s, true, "La sesi\xF3n editada ya est\xE1 colocada"},
                          Caso{true, -1, false, "No hay sesi\xF3n editada"},
                          Caso{true, s, false, "La sesi\xF3n editada no est\xE1 colocada"}}) {
        // Brings the session to the state the case needs, whatever the case before left; placing
        // or removing it twice is avoided by looking at its position.
        if (c.colocada && Escuela().Sesiones[s].Posicion < 0) escuela::Pon(s, 0);
        if (!c.colocada && Escuela().Sesiones[s].Posicion >= 0) QuitaAnillo(s);
        contesta.Limpia();
        // Cleared before each call, so the 1 expected afterwards must come from this refusal and
        // not from the previous one.
        Escuela().ParamGen.Parar = 0;
        if (c.mover)
            MueveEditada(c.sesion);
        else
            PoneEditada(c.sesion);
        ASSERT_EQ(contesta.Cajas().size(), 1u) << c.texto;
        EXPECT_EQ(contesta.Cajas()[0].texto, c.texto);
        EXPECT_EQ(Escuela().ParamGen.Parar, 1);
        EXPECT_EQ(RunEnCurso().EstadoGeneracion, EstadoParado);
    }
}

TEST_F(Recorridos, LimitePorSesionYReinicioTrasUnFallo)
{
    // A clock moved by hand, so hours pass without waiting. It starts away from zero, the value
    // HoraFallo uses for no failure.
    auto reloj = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    plat::InstalaReloj([&] { return reloj; });
    // The installed clock refers to the local reloj. Declared after it, this guard runs first and
    // puts the real clock back before that variable is gone, also when the test ends early.
    tvtest::AlSalir relojReal([] { plat::InstalaReloj({}); });
    IniciaRun(TModoGeneracion::PonerTodas);
    InterfazPrueba ui;
    UsaInterfaz usa(ui);

    ui.limite = 0;
    ArrancaRelojSesion();
    reloj += std::chrono::hours(5);
    LatidoBusqueda();
    EXPECT_EQ(RunEnCurso().EstadoGeneracion, EstadoEnMarcha) << "0 means no limit";

    // 59 seconds are within the limit and 61 are past it. Going over it skips the ring instead of
    // stopping the run.
    ui.limite = 60;
    ArrancaRelojSesion();
    reloj += std::chrono::seconds(59);
    LatidoBusqueda();
    EXPECT_EQ(RunEnCurso().EstadoGeneracion, EstadoEnMarcha);
    reloj += std::chrono::seconds(2);
    LatidoBusqueda();
    EXPECT_EQ(RunEnCurso().EstadoGeneracion, EstadoSaltar);
    ParaRelojSesion();

    // The timer restarts a failed placing run after ten seconds.
    Escuela().ParamGen.Poniendo = 1;
    // The restart is for a placing run that stopped by failing: Poniendo set, Parar clear and the
    // time of the failure noted.
    Escuela().ParamGen.Parar = 0;
    Escuela().ParamGen.HoraFallo = HoraDelFallo();
    RunEnCurso().EstadoGeneracion = EstadoParado;
    RunEnCurso().ModoGeneracion = TModoGeneracion::Ninguno; // a restart that starts nothing observable
    // Nine seconds after the failure nothing happens yet; at eleven the timer clears HoraFallo and
    // shows the running buttons.
    reloj += std::chrono::seconds(9);
    TicTemporizador();
    EXPECT_NE(Escuela().ParamGen.HoraFallo, 0);
    reloj += std::chrono::seconds(2);
    TicTemporizador();
    EXPECT_EQ(Escuela().ParamGen.HoraFallo, 0);
    EXPECT_TRUE(ui.Mostro(BotonesGeneracion::EnMarcha));

    // "&Parar" prevents it.
    Escuela().ParamGen.HoraFallo = HoraDelFallo();
    // Pressed after a new failure has been noted, so it must cancel a restart that is already
    // waiting.
    PulsaParar();
    reloj += std::chrono::seconds(20);
    // Forgets the running buttons shown by the restart above, which would otherwise make the last
    // check fail.
    ui.botones.clear();
    TicTemporizador();
    EXPECT_FALSE(ui.Mostro(BotonesGeneracion::EnMarcha));
}

} // namespace
