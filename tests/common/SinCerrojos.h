#pragma once
// A file system that keeps no locks, as a share mounted without them: while
// this lives, every lock a table or a temporary asks for is refused with
// ENOLCK, as such a system refuses it. A child process forked meanwhile
// meets the same. What the program kept to tell the user of the folders it
// met so is forgotten with it.
#include "platform/tablas/CerrojoEnArchivo.h"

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
    ~SinCerrojos()
    {
        plat::InstalaLlamadaCerrojo(std::move(anterior_));
        plat::OlvidaAvisosSinCerrojos();
    }
    SinCerrojos(const SinCerrojos&) = delete;
    SinCerrojos& operator=(const SinCerrojos&) = delete;

  private:
    plat::LlamadaCerrojo anterior_;
};

} // namespace tvtest
