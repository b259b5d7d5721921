#pragma once
// Counts the exclusive locks the work tables take while this lives (each
// write of a row or a batch over a work table's file takes one), not those
// of the temporaries a whole new file is written through; the locks are
// still taken as flock takes them.
#include "platform/tablas/CerrojoEnArchivo.h"
#include "platform/tablas/TemporalesHuerfanos.h"

#include <climits>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace tvtest {

class CerrojosContados
{
  public:
    CerrojosContados()
        : anterior_(plat::InstalaLlamadaCerrojo([this](int fd, int op) {
              if ((op & LOCK_EX) && !DeTemporal(fd)) ++exclusivos_;
              return ::flock(fd, op);
          }))
    {
    }
    ~CerrojosContados() { plat::InstalaLlamadaCerrojo(std::move(anterior_)); }
    CerrojosContados(const CerrojosContados&) = delete;
    CerrojosContados& operator=(const CerrojosContados&) = delete;

    // The exclusive locks taken since this was made or last asked, and starts again.
    int Toma() { return std::exchange(exclusivos_, 0); }

  private:
    static bool DeTemporal(int fd)
    {
        char ruta[PATH_MAX] = {};
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), ruta, sizeof ruta - 1);
        return n > 0 &&
               std::string(ruta, static_cast<size_t>(n)).find(plat::kMarcaTemporal) != std::string::npos;
    }

    int exclusivos_ = 0;
    plat::LlamadaCerrojo anterior_;
};

} // namespace tvtest
