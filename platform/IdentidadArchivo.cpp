/*
 * Reduces stat results to the device and inode pair that identifies a file, and its modification
 * time to one count.
 */
#include "platform/IdentidadArchivo.h"

namespace plat {

IdentidadArchivo IdentidadDeEstado(const struct stat& st)
{
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::optional<IdentidadArchivo> IdentidadDe(int fd)
{
    struct stat st
    {
    };
    if (fd < 0 || ::fstat(fd, &st) != 0) return std::nullopt;
    return IdentidadDeEstado(st);
}

bool MismoArchivo(const struct stat& a, const struct stat& b)
{
    return IdentidadDeEstado(a) == IdentidadDeEstado(b);
}

std::int64_t HoraDeCambio(const struct stat& st)
{
    // Widened before multiplying; 2 s and 5 ns give 2000000005.
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

} // namespace plat
