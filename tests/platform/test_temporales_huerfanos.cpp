#include "common/CarpetaTemporal.h"
#include "common/EnHijo.h"
#include "common/ProcesoQueRetiene.h"
#include "common/SinCerrojos.h"
#include "platform/Archivos.h"
#include "platform/Ini.h"
#include "platform/tablas/TemporalesHuerfanos.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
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
    const std::string m = ".velmora-tmp";
    const std::set<std::string> van = {
        "Aula.dbf" + m + muerto + "_6", "AULA.DBF" + m + muerto + "_0",
        "Aula.dbf" + m + muerto + "_1" + m + muerto + "_2", // a temporary's own, left by a kill
    };
    const std::set<std::string> quedan = {
        "Aula.dbf" + m + "1_0",                // a running process: maybe writing right now
        "Aula.dbf" + m + muerto + "_x",        // not a temporary of ours
        "Aula.dbf" + m + muerto,               // no counter
        "Aula.dbf" + m + "_3",                 // no pid
        "Aula.dbf" + m + "0_3",                // no process has pid 0
        "Aula.dbf" + m + "4294967296_3",       // nor one past 2^31
        "Aulas.dbf" + m + muerto + "_1",       // another file's
        "Aula.dbf.tmp" + muerto + "_6",        // the older name: only where asked for
        "Aula.dbf.tmp" + muerto + "_1.tmp1_2", // the older name of a running writer
        "Aula.dbf",
    };
    for (const auto& n : van)
        Crea(t / n);
    for (const auto& n : quedan)
        Crea(t / n);
    EXPECT_EQ(BorraTemporalesHuerfanos(t / "Aula.dbf"), 3);
    EXPECT_EQ(Nombres(t.Ruta()), quedan);
    // The older names, where the caller owns the folder and writes the file.
    EXPECT_EQ(BorraTemporalesHuerfanos(t / "Aula.dbf", Antiguos::Si), 1);
    EXPECT_FALSE(std::filesystem::exists(t / ("Aula.dbf.tmp" + muerto + "_6")));
}

