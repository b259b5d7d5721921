/*
 * Turns the preference counts and the current school's day and hour numbers into the texts of the
 * summary grid, and cuts the pattern typed for it to size. It only reads the model and keeps no
 * state between calls.
 */
#include "dataentry/ResumenPref.h"

#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "platform/Win1252.h"

#include <cstdio>
#include <cstring>

using namespace modelo;

namespace entrada {

std::vector<std::vector<std::string>> TextosResumenPref(const int* contadores, const std::string& textoHora)
{
    const int columnas = 2 * Escuela().NumDias + 1;
    // Three heading rows precede the hours: 5 days and 6 hours give 9 rows of 11 columns, with
    // hour h in row 3 + h.
    std::vector<std::vector<std::string>> t(static_cast<size_t>(Escuela().NumHoras + 3),
                                            std::vector<std::string>(static_cast<size_t>(columnas)));
    t[1][0] = textoHora;
    for (int d = 0; d < Escuela().NumDias; ++d) {
        const size_t c = static_cast<size_t>(1 + 2 * d);
        // The length limit matters when a name fills its LongNombreDia bytes and has no
        // terminator.
        t[0][c] =
            std::string(IdiomaActual().NombresDias[d], strnlen(IdiomaActual().NombresDias[d], LongNombreDia));
        if (Escuela().MediasHoras) {
            t[1][c] = "1\xAA/2";
            t[1][c + 1] = "2\xAA/2";
        }
        t[2][c] = t[2][c + 1] = ".p/xz";
    }
    char texto[32];
    for (int h = 0; h < Escuela().NumHoras; ++h) {
        std::vector<std::string>& fila = t[static_cast<size_t>(3 + h)];
        std::snprintf(texto, sizeof texto, "%2d", h + 1);
        fila[0] = texto;
        for (int d = 0; d < Escuela().NumDias; ++d) {
            // Hours run fastest: with 6 hours a day, hour 2 of day 1 starts at (2 + 1 * 6) * 4 =
            // 32.
            const int* k = contadores + (h + d * Escuela().NumHoras) * 4;
            const size_t c = static_cast<size_t>(1 + 2 * d);
            std::snprintf(texto, sizeof texto, "%d/%d", k[0], k[1]);
            fila[c] = texto;
            std::snprintf(texto, sizeof texto, "%d/%d", k[2], k[3]);
            fila[c + 1] = texto;
        }
    }
    return t;
}

std::string PatronResumen(const std::string& texto)
{
    return plat::Recorta(std::string_view(texto).substr(0, 4));
}

} // namespace entrada
