#pragma once
// The loads and counts built on the hours texts (read in model/LecturaHoras.h):
// class time of a group, teacher or room, the cells a grid permits, gaps in a
// timetable and a group's weighted load. Every result is in half-hours.
#include "model/LecturaHoras.h"
#include "model/Modelo.h"

#include <cstdint>

namespace modelo {

// Gaps and class half-hours on forbidden (`x`, `z`) and not-preferred (`p`,
// `x`, `z`) cells of one group, teacher or room in the current timetable.
void CuentaHuecos(TEscuela& esc, const TEntidad* entidades, int indice, int& huecos, int& prohibidas,
                  int& noPreferidas);
inline void CuentaHuecos(const TEntidad* entidades, int indice, int& huecos, int& prohibidas,
                         int& noPreferidas)
{
    return CuentaHuecos(Escuela(), entidades, indice, huecos, prohibidas, noPreferidas);
}

// Cells that `cuadro` (and the preference `codigos`, when not null) leave for classes.
int CuentaCeldasPermitidas(TEscuela& esc, const char* cuadro, const char* codigos);
inline int CuentaCeldasPermitidas(const char* cuadro, const char* codigos)
{
    return CuentaCeldasPermitidas(Escuela(), cuadro, codigos);
}

// Class half-hours of a group (tipo 1), teacher (2) or room (3); 0 otherwise.
int CuentaHorasClase(TEscuela& esc, uint8_t tipo, int indice);
inline int CuentaHorasClase(uint8_t tipo, int indice)
{
    return CuentaHorasClase(Escuela(), tipo, indice);
}
// CuentaHorasClase of every record 0 .. n-1 of the kind in use (Id not
// 29999), written into horas[i]; the others keep what they held. One pass
// over the lines for all of them.
void CuentaHorasClaseTodas(TEscuela& esc, uint8_t tipo, int32_t* horas, int n);
inline void CuentaHorasClaseTodas(uint8_t tipo, int32_t* horas, int n)
{
    return CuentaHorasClaseTodas(Escuela(), tipo, horas, n);
}
int CuentaHorasGrupo(TEscuela& esc, int grupo);
inline int CuentaHorasGrupo(int grupo)
{
    return CuentaHorasGrupo(Escuela(), grupo);
}
int CuentaHorasProf(TEscuela& esc, int prof);
inline int CuentaHorasProf(int prof)
{
    return CuentaHorasProf(Escuela(), prof);
}
int CuentaHorasAula(TEscuela& esc, int aula);
inline int CuentaHorasAula(int aula)
{
    return CuentaHorasAula(Escuela(), aula);
}

// A group's load weighted by its subjects' POND, divided by n, plus 1 (1 when n <= 0).
int CuentaHorasPonderadas(TEscuela& esc, int grupo, int n);
inline int CuentaHorasPonderadas(int grupo, int n)
{
    return CuentaHorasPonderadas(Escuela(), grupo, n);
}

// Half-hours of subject `asig` in a level and course, from the first line with
// PROF "*" of a group of that level and course.
double ObtenHorasAsigCurso(TEscuela& esc, const char* asig, const char* nivel, const char* curso);
inline double ObtenHorasAsigCurso(const char* asig, const char* nivel, const char* curso)
{
    return ObtenHorasAsigCurso(Escuela(), asig, nivel, curso);
}

} // namespace modelo
