#include "platform/CerrojoCarpeta.h"

#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/Win1252.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace plat {

namespace {

// The folders this process holds, by device and inode, one entry per object.
struct Tenidas
{
    std::mutex m;
    std::vector<IdentidadArchivo> carpetas;
};

Tenidas& LasTenidas()
{
    static Tenidas t;
    return t;
}

} // namespace

CerrojoCarpeta::CerrojoCarpeta(const std::filesystem::path& carpeta) : carpeta_(carpeta)
{
    // Not inherited by the programs this one starts (converters): one left
    // running after a kill would otherwise keep the folder held.
    fd_ = AbreCarpeta(carpeta);
    if (fd_ < 0) {
        error_ = errno;
        sinAbrir_ = true;
        return;
    }
    if (const std::optional<IdentidadArchivo> id = IdentidadDe(fd_)) id_ = *id;
    // flock, not a record lock: it belongs to this open folder alone, so no
    // other open and close of the folder by this process (a flush) drops it.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        Tenidas& t = LasTenidas();
        const std::lock_guard<std::mutex> g(t.m);
        t.carpetas.push_back(id_);
        estado_ = Estado::Tomado;
        return;
    }
    error_ = errno;
    estado_ = error_ == EWOULDBLOCK ? Estado::EnUso : Estado::SinCerrojo;
    ::close(fd_);
    fd_ = -1;
}

CerrojoCarpeta::~CerrojoCarpeta()
{
    if (fd_ < 0) return;
    {
        Tenidas& t = LasTenidas();
        const std::lock_guard<std::mutex> g(t.m);
        const auto it = std::find(t.carpetas.begin(), t.carpetas.end(), id_);
        if (it != t.carpetas.end()) t.carpetas.erase(it);
    }
    ::close(fd_);
}

bool CerrojoCarpeta::LaTieneEsteProceso(const std::filesystem::path& carpeta)
{
    struct stat st
    {
    };
    if (::stat(carpeta.c_str(), &st) != 0) return false;
    Tenidas& t = LasTenidas();
    const std::lock_guard<std::mutex> g(t.m);
    return std::find(t.carpetas.begin(), t.carpetas.end(), IdentidadDeEstado(st)) != t.carpetas.end();
}

bool CerrojoCarpeta::Es(const std::filesystem::path& carpeta) const
{
    struct stat st
    {
    };
    return id_.Conocida() && ::stat(carpeta.c_str(), &st) == 0 && IdentidadDeEstado(st) == id_;
}

std::string CerrojoCarpeta::TextoEnUso(std::string_view programa) const
{
    const std::string p(programa);
    return p + " ya est\xE1 abierto en la carpeta " + RutaMostrable(carpeta_) +
           ". Sus tablas de trabajo son de ese " + p +
           ": use el que est\xE1 abierto, o ci\xE9rrelo antes de abrir " + p + " otra vez en esta carpeta.";
}

std::string CerrojoCarpeta::TextoSinCerrojo(std::string_view programa) const
{
    const std::string p(programa);
    return "No se puede reservar la carpeta " + RutaMostrable(carpeta_) + " para este " + p + " (" +
           TextoErrorSistema(error_) + "): otro " + p +
           " abierto en ella no se detectar\xED"
           "a.";
}

} // namespace plat
