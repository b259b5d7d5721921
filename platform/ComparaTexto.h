#pragma once
// The one order of names (Windows-1252 texts) in the whole suite: the order
// the tables' indexes keep, so that a list sorted here reads as the same
// names listed by an index ("Ángela" with the A, "Íñigo" with the I, "Ñ"
// right after "N").
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace plat {

// Dictionary weights of Windows-1252 bytes that keep letter case apart (as
// the tags are case-sensitive): accented letters weigh as their base letter
// plus one, which the first comparison drops, and Ñ comes right after N.
inline constexpr std::array<uint16_t, 256> kPesosOrden = [] {
    std::array<uint16_t, 256> p{};
    for (int b = 0; b < 256; ++b)
        p[b] = static_cast<uint16_t>(b * 4);
    auto base = [&](int b, char letra) {
        p[b] = static_cast<uint16_t>(static_cast<unsigned char>(letra) * 4 + 1);
    };
    for (int b = 0xC0; b <= 0xC6; ++b)
        base(b, 'A');
    for (int b = 0xE0; b <= 0xE6; ++b)
        base(b, 'a');
    base(0xC7, 'C');
    base(0xE7, 'c');
    for (int b = 0xC8; b <= 0xCB; ++b)
        base(b, 'E');
    for (int b = 0xE8; b <= 0xEB; ++b)
        base(b, 'e');
    for (int b = 0xCC; b <= 0xCF; ++b)
        base(b, 'I');
    for (int b = 0xEC; b <= 0xEF; ++b)
        base(b, 'i');
    base(0xD0, 'D');
    base(0xF0, 'd');
    p[0xD1] = static_cast<uint16_t>('N' * 4 + 2);
    p[0xF1] = static_cast<uint16_t>('n' * 4 + 2);
    for (int b = 0xD2; b <= 0xD6; ++b)
        base(b, 'O');
    base(0xD8, 'O');
    for (int b = 0xF2; b <= 0xF6; ++b)
        base(b, 'o');
    base(0xF8, 'o');
    for (int b = 0xD9; b <= 0xDC; ++b)
        base(b, 'U');
    for (int b = 0xF9; b <= 0xFC; ++b)
        base(b, 'u');
    base(0xDD, 'Y');
    base(0xFD, 'y');
    base(0xFF, 'y');
    base(0x9F, 'Y');
    base(0x8A, 'S');
    base(0x9A, 's');
    base(0x8E, 'Z');
    base(0x9E, 'z');
    base(0x8C, 'O');
    base(0x9C, 'o');
    base(0xDF, 's');
    return p;
}();

// -1, 0 or 1 as `a` sorts before, with or after `b` in an index: letters
// first (accents aside), then length, then the bytes.
inline int ComparaTexto(std::string_view a, std::string_view b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const uint16_t wa = kPesosOrden[static_cast<unsigned char>(a[i])] & ~uint16_t(1);
        const uint16_t wb = kPesosOrden[static_cast<unsigned char>(b[i])] & ~uint16_t(1);
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The same order with capitals and small letters together (folder and
// file names, titles), exact texts apart.
int ComparaTextoSinCaso(std::string_view a, std::string_view b);

// For sorts and ordered containers of names.
struct OrdenNombres
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return ComparaTexto(a, b) < 0; }
};
struct OrdenNombresSinCaso
{
    bool operator()(std::string_view a, std::string_view b) const { return ComparaTextoSinCaso(a, b) < 0; }
};

} // namespace plat
