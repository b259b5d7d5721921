#pragma once
// A file system that keeps no locks, as a share mounted without them: while
// this lives, every lock a work table asks for is refused with ENOLCK, as
// such a system refuses it. A child process forked meanwhile meets the same.
#include "platform/LoteEnSitio.h"

#include <cerrno>
#include <utility>

namespace tvtest {

class SinCerrojos
{
  public:
    SinCerrojos()
        : anterior_(plat::InstalaLlamadaCerrojo([](int, int) {
              errno = ENOLCK;
              return -1;
          }))
    {
    }
    ~SinCerrojos() { plat::InstalaLlamadaCerrojo(std::move(anterior_)); }
    SinCerrojos(const SinCerrojos&) = delete;
    SinCerrojos& operator=(const SinCerrojos&) = delete;

  private:
    plat::LlamadaCerrojo anterior_;
};

} // namespace tvtest
