// The presentation settings and the language are objects put in use by a
// scope: what the readers write goes into the one in use, and the one in use
// before comes back, untouched, when the scope ends.
#include "model/FormatoCelda.h"
#include "model/Idioma.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

using namespace modelo;

namespace {

const std::string Fixture = std::string(TV_TEST_DATA_DIR) + "/idioma/Prueba.IDI";

TEST(PresentacionEnUso, LosLectoresEscribenEnLaDeSuAmbitoYLaAnteriorVuelveIntacta)
{
    TPresentacion& fuera = PresentacionActual();
    {
        TPresentacion propia;
        PresentacionEnUso enUso(propia);
        EXPECT_EQ(&PresentacionActual(), &propia);
        FormatosCeldaPorDefecto();
        CopiaCampo(PresentacionActual().NombrePlantilla, "ESO");
        PresentacionActual().PosSplitPlantilla1 = 7;
        EXPECT_EQ(propia.FormatosCelda[FormatoAulas].AnchoCelda, 136);
        EXPECT_STREQ(propia.NombrePlantilla, "ESO");
    }
    EXPECT_EQ(&PresentacionActual(), &fuera);
    EXPECT_EQ(fuera.FormatosCelda[FormatoAulas].AnchoCelda, 0);
    EXPECT_STREQ(fuera.NombrePlantilla, "");
    EXPECT_EQ(fuera.PosSplitPlantilla1, 450);
}

TEST(PresentacionEnUso, UnaNuevaTieneLasHorasYPalabrasDeSerie)
{
    const TPresentacion p;
    EXPECT_STREQ(p.TextosImpresion[TextoHorario], "HORARIO");
    EXPECT_STREQ(p.TextosImpresion[TextoAula], "AULA");
    EXPECT_STREQ(p.TextosHoras[0].Texto, "1");
    EXPECT_STREQ(p.TextosHoras[1].Texto, "1\xBD");
    EXPECT_EQ(InicioTextoHora(p.TextosHoras[3]), "02:30");
    EXPECT_EQ(MinutosTextoHora(p.TextosHoras[3]), "30");
    EXPECT_STREQ(p.FuenteInterfaz.Nombre, "Arial");
    EXPECT_EQ(p.PosSplitPlantilla2, 540);
}

TEST(IdiomaEnUso, ElArchivoYLosTextosSonDelIdiomaDeSuAmbito)
{
    TIdioma& fuera = IdiomaActual();
    {
        TIdioma propio;
        IdiomaEnUso enUso(propio);
        AbreIdioma(Fixture);
        TraduceTitulosYDias();
        EXPECT_EQ(propio.TituloAtencion, "\xA1"
                                         "Cuidado!");
        EXPECT_STREQ(propio.NombresDias[0], "Lunes-ES");
        EXPECT_NE(IniIdioma(), nullptr);
    }
    // The file went with its language: lookups give the built-in texts again.
    EXPECT_EQ(&IdiomaActual(), &fuera);
    EXPECT_EQ(IniIdioma(), nullptr);
    EXPECT_EQ(TraduceTexto("SAtencion", "Atenci\xF3n"), "Atenci\xF3n");
    EXPECT_EQ(fuera.TituloAtencion, "Atenci\xF3n");
    EXPECT_STREQ(fuera.NombresDias[0], "LUNES");
    EXPECT_STREQ(fuera.NombreIdioma, "Castellano");
}

// Each test starts with a presentation and a language of its own: the first of
// these two leaves changes behind, the second must not see them. Each runs
// alone as well (CTest gives every test a process of its own), where both
// only see a fresh start; the third runs the two, in order, in one process.
TEST(CadaPruebaConLosSuyos, UnaPruebaCambiaPresentacionEIdioma)
{
    EXPECT_STREQ(PresentacionActual().TextosImpresion[TextoHorario], "HORARIO");
    CopiaCampo(PresentacionActual().TextosImpresion[TextoHorario], "CAMBIADO");
    CopiaCampo(IdiomaActual().NombreIdioma, "Otro");
    AbreIdioma(Fixture);
}

TEST(CadaPruebaConLosSuyos, LaSiguienteNoVeLosCambios)
{
    EXPECT_STREQ(PresentacionActual().TextosImpresion[TextoHorario], "HORARIO");
    EXPECT_STREQ(IdiomaActual().NombreIdioma, "Castellano");
    EXPECT_EQ(IniIdioma(), nullptr);
}

TEST(CadaPruebaConLosSuyos, LasDosSeguidasEnUnMismoProceso)
{
    const std::string orden =
        "'" + std::filesystem::read_symlink("/proc/self/exe").string() +
        "' --gtest_color=no --gtest_filter=CadaPruebaConLosSuyos.UnaPruebaCambiaPresentacionEIdioma:"
        "CadaPruebaConLosSuyos.LaSiguienteNoVeLosCambios 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> programa(popen(orden.c_str(), "r"), pclose);
    ASSERT_TRUE(programa) << orden;
    std::string salida;
    for (char b[4096]; fgets(b, sizeof b, programa.get());)
        salida += b;
    const int estado = pclose(programa.release());
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << salida;
    // Both ran, in that order.
    const size_t primera =
        salida.find("[       OK ] CadaPruebaConLosSuyos.UnaPruebaCambiaPresentacionEIdioma");
    const size_t segunda = salida.find("[       OK ] CadaPruebaConLosSuyos.LaSiguienteNoVeLosCambios");
    EXPECT_NE(primera, std::string::npos) << salida;
    EXPECT_NE(segunda, std::string::npos) << salida;
    EXPECT_LT(primera, segunda) << salida;
}

} // namespace
