#pragma once
// A drawing kept as a list of plain orders (fill a rectangle, write a text,
// draw a line), so that what a small grid shows is worked out without a
// window and tested as data; platform/qt/ListaDibujoQt.h paints it.
// Colours are the model's 0x00BBGGRR values.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct OrdenDibujo
{
    enum class Tipo { Relleno, Texto, Linea };
    Tipo tipo = Tipo::Relleno;
    // Relleno: the rectangle; Texto: the text's top-left corner (x, y);
    // Linea: from (x, y) to (x + ancho, y + alto).
    int x = 0, y = 0, ancho = 0, alto = 0;
    int32_t color = 0;
    std::string texto; // Windows-1252
};

using ListaDibujo = std::vector<OrdenDibujo>;

inline constexpr int32_t ColorBlanco = 0xFFFFFF;
inline constexpr int32_t ColorNegro = 0x000000;
inline constexpr int32_t ColorGris = 0x808080;
inline constexpr int32_t ColorRojo = 0x0000FF; // 0x00BBGGRR

} // namespace plat
