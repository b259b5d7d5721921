#pragma once
// Find and replace in one column of a work table, for the data frame's search
// dialog: the match test and the move to the next matching row are the
// platform's (platform/tablas/BusquedaTabla.h); here the replacements. Letter case is folded by the
// Windows-1252 rules (ñ and Ñ, á and Á are one letter).
//
// Replacing is kept to the rows that match: "Reemplazar" edits the current
// row only when it matches, "Reemplazar todo" finds the matching rows first
// and edits each once (a replacement that matches again, or moves the row
// in the index order, cannot make it run for ever). The row's identity and
// numbering (ID, N, N2) are never replaced.
#include "platform/tablas/BusquedaTabla.h"

#include <string>

namespace entrada {

using plat::BuscaFila;
using plat::Coincide;
using plat::OpcionesBusqueda;

enum class Reemplazo {
    Hecho,
    NoCoincide,     // the current row does not match: nothing changes
    CampoProtegido, // ID, N or N2
    SinFila,
};
// The whole value of the current row's field becomes `nuevo` (posted).
Reemplazo ReemplazaFila(plat::Tabla& t, const std::string& campo, const std::string& texto,
                        const std::string& nuevo, const OpcionesBusqueda& o);
// Every row after (before) the current one that matches; returns how many.
// -1 when the field is protected.
int ReemplazaTodo(plat::Tabla& t, const std::string& campo, const std::string& texto,
                  const std::string& nuevo, const OpcionesBusqueda& o);

} // namespace entrada
