// The facts a run keeps (model/CachesBusqueda.h) answer exactly as the walks
// and merges they replace: on a synthetic school, every answer is taken once
// outside a run and once inside one, and they must be equal.
#include "common/EscuelaSintetica.h"
#include "common/GeneracionPrueba.h"

#include "common/EnHijo.h"
#include "common/EscuelaPrueba.h"
#include "common/Restaura.h"
#include "model/Anillos.h"
#include "model/Arbol.h"
#include "model/CachesBusqueda.h"
#include "model/Claves.h"
#include "model/Colocacion.h"
#include "model/Condiciones.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Horas.h"
#include "model/Incidencias.h"
#include "model/Preferencias.h"
#include "model/PruebaCelda.h"
#include "model/SesionesBusqueda.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace modelo;

namespace {

// A school with connections, two-hour sessions, teachers still to be chosen,
// prohibited, preferred and unpreferred cells and codes, part of it placed.
class CachesBusquedaPrueba : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        escuela::Parametros p;
        p.grupos = 12;
        p.profes = 26;
        p.aulas = 14;
        p.conexiones = 8;
        p.indeterminados = 3;
        p.horas = 7;
        resumen = escuela::Genera(p);
        escuela::PreparaArraysNumerar(horas, pond);
        std::mt19937 rng(5);
        const int celdas = CeldasSemana(Escuela());
        for (int t = 0; t < Escuela().NumProfes; ++t)
            for (int k = 0; k < 4; ++k)
                Escuela().Profes[t].Cuadro[rng() % celdas] = "zpoad"[rng() % 5];
        for (int g = 0; g < Escuela().NumGrupos; g += 3)
            Escuela().Grupos[g].Cuadro[rng() % celdas] = 'o';
        // Fixed rings, and rings the search has moved.
        for (size_t k = 0; k < resumen.cabezas.size(); k += 7)
            RecorreAnillo(resumen.cabezas[k],
                          [&](int, TSesion& m) { m.Marcas |= k % 14 ? MarcaFija : MarcaBusqueda; });
        std::memcpy(Escuela().LineasAsig[2].PREF, "@x02", 4);
        std::memcpy(Escuela().Profes[1].PREF, "2p02", 4); // a count code: read against the occupancy
        Escuela().ParamGen.Poniendo = 1;
    }
    void TearDown() override
    {
        escuela::SueltaArraysNumerar();
        LiberaArraysBusqueda(Escuela());
        escuela::RestauraGlobales();
        LiberaModelo();
        CreaModelo();
    }

    // Rings whose members after the head choose their room, meet no
    // teacher, or carry a room chosen before: what a cell test writes beyond
    // the answer comes from them.
    void ConEleccionesTrasLaCabeza()
    {
        ASSERT_GE(resumen.cabezas.size(), 12u);
        auto trasLaCabeza = [](int h, auto cambia) {
            RecorreAnillo(h, [&](int i, TSesion& m) {
                if (i != h && LineaReal(m)) cambia(m);
            });
        };
        for (int k : {3, 4})
            trasLaCabeza(resumen.cabezas[static_cast<size_t>(k)], [](TSesion& m) {
                m.IdAula = INDETERMINADO;
                std::memcpy(Escuela().LineasAsig[m.Linea].AULA, Escuela().Aulas[0].ABREV,
                            sizeof Escuela().Aulas[0].ABREV);
            });
        for (int k : {5, 6})
            trasLaCabeza(resumen.cabezas[static_cast<size_t>(k)], [](TSesion& m) {
                m.IdProf = INDETERMINADO;
                m.IdProfElegido = VACIO;
            });
        for (int k : {8, 9})
            trasLaCabeza(resumen.cabezas[static_cast<size_t>(k)], [](TSesion& m) { m.IdAulaElegida = 0; });
    }

    std::vector<int> Indices() const
    {
        std::vector<int> v{-1, MaxSesiones, MaxSesiones + 3};
        for (int i = 0; i <= Escuela().UltimaSesion + 2; ++i)
            v.push_back(i);
        return v;
    }

    escuela::Resumen resumen;
    std::vector<int32_t> horas;
    std::vector<uint8_t> pond;
};

