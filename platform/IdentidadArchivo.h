#pragma once
// What "the same file" means wherever the programs ask it (a hold of this
// process, a lock file's owner, a file a journal moved, a table replaced at
// its name, a folder held): its device and inode, never its path, which
// another program may point at another file meanwhile.
#include <compare>
#include <cstdint>
#include <optional>
#include <sys/stat.h>

namespace plat {

struct IdentidadArchivo
{
    std::uint64_t dispositivo = 0, nodo = 0;
    // Known: taken from a file (no file has inode 0).
    bool Conocida() const { return nodo != 0; }
    friend bool operator==(const IdentidadArchivo&, const IdentidadArchivo&) = default;
    friend auto operator<=>(const IdentidadArchivo&, const IdentidadArchivo&) = default;
};

// The identity of the file `st` describes.
IdentidadArchivo IdentidadDeEstado(const struct stat& st);
// The identity of the file open as `fd`; none when it cannot be examined.
std::optional<IdentidadArchivo> IdentidadDe(int fd);
// Whether `a` and `b` describe one file.
bool MismoArchivo(const struct stat& a, const struct stat& b);
// When the file `st` describes last changed, in nanoseconds: with its size,
// what a reader compares to tell whether what it read is still what is there.
std::int64_t HoraDeCambio(const struct stat& st);

} // namespace plat
