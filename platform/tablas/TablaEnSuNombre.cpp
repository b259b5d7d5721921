#include "platform/tablas/TablaEnSuNombre.h"

#include "platform/IdentidadArchivo.h"
#include "platform/Win1252.h"
#include "platform/tablas/ArchivosReservados.h"
#include "platform/tablas/TemporalesHuerfanos.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plat {

namespace fs = std::filesystem;

int AbreArchivoTabla(const fs::path& ruta, int flags, bool& noEsArchivo)
{
    const int escribe = (flags & O_ACCMODE) != O_RDONLY ? O_NOFOLLOW : 0;
    for (int vuelta = 0;; ++vuelta) {
        const bool otraVez = vuelta < 64;
        noEsArchivo = false;
        struct stat antes
        {
        };
        if (::stat(ruta.c_str(), &antes) != 0) return -1;
        if (!S_ISREG(antes.st_mode)) {
            noEsArchivo = true;
            errno = EINVAL;
            return -1;
        }
        const int fd = ::open(ruta.c_str(), flags | escribe | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            // Gone between the look and the open: the name is looked at again.
            if (errno == ENOENT && otraVez) continue;
            return -1;
        }
        struct stat st
        {
        };
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
        ::close(fd);
        if (otraVez) continue;
        noEsArchivo = true;
        errno = EINVAL;
        return -1;
    }
}

std::string NombreDeTabla(const fs::path& dbf)
{
    return RutaMostrable(DestinoDeTemporal(dbf).filename());
}

TablaEnSuNombre::TablaEnSuNombre(const fs::path& dbf, bool exclusivo)
{
    // Should the name keep changing under it, it gives up as on a lock kept
    // too long.
    for (int vuelta = 0; vuelta < 64; ++vuelta) {
        const int fd = AbreArchivoTabla(dbf, O_RDONLY, noEsArchivo_);
        if (fd < 0) return;
        fd_ = fd;
        // Under the table's lock file every writer writes whole new files
        // only: the file at the name, opened once it is held, stays there.
        if (archivo_) return;
        cerrojo_.emplace(fd_, exclusivo, dbf);
        if (cerrojo_->Ocupado()) {
            ocupado_ = true;
            Suelta();
            return;
        }
        if (!cerrojo_->Tomado()) {
            cerrojo_.reset();
            // A disk without locks: a writer takes the table's lock file,
            // then the file at the name, which another writer may have
            // replaced meanwhile. A lock file that cannot be made (a
            // folder not to be written) leaves the write to say why.
            if (!exclusivo) return;
            auto archivo = std::make_unique<CerrojoEnArchivo>(dbf, EsperaMaximaCerrojo());
            if (archivo->Ocupado()) {
                ocupado_ = true;
                Suelta();
                return;
            }
            if (!archivo->Tomado()) return;
            archivo_ = std::move(archivo);
            ::close(std::exchange(fd_, -1));
            continue;
        }
        struct stat abierto
        {
        }, ahora{};
        if (::fstat(fd_, &abierto) == 0 && ::stat(dbf.c_str(), &ahora) == 0 && MismoArchivo(ahora, abierto))
            return;
        Suelta();
    }
    ocupado_ = true;
}

void TablaEnSuNombre::Suelta()
{
    if (cerrojo_) cerrojo_->Entrega();
    cerrojo_.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    archivo_.reset();
}

std::shared_ptr<CerrojoReservado> TablaEnSuNombre::Reserva()
{
    if (archivo_ && !archivo_->Reservado()) {
        archivo_->ParaUnaReserva();
        auto tenido = ReservaCerrojo(std::move(archivo_));
        Suelta();
        return tenido;
    }
    if (!cerrojo_ || !cerrojo_->Tomado()) return nullptr;
    cerrojo_->Entrega();
    cerrojo_.reset();
    return ReservaCerrojo(std::exchange(fd_, -1));
}

TablaTomada::TablaTomada(const fs::path& dbf, bool exclusivo) : TablaEnSuNombre(dbf, exclusivo)
{
    if (Ocupado()) throw ErrorTablaRetenida::De(NombreDeTabla(dbf));
}

} // namespace plat
