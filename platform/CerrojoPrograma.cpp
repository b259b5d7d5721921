#include "platform/CerrojoPrograma.h"

#include "platform/ErrorSistema.h"
#include "platform/Win1252.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace plat {

CerrojoPrograma::CerrojoPrograma(const std::filesystem::path& carpeta) : carpeta_(carpeta)
{
    // Not inherited by the programs this one starts (converters): one left
    // running after a kill would otherwise keep the folder held.
    fd_ = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    // flock, not a record lock: it belongs to this open folder alone, so no
    // other open and close of the folder by this process (a flush) drops it.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        estado_ = Estado::Tomado;
        return;
    }
    error_ = errno;
    estado_ = error_ == EWOULDBLOCK ? Estado::EnUso : Estado::SinCerrojo;
    ::close(fd_);
    fd_ = -1;
}

CerrojoPrograma::~CerrojoPrograma()
{
    if (fd_ >= 0) ::close(fd_);
}

std::string CerrojoPrograma::TextoEnUso(std::string_view programa) const
{
    const std::string p(programa);
    return p + " ya est\xE1 abierto en la carpeta " + RutaMostrable(carpeta_) +
           ". Sus tablas de trabajo son de ese " + p +
           ": use el que est\xE1 abierto, o ci\xE9rrelo antes de abrir " + p + " otra vez en esta carpeta.";
}

std::string CerrojoPrograma::TextoSinCerrojo(std::string_view programa) const
{
    const std::string p(programa);
    return "No se puede reservar la carpeta " + RutaMostrable(carpeta_) + " para este " + p + " (" +
           TextoErrorSistema(error_) + "): otro " + p +
           " abierto en ella no se detectar\xED"
           "a.";
}

} // namespace plat
