// Where a disk keeps no locks: a file's lock kept as a file of its own
// beside it, which names its holder; and the notice that tells the user,
// once per folder, that a folder's disk keeps no locks.
#include "common/CarpetaTemporal.h"
#include "common/EnHijo.h"
#include "common/ProcesoQueRetiene.h"
#include "common/Restaura.h"
#include "common/SinCerrojos.h"
#include "platform/Archivos.h"
#include "platform/EjecutaOrden.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/tablas/CerrojoEnArchivo.h"
#include "platform/tablas/DbfArchivo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace plat;
using tvtest::CarpetaTemporal;
namespace fs = std::filesystem;
using std::chrono::milliseconds;

namespace {

fs::path DeCerrojo(const fs::path& p)
{
    return p.string() + std::string(kMarcaCerrojo);
}

// Whether this process takes the lock of `p` at once (and lets it go).
bool LoToma(const fs::path& p)
{
    const CerrojoEnArchivo c(p, milliseconds(0));
    return c.Tomado();
}

std::vector<std::string> Lineas(const std::string& s)
{
    std::vector<std::string> v;
    for (size_t at = 0, fin; (fin = s.find('\n', at)) != std::string::npos; at = fin + 1)
        v.push_back(s.substr(at, fin - at));
    return v;
}

std::string Une(const std::vector<std::string>& lineas)
{
    std::string s;
    for (const std::string& l : lineas)
        s += l + "\n";
    return s;
}

// The file at `p` last changed `antes` ago.
void Envejece(const fs::path& p, std::chrono::seconds antes)
{
    struct timespec t[2];
    ::clock_gettime(CLOCK_REALTIME, &t[0]);
    t[0].tv_sec -= antes.count();
    t[1] = t[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), t, 0), 0);
}

// A process that took the lock of `p` and holds it until killed.
tvtest::ProcesoQueRetiene TitularDe(const fs::path& p)
{
    return tvtest::ProcesoQueRetiene([p] {
        // Never let go: only the kill ends it, as a program killed at work.
        return (new CerrojoEnArchivo(p, milliseconds(0)))->Tomado();
    });
}

} // namespace

// One holder at a time: another hold, of this process or of another, waits
// its bound and gives up; once the holder lets go, its file is gone and
// the lock is free.
TEST(CerrojoEnArchivo, LoTieneUnoSoloHastaQueLoSuelta)
{
    CarpetaTemporal dir;
    const fs::path p = dir / "t.dbf";
    {
        const CerrojoEnArchivo mio(p, milliseconds(0));
        ASSERT_TRUE(mio.Tomado());
        EXPECT_TRUE(fs::exists(DeCerrojo(p)));
        const auto antes = std::chrono::steady_clock::now();
        const CerrojoEnArchivo otro(p, milliseconds(200));
        EXPECT_TRUE(otro.Ocupado());
        EXPECT_FALSE(otro.Tomado());
        EXPECT_GE(std::chrono::steady_clock::now() - antes, milliseconds(200));
        EXPECT_EQ(tvtest::EnHijo([&](int) {
                      return CerrojoEnArchivo(p, milliseconds(0)).Ocupado() ? 0 : 1;
                  }).estado,
                  0);
        EXPECT_TRUE(mio.SigueSiendoSuyo());
    }
    EXPECT_FALSE(fs::exists(DeCerrojo(p)));
    EXPECT_TRUE(LoToma(p));
}

// A lock whose holder was killed is taken at once by the next that asks,
// whether the killed process was collected by its parent or not yet.
TEST(CerrojoEnArchivo, ElDeUnTitularMuertoSeTomaEnSeguida)
{
    CarpetaTemporal dir;
    const fs::path p = dir / "t.dbf";
    for (const bool recogido : {true, false}) {
        SCOPED_TRACE(recogido ? "recogido" : "sin recoger");
        tvtest::ProcesoQueRetiene titular = TitularDe(p);
        ASSERT_TRUE(titular.Tomado());
        EXPECT_FALSE(LoToma(p)) << "its holder is at work";
        if (recogido) {
            titular.Mata();
        } else {
            ::kill(titular.Pid(), SIGKILL);
            siginfo_t info{};
            ::waitid(P_PID, static_cast<id_t>(titular.Pid()), &info, WEXITED | WNOWAIT);
        }
        EXPECT_TRUE(fs::exists(DeCerrojo(p)));
        EXPECT_TRUE(LoToma(p));
        EXPECT_FALSE(fs::exists(DeCerrojo(p)));
    }
}

