#pragma once
// A full disk under one table: while the object lives, every write, flush
// and rename of the table's files and of the temporaries made for them (the
// disk probe's steps on a name that starts with the table's file name, its
// case aside) fails with ENOSPC; every other step goes through. What a user
// meets when the disk fills up under a command that writes that table.
#include "platform/Archivos.h"
#include "platform/Win1252.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>

namespace tvtest {

class DiscoLleno
{
  public:
    explicit DiscoLleno(const std::filesystem::path& tabla)
        : nombre_(plat::MinusculasAscii(tabla.filename().string())),
          anterior_(plat::InstalaSondaDisco([this](plat::PasoDisco, const std::filesystem::path& a) {
              if (plat::MinusculasAscii(a.filename().string()).rfind(nombre_, 0) != 0) return true;
              ++fallos_;
              errno = ENOSPC;
              return false;
          }))
    {
    }
    ~DiscoLleno() { plat::InstalaSondaDisco(std::move(anterior_)); }
    DiscoLleno(const DiscoLleno&) = delete;
    DiscoLleno& operator=(const DiscoLleno&) = delete;
    // How many steps failed so far.
    int Fallos() const { return fallos_; }

  private:
    std::string nombre_;
    int fallos_ = 0;
    plat::SondaDisco anterior_;
};

} // namespace tvtest
