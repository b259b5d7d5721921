// Saving a data file where the file system is not plain: what killed saves
// left behind, symbolic links, read-only files and folders, file modes.
#include "shell/ArchivoDatos.h"

#include "common/CarpetaTemporal.h"
#include "common/EnHijo.h"
#include "common/EscuelaDeArchivo.h"
#include "common/ModeloLimpio.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "shell/LecturaDatos.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

using namespace entorno;
using namespace modelo;

namespace fs = std::filesystem;

namespace {

class GuardarDatos : public tvtest::ConModeloLimpio
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConModeloLimpio::SetUp());
        tvtest::EscuelaCompleta();
        imagen_ = ImagenArchivoDatos();
    }

    static std::string Contenido(const fs::path& p)
    {
        std::string d;
        return plat::LeeArchivo(p, d) ? d : "(no se puede leer)";
    }
    static void Escribe(const fs::path& p, const std::string& d)
    {
        ASSERT_TRUE(plat::EscribeArchivoAtomico(p, d, plat::Enlace::Reemplaza));
    }
    static unsigned Modo(const fs::path& p)
    {
        struct stat st
        {
        };
        return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }
    // A process id nobody uses: a child that has already ended.
    static pid_t PidMuerto()
    {
        pid_t p = ::fork();
        if (p == 0) ::_exit(0);
        ::waitpid(p, nullptr, 0);
        return p;
    }

    tvtest::CarpetaTemporal dir;
    std::string imagen_;
};

} // namespace

TEST_F(GuardarDatos, ElSiguienteGuardadoBorraLosTemporalesDeGuardadosMatados)
{
    const fs::path destino = dir / "CENTRO.DAT";
    const std::string pid = std::to_string(PidMuerto());
    const std::string muerto = "CENTRO.DAT.velmora-tmp" + pid + "_3";
    const std::string propio = "CENTRO.DAT.velmora-tmp" + std::to_string(::getpid()) + "_7";
    const std::string vivo = "CENTRO.DAT.velmora-tmp1_0"; // a running process: maybe saving right now
    // The user's folder: files named as the older temporaries are the user's.
    const std::string ajenos[] = {"OTRO.DAT.velmora-tmp1234_0",  "CENTRO.DAT.velmora-tmpx_1",
                                  "CENTRO.DAT.velmora-tmp12",    "CENTRO.DAT.bak",
                                  "CENTRO.DAT.tmp" + pid + "_3", "CENTRO.DAT.tmp0_0"};
    for (const std::string& n : {muerto, propio, vivo})
        Escribe(dir / n, "a medias");
    for (const std::string& n : ajenos)
        Escribe(dir / n, "de otro");

    ASSERT_EQ(SalvarArchivoDatos(destino.string()), 1);
    EXPECT_FALSE(fs::exists(dir / muerto));
    EXPECT_FALSE(fs::exists(dir / propio));
    EXPECT_TRUE(fs::exists(dir / vivo));
    for (const std::string& n : ajenos)
        EXPECT_TRUE(fs::exists(dir / n)) << n;
    EXPECT_TRUE(Contenido(destino) == imagen_);
}

// A save killed at its first flush or at its rename leaves its temporary
// beside the data file; opening the file (as the start does) removes it, not
// only the next save.
TEST_F(GuardarDatos, AbrirElArchivoBorraElTemporalDeUnGuardadoMatado)
{
    const fs::path destino = dir / "CENTRO.DAT";
    ASSERT_EQ(SalvarArchivoDatos(destino.string()), 1);
    for (plat::PasoDisco corte : {plat::PasoDisco::Sincronizacion, plat::PasoDisco::Renombrado}) {
        SCOPED_TRACE(static_cast<int>(corte));
        const pid_t pid = ::fork();
        if (pid == 0) {
            plat::InstalaSondaDisco([&](plat::PasoDisco p, const fs::path&) {
                if (p == corte) ::_exit(9);
                return true;
            });
            (void)SalvarArchivoDatos(destino.string());
            ::_exit(0);
        }
        int estado = 0;
        ASSERT_EQ(::waitpid(pid, &estado, 0), pid);
        ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 9);
        fs::path temporal;
        const std::string marca = destino.filename().string() + ".velmora-tmp" + std::to_string(pid) + "_";
        for (const auto& e : fs::directory_iterator(dir.Ruta()))
            if (e.path().filename().string().rfind(marca, 0) == 0) temporal = e.path();
        ASSERT_FALSE(temporal.empty()) << "the killed save left no temporary";
        plat::Contestador caja;
        EXPECT_EQ(LeerArchivoDatos(destino.string()), 1);
        EXPECT_FALSE(fs::exists(temporal)) << "left until the next save";
        EXPECT_TRUE(Contenido(destino) == imagen_);
    }
}

