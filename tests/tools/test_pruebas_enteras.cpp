// scripts/pruebas-enteras.sh run on a build that is not the tree's own (a
// copy, a Release build elsewhere): its test programs start that build's
// programs, never those of the tree they were compiled in, and what the run
// writes goes where the caller says, nothing into the build it tests.
#include "common/CarpetaTemporal.h"
#include "common/Compilacion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// Every path below `raiz`, relative to it.
std::set<std::string> Contenido(const fs::path& raiz)
{
    std::set<std::string> r;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(raiz))
        r.insert(fs::relative(e.path(), raiz).string());
    return r;
}

} // namespace

TEST(PruebasEnteras, OtraCompilacionPruebaSusProgramasYEscribeDondeSeLeDice)
{
    tvtest::CarpetaTemporal carpeta;
    const fs::path otra = carpeta / "otra";
    fs::create_directories(otra / "bin");
    fs::create_directories(otra / "tests");
    // This very test program, in the other build, beside a plantillas-base of
    // that build's own that says it ran.
    fs::copy_file(fs::read_symlink("/proc/self/exe"), otra / "bin" / "test_tools");
    const fs::path propio = otra / "bin" / "plantillas-base";
    std::ofstream(propio) << "#!/bin/sh\necho \"$@\" > '" << (carpeta / "ejecutado").string() << "'\n";
    fs::permissions(propio, fs::perms::owner_all, fs::perm_options::add);
    const std::set<std::string> antes = Contenido(otra);

    // Folders given relative to where the caller stands.
    const std::string orden = "cd '" + carpeta.Ruta().string() +
                              "' && TV_COMPILACION=otra TV_SALIDA=salida TV_PARALELO=1 TV_LIMITE=300 "
                              "timeout 400 '" TV_SOURCE_DIR "/scripts/pruebas-enteras.sh' "
                              "--gtest_filter='PlantillasBase.*' >guion.log 2>&1";
    (void)std::system(orden.c_str());
    EXPECT_TRUE(fs::exists(carpeta / "ejecutado")) << "the other build's plantillas-base did not run";
    EXPECT_TRUE(fs::exists(carpeta / "salida" / "test_tools.log"));
    EXPECT_EQ(Contenido(otra), antes) << "the run wrote into the build it tested";
}
