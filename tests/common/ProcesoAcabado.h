#pragma once
// Whether a process a test started, or one that process started in turn, is
// gone.
#include <fstream>
#include <string>
#include <sys/types.h>

namespace tvtest {

// No such process, or one that has ended and waits only to be reaped by
// whoever adopted it.
inline bool Acabado(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string linea;
    if (!std::getline(stat, linea)) return true;
    const size_t p = linea.rfind(')');
    return p != std::string::npos && p + 2 < linea.size() && linea[p + 2] == 'Z';
}

} // namespace tvtest
