#include "platform/tablas/LecturaTrabajo.h"

#include <cerrno>

namespace plat {

namespace fs = std::filesystem;

LecturaTrabajo::LecturaTrabajo(int fd, const fs::path& ruta, bool deshace,
                               std::optional<uint64_t> tamSinRegistro)
    : cerrojo_(fd, deshace, ruta)
{
    if (cerrojo_.Ocupado()) return;
    if (::fstat(fd, &st_) != 0) {
        errorEstado_ = errno;
        return;
    }
    if (tamSinRegistro && static_cast<uint64_t>(st_.st_size) == *tamSinRegistro) return;
    pendiente_ = LeeDeshacer(fd, static_cast<uint64_t>(st_.st_size));
    // Without the lock the record may be a batch another program is still
    // writing: putting its old bytes back under it would leave neither the
    // old rows nor the new ones.
    if (!pendiente_ || !deshace || !cerrojo_.Tomado()) return;
    errorDeshacer_ = AplicaDeshacer(fd, ruta, *pendiente_);
    if (errorDeshacer_ != 0) return;
    pendiente_.reset();
    if (::fstat(fd, &st_) != 0) errorEstado_ = errno;
}

} // namespace plat
