/*
 * Turns the typed hours and session-length texts into integer half-hour counts, so that "2½"
 * becomes 5. Both readers stop at the first character they don't know and give 0 for a null text.
 */
#include "model/LecturaHoras.h"

#include "platform/Constantes.h"
#include "platform/Win1252.h"

#include <cstring>
#include <string>

namespace modelo {

namespace {

bool EsDigito(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

int LeeHoras(const char* texto)
{
    if (!texto) return 0;
    std::string t = plat::Recorta(std::string_view(texto, strnlen(texto, 3)));
    size_t corte = 0;
    while (corte < t.size() && (EsDigito(t[corte]) || t[corte] == tv::Medio))
        ++corte;
    t.resize(corte);
    const size_t medio = t.find(tv::Medio);
    // Text following a half sign drops the sign with it, so "2½1" counts as "2", 4 half-hours.
    if (medio != std::string::npos && medio + 1 < t.size()) t.resize(medio);
    int r = 0;
    if (!t.empty() && t.back() == tv::Medio) {
        r = 1;
        t.pop_back();
    }
    int peso = 2;
    // Digits are weighted from the right by 2, 20...: "12½" gives 1 + 4 + 20 = 25.
    for (size_t i = t.size(); i-- > 0; peso *= 10)
        r += (t[i] - '0') * peso;
    return r;
}

char LeeDuracionSesion(const char* texto, int n)
{
    if (!texto || n < 0) return 0;
    int elemento = 0;
    for (size_t i = 0; texto[i] != '\0'; ++i) {
        const char c = texto[i];
        char valor;
        if (c == '(' || c == ')' || c == '.') {
            valor = c;
        } else if (EsDigito(c)) {
            valor = static_cast<char>(2 * (c - '0'));
            // A half sign right after a digit belongs to that element: "2½1" holds 5, then 2.
            if (texto[i + 1] == tv::Medio) {
                ++valor;
                ++i;
            }
        } else if (c == tv::Medio) {
            valor = 1; // a half hour on its own
        } else {
            return 0; // no other character is a length: the list ends here
        }
        if (elemento++ == n) return valor;
    }
    return 0;
}

} // namespace modelo
