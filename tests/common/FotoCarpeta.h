#pragma once
// What a folder holds, to tell whether anything under it changed: every
// entry by its path, with the bytes of a file, the target of a symbolic link
// (never followed), "/" for a folder and "|" for anything else; a file past a
// mebibyte only by its size.
#include "platform/Archivos.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

namespace tvtest {

using FotoCarpeta = std::map<std::string, std::string>;

inline FotoCarpeta FotografiaUnaVez(const std::filesystem::path& carpeta)
{
    namespace fs = std::filesystem;
    FotoCarpeta f;
    for (const fs::directory_entry& d : fs::recursive_directory_iterator(carpeta)) {
        const std::string rel = fs::relative(d.path(), carpeta).generic_string();
        std::string& v = f[rel];
        if (d.is_symlink())
            v = "-> " + fs::read_symlink(d.path()).string();
        else if (d.is_directory())
            v = "/";
        else if (!d.is_regular_file())
            v = "|";
        else if (d.file_size() > (1u << 20))
            v = "<" + std::to_string(d.file_size()) + " bytes>";
        else
            plat::LeeArchivo(d.path(), v);
    }
    return f;
}

// A program still starting may remove a temporary of its own while the
// folder is walked: the walk is taken again, a few times, until it sees the
// folder whole.
inline FotoCarpeta Fotografia(const std::filesystem::path& carpeta)
{
    for (int intento = 1;; ++intento) {
        try {
            return FotografiaUnaVez(carpeta);
        } catch (const std::filesystem::filesystem_error& e) {
            if (e.code() != std::errc::no_such_file_or_directory || intento == 5 ||
                !std::filesystem::exists(carpeta))
                throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace tvtest
