/*
 * Adds up the leading digits in a long long and clamps after each one, so the sum cannot overflow:
 * "12a" gives 12.
 */
#include "printing/NumeroTexto.h"

#include <climits>

namespace impresion {

int EnteroInicial(std::string_view texto)
{
    size_t i = 0;
    while (i < texto.size() && (texto[i] == ' ' || texto[i] == '\t'))
        ++i;
    long long v = 0;
    for (; i < texto.size() && texto[i] >= '0' && texto[i] <= '9'; ++i) {
        v = v * 10 + (texto[i] - '0');
        if (v > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(v);
}

} // namespace impresion
