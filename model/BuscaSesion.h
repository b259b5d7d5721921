#pragma once
// Finding a session from the description typed in TextosEditados (subject,
// group, teacher, room, length, type) and the next session like a given one,
// for the hand operations on the timetable. The result also becomes the
// session to put (SesionPorPoner).
#include "model/ServiciosSolucion.h"

namespace modelo {

// Resolves the subject, group, teacher and room texts of TextosEditados
// (VACIO where a text is empty, INDETERMINADO for a pattern that matches some
// record). 0 done; 1 after an error message for a missing or unknown name.
int LeeTextosBusqueda(int& asig, int& grupo, int& prof, int& aula);

// The first session matching the description from `inicio` on, wrapping
// around; with `inicio` 0 an unplaced one is preferred. -1 (after a message)
// when none matches.
int BuscaSesion(int inicio);

// The next session of the same subject, group and teacher after `sesion`,
// wrapping around (the session itself comes last); -1 when none.
int BuscaSiguienteSesion(int sesion);

} // namespace modelo
