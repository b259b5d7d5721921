#pragma once
// Records of a batch written in place (the undo record a work table keeps
// past its end while a small batch is written), forged onto a table file as
// anyone could: well formed, with the mark and a sum that checks out, but
// written by no batch of the program's. Each case is a table of cases' row:
// its name and what it appends to the file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tvtest {

namespace registro_falso {

inline void Pon64(std::string& s, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline uint64_t Fnv(std::string_view s, uint64_t h = 14695981039346656037ull)
{
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// The sum of `n` more zero bytes: each only multiplies by the prime.
inline uint64_t FnvCeros(uint64_t h, uint64_t n)
{
    uint64_t p = 1099511628211ull, r = 1;
    for (; n; n >>= 1, p *= p)
        if (n & 1) r *= p;
    return h * r;
}

// Writes at `inicio` of `archivo` a record saying the file was `tamAnterior`
// bytes and held `regiones`, and, when `ceros`, a last region of that many
// zero bytes at `desdeCeros` (left as a hole in the file: cheap to make
// however large it claims to be).
inline bool Escribe(const std::filesystem::path& archivo, uint64_t inicio, uint64_t tamAnterior,
                    const std::vector<std::pair<uint64_t, std::string>>& regiones, uint64_t desdeCeros = 0,
                    uint64_t ceros = 0)
{
    std::string c;
    Pon64(c, tamAnterior);
    Pon64(c, regiones.size() + (ceros ? 1 : 0));
    for (const auto& [desde, bytes] : regiones) {
        Pon64(c, desde);
        Pon64(c, bytes.size());
        c += bytes;
    }
    if (ceros) {
        Pon64(c, desdeCeros);
        Pon64(c, ceros);
    }
    std::string cola;
    Pon64(cola, c.size() + ceros);
    Pon64(cola, FnvCeros(Fnv(c), ceros));
    cola += std::string("\x1AVMDESH\x1A", 8);
    const int fd = ::open(archivo.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok =
        ::pwrite(fd, c.data(), c.size(), static_cast<off_t>(inicio)) == static_cast<ssize_t>(c.size()) &&
        ::pwrite(fd, cola.data(), cola.size(), static_cast<off_t>(inicio + c.size() + ceros)) ==
            static_cast<ssize_t>(cola.size());
    return ::close(fd) == 0 && ok;
}

} // namespace registro_falso

struct RegistroFalso
{
    const char* nombre;
    // Appends the record to the table file; false when it cannot.
    std::function<bool(const std::filesystem::path&)> anade;
};

// What a forged record could do to a table that followed it: empty it (its
// row count zeroed), cut it short (its old size 40 bytes), write past its
// rows (over the end mark and what follows it), or cost every open hundreds
// of megabytes before its sum is checked.
inline std::vector<RegistroFalso> RegistrosFalsos()
{
    namespace rf = registro_falso;
    const auto tam = [](const std::filesystem::path& p) { return std::filesystem::file_size(p); };
    return {
        {"cuenta a cero",
         [=](const std::filesystem::path& p) {
             const uint64_t t = tam(p);
             return rf::Escribe(p, t, t, {{4, std::string(4, '\0')}});
         }},
        {"tamano anterior de 40 bytes",
         [=](const std::filesystem::path& p) {
             const uint64_t t = tam(p);
             return rf::Escribe(p, t, 40, {});
         }},
        {"regiones tras las filas",
         [=](const std::filesystem::path& p) {
             const uint64_t t = tam(p);
             // Bytes after the end mark, then regions over the mark and them.
             std::string resto(64, 'J');
             const int fd = ::open(p.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
             const bool ok = fd >= 0 && ::write(fd, resto.data(), resto.size()) == 64;
             if (fd >= 0) ::close(fd);
             return ok && rf::Escribe(p, t + 64, t + 64, {{t - 1, std::string(1, 'X')}, {t + 8, "XXXXXXXX"}});
         }},
        {"cientos de MB",
         [=](const std::filesystem::path& p) {
             const uint64_t t = tam(p), mucho = 300ull << 20;
             return rf::Escribe(p, t + mucho, t + mucho, {{4, std::string(4, '\0')}}, t, mucho);
         }},
    };
}

// What tells whether a file changed, read cheaply however large (and
// sparse) it is: its size, its time of change and its first and last 64 KiB.
inline std::string HuellaArchivo(const std::filesystem::path& p)
{
    struct stat st
    {
    };
    if (::stat(p.c_str(), &st) != 0) return "(no existe)";
    std::string h = std::to_string(st.st_size) + "@" + std::to_string(st.st_mtim.tv_sec) + "." +
                    std::to_string(st.st_mtim.tv_nsec) + ":";
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return h + "(no se lee)";
    const off_t trozo = 64 << 10;
    std::string bytes;
    for (off_t desde : {off_t{0}, std::max<off_t>(0, st.st_size - trozo)}) {
        std::string b(static_cast<size_t>(trozo), '\0');
        const ssize_t n = ::pread(fd, b.data(), b.size(), desde);
        b.resize(n > 0 ? static_cast<size_t>(n) : 0);
        bytes += b;
    }
    ::close(fd);
    return h + std::to_string(registro_falso::Fnv(bytes));
}

} // namespace tvtest
