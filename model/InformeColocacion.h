#pragma once
// The placement report: what putting the edited session or free text at a
// cell would cause (sessions to displace, rules broken, free texts that
// disappear, or why it cannot be done), as the lines the report window shows,
// the moves of record 200 of Combinaciones and the list of sessions to take
// out. The put, the permute and the swap commands analyse with it before they
// change anything.
#include "model/Modelo.h"

#include <string>
#include <vector>

namespace modelo {

// The report shows at most this many lines of at most this many characters;
// further lines are dropped and longer ones cut.
inline constexpr int MaxLineasInforme = 100;
inline constexpr int LongLineaInforme = 99;

// The lines of one report (Windows-1252) and its verdict.
struct TInformeColocacion
{
    std::vector<std::string> Lineas;
    // 1 when the analysis found the placement impossible.
    int Imposible = 0;
    int NumLineas() const { return static_cast<int>(Lineas.size()); }
};

// Appends a line, cut to LongLineaInforme characters, while fewer than
// MaxLineasInforme are held.
void AnadeLineaInforme(TInformeColocacion& informe, const std::string& texto);

// The session standing for a free text in a move.
inline constexpr int SesionTextoLibre = 20000;

// Analyses SesionPorPoner (else CopiaTextoLibre) put at cell `celda`: appends
// the report's lines, sets *imposible and *avisos to 1 on an impossibility or
// a warning (never clears them), sets the report's Imposible, appends the moves to
// record 200 and fills `desplazadas` (MaxListaManual entries, -1 empty) with
// the sessions to take out. The caller has emptied record 200
// (LimpiaDesplazadas(1)) and cleared the search-tree mark of every session.
// A plan with more moves than record 200 holds is impossible.
void AnalizarColocacion(TInformeColocacion& informe, int celda, int* imposible, int* avisos,
                        int* desplazadas);

// The ABREV of record `id` of an entity array; empty when `id` names none.
std::string AbrevDe(const TEntidad* entidades, int capacidad, int32_t id);
// The hour figure the texts give a cell: 1.0 for the first half-hour of a
// day, 1.5 for the second...
double HoraDeCelda(int celda);

// Fills AsigDesplazadas with the lines of the rings record 200 displaces and
// leaves in no later move, and makes record 200 the combination the change
// viewer shows.
void RegistraDesplazadas();

} // namespace modelo
