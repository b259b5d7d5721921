#pragma once
// The loads and counts built on the hours texts (read in model/LecturaHoras.h):
// class time of a group, teacher or room, the cells a grid permits, gaps in a
// timetable and a group's weighted load. Every result is in half-hours.
#include "model/LecturaHoras.h"
#include "model/Modelo.h"

#include <cstdint>

// Gaps and class half-hours on forbidden (`x`, `z`) and not-preferred (`p`,
// `x`, `z`) cells of one group, teacher or room in the current timetable.
void CuentaHuecos(const TEntidad* entidades, int indice, int& huecos, int& prohibidas, int& noPreferidas);

// Cells that `cuadro` (and the preference `codigos`, when not null) leave for classes.
int CuentaCeldasPermitidas(const char* cuadro, const char* codigos);

// Class half-hours of a group (tipo 1), teacher (2) or room (3); 0 otherwise.
int CuentaHorasClase(uint8_t tipo, int indice);
// CuentaHorasClase of every record 0 .. n-1 of the kind in use (Id not
// 29999), written into horas[i]; the others keep what they held. One pass
// over the lines for all of them.
void CuentaHorasClaseTodas(uint8_t tipo, int32_t* horas, int n);
int CuentaHorasGrupo(int grupo);
int CuentaHorasProf(int prof);
int CuentaHorasAula(int aula);

// A group's load weighted by its subjects' POND, divided by n, plus 1 (1 when n <= 0).
int CuentaHorasPonderadas(int grupo, int n);

// Half-hours of subject `asig` in a level and course, from the first line with
// PROF "*" of a group of that level and course.
double ObtenHorasAsigCurso(const char* asig, const char* nivel, const char* curso);
