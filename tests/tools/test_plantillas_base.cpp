// plantillas-base, as run.sh runs it: it writes the seed tables and the stock
// templates into a program folder, and leaves a template the user already
// has as it is.
#include "common/CarpetaTemporal.h"
#include "common/Compilacion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

int Ejecuta(const fs::path& carpeta)
{
    const std::string orden = (tvtest::CarpetaProgramas() / "plantillas-base").string() + " '" +
                              TV_SOURCE_DIR + "/resources/plantillas' '" + carpeta.string() + "' 2>&1";
    return std::system(orden.c_str());
}

TEST(PlantillasBase, EscribeLaSemillaYLasPlantillasDeSerieUnaVez)
{
    tvtest::CarpetaTemporal carpeta;
    ASSERT_EQ(Ejecuta(carpeta.Ruta()), 0);
    for (const char* t : {"NomAsgpl.dbf", "NivCurPl.dbf", "AsigCurPl.dbf"}) {
        EXPECT_TRUE(fs::exists(carpeta / "plantillas" / t)) << t;
        EXPECT_TRUE(fs::exists(carpeta.Ruta() / "plantillas" / "general" / t)) << t;
    }
    const fs::path nombres = carpeta.Ruta() / "plantillas" / "general" / "NomAsgpl.dbf";
    EXPECT_GT(fs::file_size(nombres), fs::file_size(carpeta / "plantillas" / "NomAsgpl.dbf"));

    // The user's template stays as it is.
    std::ofstream(nombres, std::ios::binary | std::ios::trunc) << "mio";
    ASSERT_EQ(Ejecuta(carpeta.Ruta()), 0);
    EXPECT_EQ(fs::file_size(nombres), 3u);
}

} // namespace
