#pragma once
// The subject-line filter bar's conditions: from the texts of its five boxes
// (subject, group, teacher, room, connection, as the bar shows them) to a
// filter on asig.dbf. The conditions go in the order subject, teacher, group,
// room, connection; a box with only blanks counts as empty; a text is data,
// never filter syntax (a quote is a character to match).
#include "platform/tablas/Tabla.h"

#include <string>

namespace entrada {

struct TextosBarraFiltro
{
    std::string asig, grup, prof, aula, conex;
};

// false when the connection text is no whole number (`error` says so, and
// the table keeps its filter); a number outside 1..999 adds nothing. A
// flexible connection (its record's Reparto non-zero) is matched in
// NCONFLEX, any other in NCON.
bool FiltroDeBarra(const TextosBarraFiltro& textos, plat::Filtro& filtro, std::string& error);

} // namespace entrada
