// A folder held by one program at a time: a second holder is told the
// folder is in use, naming it, by whatever path it reaches it; the hold
// outlives the program's own other uses of the folder and is not handed to
// the programs it starts.
#include "platform/CerrojoCarpeta.h"

#include "common/CarpetaTemporal.h"
#include "common/Restaura.h"
#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/Procesos.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>

namespace fs = std::filesystem;
using plat::CerrojoCarpeta;
using Estado = CerrojoCarpeta::Estado;

namespace {

TEST(CerrojoCarpeta, UnSegundoOyeQueLaCarpetaEstaEnUsoHastaQueElPrimeroAcaba)
{
    tvtest::CarpetaTemporal t;
    const fs::path prog = t / "A\xC3\xB1o 2024";
    fs::create_directories(prog);
    std::optional<CerrojoCarpeta> primero(std::in_place, prog);
    ASSERT_EQ(primero->Resultado(), Estado::Tomado);
    {
        const CerrojoCarpeta segundo(prog);
        EXPECT_EQ(segundo.Resultado(), Estado::EnUso);
        // The folder as a window shows it: its name in Windows-1252.
        EXPECT_EQ(segundo.TextoEnUso("Tarvel"),
                  "Tarvel ya est\xE1 abierto en la carpeta " + (t.Ruta() / "A\xF1o 2024").string() +
                      ". Sus tablas de trabajo son de ese Tarvel: use el que est\xE1 abierto, o ci\xE9rrelo "
                      "antes de abrir Tarvel otra vez en esta carpeta.");
    }
    // Another folder is no one's.
    fs::create_directories(t / "otra");
    EXPECT_EQ(CerrojoCarpeta(t / "otra").Resultado(), Estado::Tomado);
    primero.reset();
    EXPECT_EQ(CerrojoCarpeta(prog).Resultado(), Estado::Tomado);
}

// The folder is one whatever path reaches it (a link, a relative path): held
// through one, it is in use through the others, and this process knows it
// holds it until the hold goes.
TEST(CerrojoCarpeta, LaCarpetaEsLaMismaPorCualquierCamino)
{
    tvtest::CarpetaTemporal t;
    const fs::path carpeta = t / "curso", enlace = t / "enlace";
    fs::create_directories(carpeta);
    fs::create_directory_symlink(carpeta, enlace);
    const fs::path relativa = fs::relative(carpeta);
    ASSERT_TRUE(relativa.is_relative());
    std::optional<CerrojoCarpeta> cerrojo(std::in_place, enlace);
    ASSERT_EQ(cerrojo->Resultado(), Estado::Tomado);
    for (const fs::path& p : {carpeta, enlace, relativa}) {
        SCOPED_TRACE(p.string());
        EXPECT_EQ(CerrojoCarpeta(p).Resultado(), Estado::EnUso);
        EXPECT_TRUE(CerrojoCarpeta::LaTieneEsteProceso(p));
        EXPECT_TRUE(cerrojo->Es(p));
    }
    EXPECT_FALSE(cerrojo->Es(t.Ruta()));
    EXPECT_FALSE(CerrojoCarpeta::LaTieneEsteProceso(t.Ruta()));
    cerrojo.reset();
    EXPECT_FALSE(CerrojoCarpeta::LaTieneEsteProceso(carpeta));
    EXPECT_EQ(CerrojoCarpeta(relativa).Resultado(), Estado::Tomado);
}

// The program opens, flushes and closes its folder many times over a run
// (every durable write); none of that lets a second program in.
TEST(CerrojoCarpeta, LosUsosDeLaCarpetaPorElMismoProgramaNoLaSueltan)
{
    tvtest::CarpetaTemporal t;
    const CerrojoCarpeta cerrojo(t.Ruta());
    ASSERT_EQ(cerrojo.Resultado(), Estado::Tomado);
    ASSERT_TRUE(plat::EscribeArchivoAtomico(t / "VELMORA.CFG", "x", plat::Enlace::Reemplaza));
    EXPECT_TRUE(plat::SincronizaCarpeta(t.Ruta()));
    EXPECT_EQ(CerrojoCarpeta(t.Ruta()).Resultado(), Estado::EnUso);
}

// A converter the program started may outlive it (a kill): it must not keep
// the folder from the next start.
TEST(CerrojoCarpeta, UnProgramaArrancadoNoSeLlevaLaCarpeta)
{
    tvtest::CarpetaTemporal t;
    std::optional<CerrojoCarpeta> cerrojo(std::in_place, t.Ruta());
    ASSERT_EQ(cerrojo->Resultado(), Estado::Tomado);
    plat::Proceso hijo = plat::IniciaProceso("/bin/sh", {"-c", "echo > listo; exec sleep 60"}, t.Ruta());
    ASSERT_TRUE(hijo.Valido());
    // Whatever the test's outcome, the child does not outlive it.
    const tvtest::AlSalir acaba([&] {
        if (hijo.Valido()) plat::TerminaProceso(hijo, std::chrono::milliseconds(100));
    });
    for (int i = 0; i < 2000 && !plat::ExisteArchivo(t / "listo"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(plat::ExisteArchivo(t / "listo"));
    cerrojo.reset();
    EXPECT_TRUE(plat::ProcesoVivo(hijo));
    EXPECT_EQ(CerrojoCarpeta(t.Ruta()).Resultado(), Estado::Tomado);
}

// A folder that cannot be held tells nothing of other programs: said so, with
// the system's reason, never taken as held nor as in use.
TEST(CerrojoCarpeta, SinCerrojoSeDiceConLaCausa)
{
    tvtest::CarpetaTemporal t;
    const CerrojoCarpeta cerrojo(t / "no-existe");
    EXPECT_EQ(cerrojo.Resultado(), Estado::SinCerrojo);
    EXPECT_EQ(cerrojo.Error(), ENOENT);
    EXPECT_EQ(cerrojo.TextoSinCerrojo("Tarvel"), "No se puede reservar la carpeta " +
                                                     (t / "no-existe").string() + " para este Tarvel (" +
                                                     plat::TextoErrorSistema(ENOENT) +
                                                     "): otro Tarvel abierto en ella no se detectar\xED"
                                                     "a.");
}

} // namespace
