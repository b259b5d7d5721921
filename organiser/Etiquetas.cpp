/*
 * Converts label indexes to one-character texts and back; a label survives the round trip only
 * under the same alphabet.
 */
#include "organiser/Etiquetas.h"

#include <cstring>

namespace organizador {

std::string EscribeEtiqueta(const char* alfabeto, uint8_t i)
{
    if (i >= kNumEtiquetas) return {};
    return std::string(1, alfabeto[i]);
}

uint8_t LeeEtiqueta(const char* alfabeto, std::string_view texto)
{
    if (texto.empty() || texto[0] == '\0') return kNinguna;
    const char* p = static_cast<const char*>(std::memchr(alfabeto, texto[0], kNumEtiquetas));
    // The offset is the index: 'a' gives 26 in AlfabetoMayus, 0 in AlfabetoMinus.
    return p ? static_cast<uint8_t>(p - alfabeto) : kNinguna;
}

} // namespace organizador
