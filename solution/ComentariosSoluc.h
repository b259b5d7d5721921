#pragma once
// The comments page of a solution window as plain code: the comment of the
// whole solution and the individual comments of teachers, groups and rooms,
// stored in the model for every entity an abbreviation pattern reaches.
#include "model/FormatoCelda.h"

#include <string>

namespace solucion {

// The most characters each comment keeps: the solution's buffer holds 1200
// bytes of which the page edits 1190; an individual comment keeps 299 and
// its terminator in its 300 bytes.
inline constexpr int MaxComentarioSolucion = 1190;
inline constexpr int MaxComentarioIndividual = 299;

// A text as a memo shows it: without the empty line a final line break
// would leave.
std::string SinLineaFinalVacia(std::string texto);

// The solution's comment, as stored.
std::string ComentarioDeSolucion();
// Stores the solution's comment (cut to its length); true when it changed.
bool GuardaComentarioSolucion(const std::string& texto);

// The individual comment of record `entidad` of a kind ("" when none).
std::string ComentarioDeEntidad(modelo::TTipoEntidades tipo, int entidad);
// Stores `texto` (cut to its length) as the comment of every entity of the
// kind whose abbreviation matches the first four characters of `patron`
// (case-sensitive; "*", "AB*", "*CD" or a whole abbreviation). An empty text
// removes their comments. Returns how many comments changed.
int GuardaComentarioIndividual(modelo::TTipoEntidades tipo, const std::string& patron,
                               const std::string& texto);

} // namespace solucion
