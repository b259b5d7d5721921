#pragma once
// The disk failing one flush of a run, as a failing disk would: while the
// object lives, the k-th flush (from 1) the disk probe sees fails and every
// other step goes through. `Fallada()` tells whether the run came that far:
// a test fails each flush in turn until a run makes fewer.
#include "platform/Archivos.h"

#include <filesystem>
#include <utility>

namespace tvtest {

class SincronizacionFallida
{
  public:
    explicit SincronizacionFallida(int k)
        : anterior_(plat::InstalaSondaDisco([this, k](plat::PasoDisco p, const std::filesystem::path&) {
              if (p != plat::PasoDisco::Sincronizacion || ++vistas_ != k) return true;
              fallada_ = true;
              return false;
          }))
    {
    }
    ~SincronizacionFallida() { plat::InstalaSondaDisco(std::move(anterior_)); }
    SincronizacionFallida(const SincronizacionFallida&) = delete;
    SincronizacionFallida& operator=(const SincronizacionFallida&) = delete;

    bool Fallada() const { return fallada_; }

  private:
    int vistas_ = 0;
    bool fallada_ = false;
    plat::SondaDisco anterior_;
};

} // namespace tvtest