struct Respuestas
{
    std::vector<int> cabezas, mismos, equivalentes;
    bool operator==(const Respuestas&) const = default;
};

Respuestas Anillos(const std::vector<int>& indices)
{
    Respuestas r;
    for (int i : indices) {
        r.cabezas.push_back(BuscaCabezaAnillo(i));
        for (int j : indices) {
            r.mismos.push_back(MismoAnillo(i, j));
            r.equivalentes.push_back(AnillosEquivalentes(i, j));
        }
    }
    return r;
}

TEST_F(CachesBusquedaPrueba, LasFichasDeAnilloRespondenComoLosRecorridos)
{
    const std::vector<int> indices = Indices();
    const Respuestas fuera = Anillos(indices);
    AmbitoCachesBusqueda caches(Escuela());
    ASSERT_TRUE(CachesBusquedaActivas(Escuela()));
    ASSERT_NE(FichaDeAnillo(resumen.cabezas[0]), nullptr);
    EXPECT_EQ(Anillos(indices), fuera);
}

TEST_F(CachesBusquedaPrueba, SeRecorreUnAnilloCuyoRecorridoNoEsUnCiclo)
{
    // A member that leads into another ring, and one that leads out of the sessions.
    const int a = resumen.cabezas[3], b = resumen.cabezas[7];
    Escuela().Sesiones[a].Siguiente = b;
    Escuela().Sesiones[resumen.cabezas[5]].Siguiente = MaxSesiones + 1;
    const std::vector<int> indices = Indices();
    const Respuestas fuera = Anillos(indices);
    AmbitoCachesBusqueda caches(Escuela());
    EXPECT_EQ(FichaDeAnillo(a), nullptr);
    EXPECT_EQ(Anillos(indices), fuera);
}

TEST_F(CachesBusquedaPrueba, LasRejillasCandidatasSonLasRejillasFundidas)
{
    auto todas = [] {
        std::vector<std::string> v;
        char cuadro[MaxCeldasSemana];
        for (int l = 0; l < Escuela().NumLineasAsig; ++l) {
            CuadroCandidatas(l, cuadro);
            v.emplace_back(cuadro, MaxCeldasSemana);
        }
        return v;
    };
    const std::vector<std::string> fuera = todas();
    char esperado[MaxCeldasSemana];
    std::memset(esperado, '.', sizeof esperado);
    CalculaCuadroAsig(&Escuela().LineasAsig[0], esperado, 0);
    CalculaCuadroAsig(&Escuela().LineasAsig[0], esperado, 1);
    EXPECT_EQ(fuera[0], std::string(esperado, MaxCeldasSemana));
    AmbitoCachesBusqueda caches(Escuela());
    EXPECT_EQ(todas(), fuera);
    EXPECT_EQ(todas(), fuera) << "kept";
    // What changes the data drops what was kept.
    Escuela()
        .Profes[Escuela().LineasAsig[1].IdProf < INDETERMINADO ? Escuela().LineasAsig[1].IdProf : 0]
        .Cuadro[0] = 'z';
    InvalidaCachesBusqueda(Escuela());
    char cuadro[MaxCeldasSemana];
    CuadroCandidatas(1, cuadro);
    std::memset(esperado, '.', sizeof esperado);
    CalculaCuadroAsig(&Escuela().LineasAsig[1], esperado, 0);
    CalculaCuadroAsig(&Escuela().LineasAsig[1], esperado, 1);
    EXPECT_EQ(std::memcmp(cuadro, esperado, MaxCeldasSemana), 0);
}

