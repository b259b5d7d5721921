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
