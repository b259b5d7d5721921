#include "dataentry/Colores.h"

#include <charconv>

bool LeeColor(std::string_view texto, int32_t& color)
{
    while (!texto.empty() && texto.front() == ' ')
        texto.remove_prefix(1);
    while (!texto.empty() && texto.back() == ' ')
        texto.remove_suffix(1);
    if (texto.empty()) return false;
    int32_t v = 0;
    const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), v);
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
