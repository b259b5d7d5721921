#pragma once
// Records of a batch written in place (the undo record a work table keeps
// past its end while a small batch is written), forged onto a table file as
// anyone could: well formed, with the mark and a sum that checks out, but
// written by no batch of the program's. Each case is a table of cases' row:
// its name, what it appends to the file and what the program's reader takes
// it for. The records are the program's own writer's bytes
// (plat::RegistroDeshacer), but for the one larger than it ever writes,
// forged by hand here and checked against the program's reader
// (tests/platform/test_lote_en_sitio.cpp).
#include "platform/tablas/LoteEnSitio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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

// Writes `bytes` at `desde` of `archivo`.
inline bool EscribeEn(const std::filesystem::path& archivo, uint64_t desde, std::string_view bytes)
{
    const int fd = ::open(archivo.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(desde)) ==
                    static_cast<ssize_t>(bytes.size());
    return ::close(fd) == 0 && ok;
}

// Writes at `inicio` of `archivo` the record of `d`, as a batch writes it.
inline bool Escribe(const std::filesystem::path& archivo, uint64_t inicio, const plat::Deshacer& d)
{
    const std::optional<std::string> registro = plat::RegistroDeshacer(d);
    return registro && EscribeEn(archivo, inicio, *registro);
}

// What Grande's record says, on a file of `tam` bytes.
inline plat::Deshacer DiceGrande(uint64_t tam, uint64_t ceros)
{
    return {tam + ceros, {{4, std::string(4, '\0')}, {tam, std::string(static_cast<size_t>(ceros), '\0')}}};
}

// Writes past the end of a file of `tam` bytes, after a hole of `ceros`
// bytes, a record saying the file held those zeros and a zero row count.
// Forged by hand: the zeros of its region are a hole in the file too, cheap
// to make however large it claims to be, and larger than any a batch writes.
inline bool Grande(const std::filesystem::path& archivo, uint64_t tam, uint64_t ceros)
{
    std::string c;
    Pon64(c, tam + ceros); // the size it claims the file had
    Pon64(c, 2);           // two regions: a zero row count
    Pon64(c, 4);
    Pon64(c, 4);
    c += std::string(4, '\0');
    Pon64(c, tam); // and the zeros, whose bytes are the hole
    Pon64(c, ceros);
    std::string cola;
    Pon64(cola, c.size() + ceros);
    Pon64(cola, FnvCeros(Fnv(c), ceros));
    cola += std::string("\x1AVMDESH\x1A", 8);
    const uint64_t inicio = tam + ceros;
    return EscribeEn(archivo, inicio, c) && EscribeEn(archivo, inicio + c.size() + ceros, cola);
}

} // namespace registro_falso

struct RegistroFalso
{
    const char* nombre;
    // Appends the record to the table file; false when it cannot.
    std::function<bool(const std::filesystem::path&)> anade;
    // What the program's reader takes it for on a file of `tam` bytes before
    // it: none for a record it refuses unread, as too large.
    std::function<std::optional<plat::Deshacer>(uint64_t tam)> dice;
};

// What a forged record could do to a table that followed it: empty it (its
// row count zeroed), cut it short (its old size 40 bytes), write past its
// rows (over the end mark and what follows it), or cost every open hundreds
// of megabytes before its sum is checked.
inline std::vector<RegistroFalso> RegistrosFalsos()
{
    namespace rf = registro_falso;
    const auto tam = [](const std::filesystem::path& p) { return std::filesystem::file_size(p); };
    const auto cuentaACero = [](uint64_t t) { return plat::Deshacer{t, {{4, std::string(4, '\0')}}}; };
    const auto cuarenta = [](uint64_t) { return plat::Deshacer{40, {}}; };
    // Bytes after the end mark, then regions over the mark and them.
    const auto trasLasFilas = [](uint64_t t) {
        return plat::Deshacer{t + 64, {{t - 1, std::string(1, 'X')}, {t + 8, "XXXXXXXX"}}};
    };
    constexpr uint64_t mucho = 300ull << 20;
    return {
        {"cuenta a cero",
         [=](const std::filesystem::path& p) { return rf::Escribe(p, tam(p), cuentaACero(tam(p))); },
         cuentaACero},
        {"tamano anterior de 40 bytes",
         [=](const std::filesystem::path& p) { return rf::Escribe(p, tam(p), cuarenta(tam(p))); }, cuarenta},
        {"regiones tras las filas",
         [=](const std::filesystem::path& p) {
             const uint64_t t = tam(p);
             return rf::EscribeEn(p, t, std::string(64, 'J')) && rf::Escribe(p, t + 64, trasLasFilas(t));
         },
         trasLasFilas},
        {"cientos de MB", [=](const std::filesystem::path& p) { return rf::Grande(p, tam(p), mucho); },
         [](uint64_t) { return std::optional<plat::Deshacer>(); }},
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
