#include "platform/ReservaTablas.h"

#include "platform/Archivos.h"
#include "platform/DbfArchivo.h"
#include "platform/LoteEnSitio.h"
#include "platform/Win1252.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

ReservaTablas::~ReservaTablas() = default;

void ReservaTablas::Reserva(const std::filesystem::path& dbf)
{
    const auto falla = [&](const std::string& que) {
        throw ErrorTabla("Tabla " + RutaMostrable(dbf.filename()) + ": " + que);
    };
    // Should the name keep changing under it, it gives up as on a lock kept
    // too long.
    for (int vuelta = 0; vuelta < 64; ++vuelta) {
        // What the name is, seen before anything opens it: a pipe or a
        // device is never opened. Nothing there: the command makes it.
        struct stat en
        {
        };
        if (::stat(dbf.c_str(), &en) != 0) return;
        if (!S_ISREG(en.st_mode)) falla(TextoNoEsArchivo(dbf));
        const int fd = ::open(dbf.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) continue;
            // Nothing to hold it with: the command's own writes say why.
            return;
        }
        struct stat abierto
        {
        };
        if (::fstat(fd, &abierto) != 0 || !S_ISREG(abierto.st_mode)) {
            ::close(fd);
            continue;
        }
        CerrojoTabla cerrojo(fd, true);
        if (cerrojo.Ocupado() || !cerrojo.Tomado()) {
            ::close(fd);
            // A file system that keeps no locks holds nothing for anyone.
            if (cerrojo.Ocupado()) falla(TextoCerrojoOcupado());
            return;
        }
        // A write of another program put a new file at the name while this
        // one waited for the old one's lock: that one is the table now.
        struct stat ahora
        {
        };
        if (::stat(dbf.c_str(), &ahora) != 0 || ahora.st_dev != abierto.st_dev ||
            ahora.st_ino != abierto.st_ino) {
            cerrojo.Suelta();
            ::close(fd);
            continue;
        }
        cerrojo.Entrega();
        if (auto tenida = ReservaCerrojo(fd)) tenidas_.push_back(std::move(tenida));
        return;
    }
    falla(TextoCerrojoOcupado());
}

} // namespace plat