TEST_F(CachesBusquedaPrueba, LasRespuestasDePreferenciaSonLasCalculadas)
{
    // Sessions of one line answer alike unless they stand for another
    // group, teacher or room: the second session of every line with two
    // stands for a teacher whose week is closed but for its first day.
    const int cerrado = Escuela().NumProfes - 1;
    ASSERT_GT(cerrado, 1);
    std::memset(Escuela().Profes[cerrado].Cuadro, 'z', MaxCeldasSemana);
    std::memset(Escuela().Profes[cerrado].Cuadro, '.',
                static_cast<size_t>(CeldasSemana(Escuela()) / Escuela().NumDias));
    std::vector<int> vistas(MaxLineasAsig, 0);
    for (int i = 0; i <= Escuela().UltimaSesion; ++i)
        if (LineaReal(Escuela().Sesiones[i]) &&
            ++vistas[static_cast<size_t>(Escuela().Sesiones[i].Linea)] == 2)
            Escuela().Sesiones[i].IdProfR = cerrado;
    auto todas = [] {
        std::vector<int> v;
        for (int prohib = 0; prohib < 2; ++prohib)
            for (int8_t f = 0; f < 3; ++f) {
                Escuela().ParamGen.Prohib = static_cast<int8_t>(prohib);
                // Every cell: a session's kept row is answered whole.
                for (int i = 0; i <= Escuela().UltimaSesion; ++i)
                    for (int a = 0; a < CeldasSemana(Escuela()); ++a)
                        v.push_back(CompruebaPreferencias(&Escuela().Sesiones[i], a, f));
            }
        Escuela().ParamGen.Prohib = 1;
        return v;
    };
    const std::vector<int> fuera = todas();
    AmbitoCachesBusqueda caches(Escuela());
    EXPECT_EQ(todas(), fuera);
    EXPECT_EQ(todas(), fuera) << "kept";
}

// Two schools with their facts kept at once, alike but for one refused
// cell and one more subject line: each answers from its own facts, whichever
// asked last, as it does with nothing kept.
TEST(CachesDeDosEscuelas, CadaEscuelaRespondeConLoSuyo)
{
    auto crea = [](bool otra) {
        auto e = std::make_unique<TEscuela>();
        EscuelaEnUso enUso(*e);
        tvtest::CreaEscuelaGeneracion();
        if (otra) {
            Escuela().Grupos[0].Cuadro[2] = 'x';
            tvtest::AnadeLinea("REL", "1B", "P5", "A1", "1", "1");
        }
        Escuela().ParamGen.Prohib = 1;
        EXPECT_EQ(tvtest::ConstruyeSesiones(), 1);
        return e;
    };
    auto respuestas = [](TEscuela& e) {
        EscuelaEnUso enUso(e);
        std::vector<int> v;
        for (int i = 0; i <= e.UltimaSesion; ++i) {
            v.push_back(BuscaCabezaAnillo(e, i));
            for (int a = 0; a < CeldasSemana(e); ++a)
                v.push_back(CompruebaPreferencias(e, &e.Sesiones[i], a, 2));
        }
        char cuadro[MaxCeldasSemana];
        for (int l = 0; l < e.NumLineasAsig; ++l) {
            CuadroCandidatas(e, l, cuadro);
            v.insert(v.end(), cuadro, cuadro + CeldasSemana(e));
        }
        return v;
    };
    auto libera = [](TEscuela& e) {
        EscuelaEnUso enUso(e);
        LiberaArraysBusqueda(Escuela());
        LiberaArraysNumerar(Escuela());
        LiberaModelo();
    };
    auto a = crea(false), b = crea(true);
    tvtest::AlSalir fin([&] {
        libera(*a);
        libera(*b);
    });
    const std::vector<int> solaA = respuestas(*a), solaB = respuestas(*b);
    ASSERT_NE(solaA, solaB);
    AmbitoCachesBusqueda cachesA(*a), cachesB(*b);
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        SCOPED_TRACE(vuelta);
        EXPECT_EQ(respuestas(*b), solaB);
        EXPECT_EQ(respuestas(*a), solaA);
    }
}

