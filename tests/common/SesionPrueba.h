#pragma once
// A session record made by hand for tests of the placement and of the week's
// resizing: session i of line i with a group, a teacher and a room, a ring of
// its own, unplaced; `duracion` in half hours.
#include "model/Escuela.h"
#include "model/Modelo.h"

namespace tvtest {

using modelo::TSesion;

inline TSesion& SesionSuelta(int i, int grupo, int prof, int aula, int duracion)
{
    TSesion& s = Escuela().Sesiones[i];
    s.Linea = i;
    s.IdGrupo = grupo;
    s.IdProf = prof;
    s.IdAula = aula;
    s.Duracion = static_cast<int8_t>(duracion);
    s.Siguiente = i;
    s.Posicion = -1;
    s.Desplazamiento = s.Pieza = 0;
    return s;
}

} // namespace tvtest
