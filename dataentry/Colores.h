#pragma once
// The appearance of subject names, connections and template subjects as the
// tables store it: COLORFONDO and COLORFUENT hold a platform colour value
// (0x00BBGGRR, low byte red) as decimal text, empty when none is stored, and
// ESTILOFOND a brush style 0..7. Windows convert for display only.
#include <cstdint>
#include <string>

namespace plat {
class Tabla;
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

inline constexpr int NumEstilosColor = 8;
// The brush styles in list order (index = stored value): language key and
// built-in text.
extern const char* const EstilosColor[NumEstilosColor][2];

// The colours the dialog's two lists offer: white, black and the 24 of the
// model's palette, in that order.
inline constexpr int NumColoresLista = 26;
extern const int32_t ColoresLista[NumColoresLista];
// A list entry as it is written: its index, "=" and the value in hexadecimal
// ("0=ffffff").
std::string EntradaColorLista(int indice);
// The list entry holding a colour value, -1 when it is none of them.
int IndiceColorLista(int32_t valor);

// A stored style outside 0..7 is no brush style: it counts as solid.
int EstiloValido(int estilo);
// A colour text read as a decimal integer; false (and `valor` untouched) when
// it is no number. Blanks around it are allowed.
bool LeeTextoColor(const std::string& texto, int32_t& valor);
std::string TextoColor(int32_t valor);

// The current record's three fields into `v`: an empty colour text leaves
// that colour as it was, an empty style gives 0. False when a colour text is
// no number; `malo` then holds it and `v` is untouched.
bool LeeColoresRegistro(plat::Tabla& t, ValoresColor& v, std::string* malo = nullptr);
// The three values into the current record (edited and posted).
void EscribeColoresRegistro(plat::Tabla& t, const ValoresColor& v);
