// The one way a writer holds its temporary: made or opened without a link
// or a wait, locked against the clean-ups of killed writers, and every step
// that fails said with the system's reason, never a descriptor of -1 taken
// for a file held.
#include "common/CarpetaTemporal.h"
#include "common/NoArchivo.h"
#include "common/OtroBloquea.h"
#include "platform/Archivos.h"
#include "platform/TemporalRetenido.h"
#include "platform/tablas/TemporalesHuerfanos.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace plat;
using tvtest::CarpetaTemporal;
namespace fs = std::filesystem;

namespace {

using tvtest::OtroPuedeBloquear;

// The same for the file the descriptor `fd` holds, whatever its name now.
int OtroPuedeBloquear(int fd)
{
    return OtroPuedeBloquear(fs::path("/proc/self/fd") / std::to_string(fd));
}

ino_t Nodo(int fd)
{
    struct stat st
    {
    };
    return ::fstat(fd, &st) == 0 ? st.st_ino : 0;
}

void Escribe(const fs::path& p, const std::string& datos)
{
    ASSERT_TRUE(EscribeArchivoAtomico(p, datos, Enlace::Reemplaza));
}

} // namespace

// Each step of a hold that fails says the system's reason, holds nothing
// new, and leaves what was held before held; a pipe is never waited on.
TEST(TemporalRetenido, CadaPasoQueFallaDaSuMotivoYDejaLoRetenido)
{
    CarpetaTemporal t;
    const fs::path previo = t / "previo.tmp", archivo = t / "archivo.tmp", tuberia = t / "tuberia.tmp",
                   enlace = t / "enlace.tmp", colgante = t / "colgante.tmp", carpeta = t / "carpeta.tmp",
                   bloqueado = t / "bloqueado.tmp";
    Escribe(archivo, "a");
    Escribe(bloqueado, "b");
    ASSERT_EQ(::mkfifo(tuberia.c_str(), 0644), 0);
    fs::create_symlink(archivo, enlace);
    fs::create_symlink(t / "no-existe", colgante);
    fs::create_directory(carpeta);
    const int otro = ::open(bloqueado.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(otro, 0);
    ASSERT_EQ(::flock(otro, LOCK_EX | LOCK_NB), 0);

    struct Caso
    {
        const char* que;
        std::function<int(TemporalRetenido&)> paso;
        int error;
    };
    const std::vector<Caso> casos = {
        {"crear donde ya hay un archivo", [&](TemporalRetenido& r) { return r.Crea(archivo); }, EEXIST},
        {"crear en un enlace colgante", [&](TemporalRetenido& r) { return r.Crea(colgante); }, EEXIST},
        {"crear en una carpeta que no existe",
         [&](TemporalRetenido& r) { return r.Crea(t / "no" / "x.tmp"); }, ENOENT},
        {"abrir lo que no existe", [&](TemporalRetenido& r) { return r.Abre(t / "no-existe"); }, ENOENT},
        {"abrir un enlace", [&](TemporalRetenido& r) { return r.Abre(enlace); }, ELOOP},
        {"abrir una carpeta", [&](TemporalRetenido& r) { return r.Abre(carpeta); }, EISDIR},
        {"abrir una tuberia", [&](TemporalRetenido& r) { return r.Abre(tuberia); }, EINVAL},
        {"abrir un dispositivo", [&](TemporalRetenido& r) { return r.Abre("/dev/null"); }, EINVAL},
        {"abrir lo que otro retiene", [&](TemporalRetenido& r) { return r.Abre(bloqueado); }, EWOULDBLOCK},
        {"renovar con lo que otro retiene",
         [&](TemporalRetenido& r) {
             fs::rename(bloqueado, previo);
             const int err = r.Renueva(previo);
             fs::rename(previo, bloqueado);
             return err;
         },
         EWOULDBLOCK},
    };
    tvtest::DesatascaTuberias desatasca({tuberia});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Escribe(previo, "previo");
        TemporalRetenido retenido;
        ASSERT_EQ(retenido.Abre(previo), 0);
        const ino_t nodo = Nodo(retenido.Fd());
        EXPECT_EQ(c.paso(retenido), c.error);
        EXPECT_EQ(Nodo(retenido.Fd()), nodo);
        EXPECT_EQ(OtroPuedeBloquear(retenido.Fd()), 0) << "what was held is held still";

        TemporalRetenido nuevo;
        EXPECT_EQ(c.paso(nuevo), c.error);
        EXPECT_FALSE(nuevo.Retenido());
        EXPECT_EQ(nuevo.Fd(), -1);
        fs::remove(previo);
    }
    EXPECT_FALSE(desatasca.Esperado());
    EXPECT_FALSE(fs::exists(t / "no-existe")) << "a dangling link is never followed to make its target";
    ::close(otro);
}

