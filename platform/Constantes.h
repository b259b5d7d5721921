#pragma once
// Constants of the time grid and the sentinels shared by every part of the suite.

namespace tv {

// A week is NumDias days x NumHoras hours x 2 half-hour cells.
inline constexpr int MaxDias = 7;
inline constexpr int MaxHoras = 20;
inline constexpr int DefDias = 5;
inline constexpr int DefHoras = 6;
inline constexpr int CeldasPorHora = 2;
inline constexpr int MaxCeldas = MaxDias * MaxHoras * CeldasPorHora; // 280

// An empty record or an absent reference.
inline constexpr int Vacio = 29999;
// A teacher or room still to be chosen ("*", "AB*", "*CD").
inline constexpr int Indeterminado = 29998;

// Cell index of a half-hour of a day: cells of one day follow one another.
constexpr int Celda(int dia, int mediaHora, int numHoras)
{
    return dia * (numHoras * CeldasPorHora) + mediaHora;
}

// The half sign as stored in every file and table (Windows-1252).
inline constexpr char Medio = '\xBD';

} // namespace tv
