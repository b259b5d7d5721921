#pragma once
// What a laid-out report loses at the sheet's edge: the drawing commands the
// printable area cuts, each described by its text and place, for a test to
// show when a table does not fit its page.
#include "printing/informe/Maquetacion.h"

#include <cmath>
#include <string>
#include <vector>

namespace tvtest {

inline std::vector<std::string> CortadasEnLaHoja(const inf::Documento& d)
{
    std::vector<std::string> r;
    auto igual = [](double a, double b) { return std::abs(a - b) < 1e-6; };
    for (size_t n = 0; n < d.paginas.size(); ++n)
        for (const inf::Primitiva& p : d.paginas[n].primitivas)
            if (!igual(p.recorte.x, p.rect.x) || !igual(p.recorte.y, p.rect.y) ||
                !igual(p.recorte.ancho, p.rect.ancho) || !igual(p.recorte.alto, p.rect.alto))
                r.push_back("page " + std::to_string(n + 1) + " \"" + p.texto + "\" at " +
                            std::to_string(p.rect.x) + "," + std::to_string(p.rect.y));
    return r;
}

} // namespace tvtest