// What a lock file says of its holder decides whether it is left behind:
// a process of this machine by whether it runs still (the same process: a
// pid another process now has started later); another machine's, or one
// that does not say whole who holds it, by its age.
TEST(CerrojoEnArchivo, UnTitularSeJuzgaPorSuMaquinaSuProcesoYSuEdad)
{
    CarpetaTemporal dir;
    const fs::path p = dir / "t.dbf";
    // The lines a holder writes: mark, machine, boot, process space, pid,
    // start. A real holder's, to forge the others from.
    std::vector<std::string> suyo;
    {
        tvtest::ProcesoQueRetiene titular = TitularDe(p);
        ASSERT_TRUE(titular.Tomado());
        std::string texto;
        ASSERT_TRUE(LeeArchivo(DeCerrojo(p), texto));
        suyo = Lineas(texto);
        ASSERT_EQ(suyo.size(), 6u);
    }
    const auto cambia = [&](size_t linea, const std::string& valor) {
        std::vector<std::string> v = suyo;
        v[linea] = valor;
        return Une(v);
    };
    std::string comienzo = "0";
    {
        // This process's start, as the holder says its own.
        const CerrojoEnArchivo mio(p, milliseconds(0));
        std::string texto;
        ASSERT_TRUE(LeeArchivo(DeCerrojo(p), texto));
        comienzo = Lineas(texto).at(5);
    }
    const std::string yo = std::to_string(::getpid());
    const std::string otroComienzo = std::to_string(std::stoull(comienzo) + 1);
    const struct
    {
        const char* que;
        std::string texto;
        std::chrono::seconds edad;
        bool tomado;
    } casos[] = {
        {"un proceso que ya no existe", Une(suyo), std::chrono::seconds(0), true},
        {"un pid que tiene ahora otro proceso", Une({suyo[0], suyo[1], suyo[2], suyo[3], yo, otroComienzo}),
         std::chrono::seconds(0), true},
        {"otra maquina, reciente", cambia(1, "otra-maquina"), std::chrono::seconds(60), false},
        {"otra maquina, de hace once minutos", cambia(1, "otra-maquina"), std::chrono::seconds(660), true},
        {"a medio escribir, reciente", suyo[0] + "\n" + suyo[1] + "\n", std::chrono::seconds(0), false},
        {"a medio escribir, de hace once minutos", suyo[0] + "\n" + suyo[1] + "\n", std::chrono::seconds(660),
         true},
        {"vacio, reciente", "", std::chrono::seconds(0), false},
        {"vacio, de hace diez segundos", "", std::chrono::seconds(10), true},
        {"a medio escribir, de hace diez segundos", suyo[0] + "\n" + suyo[1] + "\n", std::chrono::seconds(10),
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        ASSERT_TRUE(EscribeArchivoAtomico(DeCerrojo(p), c.texto, Enlace::Reemplaza));
        if (c.edad.count() > 0) Envejece(DeCerrojo(p), c.edad);
        EXPECT_EQ(LoToma(p), c.tomado);
        EXPECT_EQ(fs::exists(DeCerrojo(p)), !c.tomado);
        fs::remove(DeCerrojo(p));
    }
}

// A writer killed between making a table's lock file and writing its name
// in it leaves it empty: a few seconds on, the table is written as if it
// were not there, and no message speaks of another program.
TEST(CerrojoEnArchivo, ElVacioDeUnEscritorMatadoNoRetieneLaTabla)
{
    CarpetaTemporal dir;
    const fs::path p = dir / "t.dbf";
    CreaArchivoDbf(p, {{"A", TipoCampo::Caracter, 8}});
    const tvtest::SinCerrojos sin;
    ASSERT_EQ(tvtest::EnHijo([&](int) {
                  // Made as every lock file is, and its maker gone at once
                  // (EnHijo's child ends without a destructor run).
                  return ::open(DeCerrojo(p).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644) < 0 ? 1
                                                                                                       : 0;
              }).estado,
              0);
    ASSERT_TRUE(fs::exists(DeCerrojo(p)));
    Envejece(DeCerrojo(p), std::chrono::seconds(10));
    Contestador cajas;
    EXPECT_TRUE(EjecutaOrden([&] {
        ArchivoDbf d;
        d.Abre(p);
        d.Anade(d.RegistroVacio());
    }));
    for (const CajaMensaje& c : cajas.Cajas())
        EXPECT_EQ(c.texto.find("otro programa"), std::string::npos) << c.texto;
    EXPECT_FALSE(fs::exists(DeCerrojo(p)));
    ArchivoDbf d;
    d.Abre(p);
    EXPECT_EQ(d.NumRegistros(), 1u);
}

// A hold taken from its holder for one left behind (another machine's
// holder found it unchanged for longer than such a lock is trusted, and put
// its own at the name): letting it go leaves the new holder's lock file.
TEST(CerrojoEnArchivo, QuienSueltaElQueLeQuitaronDejaElDelOtro)
{
    CarpetaTemporal dir;
    const fs::path p = dir / "t.dbf";
    std::optional<CerrojoEnArchivo> mio;
    mio.emplace(p, milliseconds(0));
    ASSERT_TRUE(mio->Tomado());
    std::string texto;
    ASSERT_TRUE(LeeArchivo(DeCerrojo(p), texto));
    std::vector<std::string> lineas = Lineas(texto);
    ASSERT_EQ(lineas.size(), 6u);
    lineas[1] = "otra-maquina";
    ASSERT_EQ(::unlink(DeCerrojo(p).c_str()), 0);
    ASSERT_TRUE(EscribeArchivoAtomico(DeCerrojo(p), Une(lineas), Enlace::Reemplaza));
    EXPECT_FALSE(mio->SigueSiendoSuyo());
    mio.reset();
    std::string queda;
    ASSERT_TRUE(LeeArchivo(DeCerrojo(p), queda));
    EXPECT_EQ(queda, Une(lineas));
    EXPECT_FALSE(LoToma(p));
}

// A whole new file of a table whose lock file another holder took from it
// while it was being written (its writer stopped for longer than such a
// lock is trusted) never takes the name: the write is refused as a held
// table's, the table keeps its bytes and the other's lock file stays.
TEST(CerrojoEnArchivo, UnaTablaEnteraNoSeEscribeSiLeQuitanElCerrojo)
{
    CarpetaTemporal dir;
    const fs::path p = dir / "t.dbf";
    CreaArchivoDbf(p, {{"A", TipoCampo::Caracter, 8}});
    {
        ArchivoDbf d;
        d.Abre(p);
        d.Anade(d.RegistroVacio());
    }
    std::string antes;
    ASSERT_TRUE(LeeArchivo(p, antes));
    const std::string ajeno = "velmora-cerrojo\notra-maquina\nx\ny\n1\n1\n";
    bool quitado = false;
    // Every lock the disk refuses, as one without locks does; the first
    // asked once the table's lock file stands (its new file's temporary)
    // finds it taken by another.
    auto llamada = tvtest::Instalado(plat::InstalaLlamadaCerrojo, LlamadaCerrojo([&](int, int) {
                                         if (!quitado && fs::exists(DeCerrojo(p))) {
                                             quitado = true;
                                             fs::remove(DeCerrojo(p));
                                             EscribeArchivoAtomico(DeCerrojo(p), ajeno, Enlace::Reemplaza);
                                         }
                                         errno = ENOLCK;
                                         return -1;
                                     }));
    try {
        CreaArchivoDbf(p, {{"B", TipoCampo::Caracter, 4}});
        ADD_FAILURE() << "written after its lock file was taken";
    } catch (const ErrorTablaRetenida& e) {
        EXPECT_NE(std::string(e.what()).find(TextoCerrojoOcupado()), std::string::npos) << e.what();
    }
    EXPECT_TRUE(quitado);
    std::string despues;
    ASSERT_TRUE(LeeArchivo(p, despues));
    EXPECT_EQ(despues, antes);
    std::string queda;
    ASSERT_TRUE(LeeArchivo(DeCerrojo(p), queda));
    EXPECT_EQ(queda, ajeno);
    size_t archivos = 0;
    for (const auto& e : fs::directory_iterator(dir.Ruta()))
        archivos += e.is_regular_file();
    EXPECT_EQ(archivos, 2u) << "a temporary left behind";
    plat::OlvidaAvisosSinCerrojos();
}

// The user is told that a folder's disk keeps no locks once per folder and
// run, in a box of its own once the command that met it has ended (never
// in the middle of a table's write, nor of a command a dialog of another
// runs), naming the folder and no other program. Where the disk keeps
// locks, nothing is said.
TEST(CerrojoEnArchivo, UnDiscoSinCerrojosSeDiceUnaVezPorCarpeta)
{
    CarpetaTemporal a, b;
    for (const CarpetaTemporal* c : {&a, &b})
        for (const char* t : {"t.dbf", "u.dbf"})
            CreaArchivoDbf(*c / t, {{"A", TipoCampo::Caracter, 8}});
    const auto escribe = [](const fs::path& tabla) {
        ArchivoDbf d;
        d.Abre(tabla);
        d.Anade(d.RegistroVacio());
    };
    for (const bool sinCerrojos : {false, true}) {
        SCOPED_TRACE(sinCerrojos ? "sin cerrojos" : "con cerrojos");
        std::optional<tvtest::SinCerrojos> sin;
        if (sinCerrojos) sin.emplace();
        Contestador cajas;
        EXPECT_TRUE(EjecutaOrden([&] {
            escribe(a / "t.dbf");
            EXPECT_TRUE(EjecutaOrden([&] { escribe(a / "u.dbf"); }));
            EXPECT_TRUE(cajas.Cajas().empty()) << "said before its command ended";
        }));
        EXPECT_TRUE(EjecutaOrden([&] { escribe(a / "t.dbf"); }));
        EXPECT_FALSE(EjecutaOrden([&] {
            escribe(b / "u.dbf");
            throw ErrorTabla("falla");
        }));
        std::vector<std::string> avisos;
        for (const CajaMensaje& c : cajas.Cajas())
            if (c.tipo == TipoMensaje::Advertencia) avisos.push_back(c.texto);
        if (!sinCerrojos) {
            EXPECT_TRUE(avisos.empty());
            continue;
        }
        ASSERT_EQ(avisos.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            const fs::path carpeta = i == 0 ? a.Ruta() : b.Ruta();
            EXPECT_NE(avisos[i].find("El disco de la carpeta " + RutaMostrable(carpeta) +
                                     " no guarda bloqueos de archivos"),
                      std::string::npos)
                << avisos[i];
            EXPECT_EQ(avisos[i].find("otro programa"), std::string::npos) << avisos[i];
        }
    }
}

// The program's own run (its body, under EjecutaOInforma) is no command: a
// command inside it says what it met when it ends, not when the program does.
TEST(CerrojoEnArchivo, ElCuerpoDelProgramaNoRetrasaElAviso)
{
    CarpetaTemporal a;
    CreaArchivoDbf(a / "t.dbf", {{"A", TipoCampo::Caracter, 8}});
    tvtest::SinCerrojos sin;
    Contestador cajas;
    size_t trasLaOrden = 0;
    EXPECT_EQ(EjecutaOInforma(
                  [&] {
                      EXPECT_TRUE(EjecutaOrden([&] {
                          ArchivoDbf d;
                          d.Abre(a / "t.dbf");
                          d.Anade(d.RegistroVacio());
                      }));
                      trasLaOrden = cajas.Cajas().size();
                      return 0;
                  },
                  "Tarvel"),
              0);
    EXPECT_EQ(trasLaOrden, 1u);
    EXPECT_EQ(cajas.Cajas().size(), 1u);
}
