/*
 * Tests the timed backup on a clock the fixture owns, so no test has to wait. SetUp installs that
 * clock and a writer that only records the path it is given, then starts the timer at second 1000.
 * En moves the clock to a number of seconds after that start and makes one check, which gives 1
 * when a backup was made. Clock, writer, program folder and interval are global, so TearDown puts
 * them back before the fixture, which both callbacks point into, is gone.
 */
#include "common/CarpetaTemporal.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/FormatoCelda.h"
#include "platform/Archivos.h"
#include "platform/Bombeo.h"
#include "shell/Historia.h"
#include "shell/Respaldo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace entorno;
using namespace modelo;

namespace {

class Respaldo : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ReiniciaEstado();
        anteriorDir = plat::DirPrograma();
        plat::FijaDirPrograma(dir.Ruta());
        plat::InstalaReloj(
            [this] { return std::chrono::steady_clock::time_point(std::chrono::seconds(ahora)); });
        InstalaEscritorRespaldo([this](const std::string& ruta) {
            escritos.push_back(ruta);
            if (escritorLimpiaBanderas) Escuela().DatosModificados = Escuela().SolucionModificada = 0;
            // The writer may pump: the idle check must not run inside it.
            EXPECT_TRUE(plat::EstaOcupado());
            return 1;
        });
        CopiaCampo(NombreRespaldo, "RESPALDO");
        IntervaloRespaldo = 1.0;
        // The timer starts only once the fake clock is in place, so it counts from second 1000 and
        // not from the machine's real time.
        IniciarReloj(reloj);
        Escuela().HayDatos = 1;
    }
    void TearDown() override
    {
        InstalaEscritorRespaldo(nullptr);
        plat::InstalaReloj(nullptr);
        plat::FijaDirPrograma(anteriorDir);
        IntervaloRespaldo = 10.0;
        ReiniciaEstado();
    }
    int En(long segundos)
    {
        ahora = 1000 + segundos;
        return RespaldoTemporizado(reloj);
    }

    tvtest::CarpetaTemporal dir;
    std::filesystem::path anteriorDir;
    long ahora = 1000;
    TRelojIdle reloj;
    std::vector<std::string> escritos;
    bool escritorLimpiaBanderas = false;
};

TEST_F(Respaldo, SoloSaltaPasadoMasDelIntervalo)
{
    EXPECT_EQ(En(59), 0);
    EXPECT_EQ(En(60), 0); // exactly the interval is not enough
    EXPECT_TRUE(escritos.empty());
    EXPECT_EQ(En(61), 1);
    ASSERT_EQ(escritos.size(), 1u);
    EXPECT_EQ(escritos[0], (dir / "RESPALDO.DAT").string());
    // The next one counts from this backup.
    EXPECT_EQ(En(100), 0);
    EXPECT_EQ(En(121), 0);
    // The last backup was at 61: at 121 exactly 60 seconds have passed, which is not enough, and
    // at 122 there are 61.
    EXPECT_EQ(En(122), 1);
    EXPECT_EQ(escritos.size(), 2u);
}

TEST_F(Respaldo, ComoMuchoUnaComprobacionPorSegundo)
{
    EXPECT_EQ(En(61), 1);
    IntervaloRespaldo = 0.0; // even with nothing to wait for
    EXPECT_EQ(En(61), 0);
    EXPECT_EQ(En(62), 1);
}

TEST_F(Respaldo, NuncaMientrasTrabajaNiSinDatos)
{
    {
        plat::Ocupado generando;
        EXPECT_EQ(En(500), 0);
    }
    Escuela().HayDatos = 0;
    // Each check here is at least a second after the one before, so the limit of one check per
    // second cannot be what holds the backup back.
    EXPECT_EQ(En(501), 0);
    EXPECT_TRUE(escritos.empty());
    Escuela().HayDatos = 1;
    EXPECT_EQ(En(502), 1);
}

TEST_F(Respaldo, SinEscritorNoPasaNada)
{
    InstalaEscritorRespaldo(nullptr);
    EXPECT_EQ(En(61), 0);
}

TEST_F(Respaldo, ElTrabajoSinGuardarSigueMarcadoYLaHistoriaIntacta)
{
    // The writer will now zero both modified flags, so the 1s expected below show that the timed
    // backup puts them back after it returns.
    escritorLimpiaBanderas = true;
    Escuela().DatosModificados = 1;
    Escuela().SolucionModificada = 1;
    VaciaHistoria();
    CopiaCampo(Historia[4], "/datos/centro.dat");
    EXPECT_EQ(En(61), 1);
    EXPECT_EQ(Escuela().DatosModificados, 1);
    EXPECT_EQ(Escuela().SolucionModificada, 1);
    EXPECT_STREQ(Historia[4], "/datos/centro.dat");
    EXPECT_EQ(Historia[3][0], '\0');
    VaciaHistoria();
}

TEST_F(Respaldo, ElArchivoQuedaEnLaCarpetaDelPrograma)
{
    CopiaCampo(NombreRespaldo, "../../tmp/fuera");
    EXPECT_EQ(RutaRespaldo(), dir / "fuera.DAT");
    CopiaCampo(NombreRespaldo, "");
    EXPECT_EQ(RutaRespaldo(), dir / "RESPALDO.DAT");
}

TEST(NombreRespaldo, NombresSolos)
{
    struct Caso
    {
        // A path keeps only its last part, a name with nothing usable becomes RESPALDO, and 300
        // letters are cut to 255.
        std::string entrada, salida;
    } casos[] = {
        {"COPIA", "COPIA"},    {"  copia  ", "copia"},  {"a/b/c", "c"},
        {"c:x", "x"},          {"..", "RESPALDO"},      {"", "RESPALDO"},
        {"dir\\", "RESPALDO"}, {"mal\x01", "RESPALDO"}, {std::string(300, 'n'), std::string(255, 'n')},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NombreRespaldoSeguro(c.entrada), c.salida) << c.entrada;
}

} // namespace
