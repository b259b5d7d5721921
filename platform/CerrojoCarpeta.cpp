#include "platform/CerrojoCarpeta.h"

#include "platform/ErrorSistema.h"
#include "platform/Win1252.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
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
    std::vector<std::pair<dev_t, ino_t>> carpetas;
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
    fd_ = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = errno;
        sinAbrir_ = true;
        return;
    }
    if (struct stat st{}; ::fstat(fd_, &st) == 0) {
        dispositivo_ = st.st_dev;
        nodo_ = st.st_ino;
    }
    // flock, not a record lock: it belongs to this open folder alone, so no
    // other open and close of the folder by this process (a flush) drops it.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        Tenidas& t = LasTenidas();
        const std::lock_guard<std::mutex> g(t.m);
        t.carpetas.emplace_back(dispositivo_, nodo_);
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
        const auto it = std::find(t.carpetas.begin(), t.carpetas.end(), std::make_pair(dispositivo_, nodo_));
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
    return std::find(t.carpetas.begin(), t.carpetas.end(), std::make_pair(st.st_dev, st.st_ino)) !=
           t.carpetas.end();
}

bool CerrojoCarpeta::Es(const std::filesystem::path& carpeta) const
{
    struct stat st
    {
    };
    return nodo_ != 0 && ::stat(carpeta.c_str(), &st) == 0 && st.st_dev == dispositivo_ && st.st_ino == nodo_;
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