TEST_F(CachesBusquedaPrueba, LaCuentaDeSinColocarSigueColocacionesYRetiradas)
{
    auto cuenta = [](int desde) {
        int n = 0;
        for (int i = desde < 0 ? 0 : desde; i <= Escuela().UltimaSesion && i < MaxSesiones; ++i)
            if (LineaReal(Escuela().Sesiones[i]) && Escuela().Sesiones[i].Posicion == -1) ++n;
        return n;
    };
    AmbitoCachesBusqueda caches(Escuela());
    std::mt19937 rng(3);
    for (int paso = 0; paso < 200; ++paso) {
        const int h = resumen.cabezas[rng() % resumen.cabezas.size()];
        if (Escuela().Sesiones[h].Posicion >= 0)
            QuitaAnillo(h);
        else
            ColocaAnillo(h, static_cast<int>(rng() % static_cast<unsigned>(CeldasSemana(Escuela()) / 2)) * 2);
        const int desde = static_cast<int>(rng() % static_cast<unsigned>(Escuela().UltimaSesion + 3)) - 1;
        ASSERT_EQ(CuentaSinColocar(desde), cuenta(desde)) << "step " << paso;
    }
}

TEST_F(CachesBusquedaPrueba, LimpiarLoQueTocoLaBusquedaEsLaLimpiezaCompleta)
{
    AmbitoCachesBusqueda caches(Escuela());
    LimpiaMarcasBusqueda(Escuela()); // the full cleaning: what follows is noted
    std::mt19937 rng(9);
    for (int paso = 0; paso < 120; ++paso) {
        const int h = resumen.cabezas[rng() % resumen.cabezas.size()];
        if (rng() % 3 == 0)
            MarcaEnArbol(h);
        else if (rng() % 2 == 0)
            DesmarcaEnArbol(h);
        else if (Escuela().Sesiones[h].Posicion >= 0)
            QuitaAnillo(h); // rooms' freed cells become -2
        else
            ColocaAnillo(h, static_cast<int>(rng() % static_cast<unsigned>(CeldasSemana(Escuela()) / 2)) * 2);
    }
    // The full cleaning on a copy...
    std::vector<uint8_t> marcas;
    for (int i = 0; i <= Escuela().UltimaSesion; ++i)
        marcas.push_back(Escuela().Sesiones[i].Marcas & (MarcaFija | MarcaMarcada));
    std::vector<std::vector<int32_t>> aulas;
    for (int r = 0; r < Escuela().NumAulas; ++r) {
        std::vector<int32_t> o(Escuela().Aulas[r].Ocupacion, Escuela().Aulas[r].Ocupacion + MaxCeldasSemana);
        if (Escuela().Aulas[r].Id != VACIO)
            for (int c = 0; c < CeldasSemana(Escuela()); ++c)
                if (o[static_cast<size_t>(c)] < 0) o[static_cast<size_t>(c)] = -1;
        aulas.push_back(o);
    }
    // ... and the one on what was touched.
    LimpiaMarcasBusqueda(Escuela());
    for (int i = 0; i <= Escuela().UltimaSesion; ++i)
        ASSERT_EQ(Escuela().Sesiones[i].Marcas, marcas[static_cast<size_t>(i)]) << i;
    for (int r = 0; r < Escuela().NumAulas; ++r)
        ASSERT_EQ(std::vector<int32_t>(Escuela().Aulas[r].Ocupacion,
                                       Escuela().Aulas[r].Ocupacion + MaxCeldasSemana),
                  aulas[static_cast<size_t>(r)])
            << r;
}