TEST_F(GuardarDatos, GuardarEnUnEnlaceGuardaEnSuDestino)
{
    fs::create_directories(dir / "real");
    Escribe(dir / "real" / "CENTRO.DAT", "viejo");
    fs::create_symlink(fs::path("real") / "CENTRO.DAT", dir / "enlace.DAT"); // relative, as users make them
    fs::create_symlink(dir / "enlace.DAT", dir / "otro.DAT");                // a link to the link
    fs::create_symlink(dir / "real" / "NUEVO.DAT", dir / "nuevo.DAT");       // its target not there yet

    for (const char* n : {"enlace.DAT", "otro.DAT"}) {
        Escribe(dir / "real" / "CENTRO.DAT", "viejo");
        ASSERT_EQ(SalvarArchivoDatos((dir / n).string()), 1) << n;
        EXPECT_TRUE(fs::is_symlink(dir / n)) << n;
        EXPECT_TRUE(Contenido(dir / "real" / "CENTRO.DAT") == imagen_) << n;
    }
    ASSERT_EQ(SalvarArchivoDatos((dir / "nuevo.DAT").string()), 1);
    EXPECT_TRUE(fs::is_symlink(dir / "nuevo.DAT"));
    EXPECT_TRUE(Contenido(dir / "real" / "NUEVO.DAT") == imagen_);
    // Nothing left beside the links or the targets.
    for (const fs::path& d : {dir.Ruta(), dir / "real"})
        for (auto& e : fs::directory_iterator(d))
            EXPECT_EQ(e.path().filename().string().find("tmp"), std::string::npos) << e.path();
}

TEST_F(GuardarDatos, UnArchivoDeSoloLecturaNoSeSustituyeYElModoSeConserva)
{
    const fs::path destino = dir / "CENTRO.DAT";
    Escribe(destino, "viejo");
    ::chmod(destino.c_str(), 0444);
    Escuela().DatosModificados = 1;
    {
        plat::Contestador resp;
        EXPECT_EQ(SalvarArchivoDatos(destino.string()), 0);
        ASSERT_EQ(resp.Cajas().size(), 1u);
        EXPECT_NE(resp.Cajas()[0].texto.find("solo lectura"), std::string::npos) << resp.Cajas()[0].texto;
    }
    EXPECT_EQ(Contenido(destino), "viejo");
    EXPECT_EQ(Modo(destino), 0444u);
    EXPECT_EQ(Escuela().DatosModificados, 1);

    // A writable file keeps its own mode, not the one new files get.
    for (unsigned modo : {0600u, 0640u, 0664u}) {
        ::chmod(destino.c_str(), modo);
        ASSERT_EQ(SalvarArchivoDatos(destino.string()), 1);
        EXPECT_EQ(Modo(destino), modo);
    }
    EXPECT_TRUE(Contenido(destino) == imagen_);
}

TEST_F(GuardarDatos, UnaCarpetaDeSoloLecturaLoDiceAsi)
{
    // The folder cannot be written but the file can. root writes anywhere: the
    // save then runs in a child that has given up its privileges.
    const fs::path destino = dir / "CENTRO.DAT";
    Escribe(destino, "viejo");
    ::chmod(destino.c_str(), 0666);
    ::chmod(dir.Ruta().c_str(), 0755);
    const bool root = ::geteuid() == 0;
    if (!root) ::chmod(dir.Ruta().c_str(), 0555);
    pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        plat::Contestador resp;
        const int r = SalvarArchivoDatos(destino.string());
        const bool dice =
            resp.Cajas().size() == 1 &&
            resp.Cajas()[0].texto.find("No se puede escribir en la carpeta " + dir.Ruta().string()) == 0;
        ::_exit(r == 0 && dice ? 0 : 1);
    }
    int estado = 0;
    tvtest::EsperaHijo(hijo, estado);
    ::chmod(dir.Ruta().c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0) << "the message names the folder";
    EXPECT_EQ(Contenido(destino), "viejo");
}

