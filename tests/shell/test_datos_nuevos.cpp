// A new data set: the parameters a new school starts with and the anonymous
// file's path.
#include "shell/DatosNuevos.h"

#include "common/ModeloLimpio.h"
#include "common/Restaura.h"
#include "model/Escuela.h"
#include "model/FormatoCelda.h"
#include "model/Modelo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

using namespace entorno;
using namespace modelo;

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
        {"NumDias", &Escuela().NumDias, 5},
        {"NumHoras", &Escuela().NumHoras, 6},
        {"Corte1", &Escuela().Corte1, 0},
        {"Corte2", &Escuela().Corte2, 0},
        {"Corte3", &Escuela().Corte3, 0},
        {"Corte4", &Escuela().Corte4, 0},
        {"Corte5", &Escuela().Corte5, 0},
        {"Corte6", &Escuela().Corte6, 0},
        {"MaxHorasProfDia", &Escuela().MaxHorasProfDia, 5},
        {"MinHorasProfDia", &Escuela().MinHorasProfDia, 2},
        {"MediasHoras", &Escuela().MediasHoras, 0},
        {"VistaPrGrAs", &Escuela().VistaPrGrAs, 0},
        {"ProfIndeterminado", &Escuela().ProfIndeterminado, 0},
        {"AulaIndeterminada", &Escuela().AulaIndeterminada, 0},
        {"ConexionesFlexibles", &Escuela().ConexionesFlexibles, 0},
        {"MacrosPref", &Escuela().MacrosPref, 0},
        {"ImpedirCambiarNombres", &Escuela().ImpedirCambiarNombres, 0},
    };
    // The school open before: every parameter otherwise, a long week of
    // half hours cut in three blocks (cuts at or after the day's end cut
    // nothing).
    for (const auto& p : parametros)
        *p.valor = p.esperado + 1;
    Escuela().NumDias = 6;
    Escuela().NumHoras = 9;
    Escuela().Corte1 = 3;
    Escuela().Corte2 = 6;
    Escuela().Corte3 = Escuela().Corte4 = Escuela().Corte5 = Escuela().Corte6 = 9;
    ReconstruyeBloquesDia();
    ASSERT_EQ(Escuela().NumBloquesDia, 3);
    std::array<TFormatoCelda, NumFormatosCelda> formatos;
    std::copy(std::begin(PresentacionActual().FormatosCelda), std::end(PresentacionActual().FormatosCelda),
              formatos.begin());
    tvtest::AlSalir vuelve(
        [&] { std::copy(formatos.begin(), formatos.end(), PresentacionActual().FormatosCelda); });
    PresentacionActual().FormatosCelda[0].HoraHasta = 5; // a shorter day's views
    PresentacionActual().FormatosCelda[3].HoraDesde = 2;
    PresentacionActual().FormatosCelda[3].HoraHasta = 4;

    PonParametrosCentroNuevo();
    for (const TFormatoCelda& f : PresentacionActual().FormatosCelda) {
        EXPECT_EQ(f.HoraDesde, 1);
        EXPECT_EQ(f.HoraHasta, 6) << "every view shows the new day whole";
    }
    for (const auto& p : parametros)
        EXPECT_EQ(*p.valor, p.esperado) << p.nombre;
    // The blocks of the old day go with it: one block, the whole new day.
    EXPECT_EQ(Escuela().NumBloquesDia, 1);
    EXPECT_EQ(Escuela().LimitesBloquesDia[0], 0);
    EXPECT_EQ(Escuela().LimitesBloquesDia[1], -1);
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