TEST_F(CachesBusquedaPrueba, LasPruebasDeCeldaRespondenComoSinDatosGuardados)
{
    ConEleccionesTrasLaCabeza();
    // Every cell of every ring, with everything the cell test writes.
    auto todas = [this] {
        std::vector<int> v;
        int lista[MaxDesplazados];
        for (int nivel = 0; nivel < 3; ++nivel)
            for (int h : resumen.cabezas)
                for (int c = 0; c < CeldasSemana(Escuela()); c += 2) {
                    v.push_back(PruebaCelda(h, c, static_cast<int8_t>(nivel), static_cast<int8_t>(nivel),
                                            static_cast<int8_t>(nivel), static_cast<int8_t>(nivel), lista));
                    v.insert(v.end(), lista, lista + MaxDesplazados);
                    RecorreAnillo(h, [&](int, TSesion& m) {
                        v.push_back(m.IdAulaElegida);
                        v.push_back(m.IdProfElegido);
                    });
                }
        return v;
    };
    // Both passes start from the same sessions and work arrays.
    const std::vector<TSesion> sesiones(Escuela().Sesiones, Escuela().Sesiones + Escuela().UltimaSesion + 1);
    ReservaArraysBusqueda(Escuela().NumAulas, Escuela().NumProfes);
    const std::vector<int> fuera = todas();
    std::copy(sesiones.begin(), sesiones.end(), Escuela().Sesiones);
    ReservaArraysBusqueda(Escuela().NumAulas, Escuela().NumProfes);
    AmbitoCachesBusqueda caches(Escuela());
    EXPECT_EQ(todas(), fuera);
}

TEST_F(CachesBusquedaPrueba, LaPruebaDeCeldaLibreCoincideConLaCompleta)
{
    ConEleccionesTrasLaCabeza();
    ReservaArraysBusqueda(Escuela().NumAulas, Escuela().NumProfes);
    AmbitoCachesBusqueda caches(Escuela());
    // The answer, the list when nothing has to move, and whatever the test
    // leaves in the ring's sessions (it writes no other) and the incidents.
    auto prueba = [](bool libre, int h, int c, int8_t nivel) {
        OlvidaIncidencias();
        int lista[MaxDesplazados];
        const int r = libre ? PruebaCeldaLibre(h, c, nivel, nivel, nivel, nivel, lista)
                            : PruebaCelda(h, c, nivel, nivel, nivel, nivel, lista);
        std::vector<int> v{r == 0};
        if (r == 0) v.insert(v.end(), lista, lista + MaxDesplazados);
        RecorreAnillo(h, [&](int, const TSesion& m) {
            v.push_back(m.IdAulaElegida);
            v.push_back(m.IdProfElegido);
        });
        v.push_back(NumIncidencias());
        return v;
    };
    int libres = 0, ocupadas = 0;
    for (int h : resumen.cabezas) {
        std::vector<std::pair<int, TSesion>> anillo;
        RecorreAnillo(h, [&](int i, const TSesion& m) { anillo.emplace_back(i, m); });
        auto restaura = [&] {
            for (const auto& [i, m] : anillo)
                Escuela().Sesiones[i] = m;
        };
        for (const int avanzada : {0, 1})
            for (int8_t nivel = 0; nivel < 3; ++nivel)
                for (int c = 0; c < CeldasSemana(Escuela()); ++c) {
                    Escuela().ParamGen.Avanzada = static_cast<int8_t>(avanzada);
                    restaura();
                    const std::vector<int> completa = prueba(false, h, c, nivel);
                    restaura();
                    ASSERT_EQ(prueba(true, h, c, nivel), completa)
                        << "ring " << h << " cell " << c << " level " << int(nivel) << " advanced "
                        << avanzada;
                    ++(completa[0] ? libres : ocupadas);
                }
        restaura();
    }
    Escuela().ParamGen.Avanzada = 0;
    EXPECT_GT(libres, 0);
    EXPECT_GT(ocupadas, 0);
}

} // namespace

