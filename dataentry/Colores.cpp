/*
 * Converts colours between their three forms: decimal text in a table record, a 32-bit value in
 * memory and an entry of the fixed colour list. Reading a record checks every text before the
 * caller's values change, while an unknown background style is replaced by 0 both on reading and
 * on writing.
 */
#include "dataentry/Colores.h"

#include "platform/Win1252.h"
#include "platform/tablas/Tabla.h"

#include <charconv>
#include <cstdio>

namespace entrada {

bool LeeColor(std::string_view texto, int32_t& color)
{
    texto = plat::SinBlancos(texto);
    if (texto.empty()) return false;
    int32_t v = 0;
    const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), v);
    // The number must fill the whole text: "12a" stops early and an overflowing value reports an
    // error, and both leave color unchanged. A minus sign is accepted, a plus sign is not.
    if (error != std::errc() || fin != texto.data() + texto.size()) return false;
    color = v;
    return true;
}

std::string TextoColor(int32_t color)
{
    return std::to_string(color);
}

int EstiloFondoValido(int estilo)
{
    return estilo >= 0 && estilo < NumEstilosFondo ? estilo : 0;
}

const char* const EstilosColor[NumEstilosFondo][2] = {{"SSolido", "S\xF3lido"},
                                                      {"SLimpio", "Limpio"},
                                                      {"SHorizontal", "Horizontal"},
                                                      {"SVertical", "Vertical"},
                                                      {"SDiagonal", "Diagonal"},
                                                      {"SDiagonalInv", "Diagonal inversa"},
                                                      {"SCruz", "Cruz"},
                                                      {"SCruzDiagonal", "Cruz diagonal"}};

// The model's palette (PaletaColores) after white and black; the lists must
// exist before any model does, so the values are kept here too.
const int32_t ColoresLista[NumColoresLista] = {
    0xFFFFFF, 0x000000, 0xFF2020, 0xFF4040, 0xFF6060, 0xFF8080, 0x00FF00, 0x00DF00, 0x00BF00,
    0x009F00, 0x2020FF, 0x4040FF, 0x6060FF, 0x8080FF, 0xFFFF00, 0xFFFF40, 0xFFFF80, 0xFFFFC0,
    0x00FFFF, 0x40FFFF, 0x80FFFF, 0xC0FFFF, 0xFF00FF, 0xFF40FF, 0xFF80FF, 0xFFC0FF};

std::string EntradaColorLista(int indice)
{
    if (indice < 0 || indice >= NumColoresLista) return {};
    char b[32];
    // Index and six hex digits, so entry 2 gives "2=ff2020" and black keeps its zeros as
    // "1=000000".
    std::snprintf(b, sizeof b, "%d=%06x", indice, static_cast<unsigned>(ColoresLista[indice]));
    return b;
}

int IndiceColorLista(int32_t valor)
{
    // Exact match only: 0x00FF00 gives 6, and a colour one step away gives -1.
    for (int i = 0; i < NumColoresLista; ++i)
        if (ColoresLista[i] == valor) return i;
    return -1;
}

bool LeeColoresRegistro(plat::Tabla& t, ValoresColor& v, std::string* malo)
{
    // Work goes on in a copy, so a bad second colour does not leave the first one half applied. An
    // empty field keeps the value the caller passed in, which therefore serves as the default.
    ValoresColor r = v;
    for (auto [campo, destino] :
         {std::pair{"COLORFONDO", &r.ColorFondo}, std::pair{"COLORFUENT", &r.ColorLetra}}) {
        const std::string texto = plat::Recorta(t(campo).ComoTexto());
        if (texto.empty()) continue;
        if (!LeeColor(texto, *destino)) {
            if (malo) *malo = texto;
            return false;
        }
    }
    r.Estilo = EstiloFondoValido(t("ESTILOFOND").ComoEntero());
    v = r;
    return true;
}

void EscribeColoresRegistro(plat::Tabla& t, const ValoresColor& v)
{
    t.Edita();
    t("COLORFONDO").FijaTexto(TextoColor(v.ColorFondo));
    t("ESTILOFOND").FijaEntero(EstiloFondoValido(v.Estilo));
    t("COLORFUENT").FijaTexto(TextoColor(v.ColorLetra));
    t.Publica();
}

} // namespace entrada
