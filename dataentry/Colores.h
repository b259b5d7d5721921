#pragma once
// Colours of subjects and connections as the tables keep them: the decimal
// text of a platform colour 0x00BBGGRR (empty = none) and a brush style 0..7
// (0 solid, 1 clear, 2 horizontal, 3 vertical, 4 forward diagonal, 5 backward
// diagonal, 6 cross, 7 diagonal cross).
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {
class Tabla;
}

namespace entrada {

inline constexpr int NumEstilosFondo = 8;

// The colour a text holds; false for an empty text or one that is no number
// (`color` is then left as it was).
bool LeeColor(std::string_view texto, int32_t& color);
// The text a colour is kept as.
std::string TextoColor(int32_t color);
// A style as the tables may hold it, brought into 0..7 (anything else: solid).
int EstiloFondoValido(int estilo);

inline int32_t ColorRgb(int rojo, int verde, int azul)
{
    return static_cast<int32_t>((rojo & 0xFF) | ((verde & 0xFF) << 8) | ((azul & 0xFF) << 16));
}

// Background colour, letter colour and brush style, as the colour dialog
// edits them; a new dialog starts at black, black, solid.
struct ValoresColor
{
    int32_t ColorFondo = 0;
    int32_t ColorLetra = 0;
    int Estilo = 0;
    bool operator==(const ValoresColor&) const = default;
};

// The brush styles in list order (index = stored value): language key and
// built-in text.
extern const char* const EstilosColor[NumEstilosFondo][2];

// The colours the colour dialog's two lists offer: white, black and the 24
// of the model's palette, in that order.
inline constexpr int NumColoresLista = 26;
extern const int32_t ColoresLista[NumColoresLista];
// A list entry as it is written: its index, "=" and the value in hexadecimal
// ("0=ffffff").
std::string EntradaColorLista(int indice);
// The list entry holding a colour value, -1 when it is none of them.
int IndiceColorLista(int32_t valor);

// The current record's three fields into `v`: an empty colour text leaves
// that colour as it was, an empty style gives 0. False when a colour text is
// no number; `malo` then holds it and `v` is untouched.
bool LeeColoresRegistro(plat::Tabla& t, ValoresColor& v, std::string* malo = nullptr);
// The three values into the current record (edited and posted).
void EscribeColoresRegistro(plat::Tabla& t, const ValoresColor& v);

} // namespace entrada
