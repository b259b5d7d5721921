#pragma once
// Finding rows of a table by the text of one field, as the search dialogs of
// the grids do: the match test and the move to the next matching row (the
// current row is never tested). Letter case is folded by the Windows-1252
// rules (ñ and Ñ, á and Á are one letter).
#include <string>

namespace plat {

class Tabla;

struct OpcionesBusqueda
{
    bool palabraCompleta = false; // the whole value must equal the text
    bool sinCaso = true;          // letter case does not count
    bool atras = false;           // towards the first row
};

// The value holds the text (or equals it, with palabraCompleta). An empty text
// matches nothing unless palabraCompleta (then an empty value).
bool Coincide(const std::string& valor, const std::string& texto, const OpcionesBusqueda& o);

// Moves to the next (previous) row whose field matches; false when none does,
// the table then left on its last (first) row.
bool BuscaFila(Tabla& t, const std::string& campo, const std::string& texto, const OpcionesBusqueda& o);

} // namespace plat