// A temporary held is never taken by the clean-up of killed writers (the
// process's own count as such), and is left to it once let go.
TEST(TemporalRetenido, LoRetenidoNoLoTomaLaLimpieza)
{
    CarpetaTemporal t;
    const fs::path destino = t / "Prof.dbf";
    const fs::path temporal = NombreTemporalJunto(destino);
    TemporalRetenido creado;
    ASSERT_EQ(creado.Crea(temporal, 0600), 0);
    ASSERT_GE(creado.Fd(), 0);
    EXPECT_EQ(::write(creado.Fd(), "x", 1), 1) << "made for writing";
    EXPECT_EQ(fs::status(temporal).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(OtroPuedeBloquear(temporal), 0);
    EXPECT_EQ(BorraTemporalesHuerfanos(destino), 0);
    EXPECT_TRUE(fs::exists(temporal));

    TemporalRetenido abierto;
    creado.Suelta();
    ASSERT_EQ(abierto.Abre(temporal), 0);
    EXPECT_EQ(BorraTemporalesHuerfanos(destino), 0);
    abierto.Suelta();
    EXPECT_EQ(BorraTemporalesHuerfanos(destino), 1);
    EXPECT_FALSE(fs::exists(temporal));
}

// A writer whose temporary was written anew through a temporary of its own
// holds the new file: its old hold's lock does not stand for another file.
// The hold of the writer that made it stands for its own file.
TEST(TemporalRetenido, ElTitularBastaYRenovarSigueAlArchivoNuevo)
{
    CarpetaTemporal t;
    const fs::path temporal = t / "t.tmp", otroArchivo = t / "u.tmp";
    TemporalRetenido escritor;
    ASSERT_EQ(escritor.Crea(temporal), 0);

    TemporalRetenido ajeno;
    EXPECT_EQ(ajeno.Abre(temporal), EWOULDBLOCK);
    ASSERT_EQ(ajeno.Abre(temporal, escritor.Fd()), 0) << "the writer's lock stands for it";
    ajeno.Suelta();

    const int antes = escritor.Fd();
    ASSERT_EQ(escritor.Renueva(temporal), 0);
    EXPECT_EQ(escritor.Fd(), antes) << "the same file: the hold stays";

    Escribe(otroArchivo, "nuevo");
    fs::rename(otroArchivo, temporal);
    ASSERT_EQ(escritor.Renueva(temporal), 0);
    struct stat st
    {
    };
    ASSERT_EQ(::stat(temporal.c_str(), &st), 0);
    EXPECT_EQ(Nodo(escritor.Fd()), st.st_ino);
    EXPECT_EQ(OtroPuedeBloquear(temporal), 0) << "the new file is locked";

    TemporalRetenido movido = std::move(escritor);
    EXPECT_FALSE(escritor.Retenido());
    EXPECT_EQ(Nodo(movido.Fd()), st.st_ino);
    movido.Suelta();
    EXPECT_EQ(OtroPuedeBloquear(temporal), 1);
}
