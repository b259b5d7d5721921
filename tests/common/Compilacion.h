#pragma once
// The build a test program belongs to, found from the running program itself
// (/proc/self/exe), never from a path compiled into it: a build copied, or
// run by scripts/pruebas-enteras.sh from another tree, starts its own
// programs and keeps its own captures, not those of the tree it was first
// compiled in.
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tvtest {

// The folder of the running test program: the build's bin/, where the
// programs it tests are.
inline std::filesystem::path CarpetaProgramas()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// Where the window tests leave their captures, made when missing: the folder
// TV_CAPTURAS names (a run that keeps its output out of the build), else the
// build's capturas/.
inline std::filesystem::path CarpetaCapturas()
{
    const char* dada = std::getenv("TV_CAPTURAS");
    const std::filesystem::path carpeta =
        dada && *dada ? std::filesystem::path(dada) : CarpetaProgramas().parent_path() / "capturas";
    std::error_code ec;
    std::filesystem::create_directories(carpeta, ec);
    return carpeta;
}

} // namespace tvtest
