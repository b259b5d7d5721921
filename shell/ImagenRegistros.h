#pragma once
// The binary images of the data file's records. Each record's layout is one
// table of fields (name, offset in the image, kind, width) that the writer and
// the reader both walk, so a field cannot be written at one offset and read
// at another. Integers are little-endian whatever the machine.
#include "model/Modelo.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

namespace entorno {

// Record image sizes of the current format.
inline constexpr int TamImagenNomAsig = 76;
inline constexpr int TamImagenEntidad = 440;
inline constexpr int TamImagenLineaAsig = 168;
inline constexpr int TamImagenAsigProf = 136;
inline constexpr int TamImagenConexion = 32;
inline constexpr int TamImagenCelda = 24;
inline constexpr int TamImagenSesion = 100;
inline constexpr int TamImagenTextoLibre = 148;
inline constexpr int TamImagenComentario = 308;

namespace imagen {

// ---- record images (padding and pointer words are written as 0, except the
// matrix word of a connection) ----
void Escribe(const modelo::TNombreAsig& r, uint8_t* p);
void Escribe(const modelo::TEntidad& r, uint8_t* p);
void Escribe(const modelo::TLineaAsig& r, uint8_t* p);
void Escribe(const modelo::TAsigProf& r, uint8_t* p);
void Escribe(const modelo::TConexion& r, uint8_t* p); // matrix word = 1 when Celdas is set
void Escribe(const modelo::TCeldaConexion& r, uint8_t* p);
void Escribe(const modelo::TSesion& r, uint8_t* p);
void Escribe(const modelo::TTextoLibre& r, uint8_t* p);
void Escribe(const modelo::TComentario& r, uint8_t* p);

// Readers leave pointer members untouched (the caller owns them) and end every
// text field with a terminator.
void Lee(const uint8_t* p, modelo::TNombreAsig& r);
void Lee(const uint8_t* p, modelo::TEntidad& r);
void Lee(const uint8_t* p, modelo::TLineaAsig& r);
void Lee(const uint8_t* p, modelo::TAsigProf& r);
void Lee(const uint8_t* p, modelo::TConexion& r, uint32_t& palabraMatriz);
void Lee(const uint8_t* p, modelo::TCeldaConexion& r);
void Lee(const uint8_t* p, modelo::TSesion& r);
void Lee(const uint8_t* p, modelo::TTextoLibre& r);
void Lee(const uint8_t* p, modelo::TComentario& r);

// Older images of letters 'H'..'J', read only: subject names and entities are
// the current images cut short (72 and 432 bytes: no ACTIV, no reserved
// words); subject lines have a layout of their own (156 bytes).
inline constexpr int TamImagenNomAsigAntigua = 72;
inline constexpr int TamImagenEntidadAntigua = 432;
inline constexpr int TamImagenLineaAntigua = 156;
void LeeAntigua(const uint8_t* p, modelo::TNombreAsig& r);
void LeeAntigua(const uint8_t* p, modelo::TEntidad& r);
void LeeAntigua(const uint8_t* p, modelo::TLineaAsig& r);

// ---- little-endian field access ----
inline void PonU8(uint8_t* p, int off, uint8_t v)
{
    p[off] = v;
}
inline void PonI16(uint8_t* p, int off, int16_t v)
{
    const auto u = static_cast<uint16_t>(v);
    p[off] = static_cast<uint8_t>(u);
    p[off + 1] = static_cast<uint8_t>(u >> 8);
}
inline void PonI32(uint8_t* p, int off, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[off + i] = static_cast<uint8_t>(u >> (8 * i));
}
inline int16_t TomaI16(const uint8_t* p, int off)
{
    return static_cast<int16_t>(static_cast<uint16_t>(p[off] | (p[off + 1] << 8)));
}
inline int32_t TomaI32(const uint8_t* p, int off)
{
    uint32_t u = 0;
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | p[off + i];
    return static_cast<int32_t>(u);
}
// Copies a fixed-width text field out; the last byte of the destination is
// always a terminator.
void TomaTexto(const uint8_t* p, int off, char* t, int ancho);

// ---- layout tables ----
enum class Tipo : uint8_t {
    Entero,  // `ancho` bytes: 1 unsigned, 2 and 4 signed
    Texto,   // `ancho` bytes as they are; read back, the last one is a terminator
    Bytes,   // `ancho` bytes as they are, both ways
    Puntero, // a pointer word of memory: 0 on disk, never read into the record
};

template <class R> struct CampoRegistro
{
    const char* nombre;
    int desp; // offset in the image
    Tipo tipo;
    int ancho;      // bytes of one element in the image
    int veces;      // elements of an array member, one after another in the image
    int tamMiembro; // bytes of one element in memory
    bool conSigno;  // an integer member of a signed type
    unsigned char* (*miembro)(R&);
};

namespace detalle {
template <auto M> struct Miembro;
template <class R, class T, T R::*M> struct Miembro<M>
{
    using Registro = R;
    using Tipo = T;
    static unsigned char* Dir(R& r) { return reinterpret_cast<unsigned char*>(&(r.*M)); }
};
} // namespace detalle

// The field `nombre` at `desp` of the image, held by member M. An array
// member gives one element after another, each `ancho` bytes wide; a text
// must be as wide in the image as in memory.
template <auto M>
consteval CampoRegistro<typename detalle::Miembro<M>::Registro> CampoDe(const char* nombre, int desp,
                                                                        Tipo tipo, int ancho)
{
    using D = detalle::Miembro<M>;
    using T = typename D::Tipo;
    using E = std::remove_all_extents_t<T>;
    CampoRegistro<typename D::Registro> c{nombre, desp,   tipo, ancho, 1, static_cast<int>(sizeof(T)),
                                          false,  &D::Dir};
    if (tipo == Tipo::Entero) {
        if (!std::is_integral_v<E>) throw "an integer field needs an integer member";
        if (ancho != 1 && ancho != 2 && ancho != 4) throw "an integer is 1, 2 or 4 bytes wide";
        c.veces = static_cast<int>(sizeof(T) / sizeof(E));
        c.tamMiembro = static_cast<int>(sizeof(E));
        c.conSigno = std::is_signed_v<E>;
    } else if (tipo == Tipo::Texto) {
        if (!std::is_same_v<E, char>) throw "a text field needs a char member";
        if constexpr (std::rank_v<T> == 2) { // an array of texts
            c.veces = static_cast<int>(std::extent_v<T, 0>);
            c.tamMiembro = static_cast<int>(std::extent_v<T, 1>);
        }
        if (ancho != c.tamMiembro) throw "a text is as wide in the image as in memory";
    } else if (tipo == Tipo::Bytes) {
        if (ancho != c.tamMiembro) throw "a byte field is as wide in the image as in memory";
    } else {
        throw "a pointer word has no member";
    }
    return c;
}
template <class R> consteval CampoRegistro<R> PalabraPuntero(const char* nombre, int desp)
{
    return {nombre, desp, Tipo::Puntero, 4, 1, 0, false, nullptr};
}

// Whether the fields lie one after another, inside an image of `tam` bytes.
template <class R> constexpr bool DisposicionValida(std::span<const CampoRegistro<R>> campos, int tam)
{
    int fin = 0;
    for (const CampoRegistro<R>& c : campos) {
        if (c.desp < fin) return false;
        fin = c.desp + c.ancho * c.veces;
    }
    return fin <= tam;
}

// The offset of field `nombre` (-1 when the table has none).
template <class R> constexpr int Desp(std::span<const CampoRegistro<R>> campos, const char* nombre)
{
    for (const CampoRegistro<R>& c : campos)
        if (std::string_view(c.nombre) == nombre) return c.desp;
    return -1;
}

} // namespace imagen

} // namespace entorno
