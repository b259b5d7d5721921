/*
 * Moves a table's bytes to and from an explicit offset with pwrite and pread, going on after a
 * partial transfer until all is done or an error stops it.
 */
#include "platform/tablas/LeeEscribeEnArchivo.h"

#include "platform/Archivos.h"

#include <cerrno>
#include <unistd.h>

namespace plat {

namespace fs = std::filesystem;

int EscribeEnArchivo(const fs::path& ruta, int fd, std::string_view datos, off_t offset)
{
    if (!SondaPermite(PasoDisco::Escritura, ruta)) return ENOSPC;
    while (!datos.empty()) {
        const ssize_t w = ::pwrite(fd, datos.data(), datos.size(), offset);
        if (w < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // Taking nothing sets no errno, and trying again could loop forever.
        if (w == 0) return EIO;
        datos.remove_prefix(static_cast<size_t>(w));
        offset += w;
    }
    return 0;
}

int LeeEnArchivo(int fd, char* datos, size_t n, off_t offset, size_t& leidos)
{
    leidos = 0;
    while (n > 0) {
        const ssize_t r = ::pread(fd, datos, n, offset);
        if (r < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // The end of the file is no error: a caller that needs all the bytes must check `leidos`
        // as well.
        if (r == 0) break;
        datos += r;
        n -= static_cast<size_t>(r);
        offset += r;
        leidos += static_cast<size_t>(r);
    }
    return 0;
}

} // namespace plat
