#pragma once
// Working record of a subject line while the data are prepared for generation.
// No file stores it: AsignaClaves fills it from the line's texts, the checks
// number it, and building the sessions crosses out its connected lengths.
#include "model/Modelo.h"

namespace modelo {

// Elements of a session-length list: a length in half-hours (1 and up), one of
// the structure marks below, or 0 at the end.
inline constexpr char ElemAbre = '(';
inline constexpr char ElemCierra = ')';
inline constexpr char ElemPunto = '.';
// A length already built from the line's connection.
inline constexpr char ElemTachado = '*';
// Elements a list holds before its terminator; longer texts are cut here.
inline constexpr int MaxElementosSesion = 14;

struct TAuxAsig
{
    int32_t N;            // 1-based row of the line in the subject table's current order
    int32_t FilaAsigProf; // subject-teacher row serving an undetermined teacher; 29999 none
    int32_t NumSesi;      // elements of DuracionesSesi, marks included
    int32_t NumSesicon;   // lengths of DuracionesSesicon, marks not counted
    int32_t SesionesSemana;
    char DuracionesSesi[MaxElementosSesion + 1];
    char DuracionesSesicon[MaxElementosSesion + 1];
};

inline bool EsMarcaSesion(char e)
{
    return e == ElemAbre || e == ElemCierra || e == ElemPunto;
}

// Allocates AuxAsig (MaxLineasAsig + 5 records) when it does not exist; 0 on failure.
int CreaAuxAsig(TEscuela& esc);

} // namespace modelo