namespace gen_prueba {
namespace {

class CachesGeneracion : public ConGeneracion, protected ConRun
{
  protected:
    void TearDown() override
    {
        Escuela().CachesBusquedaDesactivadas = false;
        ConGeneracion::TearDown();
    }
    // Every session's cell and choices after a run of `modo` at depth 3.
    std::vector<int> Corre(bool caches, TModoGeneracion modo)
    {
        Escuela().CachesBusquedaDesactivadas = !caches;
        Escuela().Potencia = 3;
        InterfazPrueba ui;
        GeneraHorario(Escuela(), modo, ui);
        std::vector<int> v;
        for (int i = 0; i <= Escuela().UltimaSesion; ++i) {
            v.push_back(Escuela().Sesiones[i].Posicion);
            v.push_back(Escuela().Sesiones[i].IdAulaElegida);
            v.push_back(Escuela().Sesiones[i].IdProfElegido);
            v.push_back(Escuela().Sesiones[i].Marcas);
        }
        return v;
    }
    plat::Contestador contesta{plat::Respuesta::Si};
};

TEST_F(CachesGeneracion, UnaCorridaColocaLoMismoConYSinDatosGuardados)
{
    for (const bool avanzada : {false, true}) {
        SCOPED_TRACE(avanzada ? "advanced" : "basic");
        Escuela().ParamGen.Avanzada = avanzada ? 1 : 0;
        tvtest::CreaEscuelaGeneracion();
        const std::vector<int> sin = Corre(false, TModoGeneracion::PonerTodas);
        tvtest::CreaEscuelaGeneracion();
        const std::vector<int> con = Corre(true, TModoGeneracion::PonerTodas);
        EXPECT_EQ(con, sin);
        // A moving mode on that timetable.
        Escuela().ParamGen.ContigDesde = Escuela().ParamGen.PrefDesde = 2;
        const std::vector<int> mueveCon = Corre(true, TModoGeneracion::MoverNoCondic);
        tvtest::CreaEscuelaGeneracion();
        Escuela().ParamGen.ContigDesde = Escuela().ParamGen.PrefDesde = 0;
        Corre(false, TModoGeneracion::PonerTodas);
        Escuela().ParamGen.ContigDesde = Escuela().ParamGen.PrefDesde = 2;
        EXPECT_EQ(Corre(false, TModoGeneracion::MoverNoCondic), mueveCon);
        ReiniciaParamGen();
    }
}

// The generation's small school, with a few preferred cells; `extra` more
// groups, each with its own teacher and room and two lines, make it bigger.
void EscuelaDe(int extra)
{
    tvtest::CreaEscuelaPrueba();
    for (int g = 0; g < extra; ++g) {
        const std::string n = std::to_string(g);
        tvtest::AnadeGrupo("3" + n, "ESO", "3");
        tvtest::AnadeEntidad(Escuela().Profes, Escuela().NumProfes, "Q" + n);
        tvtest::AnadeEntidad(Escuela().Aulas, Escuela().NumAulas, "B" + n);
        tvtest::AnadeLinea("MAT", "3" + n, "Q" + n, "B" + n, "4", "211");
        tvtest::AnadeLinea("LEN", "3" + n, "Q" + n, "B" + n, "3", "111");
    }
    for (int t = 0; t < Escuela().NumProfes; ++t) {
        Escuela().Profes[t].MAXHDIA = Escuela().MaxHorasProfDia;
        Escuela().Profes[t].Cuadro[(t * 7) % CeldasSemana(Escuela())] = 'o';
    }
    // P1's eleven hours kept out of the last fifth of the week.
    for (int c = CeldasSemana(Escuela()) * 2 / 3; c < CeldasSemana(Escuela()); ++c)
        Escuela().Profes[0].Cuadro[c] = 'x';
    FijaSemillaGeneracion(11);
}

constexpr const char* VariableSola = "TV_PRUEBA_SOLA_FD";

// Half of the test below, run by it in a process of its own: the small
// school's run, its result written to the descriptor it names.
TEST_F(CachesGeneracion, EscuelaPequenaSola)
{
    const char* fd = std::getenv(VariableSola);
    if (!fd) GTEST_SKIP() << "run by AntesYTrasUnaEscuelaMayorLaMenorColocaComoSola";
    EscuelaDe(0);
    const std::vector<int> v = Corre(true, TModoGeneracion::PonerTodas);
    const auto bytes = static_cast<ssize_t>(v.size() * sizeof(int));
    ASSERT_EQ(::write(std::atoi(fd), v.data(), static_cast<size_t>(bytes)), bytes);
}

// The search's kept notes and answers follow the school they are made for: a
// run on a small school before and after one on a bigger school in the same
// process places what a run of the small one alone, in a fresh process, does.
TEST_F(CachesGeneracion, AntesYTrasUnaEscuelaMayorLaMenorColocaComoSola)
{
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        ::close(tubo[0]);
        ::setenv(VariableSola, std::to_string(tubo[1]).c_str(), 1);
        char filtro[] = "--gtest_filter=CachesGeneracion.EscuelaPequenaSola";
        char programa[] = "/proc/self/exe";
        char* args[] = {programa, filtro, nullptr};
        ::execv(programa, args);
        ::_exit(127);
    }
    ::close(tubo[1]);
    // The run alone is bounded as the whole test is: one that never ends
    // fails here.
    const auto plazo = std::chrono::seconds(240);
    std::string leido;
    if (!tvtest::LeeHastaElFin(tubo[0], leido, plazo)) ::kill(hijo, SIGKILL);
    ::close(tubo[0]);
    std::vector<int> sola(leido.size() / sizeof(int));
    if (!sola.empty()) std::memcpy(sola.data(), leido.data(), sola.size() * sizeof(int));
    int estado = 0;
    ASSERT_TRUE(tvtest::EsperaHijo(hijo, estado, plazo));
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    ASSERT_FALSE(sola.empty());