// A save that fails says why, as the system told it: a full disk and a file
// the system will not let grow call for different remedies. The old file
// stays, and the data stay marked as not saved.
TEST_F(GuardarDatos, UnaEscrituraFallidaDiceSuCausa)
{
    const fs::path destino = dir / "CENTRO.DAT";
    struct Caso
    {
        const char* que;
        std::function<void()> falla;
        int err;
    };
    const Caso casos[] = {
        {"disco lleno",
         [&] {
             const plat::SondaDisco previa = plat::InstalaSondaDisco(
                 [](plat::PasoDisco p, const fs::path&) { return p != plat::PasoDisco::Escritura; });
             EXPECT_EQ(SalvarArchivoDatos(destino.string()), 0);
             plat::InstalaSondaDisco(previa);
         },
         ENOSPC},
        {"archivo sin sitio para crecer",
         [&] {
             rlimit anterior{};
             ::getrlimit(RLIMIT_FSIZE, &anterior);
             const auto senal = std::signal(SIGXFSZ, SIG_IGN);
             rlimit limite = anterior;
             limite.rlim_cur = 100;
             ::setrlimit(RLIMIT_FSIZE, &limite);
             const int r = SalvarArchivoDatos(destino.string());
             ::setrlimit(RLIMIT_FSIZE, &anterior);
             std::signal(SIGXFSZ, senal);
             EXPECT_EQ(r, 0);
         },
         EFBIG},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Escribe(destino, "viejo");
        Escuela().DatosModificados = 1;
        plat::Contestador resp;
        c.falla();
        ASSERT_EQ(resp.Cajas().size(), 1u);
        EXPECT_EQ(resp.Cajas()[0].texto, "No se ha podido escribir el archivo " + destino.string() + ": " +
                                             plat::TextoErrorSistema(c.err) +
                                             ". El archivo anterior se conserva.");
        EXPECT_EQ(Contenido(destino), "viejo");
        EXPECT_EQ(Escuela().DatosModificados, 1);
    }
}

// The new file renamed into place, the folder's flush fails: the save is
// done (the file is the new one, and says so when read), and the user is
// told that the disk has not confirmed it, not that the old file stayed. A
// failure before the rename keeps the old file, and says that.
TEST_F(GuardarDatos, CadaFalloDiceLoQueQuedaEnElDisco)
{
    const fs::path destino = dir / "CENTRO.DAT";
    struct Caso
    {
        const char* que;
        plat::PasoDisco paso;
        bool carpeta; // the probe fails the folder's flush, not the file's
        int resultado;
        const char* dice;
    };
    const Caso casos[] = {
        {"escritura", plat::PasoDisco::Escritura, false, 0, "El archivo anterior se conserva"},
        {"sincronizacion del archivo", plat::PasoDisco::Sincronizacion, false, 0,
         "El archivo anterior se conserva"},
        {"renombrado", plat::PasoDisco::Renombrado, false, 0, "El archivo anterior se conserva"},
        {"sincronizacion de la carpeta", plat::PasoDisco::Sincronizacion, true, 1,
         "se ha escrito, pero el disco no ha confirmado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Escribe(destino, "viejo");
        Escuela().DatosModificados = 1;
        int r = -1;
        plat::Contestador resp;
        {
            const plat::SondaDisco previa =
                plat::InstalaSondaDisco([&](plat::PasoDisco p, const fs::path& a) {
                    return !(p == c.paso && fs::is_directory(a) == c.carpeta);
                });
            r = SalvarArchivoDatos(destino.string());
            plat::InstalaSondaDisco(previa);
        }
        EXPECT_EQ(r, c.resultado);
        ASSERT_EQ(resp.Cajas().size(), 1u);
        EXPECT_NE(resp.Cajas()[0].texto.find(c.dice), std::string::npos) << resp.Cajas()[0].texto;
        EXPECT_TRUE(Contenido(destino) == (c.resultado ? imagen_ : "viejo"));
        EXPECT_EQ(Escuela().DatosModificados, c.resultado ? 0 : 1);
        for (auto& e : fs::directory_iterator(dir.Ruta()))
            EXPECT_EQ(e.path().filename().string().find("tmp"), std::string::npos) << e.path();
    }
}
