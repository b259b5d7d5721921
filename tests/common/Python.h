#pragma once
// Tests that check against independent Python tools look for the interpreter
// that has what they need.
#include "platform/Archivos.h"
#include "platform/Procesos.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace tvtest {

// The exit code of `p`, awaited within `plazo`: a helper still running then
// is ended and the answer is -1, a failure instead of a hang.
inline int EsperaProcesoAcotado(plat::Proceso& p, std::chrono::milliseconds plazo = std::chrono::seconds(120))
{
    const auto fin = std::chrono::steady_clock::now() + plazo;
    while (p.Valido()) {
        siginfo_t info{};
        // Ended (or gone): left unreaped here, for EsperaProceso's code.
        if (::waitid(P_PID, static_cast<id_t>(p.pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
            info.si_pid == p.pid)
            return plat::EsperaProceso(p);
        if (std::chrono::steady_clock::now() >= fin) {
            plat::TerminaProceso(p);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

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
        if (EsperaProcesoAcotado(p) == 0) return c;
    }
    return {};
}

} // namespace tvtest