    // Small, bigger, small again: what the search keeps grows with the
    // school and what the bigger one left does not change the small one's.
    EscuelaDe(0);
    EXPECT_EQ(Corre(true, TModoGeneracion::PonerTodas), sola);
    EscuelaDe(30);
    const std::vector<int> mayor = Corre(true, TModoGeneracion::PonerTodas);
    ASSERT_GT(mayor.size(), sola.size());
    EscuelaDe(0);
    EXPECT_EQ(Corre(true, TModoGeneracion::PonerTodas), sola);
}

} // namespace
} // namespace gen_prueba

namespace {

TEST(HorasClaseTodas, TodosLosRegistrosDeUnaVezComoDeUnoEnUno)
{
    tvtest::CreaEscuelaGeneracion();
    Escuela().RecalcularClaves = 1;
    ASSERT_TRUE(AsignaClaves(Escuela()));
    for (uint8_t tipo = 1; tipo <= 3; ++tipo) {
        const int n = tipo == 1 ? Escuela().NumGrupos : tipo == 2 ? Escuela().NumProfes : Escuela().NumAulas;
        std::vector<int32_t> todas(static_cast<size_t>(n), -7);
        CuentaHorasClaseTodas(tipo, todas.data(), n);
        const TEntidad* e = tipo == 1 ? Escuela().Grupos : tipo == 2 ? Escuela().Profes : Escuela().Aulas;
        bool alguna = false;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(todas[static_cast<size_t>(i)], e[i].Id != VACIO ? CuentaHorasClase(tipo, i) : -7)
                << int(tipo) << " " << i;
            alguna = alguna || todas[static_cast<size_t>(i)] > 0;
        }
        EXPECT_TRUE(alguna);
    }
    LiberaModelo();
    CreaModelo();
    ReiniciaEstado();
}

} // namespace
