/*
 * Converts text between Windows-1252, UTF-8 and code page 850, and folds case and trims one-byte
 * text. Conversions meet at the Unicode code point: a byte goes up through a table, and a code
 * point comes down through UnicodeACp1252, which searches the same kAlto table, so both directions
 * agree. The functions keep no state between calls, so they need no order. Case folding and
 * comparison share templates that take the one-letter function as a parameter, and the trimming
 * functions that return strings copy what the view versions find.
 */
#include "platform/Win1252.h"

#include <array>
#include <unordered_map>

namespace plat {
namespace {

// 0x80..0x9F of Windows-1252; undefined bytes keep their C1 value.
constexpr std::array<char16_t, 32> kAlto = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Code page 850, bytes 0x80..0xFF, as Unicode.
constexpr std::array<char16_t, 128> k850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// Picks the sequence length from the size of the code point, then cuts it into groups of six bits
// from the top down. U+20AC takes three bytes: 0xE0|2, 0x80|0x02 and 0x80|0x2C, that is E2 82 AC.
void AnadeUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

char32_t Cp1252AUnicode(unsigned char b)
{
    // Only these 32 bytes differ from Unicode; below and above them the byte is its own code
    // point. Byte 0x80 reads kAlto[0], U+20AC.
    if (b >= 0x80 && b < 0xA0) return kAlto[b - 0x80];
    return b;
}

int UnicodeACp1252(char32_t c)
{
    // The range 0x80 to 0x9F is left out on purpose: U+0080 has no byte here, because byte 0x80 is
    // the euro sign. The table search still finds the five controls that kAlto keeps, such as
    // U+0081.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kAlto[i] == c) return 0x80 + i;
    return -1;
}

std::string Cp1252AUtf8(std::string_view s)
{
    std::string out;
    // Room for some accented letters, which take two bytes each; the string grows by itself if the
    // text needs more.
    out.reserve(s.size() + s.size() / 4);
    for (unsigned char b : s)
        AnadeUtf8(out, Cp1252AUnicode(b));
    return out;
}

bool EsUtf8Valido(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        // `minimo` is the smallest code point that needs this sequence length; a smaller result
        // means an overlong form.
        char32_t c = 0, minimo = 0;
        if ((b & 0xE0) == 0xC0) {
            extra = 1, c = b & 0x1F, minimo = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, c = b & 0x0F, minimo = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, c = b & 0x07, minimo = 0x10000;
        } else {
            // A continuation byte (0x80 to 0xBF) cannot start a character, and 0xF8 to 0xFF appear
            // nowhere in UTF-8.
            return false;
        }
        // The last byte of the sequence must lie inside the text, so the loop below can index
        // without checking.
        if (i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            c = (c << 6) | (t & 0x3F);
        }
        // C0 80 decodes to 0, under its minimum of 0x80, and is refused; ED A0 80 decodes to the
        // surrogate U+D800 and is refused too.
        if (c < minimo || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

std::string TextoArchivoACp1252(std::string_view t)
{
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    // The mark decides alone: the rest is converted without a validity check, and bytes that do
    // not decode come out as '?'. The mark itself is dropped.
    if (t.substr(0, Bom.size()) == Bom) return Utf8ACp1252(t.substr(Bom.size()));
    bool ascii = true;
    for (char c : t)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // Pure ASCII is the same in both encodings and is copied as it is. A lone 0xFA, "ú" in
    // Windows-1252, is not valid UTF-8, so such a text is kept byte for byte.
    if (!ascii && EsUtf8Valido(t)) return Utf8ACp1252(t);
    return std::string(t);
}

// Decodes leniently, unlike EsUtf8Valido: malformed input never stops the conversion, it only
// leaves substitutes in the result.
std::string Utf8ACp1252(std::string_view s, char sustituto)
{
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        char32_t c = 0;
        int extra = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else {
            out += sustituto;
            ++i;
            continue;
        }
        bool valido = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size()) {
                valido = false;
                break;
            }
            unsigned char t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) {
                valido = false;
                break;
            }
            c = (c << 6) | (t & 0x3F);
        }
        if (!valido) {
            out += sustituto;
            // Only the lead byte is skipped, so the bytes after it are read afresh: E2 41 gives
            // the substitute and then 'A', while a text cut off after E2 82 gives two substitutes.
            ++i;
            continue;
        }
        i += extra + 1;
        int byte = UnicodeACp1252(c);
        out += byte < 0 ? sustituto : static_cast<char>(byte);
    }
    return out;
}

