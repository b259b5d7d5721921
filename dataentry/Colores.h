#pragma once
// Colours of subjects and connections as the tables keep them: the decimal
// text of a platform colour 0x00BBGGRR (empty = none) and a brush style 0..7
// (0 solid, 1 clear, 2 horizontal, 3 vertical, 4 forward diagonal, 5 backward
// diagonal, 6 cross, 7 diagonal cross).
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int NumEstilosFondo = 8;

// The colour a text holds; false for an empty text or one that is no number
// (`color` is then left as it was).
bool LeeColor(std::string_view texto, int32_t& color);
// The text a colour is kept as.
std::string TextoColor(int32_t color);
// A style as the tables may hold it, brought into 0..7 (anything else: solid).
int EstiloFondoValido(int estilo);

inline int RojoDe(int32_t c)
{
    return c & 0xFF;
}
inline int VerdeDe(int32_t c)
{
    return (c >> 8) & 0xFF;
}
inline int AzulDe(int32_t c)
{
    return (c >> 16) & 0xFF;
}
inline int32_t ColorRgb(int rojo, int verde, int azul)
{
    return static_cast<int32_t>((rojo & 0xFF) | ((verde & 0xFF) << 8) | ((azul & 0xFF) << 16));
}
