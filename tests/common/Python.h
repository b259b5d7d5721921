#pragma once
// Tests that check against independent Python tools look for the interpreter
// that has what they need.
#include "platform/Archivos.h"
#include "platform/Procesos.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace tvtest {

// The first python3 that can import `modulo` (processes start without a
// shell, so PATH is searched here). Debian's own comes first: it has the
// system's packages.
inline std::filesystem::path PythonCon(const std::string& modulo)
{
    std::vector<std::filesystem::path> candidatos{"/usr/bin/python3", "/usr/local/bin/python3"};
    if (const char* path = std::getenv("PATH")) {
        std::stringstream ss(path);
        std::string dir;
        while (std::getline(ss, dir, ':'))
            if (!dir.empty()) candidatos.push_back(std::filesystem::path(dir) / "python3");
    }
    for (const std::filesystem::path& c : candidatos) {
        if (!plat::ExisteArchivo(c)) continue;
        plat::Proceso p = plat::IniciaProceso(c, {"-c", "import " + modulo});
        if (plat::EsperaProceso(p) == 0) return c;
    }
    return {};
}

} // namespace tvtest
