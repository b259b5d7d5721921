#pragma once
// What a run did to the disk, in order: every step the disk probe sees (each
// flush with the whole path of the file or folder it flushes, each rename and
// write with its file) and the marks a test adds between them (the steps a
// journal's change reports through its cut seam). Read to name the flushes a
// change must make and where they fall; the probe passes every step.
#include "platform/Archivos.h"

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tvtest {

class RegistroDisco
{
  public:
    struct Paso
    {
        bool marca = false;         // a mark of the test's, `texto`
        plat::PasoDisco disco{};    // else the disk's step, on `ruta`
        std::filesystem::path ruta; // as the file system resolves it
        std::string texto;
    };

    RegistroDisco()
        : anterior_(plat::InstalaSondaDisco([this](plat::PasoDisco p, const std::filesystem::path& a) {
              pasos_.push_back({false, p, Normal(a), {}});
              return true;
          }))
    {
    }
    ~RegistroDisco() { plat::InstalaSondaDisco(std::move(anterior_)); }
    RegistroDisco(const RegistroDisco&) = delete;
    RegistroDisco& operator=(const RegistroDisco&) = delete;

    void Marca(const std::string& texto) { pasos_.push_back({true, {}, {}, texto}); }
    const std::vector<Paso>& Pasos() const { return pasos_; }

    // The index of the first mark `texto` (or whose text starts so, with
    // `prefijo`) at or after `desde`, and of the last one before `hasta`;
    // -1 when there is none.
    long Primera(const std::string& texto, size_t desde = 0, bool prefijo = false) const
    {
        for (size_t i = desde; i < pasos_.size(); ++i)
            if (pasos_[i].marca && Es(pasos_[i].texto, texto, prefijo)) return static_cast<long>(i);
        return -1;
    }
    long Ultima(const std::string& texto, bool prefijo = false) const
    {
        for (size_t i = pasos_.size(); i-- > 0;)
            if (pasos_[i].marca && Es(pasos_[i].texto, texto, prefijo)) return static_cast<long>(i);
        return -1;
    }
    // The index of the first disk step `p` on `ruta` at or after `desde`; -1
    // when none.
    long PrimerPaso(plat::PasoDisco p, const std::filesystem::path& ruta, size_t desde = 0) const
    {
        const std::filesystem::path r = Normal(ruta);
        for (size_t i = desde; i < pasos_.size(); ++i)
            if (!pasos_[i].marca && pasos_[i].disco == p && pasos_[i].ruta == r) return static_cast<long>(i);
        return -1;
    }
    // What was flushed between steps `desde` and `hasta` (both excluded).
    std::set<std::filesystem::path> Sincronizados(long desde, long hasta) const
    {
        std::set<std::filesystem::path> v;
        for (long i = desde + 1; i >= 0 && i < hasta && i < static_cast<long>(pasos_.size()); ++i)
            if (!pasos_[i].marca && pasos_[i].disco == plat::PasoDisco::Sincronizacion)
                v.insert(pasos_[i].ruta);
        return v;
    }

    // Called inside probes, whose errno chooses the failure they play: the
    // look-up's own errno (EINVAL from reading a name that is no link) must
    // not reach the writer as the disk's reason.
    static std::filesystem::path Normal(const std::filesystem::path& p)
    {
        const int antes = errno;
        std::error_code ec;
        const std::filesystem::path n = std::filesystem::weakly_canonical(p, ec);
        errno = antes;
        return ec ? p.lexically_normal() : n;
    }

  private:
    static bool Es(const std::string& t, const std::string& buscado, bool prefijo)
    {
        return prefijo ? t.rfind(buscado, 0) == 0 : t == buscado;
    }

    std::vector<Paso> pasos_;
    plat::SondaDisco anterior_;
};

} // namespace tvtest
