#pragma once
// Small text routines of the engine and the lookups that turn the
// abbreviations of the data tables into model indices. Texts are
// Windows-1252 bytes; every lookup answers VACIO (29999) for "none" and
// INDETERMINADO (29998) for a teacher or room still to be chosen.
#include "model/Modelo.h"
#include "platform/OrdenaShell.h"

#include <cstdint>

namespace modelo {

// Removes trailing blanks in place; returns `texto`.
char* QuitaEspaciosDcha(char* texto);

// Copies `texto` (without its terminator) into `buffer` from `columna` on.
void EscribeEnColumna(char* buffer, const char* texto, int columna);
// The same, never writing at or past `capacidad` bytes of `buffer`.
void EscribeEnColumna(char* buffer, const char* texto, int columna, int capacidad);

// 1 when `texto` matches `patron` ("*", "AB*", "*CD" or a plain text), else 0.
// With `mayusculas` both are compared in upper case. At most 127 characters
// of each take part.
int CoincidePatron(const char* patron, const char* texto, bool mayusculas);

// Index of the group, teacher or room (the caller points NumEntidadesBusqueda
// at the count of `entidades`) whose ABREV is `abrev`, record `salta` excepted;
// INDETERMINADO when `abrev` is a pattern that matches some record; else VACIO.
int BuscaEntidad(TEscuela& esc, const TEntidad* entidades, const char* abrev, int salta);
inline int BuscaEntidad(const TEntidad* entidades, const char* abrev, int salta)
{
    return BuscaEntidad(Escuela(), entidades, abrev, salta);
}
// Index of the subject name whose ABREV is `abrev` (record `salta` excepted), else VACIO.
int BuscaNomAsig(TEscuela& esc, const char* abrev, int salta);
inline int BuscaNomAsig(const char* abrev, int salta)
{
    return BuscaNomAsig(Escuela(), abrev, salta);
}
// ID of the first subject line with these abbreviations, else VACIO.
int BuscaLineaAsig(TEscuela& esc, const char* asig, const char* grup, const char* prof);
inline int BuscaLineaAsig(const char* asig, const char* grup, const char* prof)
{
    return BuscaLineaAsig(Escuela(), asig, grup, prof);
}
// As BuscaLineaAsig, preferring a line whose NCON is `conexion`.
int BuscaLineaAsigConex(TEscuela& esc, const char* asig, const char* grup, const char* prof,
                        int16_t conexion);
inline int BuscaLineaAsigConex(const char* asig, const char* grup, const char* prof, int16_t conexion)
{
    return BuscaLineaAsigConex(Escuela(), asig, grup, prof, conexion);
}

} // namespace modelo
