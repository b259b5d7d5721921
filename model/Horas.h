#pragma once
// Hours texts ("2", "2½", "½") and session-length texts ("2½1", "(11)2") read
// into half-hour counts, and the loads and counts built on them: class time of
// a group, teacher or room, the cells a grid permits, gaps in a timetable and
// a group's weighted load. Every result is in half-hours.
#include "model/Modelo.h"

#include <cstdint>

// The counts bounded by the arrays they index: a count read from a file is
// only trusted after this.
int DiasEnUso();
int CeldasDiaEnUso();
int LineasEnUso();

// Half-hours of an hours text (at most its first three characters).
int LeeHoras(const char* texto);

// Element n (from 0) of a session-lengths text: a length in half-hours, or
// '(' , ')' or '.' for a structure mark, or 0 past the end of the text. A
// character that is neither a digit, the half sign nor a mark ends the text.
char LeeDuracionSesion(const char* texto, int n);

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
