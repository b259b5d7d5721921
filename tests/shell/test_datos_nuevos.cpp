// A new data set: the parameters a new school starts with and the anonymous
// file's path.
#include "shell/DatosNuevos.h"

#include "common/ModeloLimpio.h"
#include "model/Modelo.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using DatosNuevos = tvtest::ConModeloLimpio;

TEST_F(DatosNuevos, ParametrosDeUnCentroNuevo)
{
    const struct
    {
        const char* nombre;
        int* valor;
        int esperado;
    } parametros[] = {
        {"NumDias", &NumDias, 5},
        {"NumHoras", &NumHoras, 6},
        {"Corte1", &Corte1, 0},
        {"Corte2", &Corte2, 0},
        {"Corte3", &Corte3, 0},
        {"Corte4", &Corte4, 0},
        {"Corte5", &Corte5, 0},
        {"Corte6", &Corte6, 0},
        {"MaxHorasProfDia", &MaxHorasProfDia, 5},
        {"MinHorasProfDia", &MinHorasProfDia, 2},
        {"MediasHoras", &MediasHoras, 0},
        {"VistaPrGrAs", &VistaPrGrAs, 0},
        {"ProfIndeterminado", &ProfIndeterminado, 0},
        {"AulaIndeterminada", &AulaIndeterminada, 0},
        {"ConexionesFlexibles", &ConexionesFlexibles, 0},
        {"MacrosPref", &MacrosPref, 0},
        {"ImpedirCambiarNombres", &ImpedirCambiarNombres, 0},
    };
    // The school open before: every parameter otherwise, a long week of
    // half hours cut in three blocks (cuts at or after the day's end cut
    // nothing).
    for (const auto& p : parametros)
        *p.valor = p.esperado + 1;
    NumDias = 6;
    NumHoras = 9;
    Corte1 = 3;
    Corte2 = 6;
    Corte3 = Corte4 = Corte5 = Corte6 = 9;
    ReconstruyeBloquesDia();
    ASSERT_EQ(NumBloquesDia, 3);

    PonParametrosCentroNuevo();
    for (const auto& p : parametros)
        EXPECT_EQ(*p.valor, p.esperado) << p.nombre;
    // The blocks of the old day go with it: one block, the whole new day.
    EXPECT_EQ(NumBloquesDia, 1);
    EXPECT_EQ(LimitesBloquesDia[0], 0);
    EXPECT_EQ(LimitesBloquesDia[1], -1);
}

TEST(RutaDatosNuevos, CarpetaYArchivoAnonimo)
{
    const struct
    {
        const char* leida;
        const char* carpeta;
        const char* archivo;
    } casos[] = {
        {"/datos/centro", "/datos/centro", "/datos/centro/anonimo.dat"},
        {"/datos/centro/", "/datos/centro", "/datos/centro/anonimo.dat"},
        {"/datos/centro//", "/datos/centro", "/datos/centro/anonimo.dat"},
        {"/", "/", "/anonimo.dat"},
        // A folder written the Windows way keeps its separator.
        {"C:\\Horarios\\", "C:\\Horarios", "C:\\Horarios\\anonimo.dat"},
        {"D:\\datos/centro", "D:\\datos/centro", "D:\\datos/centro\\anonimo.dat"},
        {"datos", "datos", "datos/anonimo.dat"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.leida);
        const std::string carpeta = CarpetaDatosNuevos(c.leida);
        EXPECT_EQ(carpeta, c.carpeta);
        EXPECT_EQ(RutaAnonima(carpeta), c.archivo);
    }
}

TEST(RutaDatosNuevos, SinCarpetaLaActual)
{
    // An empty path setting must not put the file in the root of the disk.
    const std::string actual = std::filesystem::current_path().string();
    EXPECT_EQ(CarpetaDatosNuevos(""), actual);
    EXPECT_EQ(RutaAnonima(CarpetaDatosNuevos("")),
              (std::filesystem::current_path() / "anonimo.dat").string());
}

} // namespace
