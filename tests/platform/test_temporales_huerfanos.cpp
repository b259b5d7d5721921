#include "common/CarpetaTemporal.h"
#include "platform/Archivos.h"
#include "platform/Ini.h"
#include "platform/TemporalesHuerfanos.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace plat;
using tvtest::CarpetaTemporal;

namespace {

// The pid of a process that has ended and been reaped.
pid_t PidMuerto()
{
    const pid_t p = ::fork();
    if (p == 0) ::_exit(0);
    int estado = 0;
    ::waitpid(p, &estado, 0);
    return p;
}

std::set<std::string> Nombres(const std::filesystem::path& dir)
{
    std::set<std::string> v;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        v.insert(e.path().filename().string());
    return v;
}

void Crea(const std::filesystem::path& p)
{
    std::ofstream(p, std::ios::binary) << "resto";
}

} // namespace

TEST(TemporalesHuerfanos, BorraLosDeEscritoresMuertosYGuardaLosDemas)
{
    CarpetaTemporal t;
    const std::string muerto = std::to_string(PidMuerto());
    const std::set<std::string> van = {"Aula.dbf.tmp" + muerto + "_6", "AULA.DBF.tmp" + muerto + "_0"};
    const std::set<std::string> quedan = {
        "Aula.dbf.tmp1_0",               // a running process: maybe writing right now
        "Aula.dbf.tmp" + muerto + "_x",  // not a temporary of ours
        "Aula.dbf.tmp" + muerto,         // no counter
        "Aula.dbf.tmp_3",                // no pid
        "Aulas.dbf.tmp" + muerto + "_1", // another file's
        "Aula.dbf",
    };
    for (const auto& n : van)
        Crea(t / n);
    for (const auto& n : quedan)
        Crea(t / n);
    EXPECT_EQ(BorraTemporalesHuerfanos(t / "Aula.dbf"), 2);
    EXPECT_EQ(Nombres(t.Ruta()), quedan);
}

// Every atomic write (tables, ini files, copies) clears what killed writes of
// the same file left.
TEST(TemporalesHuerfanos, LasEscriturasAtomicasLosBorran)
{
    CarpetaTemporal t;
    const std::string muerto = std::to_string(PidMuerto());
    struct Caso
    {
        const char* nombre;
        std::function<void(const std::filesystem::path&)> escribe;
    };
    const Caso casos[] = {
        {"a.txt", [](const std::filesystem::path& p) { ASSERT_TRUE(EscribeArchivoAtomico(p, "x")); }},
        {"Velmora.ini", [](const std::filesystem::path& p) { ArchivoIni(p).EscribeEntero("S", "K", 1); }},
        {"copia.dbf",
         [&](const std::filesystem::path& p) {
             Crea(t / "origen");
             ASSERT_EQ(CopiarArchivo(p.string(), (t / "origen").string()), 1);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string huerfano = std::string(c.nombre) + ".tmp" + muerto + "_4";
        Crea(t / huerfano);
        c.escribe(t / c.nombre);
        EXPECT_FALSE(std::filesystem::exists(t / huerfano));
        EXPECT_TRUE(std::filesystem::exists(t / c.nombre));
    }
}

// A write that fails on the way (a full disk) keeps the old file and leaves
// no temporary.
TEST(TemporalesHuerfanos, UnaEscrituraFallidaNoDejaNada)
{
    CarpetaTemporal t;
    ASSERT_TRUE(EscribeArchivoAtomico(t / "a.txt", "viejo"));
    for (PasoDisco paso : {PasoDisco::Escritura, PasoDisco::Sincronizacion, PasoDisco::Renombrado}) {
        SondaDisco anterior =
            InstalaSondaDisco([&](PasoDisco p, const std::filesystem::path&) { return p != paso; });
        std::string error;
        EXPECT_FALSE(EscribeArchivoAtomico(t / "a.txt", "nuevo", &error));
        EXPECT_FALSE(error.empty());
        InstalaSondaDisco(anterior);
        std::string s;
        ASSERT_TRUE(LeeArchivo(t / "a.txt", s));
        EXPECT_EQ(s, "viejo");
        EXPECT_EQ(Nombres(t.Ruta()), std::set<std::string>{"a.txt"});
    }
}
