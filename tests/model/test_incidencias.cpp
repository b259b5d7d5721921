/*
 * Runs the incident list through its whole cycle: emptied for a folder, filled with notes, saved
 * to that folder's table and read back from it. The notes build up in memory shared by the whole
 * process, so no object is passed between the calls, and the fixture clears that memory after each
 * test. The calls that empty and save answer 1 when done and 0 on failure, while reading back
 * answers true or false.
 */
#include "common/CarpetaTemporal.h"
#include "common/CerrojosContados.h"
#include "common/FalloEnDisco.h"
#include "model/Incidencias.h"
#include "platform/tablas/Tabla.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace modelo;

namespace {

class IncidenciasPrueba : public ::testing::Test
{
  protected:
    // Without this, notes left in memory, such as the one CarpetaInexistente cannot save, would
    // pass to the next test in the same process.
    void TearDown() override { OlvidaIncidencias(); }
};

} // namespace

TEST_F(IncidenciasPrueba, UnaFilaPorLineaEnOrdenDeLinea)
{
    tvtest::CarpetaTemporal dir;
    const std::string carpeta = dir.Ruta().string();
    ASSERT_EQ(VaciaIncidencias(carpeta), 1);
    EXPECT_EQ(AnotaIncidenciaProfesor(7, "MAT  1A   *    AUL  1.0"), 1);
    EXPECT_EQ(AnotaIncidenciaProfesor(7, "otra sesion de la misma linea"), 0);
    EXPECT_EQ(AnotaIncidencia(2, std::string(300, 'x')), 1);
    EXPECT_EQ(NumIncidencias(), 2);
    ASSERT_EQ(GuardaIncidencias(carpeta), 1);
    ASSERT_EQ(GuardaIncidencias(carpeta), 1) << "writing again adds nothing";

    std::vector<TIncidencia> filas;
    ASSERT_TRUE(LeeTablaIncidencias(filas, carpeta));
    ASSERT_EQ(filas.size(), 2u);
    // Noted as 7 then 2, read back as 2 then 7.
    EXPECT_EQ(filas[0].NASIG, 2);
    EXPECT_EQ(filas[0].TEXTO, std::string(AnchoTextoIncidencia, 'x'));
    EXPECT_EQ(filas[1].NASIG, 7);
    EXPECT_EQ(filas[1].TEXTO,
              "Compruebe si el profesor de la asignatura MAT  1A   *    AUL  1.0 es correcto.");

    // the next run starts empty, in memory and in the table
    ASSERT_EQ(VaciaIncidencias(carpeta), 1);
    EXPECT_EQ(NumIncidencias(), 0);
    ASSERT_TRUE(LeeTablaIncidencias(filas, carpeta));
    EXPECT_TRUE(filas.empty());
}

// A table whose look fails is not missing: writing the list does not make
// it again over the rows it holds, and says it failed.
TEST_F(IncidenciasPrueba, UnaTablaQueNoSeVeNoSeRehace)
{
    tvtest::CarpetaTemporal dir;
    const std::string carpeta = dir.Ruta().string();
    ASSERT_EQ(VaciaIncidencias(carpeta), 1);
    EXPECT_EQ(AnotaIncidencia(2, "antes"), 1);
    ASSERT_EQ(GuardaIncidencias(carpeta), 1);
    OlvidaIncidencias();
    EXPECT_EQ(AnotaIncidencia(5, "despu\xE9s"), 1);
    {
        // The fault lasts for this block only, so the read below sees the real table.
        const tvtest::FalloEnDisco fallo(tvtest::LlamadaDisco::Estado,
                                         plat::RutaTabla(carpeta, TablaIncidenciasNombre));
        EXPECT_EQ(GuardaIncidencias(carpeta), 0);
    }
    std::vector<TIncidencia> filas;
    ASSERT_TRUE(LeeTablaIncidencias(filas, carpeta));
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].NASIG, 2);
}

// In the program folder, whose tables are work tables, the list is written
// as one batch: its table's lock is taken as often for three rows as for one.
TEST_F(IncidenciasPrueba, LaListaSeEscribeBajoUnSoloCerrojo)
{
    tvtest::CarpetaTemporal dir;
    const std::string carpeta = dir.Ruta().string();
    plat::BaseDatos programa("Programa", dir.Ruta());
    programa.FijaApertura(plat::Apertura::Trabajo);
    programa.Abre();
    tvtest::CerrojosContados escrituras;
    // Counts the locks of the save alone: the first Toma drops those of the emptying, the second
    // comes before the read.
    const auto cerrojos = [&](int filas) {
        // EXPECT, since ASSERT returns no value and cannot be used in a lambda that returns an
        // int.
        EXPECT_EQ(VaciaIncidencias(carpeta), 1);
        for (int i = 0; i < filas; ++i)
            AnotaIncidencia(i + 1, "incidencia " + std::to_string(i));
        (void)escrituras.Toma();
        EXPECT_EQ(GuardaIncidencias(carpeta), 1);
        const int tomados = escrituras.Toma();
        std::vector<TIncidencia> leidas;
        EXPECT_TRUE(LeeTablaIncidencias(leidas, carpeta));
        EXPECT_EQ(leidas.size(), static_cast<size_t>(filas));
        return tomados;
    };
    // Each call empties the list first, so the order in which the two run does not matter.
    EXPECT_EQ(cerrojos(3), cerrojos(1));
}

TEST_F(IncidenciasPrueba, SinIncidenciasNoHayFilas)
{
    tvtest::CarpetaTemporal dir;
    const std::string carpeta = dir.Ruta().string();
    std::vector<TIncidencia> filas;
    // A missing table reads as success with no rows, not as a failure.
    ASSERT_TRUE(LeeTablaIncidencias(filas, carpeta)) << "no table yet";
    EXPECT_TRUE(filas.empty());
    ASSERT_EQ(VaciaIncidencias(carpeta), 1);
    ASSERT_EQ(GuardaIncidencias(carpeta), 1);
    ASSERT_TRUE(LeeTablaIncidencias(filas, carpeta));
    EXPECT_TRUE(filas.empty());
}

TEST_F(IncidenciasPrueba, CarpetaInexistente)
{
    EXPECT_EQ(VaciaIncidencias("/no/existe/esta/carpeta"), 0);
    AnotaIncidencia(1, "x");
    EXPECT_EQ(GuardaIncidencias("/no/existe/esta/carpeta"), 0);
}
