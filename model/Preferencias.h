#pragma once
// Preferences about days and hours. Each group, teacher, room and subject
// line has an availability grid (one mark per half-hour cell) and up to ten
// 4-character preference codes, which the user types as a short preference
// text such as "Lx(0,2) 3p(1,2½) VB(1) LI(0,2)V(4,6)".
//
// Marks: '.' available, 'o' preferred, 'a' and 'd' available but tried later,
// 'p' not preferred, 'x' forbidden, 'z' forbidden and stronger than 'x'.
// A code is [day][type][from][to]: day 'A'..'G' (Monday..Sunday), '1'..'9' (a
// count of days) or '@' (every day); type a mark, 'B' (block), or 'I' + 'i' (a
// pair); from/to are '0' + a time of day in half-hours (cells from..to-1).
#include "model/Modelo.h"

#include <cstdint>
#include <string>

inline constexpr int NumCodigosPref = 10;
inline constexpr int LongCodigosPref = 41; // ten codes of four and a terminator
inline constexpr int MaxTextoPref = 80;    // what the user may type
// Room for the longest text that ten codes decode to (full entries with CR LF
// between them), terminator included.
inline constexpr int LongTextoPrefDecodificado = 160;

// Text -> codes. Day letters of the text are upper-cased in place.
void CodificaMacros(char* codigos, char* texto);
// Codes -> text, written into `texto` of `capacidad` bytes (never past it).
void DecodificaMacros(const char* codigos, char* texto, int capacidad = LongTextoPrefDecodificado);
std::string DecodificaMacros(const char* codigos);

// Paints the cells named by the mark codes into a 280-cell grid (pass 0 does
// not paint 'a', 'd' and 'o').
void ExpandeMacros(char* cuadro, const char* codigos, int pasada);
// Merges `fuente` into `cuadro` over the week: pass 0 the stronger of
// '.' < 'p' < 'x' < 'z'; pass 1 the ordering marks 'a', 'd', 'o'.
void FundeCuadro(char* cuadro, const char* fuente, int pasada);
// Expands `codigos` into a fresh grid of '.' and merges it into `cuadro`.
void FundeMacros(char* cuadro, const char* codigos, int pasada);
// Merges into `cuadro` the grids and codes of the line's teacher, group and
// room and its own codes (for a connected line, of every line of its connection).
void CalculaCuadroAsig(const TLineaAsig* linea, char* cuadro, int pasada);

// Lines already counted by the current preference summary.
extern uint8_t LineasContadasResumen[MaxLineasAsig];
// Combined grid of line `linea` for the summary; marks the lines it counted.
void CalculaCuadroResumen(int linea, const char* patronGrupo, const char* patronProf, const char* patronAula,
                          char* cuadro);
// Adds a grid to the per-hour counters (four per hour of the week: permitted
// and forbidden cells of the first half, then of the second half).
void AcumulaResumenPref(const char* cuadro, int* contadores);
// The preference summary over lines (tipo 0), groups (1), teachers (2) or rooms
// (3) matching the patterns; `contadores` holds NumDias x NumHoras x 4 ints.
void CalculaResumenPref(const char* patronAsig, const char* patronGrupo, const char* patronProf,
                        const char* patronAula, int tipo, int* contadores);
