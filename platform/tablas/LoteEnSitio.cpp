/*
 * Turns the bytes a batch is about to overwrite into one self-checking record, and takes such a
 * record back. Reading starts from the file's last 24 bytes, whose mark, length and sum must hold
 * before the body is parsed. The parsed regions then go either over a buffer in memory, leaving
 * the file alone, or back onto the disk.
 */
#include "platform/tablas/LoteEnSitio.h"

#include "platform/tablas/LeeEscribeEnArchivo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace plat {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarcaDeshacer("\x1A"
                                          "VMDESH\x1A",
                                          8);
// Length, sum and mark.
constexpr size_t kColaDeshacer = 24;

void Anade64(std::string& s, uint64_t v)
{
    // Least significant byte first whatever the machine, as Lee64 expects.
    for (int i = 0; i < 8; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint64_t Lee64(const unsigned char* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

uint64_t SumaFnv(std::string_view s)
{
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

std::optional<std::string> RegistroDeshacer(const Deshacer& d)
{
    // One region of 100 bytes takes 16 + 24 + 16 + 100 = 156 bytes.
    uint64_t largo = 16 + kColaDeshacer;
    for (const RegionDeshacer& r : d.regiones)
        largo += 16 + r.bytes.size();
    if (largo > kMaximoRegistroDeshacer) return std::nullopt;
    std::string c;
    c.reserve(static_cast<size_t>(largo));
    Anade64(c, d.tamAnterior);
    Anade64(c, d.regiones.size());
    for (const RegionDeshacer& r : d.regiones) {
        Anade64(c, r.desde);
        Anade64(c, r.bytes.size());
        c += r.bytes;
    }
    // Both are taken before the tail is added, so they cover the body alone, as LeeDeshacer checks
    // them.
    const uint64_t cuerpo = c.size(), suma = SumaFnv(c);
    Anade64(c, cuerpo);
    Anade64(c, suma);
    c += kMarcaDeshacer;
    return c;
}

std::optional<Deshacer> LeeDeshacer(int fd, uint64_t tam)
{
    if (tam < kColaDeshacer) return std::nullopt;
    unsigned char cola[kColaDeshacer];
    size_t n = 0;
    if (LeeEnArchivo(fd, reinterpret_cast<char*>(cola), sizeof cola, static_cast<off_t>(tam - kColaDeshacer),
                     n) != 0 ||
        n != sizeof cola || std::string_view(reinterpret_cast<const char*>(cola) + 16, 8) != kMarcaDeshacer)
        return std::nullopt;
    // The claimed size is checked before anything of it is read.
    const uint64_t largo = Lee64(cola), suma = Lee64(cola + 8);
    // The second test keeps `inicio` from wrapping below zero and bounds `largo` before the third
    // adds to it.
    if (largo < 16 || largo > tam - kColaDeshacer || largo + kColaDeshacer > kMaximoRegistroDeshacer)
        return std::nullopt;
    // In a file of 1156 bytes with a body of 132, the record starts at 1156 - 24 - 132 = 1000.
    const uint64_t inicio = tam - kColaDeshacer - largo;
    std::string c(static_cast<size_t>(largo), '\0');
    if (LeeEnArchivo(fd, c.data(), c.size(), static_cast<off_t>(inicio), n) != 0 || n != c.size() ||
        SumaFnv(c) != suma)
        return std::nullopt;
    const auto* u = reinterpret_cast<const unsigned char*>(c.data());
    Deshacer d;
    d.tamAnterior = Lee64(u);
    const uint64_t cuantas = Lee64(u + 8);
    if (d.tamAnterior > inicio) return std::nullopt;
    size_t at = 16;
    for (uint64_t i = 0; i < cuantas; ++i) {
        if (c.size() - at < 16) return std::nullopt;
        RegionDeshacer r;
        r.desde = Lee64(u + at);
        const uint64_t lr = Lee64(u + at + 8);
        at += 16;
        // Lengths are compared with what remains, by subtraction, so that a huge value cannot wrap
        // around and pass.
        if (lr > c.size() - at || r.desde > d.tamAnterior || lr > d.tamAnterior - r.desde)
            return std::nullopt;
        r.bytes.assign(c, at, static_cast<size_t>(lr));
        at += static_cast<size_t>(lr);
        d.regiones.push_back(std::move(r));
    }
    // Bytes left over mean the region count and the body disagree.
    if (at != c.size()) return std::nullopt;
    return d;
}

void Parchea(char* datos, size_t n, uint64_t desde, const Deshacer& d)
{
    const uint64_t hasta = desde + n;
    for (const RegionDeshacer& r : d.regiones) {
        // Only the overlap is copied: for 50 bytes read from 100 and a region of 20 at 140, bytes
        // 140 to 149 go to `datos` + 40.
        const uint64_t a = std::max(desde, r.desde), b = std::min(hasta, r.desde + r.bytes.size());
        if (a < b)
            std::memcpy(datos + (a - desde), r.bytes.data() + (a - r.desde), static_cast<size_t>(b - a));
    }
}

int AplicaDeshacer(int fd, const fs::path& ruta, const Deshacer& d)
{
    for (const RegionDeshacer& r : d.regiones)
        if (const int err = EscribeEnArchivo(ruta, fd, r.bytes, static_cast<off_t>(r.desde)); err != 0)
            return err;
    // The cut comes last: while it has not happened the record is still there, and writing the
    // same old bytes again does no harm.
    if (::ftruncate(fd, static_cast<off_t>(d.tamAnterior)) != 0) return errno;
    return 0;
}

} // namespace plat
