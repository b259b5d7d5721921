#pragma once
// Counts the exclusive locks the work tables take while this lives (each
// write of a row or a batch over a work table's file takes one); the locks
// are still taken as flock takes them.
#include "platform/LoteEnSitio.h"

#include <sys/file.h>
#include <utility>

namespace tvtest {

class CerrojosContados
{
  public:
    CerrojosContados()
        : anterior_(plat::InstalaLlamadaCerrojo([this](int fd, int op) {
              if (op & LOCK_EX) ++exclusivos_;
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
    int exclusivos_ = 0;
    plat::LlamadaCerrojo anterior_;
};

} // namespace tvtest