// A folder's clean-up takes the suite's temporaries of any target and the
// older names only beside the files the caller names: a user's file that
// merely looks like an older temporary stays.
TEST(TemporalesHuerfanos, EnUnaCarpetaSoloLosPropios)
{
    CarpetaTemporal t;
    const std::string muerto = std::to_string(PidMuerto());
    const std::set<std::string> van = {
        "notas.txt.velmora-tmp" + muerto + "_1",
        "asig.DBF.tmp" + muerto + "_26.tmp" + muerto + "_27", // nested, the older names
        "Asig.dbf.tmp" + muerto + "_2",
    };
    const std::set<std::string> quedan = {
        "notas.txt.tmp" + muerto + "_1",
        "foo.tmp" + muerto + "_1",
        "plan.tmp0_0",
        "informe final.tmp4000000_2",
        "Asig.dbf",
    };
    for (const auto* lista : {&van, &quedan})
        for (const auto& n : *lista)
            Crea(t / n);
    EXPECT_EQ(BorraTemporalesDeCarpeta(t.Ruta(), {"asig.dbf"}), 3);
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
        {"a.txt",
         [](const std::filesystem::path& p) {
             ASSERT_TRUE(EscribeArchivoAtomico(p, "x", Enlace::Reemplaza));
         }},
        {"Velmora.ini", [](const std::filesystem::path& p) { ArchivoIni(p).EscribeEntero("S", "K", 1); }},
        {"copia.dbf",
         [&](const std::filesystem::path& p) {
             Crea(t / "origen");
             ASSERT_EQ(CopiarArchivo(p.string(), (t / "origen").string(), Enlace::Reemplaza), 1);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string huerfano = std::string(c.nombre) + ".velmora-tmp" + muerto + "_4";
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
    ASSERT_TRUE(EscribeArchivoAtomico(t / "a.txt", "viejo", Enlace::Reemplaza));
    for (PasoDisco paso : {PasoDisco::Escritura, PasoDisco::Sincronizacion, PasoDisco::Renombrado}) {
        SondaDisco anterior =
            InstalaSondaDisco([&](PasoDisco p, const std::filesystem::path&) { return p != paso; });
        std::string error;
        EXPECT_FALSE(EscribeArchivoAtomico(t / "a.txt", "nuevo", Enlace::Reemplaza, &error));
        EXPECT_FALSE(error.empty());
        InstalaSondaDisco(anterior);
        std::string s;
        ASSERT_TRUE(LeeArchivo(t / "a.txt", s));
        EXPECT_EQ(s, "viejo");
        EXPECT_EQ(Nombres(t.Ruta()), std::set<std::string>{"a.txt"});
    }
}

// The folder's flush after the rename fails: the new file is in place, but
// the write says it is not safe on disk instead of reporting success.
TEST(TemporalesHuerfanos, UnaCarpetaQueNoLlegaAlDiscoSeDice)
{
    CarpetaTemporal t;
    SondaDisco anterior = InstalaSondaDisco([&](PasoDisco p, const std::filesystem::path& a) {
        return !(p == PasoDisco::Sincronizacion && std::filesystem::is_directory(a));
    });
    std::string error;
    const bool ok = EscribeArchivoAtomico(t / "a.txt", "nuevo", Enlace::Reemplaza, &error);
    InstalaSondaDisco(anterior);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("asegurar"), std::string::npos) << error;
}

// A message about a file being written names the file the temporary stands
// for; a name that only looks alike is a user's and stays as it is.
TEST(TemporalesHuerfanos, UnTemporalSeNombraPorSuDestino)
{
    const struct
    {
        std::filesystem::path nombre, destino;
    } casos[] = {
        {"/p/NomAsg.dbf.velmora-tmp13898_0", "/p/NomAsg.dbf"},
        {"/p/Export/Prof.dbf.velmora-tmp1_2.velmora-tmp1_3", "/p/Export/Prof.dbf"},
        {"Soluc.dbf.velmora-tmp7_0", "Soluc.dbf"},
        {NombreTemporalJunto("/q/CONEX.DBF"), "/q/CONEX.DBF"},
        {"/p/NomAsg.dbf", "/p/NomAsg.dbf"},
        {"/p/NomAsg.dbf.velmora-tmp", "/p/NomAsg.dbf.velmora-tmp"},
        {"/p/NomAsg.dbf.velmora-tmp12", "/p/NomAsg.dbf.velmora-tmp12"},
        {"/p/notas.velmora-tmp1_x", "/p/notas.velmora-tmp1_x"},
        {"/p/.velmora-tmp1_2", "/p/.velmora-tmp1_2"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DestinoDeTemporal(c.nombre), c.destino) << c.nombre;
}

// The one reading of a temporary's name, which the clean-ups, the messages
// and the exchange's journal check all go through: what the writers make
// reads back as its target and pid; what only looks like it is no temporary.
TEST(TemporalesHuerfanos, ElNombreDeUnTemporalSeLeeComoSeEscribe)
{
    const std::string propio = std::to_string(::getpid());
    const struct
    {
        std::string nombre;
        bool antiguas;
        std::optional<NombreTemporal> leido;
    } casos[] = {
        {NombreTemporalJunto("/q/CONEX.DBF").filename().string(), false, NombreTemporal{"CONEX.DBF", propio}},
        {"Aula.dbf.velmora-tmp123_0", false, NombreTemporal{"Aula.dbf", "123"}},
        {"Aula.dbf.velmora-tmp1_2.velmora-tmp3_4", false, NombreTemporal{"Aula.dbf.velmora-tmp1_2", "3"}},
        {"Aula.dbf.velmora-tmp4294967295_4294967295", false, NombreTemporal{"Aula.dbf", "4294967295"}},
        {"Aula.dbf.tmp5_6", true, NombreTemporal{"Aula.dbf", "5", true}},
        {"Aula.dbf.tmp5_6.velmora-tmp7_8", true, NombreTemporal{"Aula.dbf.tmp5_6", "7"}},
        {"Aula.dbf.velmora-tmp5_6.tmp7_8", true, NombreTemporal{"Aula.dbf.velmora-tmp5_6", "7", true}},
        // Near misses.
        {"Aula.dbf.tmp5_6", false, std::nullopt}, // the older name, not asked for
        {"Aula.dbf", true, std::nullopt},
        {"Aula.dbf.velmora-tmp", true, std::nullopt},
        {"Aula.dbf.velmora-tmp12", true, std::nullopt},            // no counter
        {"Aula.dbf.velmora-tmp_3", true, std::nullopt},            // no pid
        {"Aula.dbf.velmora-tmp1_", true, std::nullopt},            // an empty counter
        {"Aula.dbf.velmora-tmp1_x", true, std::nullopt},           // a counter that is no number
        {"Aula.dbf.velmora-tmp-1_2", true, std::nullopt},          // a sign
        {"Aula.dbf.velmora-tmp1_2_3", true, std::nullopt},         // a second counter
        {"Aula.dbf.velmora-tmp12345678901_2", true, std::nullopt}, // no pid has eleven digits
        {".velmora-tmp1_2", true, std::nullopt},                   // no target
        {".tmp1_2", true, std::nullopt},
        {"Aula.dbf.VELMORA-TMP1_2", true, std::nullopt}, // the mark is written one way
    };
    for (const auto& c : casos) {
        const std::optional<NombreTemporal> n = AnalizaNombreTemporal(c.nombre, c.antiguas);
        ASSERT_EQ(n.has_value(), c.leido.has_value()) << c.nombre;
        if (!n) continue;
        EXPECT_EQ(n->destino, c.leido->destino) << c.nombre;
        EXPECT_EQ(n->pid, c.leido->pid) << c.nombre;
        EXPECT_EQ(n->antiguo, c.leido->antiguo) << c.nombre;
    }
}

// Where the disk keeps no locks, a writer holds its temporary through a
// lock file that names it: the clean-up leaves the temporary of a writer at
// work, of this process or another, and takes that of a writer killed
// midway, its lock file with it, as soon as the next write of the same
// file comes, or the folder's clean-up.
TEST(TemporalesHuerfanos, SinCerrojosSeBorranLosDeEscritoresMuertos)
{
    CarpetaTemporal t;
    const tvtest::SinCerrojos sinCerrojos;
    const auto temporales = [&] {
        std::set<std::string> v;
        for (const std::string& n : Nombres(t.Ruta()))
            if (n.find(kMarcaTemporal) != std::string::npos) v.insert(n);
        return v;
    };
    // Writers at work: one of this process, one of another.
    std::optional<EscrituraAparte> propia(std::in_place, t / "a.txt", Enlace::Reemplaza);
    ASSERT_TRUE(propia->Abre());
    tvtest::ProcesoQueRetiene ajeno(
        [&] { return static_cast<bool>((new EscrituraAparte(t / "a.txt", Enlace::Reemplaza))->Abre()); });
    ASSERT_TRUE(ajeno.Tomado());
    const std::set<std::string> vivos = temporales();
    ASSERT_EQ(vivos.size(), 4u) << "two temporaries, each with its lock file";
    // One killed midway.
    ASSERT_EQ(tvtest::EnHijo([&](int) {
                  return (new EscrituraAparte(t / "a.txt", Enlace::Reemplaza))->Abre() ? 0 : 2;
              }).estado,
              0);
    ASSERT_EQ(temporales().size(), 6u);
    ASSERT_TRUE(EscribeArchivoAtomico(t / "a.txt", "nuevo", Enlace::Reemplaza));
    EXPECT_EQ(temporales(), vivos);
    // Once the writers are gone (this process's let go, the other's killed),
    // so are theirs.
    propia.reset();
    EXPECT_EQ(temporales().size(), 2u);
    ajeno.Mata();
    EXPECT_EQ(BorraTemporalesDeCarpeta(t.Ruta()), 1);
    EXPECT_EQ(temporales(), std::set<std::string>{});
    EXPECT_EQ(Nombres(t.Ruta()), std::set<std::string>{"a.txt"});
}
