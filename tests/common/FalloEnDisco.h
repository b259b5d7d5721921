#pragma once
// A disk that fails one look: the `n`-th stat, listing, open of a folder or
// removal (from 1) of one path (or of any, when none is given) fails with
// the error given (EIO by default), once or from then on; every other call
// is the system's. Paths are compared made absolute and normal, so a
// relative path and the absolute one of the same entry are one.
#include "platform/Archivos.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace tvtest {

enum class LlamadaDisco { Estado, Listado, AbreCarpeta, Borrado };

inline const char* NombreLlamada(LlamadaDisco l)
{
    switch (l) {
    case LlamadaDisco::Estado:
        return "stat";
    case LlamadaDisco::Listado:
        return "listado";
    case LlamadaDisco::AbreCarpeta:
        return "apertura de carpeta";
    case LlamadaDisco::Borrado:
        return "borrado";
    }
    return "?";
}

class FalloEnDisco
{
  public:
    enum class Veces { Una, Siempre };

    FalloEnDisco(LlamadaDisco que, const std::filesystem::path& ruta, int n = 1, int err = EIO,
                 Veces veces = Veces::Una)
        : que_(que), ruta_(Normal(ruta)), n_(n), err_(err), veces_(veces)
    {
        switch (que_) {
        case LlamadaDisco::Estado:
            estado_ = plat::InstalaLlamadaEstado(
                [this](const std::filesystem::path& p, plat::Enlaces e, struct stat& st) {
                    return Falla(p) ? err_ : estado_(p, e, st);
                });
            break;
        case LlamadaDisco::Listado:
            listado_ = plat::InstalaLlamadaListado(
                [this](const std::filesystem::path& c, std::vector<std::string>& nombres) {
                    return Falla(c) ? err_ : listado_(c, nombres);
                });
            break;
        case LlamadaDisco::AbreCarpeta:
            abre_ = plat::InstalaLlamadaAbreCarpeta(
                [this](const std::filesystem::path& c) { return Falla(c) ? -err_ : abre_(c); });
            break;
        case LlamadaDisco::Borrado:
            borra_ = plat::InstalaLlamadaBorraArchivo(
                [this](const std::filesystem::path& p) { return Falla(p) ? err_ : borra_(p); });
            break;
        }
    }
    ~FalloEnDisco()
    {
        switch (que_) {
        case LlamadaDisco::Estado:
            plat::InstalaLlamadaEstado(std::move(estado_));
            break;
        case LlamadaDisco::Listado:
            plat::InstalaLlamadaListado(std::move(listado_));
            break;
        case LlamadaDisco::AbreCarpeta:
            plat::InstalaLlamadaAbreCarpeta(std::move(abre_));
            break;
        case LlamadaDisco::Borrado:
            plat::InstalaLlamadaBorraArchivo(std::move(borra_));
            break;
        }
    }
    FalloEnDisco(const FalloEnDisco&) = delete;
    FalloEnDisco& operator=(const FalloEnDisco&) = delete;

    // Whether a call failed; how many calls of that path were seen; the path
    // of the one that failed, as the caller gave it (empty while none has).
    bool Fallo() const { return fallos_ > 0; }
    int Vistas() const { return vistas_; }
    const std::filesystem::path& Fallida() const { return fallida_; }

    static std::filesystem::path Normal(const std::filesystem::path& p)
    {
        if (p.empty()) return p;
        std::error_code ec;
        const std::filesystem::path a = std::filesystem::absolute(p, ec);
        std::filesystem::path n = (ec ? p : a).lexically_normal();
        if (n.has_filename() || n == n.root_path()) return n;
        return n.parent_path();
    }

  private:
    bool Falla(const std::filesystem::path& p)
    {
        if (!ruta_.empty() && Normal(p) != ruta_) return false;
        ++vistas_;
        if (vistas_ < n_ || (veces_ == Veces::Una && vistas_ > n_)) return false;
        ++fallos_;
        fallida_ = p;
        return true;
    }

    LlamadaDisco que_;
    std::filesystem::path ruta_, fallida_;
    int n_, err_;
    Veces veces_;
    int vistas_ = 0, fallos_ = 0;
    plat::LlamadaEstado estado_;
    plat::LlamadaListado listado_;
    plat::LlamadaAbreCarpeta abre_;
    plat::LlamadaBorraArchivo borra_;
};

} // namespace tvtest