namespace {

// Takes a code point, not a byte: byte 0x80 must pass as U+20AC, while byte 0x81 maps to U+0081
// and counts as a control.
bool EsControl(char32_t c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

// One part of a path, between separators.
void AnadeParteMostrable(std::string& out, std::string_view parte)
{
    if (EsUtf8Valido(parte)) {
        for (const char c : Utf8ACp1252(parte)) {
            const unsigned char b = static_cast<unsigned char>(c);
            out += EsControl(Cp1252AUnicode(b)) ? '?' : c;
        }
        return;
    }
    // Not UTF-8, so the bytes are already taken as Windows-1252 and only controls are replaced.
    for (const char c : parte)
        out += EsControl(Cp1252AUnicode(static_cast<unsigned char>(c))) ? '?' : c;
}

} // namespace

std::string RutaMostrable(const std::filesystem::path& ruta)
{
    const std::string& bytes = ruta.native();
    std::string out;
    out.reserve(bytes.size());
    size_t inicio = 0;
    // Each part is judged separately, so one folder with an old one-byte name does not spoil the
    // reading of its UTF-8 neighbours. Separators are copied as they stand, doubled or trailing
    // ones included.
    for (;;) {
        const size_t barra = bytes.find('/', inicio);
        // Without another separator `barra` is npos and the length is huge; substr cuts it to the
        // end of the text.
        AnadeParteMostrable(out, std::string_view(bytes).substr(inicio, barra - inicio));
        if (barra == std::string::npos) break;
        out += '/';
        inicio = barra + 1;
    }
    return out;
}

std::string Oem850ACp1252(std::string_view oem, char sustituto)
{
    std::string out;
    out.reserve(oem.size());
    for (unsigned char b : oem) {
        if (b < 0x80) {
            out += static_cast<char>(b);
            continue;
        }
        // Byte 0x9F is U+0192 in k850 and comes out as 0x83; byte 0xD5 is U+0131, which
        // Windows-1252 lacks, and becomes the substitute.
        int byte = UnicodeACp1252(k850[b - 0x80]);
        out += byte < 0 ? sustituto : static_cast<char>(byte);
    }
    return out;
}

char MayusculaCp1252(char c)
{
    unsigned char b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
    // Capitals sit 32 below their small letters here, except that 0xF7 is the division sign. 0xDF
    // (ß) is outside the range and stays as it is.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 32);
    if (b == 0x9A) return static_cast<char>(0x8A); // š
    if (b == 0x9C) return static_cast<char>(0x8C); // œ
    if (b == 0x9E) return static_cast<char>(0x8E); // ž
    // Subtracting 32 would give 0xDF, which is ß, so ÿ needs its own case.
    if (b == 0xFF) return static_cast<char>(0x9F); // ÿ
    return c;
}

char MinusculaCp1252(char c)
{
    unsigned char b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
    // 0xD7 is the multiplication sign, not a letter; adding 32 would turn it into the division
    // sign.
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 32);
    if (b == 0x8A) return static_cast<char>(0x9A);
    if (b == 0x8C) return static_cast<char>(0x9C);
    if (b == 0x8E) return static_cast<char>(0x9E);
    if (b == 0x9F) return static_cast<char>(0xFF);
    return c;
}

namespace {

template <char (*Letra)(char)> std::string CadaLetra(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = Letra(c);
    return out;
}

template <char (*Letra)(char)> bool IgualesLetraALetra(std::string_view a, std::string_view b)
{
    // Folding works byte for byte and never changes the length, so texts of different size cannot
    // be equal.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Letra(a[i]) != Letra(b[i])) return false;
    return true;
}

char MinusculaAscii(char c)
{
    // Bytes from 0x80 up fall outside the range whether char is signed or not, so accented letters
    // pass unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A plain loop: the sets are one to three bytes, and fields are trimmed by the
// thousand when a table is read.
bool EsBlanco(char c, std::string_view blancos)
{
    for (char b : blancos)
        if (c == b) return true;
    return false;
}

} // namespace

std::string MayusculasCp1252(std::string_view s)
{
    return CadaLetra<MayusculaCp1252>(s);
}

std::string MinusculasCp1252(std::string_view s)
{
    return CadaLetra<MinusculaCp1252>(s);
}

bool IgualesSinCaso(std::string_view a, std::string_view b)
{
    return IgualesLetraALetra<MayusculaCp1252>(a, b);
}

char MayusculaAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string MayusculasAscii(std::string_view s)
{
    return CadaLetra<MayusculaAscii>(s);
}

std::string MinusculasAscii(std::string_view s)
{
    return CadaLetra<MinusculaAscii>(s);
}

bool IgualesSinCasoAscii(std::string_view a, std::string_view b)
{
    return IgualesLetraALetra<MayusculaAscii>(a, b);
}

std::string_view SinBlancosIniciales(std::string_view s, std::string_view blancos)
{
    size_t a = 0;
    while (a < s.size() && EsBlanco(s[a], blancos))
        ++a;
    // For a text made only of blanks `a` equals the size, and substr gives an empty view instead
    // of throwing.
    return s.substr(a);
}

std::string_view SinBlancosFinales(std::string_view s, std::string_view blancos)
{
    size_t b = s.size();
    while (b > 0 && EsBlanco(s[b - 1], blancos))
        --b;
    return s.substr(0, b);
}

std::string_view SinBlancos(std::string_view s, std::string_view blancos)
{
    return SinBlancosFinales(SinBlancosIniciales(s, blancos), blancos);
}

std::string Recorta(std::string_view s, std::string_view blancos)
{
    return std::string(SinBlancos(s, blancos));
}

std::string RecortaDerecha(std::string_view s, std::string_view blancos)
{
    // Leading blanks stay, so text aligned by its left padding keeps its position.
    return std::string(SinBlancosFinales(s, blancos));
}

} // namespace plat
