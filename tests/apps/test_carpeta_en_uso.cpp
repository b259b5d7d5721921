// Tarvel started, as a user starts it, on a program folder another Tarvel
// is using: it says so, naming the folder, and ends before it touches any
// file there or in the exchange folder, while the first goes on. A Tarvel
// that was killed holds nothing; Tarvels on two folders, and Grupos beside
// Tarvel on one, work side by side.
#include "common/CarpetaTemporal.h"
#include "common/Compilacion.h"
#include "common/FotoCarpeta.h"
#include "platform/Archivos.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

const fs::path kBin = tvtest::CarpetaProgramas();

// A program of the suite started in `carpeta` (its program folder), its
// standard error kept in `errores`; killed and reaped when the test ends,
// whatever happened.
class Programa
{
  public:
    Programa(const fs::path& programa, const fs::path& carpeta, const fs::path& qtemp,
             const fs::path& errores, std::chrono::milliseconds cierre, std::vector<std::string> delante = {})
    {
        std::vector<std::string> argumentos = std::move(delante);
        argumentos.push_back(programa.string());
        std::vector<char*> argv;
        for (std::string& a : argumentos)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::map<std::string, std::string> propias = {
            {"QTEMP", qtemp.string()},
            {"QT_QPA_PLATFORM", "offscreen"},
            {"TV_CIERRE_AUTOMATICO_MS", std::to_string(cierre.count())},
        };
        // Under a tracer LeakSanitizer cannot stop the threads it checks.
        if (argumentos.size() > 1) {
            const char* asan = std::getenv("ASAN_OPTIONS");
            propias["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":detect_leaks=0";
        }
        std::vector<std::string> entorno;
        for (char** e = environ; *e; ++e) {
            const std::string v(*e);
            if (!propias.count(v.substr(0, v.find('=')))) entorno.push_back(v);
        }
        for (const auto& [clave, valor] : propias)
            entorno.push_back(clave + "=" + valor);
        std::vector<char*> envp;
        for (std::string& v : entorno)
            envp.push_back(v.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t acciones;
        posix_spawn_file_actions_init(&acciones);
        posix_spawn_file_actions_addchdir_np(&acciones, carpeta.c_str());
        posix_spawn_file_actions_addopen(&acciones, 2, errores.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int r = posix_spawn(&pid_, argv[0], &acciones, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&acciones);
        if (r != 0) pid_ = -1;
    }
    ~Programa() { Mata(); }
    Programa(const Programa&) = delete;
    Programa& operator=(const Programa&) = delete;

    bool Arrancado() const { return pid_ > 0; }
    bool Vivo()
    {
        if (pid_ <= 0) return false;
        int estado = 0;
        const pid_t r = ::waitpid(pid_, &estado, WNOHANG);
        if (r == 0) return true;
        pid_ = -1;
        return false;
    }
    // Its exit code when it ends by itself within `plazo`; nothing (and it is
    // killed) when it does not.
    std::optional<int> Espera(std::chrono::milliseconds plazo)
    {
        const auto limite = std::chrono::steady_clock::now() + plazo;
        while (pid_ > 0) {
            int estado = 0;
            const pid_t r = ::waitpid(pid_, &estado, WNOHANG);
            if (r == pid_) {
                pid_ = -1;
                if (WIFEXITED(estado)) return WEXITSTATUS(estado);
                return 128 + (WIFSIGNALED(estado) ? WTERMSIG(estado) : 0);
            }
            if (r < 0 || std::chrono::steady_clock::now() >= limite) break;
            std::this_thread::sleep_for(20ms);
        }
        Mata();
        return std::nullopt;
    }
    void Mata()
    {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int estado = 0;
        while (::waitpid(pid_, &estado, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
};

// Which file each name under `carpeta` is, and when it last changed:
// a table made again with the same bytes is still another file.
using Identidades = std::map<std::string, std::tuple<ino_t, long, long, long, long>>;

Identidades IdentidadesDe(const fs::path& carpeta)
{
    Identidades v;
    const auto anota = [&v, &carpeta](const fs::path& p) {
        struct stat st
        {
        };
        if (::lstat(p.c_str(), &st) != 0) return;
        v[fs::relative(p, carpeta).generic_string()] = {st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec,
                                                        st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
    };
    anota(carpeta);
    for (const fs::directory_entry& d : fs::recursive_directory_iterator(carpeta))
        anota(d.path());
    return v;
}

// The names whose entry differs between two pictures of a folder, one a
// line: a failure names what changed rather than printing every file.
template <class Mapa> std::string Cambiados(const Mapa& antes, const Mapa& despues)
{
    std::string s;
    for (const auto& [nombre, valor] : antes)
        if (auto it = despues.find(nombre); it == despues.end() || it->second != valor) s += nombre + "\n";
    for (const auto& [nombre, valor] : despues)
        if (!antes.count(nombre)) s += nombre + " (nuevo)\n";
    return s;
}

std::string Lee(const fs::path& p)
{
    std::string s;
    plat::LeeArchivo(p, s);
    return s;
}

class CarpetaEnUso : public ::testing::Test
{
  protected:
    tvtest::CarpetaTemporal carpeta;
    // A name a window shows converted: the message must name it as it is.
    fs::path prog = carpeta / "Monta\xC3\xB1"
                              "a";
    fs::path qtemp = carpeta / "QTEMP";
    void SetUp() override
    {
        fs::create_directories(prog);
        fs::create_directories(qtemp);
    }

    // A Tarvel that stays up (it closes itself after a minute, should the
    // test end without killing it) and has made its work tables, once its
    // folders have stopped changing.
    std::unique_ptr<Programa> Primero(const fs::path& carpetaPrograma)
    {
        auto p = std::make_unique<Programa>(kBin / "Tarvel", carpetaPrograma, qtemp, carpeta / "primero.err",
                                            60000ms);
        EXPECT_TRUE(p->Arrancado());
        const auto limite = std::chrono::steady_clock::now() + 60s;
        tvtest::FotoCarpeta antes;
        while (std::chrono::steady_clock::now() < limite && p->Vivo()) {
            if (plat::ExisteArchivo(carpetaPrograma / "Import" / "Asig.dbf")) {
                tvtest::FotoCarpeta ahora = tvtest::Fotografia(carpetaPrograma);
                if (ahora == antes) return p;
                antes = std::move(ahora);
            }
            std::this_thread::sleep_for(300ms);
        }
        ADD_FAILURE() << "the first Tarvel did not come up: " << Lee(carpeta / "primero.err");
        return p;
    }
};

TEST_F(CarpetaEnUso, UnSegundoTarvelLoDiceYNoTocaNada)
{
    const std::unique_ptr<Programa> primero = Primero(prog);
    ASSERT_TRUE(primero->Vivo());
    const tvtest::FotoCarpeta fotoProg = tvtest::Fotografia(prog), fotoQtemp = tvtest::Fotografia(qtemp);
    const Identidades idProg = IdentidadesDe(prog), idQtemp = IdentidadesDe(qtemp);
    std::this_thread::sleep_for(20ms); // a change now is seen in the times
    Programa segundo(kBin / "Tarvel", prog, qtemp, carpeta / "segundo.err", 300ms);
    ASSERT_TRUE(segundo.Arrancado());
    // Its box answered as a user would, by the program's own closing time.
    EXPECT_EQ(segundo.Espera(60s), std::optional<int>(1));
    const std::string err = Lee(carpeta / "segundo.err");
    EXPECT_NE(err.find("Tarvel ya est\xC3\xA1 abierto en la carpeta " + prog.string() + "."),
              std::string::npos)
        << err;
    EXPECT_EQ(Cambiados(fotoProg, tvtest::Fotografia(prog)), "");
    EXPECT_EQ(Cambiados(fotoQtemp, tvtest::Fotografia(qtemp)), "");
    EXPECT_EQ(Cambiados(idProg, IdentidadesDe(prog)), "");
    EXPECT_EQ(Cambiados(idQtemp, IdentidadesDe(qtemp)), "");
    EXPECT_TRUE(primero->Vivo()) << Lee(carpeta / "primero.err");
}

// However the first ended, a kill included, the next start is not refused.
TEST_F(CarpetaEnUso, UnTarvelMatadoNoImpideElSiguiente)
{
    std::unique_ptr<Programa> primero = Primero(prog);
    ASSERT_TRUE(primero->Vivo());
    primero->Mata();
    Programa segundo(kBin / "Tarvel", prog, qtemp, carpeta / "segundo.err", 300ms);
    ASSERT_TRUE(segundo.Arrancado());
    EXPECT_EQ(segundo.Espera(60s), std::optional<int>(0)) << Lee(carpeta / "segundo.err");
    EXPECT_EQ(Lee(carpeta / "segundo.err").find("ya est\xC3\xA1 abierto"), std::string::npos);
}

// Another program folder is another Tarvel's; Grupos keeps its data in
// folders of its own under the program folder and starts beside Tarvel.
TEST_F(CarpetaEnUso, OtraCarpetaYGruposNoSeEstorban)
{
    const fs::path otra = carpeta / "otra";
    fs::create_directories(otra);
    const std::unique_ptr<Programa> primero = Primero(prog);
    ASSERT_TRUE(primero->Vivo());
    const tvtest::FotoCarpeta fotoProg = tvtest::Fotografia(prog);
    const struct
    {
        const char* programa;
        fs::path carpeta;
    } casos[] = {{"Tarvel", otra}, {"Grupos", prog}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.programa);
        Programa segundo(kBin / c.programa, c.carpeta, qtemp, carpeta / "segundo.err", 300ms);
        ASSERT_TRUE(segundo.Arrancado());
        EXPECT_EQ(segundo.Espera(60s), std::optional<int>(0)) << Lee(carpeta / "segundo.err");
        EXPECT_TRUE(primero->Vivo());
    }
    EXPECT_TRUE(plat::ExisteArchivo(otra / "Import" / "Asig.dbf"));
    EXPECT_EQ(Cambiados(fotoProg, tvtest::Fotografia(prog)), "");
}

// Where the system keeps no lock for the folder (a share mounted without
// them), nothing can tell whether another Tarvel uses it: the program starts
// as it always did, and says on its standard error that it could not check.
TEST_F(CarpetaEnUso, SinCerrojosArrancaComoSiempreYLoDice)
{
    const fs::path strace = "/usr/bin/strace";
    if (!plat::ExisteArchivo(strace)) GTEST_SKIP() << "strace is not installed";
    Programa solo(kBin / "Tarvel", prog, qtemp, carpeta / "solo.err", 300ms,
                  {strace.string(), "-f", "-qq", "-o", "/dev/null", "-e", "trace=flock", "-e",
                   "inject=flock:error=ENOLCK"});
    ASSERT_TRUE(solo.Arrancado());
    EXPECT_EQ(solo.Espera(90s), std::optional<int>(0)) << Lee(carpeta / "solo.err");
    const std::string err = Lee(carpeta / "solo.err");
    EXPECT_NE(err.find("No se puede reservar la carpeta " + prog.string() + " para este Tarvel"),
              std::string::npos)
        << err;
    EXPECT_TRUE(plat::ExisteArchivo(prog / "Import" / "Asig.dbf"));
}

} // namespace
