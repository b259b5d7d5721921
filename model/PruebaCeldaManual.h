#pragma once
// The tests behind a placement by hand: which placed sessions stand in the
// way of a ring member put at a cell, whether it fits there, which rules it
// breaks, and the room choice for a member whose room is undetermined. They
// are stricter reporters than the search's cell test: they list and flag
// instead of refusing.
#include "model/ServiciosSolucion.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace modelo {

// The displacement list of one analysis: sessions found in the way (any
// member of their ring), -1 for an empty entry.
inline constexpr int MaxListaManual = 20;

// Flags of PruebaCeldaManual (the result is flags * 256 + listed sessions).
inline constexpr int CeldaMismaAsignaturaDia = 1;
inline constexpr int CeldaNoCabe = 2;
inline constexpr int CeldaFijadaEnMedio = 4;
inline constexpr int CeldaMaximoDiario = 8;
inline constexpr int CeldaCorteEvitable = 16;
inline constexpr int CeldaEdificioProfesor = 32;
inline constexpr int CeldaEdificioGrupo = 64;
// PruebaCeldaTexto's answer when a fixed session is in the way.
inline constexpr int TextoFijadaEnMedio = CeldaFijadaEnMedio * 256;

// The group, teacher and room a session is judged by: its reassignment, else
// its own, else (teacher, room) the one chosen for it; VACIO or INDETERMINADO
// when none is set.
inline int32_t GrupoEfectivo(const TSesion& s)
{
    return s.IdGrupoR < INDETERMINADO ? s.IdGrupoR : s.IdGrupo;
}
inline int32_t ProfEfectivo(const TSesion& s)
{
    if (s.IdProfR < INDETERMINADO) return s.IdProfR;
    if (s.IdProf < INDETERMINADO) return s.IdProf;
    return s.IdProfElegido;
}
inline int32_t AulaEfectiva(const TSesion& s)
{
    if (s.IdAulaR < INDETERMINADO) return s.IdAulaR;
    if (s.IdAula < INDETERMINADO) return s.IdAula;
    return s.IdAulaElegida;
}

// What the room choice asks the user.
struct PeticionAula
{
    std::string PrimeraLinea; // why a room must be chosen
    std::string Lista;        // the free rooms, or the "no room" text
    bool HayAulas = false;    // false: only the explanation and "Cancelar"
    std::string Propuesta;    // the chosen room so far (may be empty)
};
// The user's answer: the typed text, or nothing for cancel.
using ElectorAula = std::function<std::optional<std::string>(const PeticionAula&)>;
// Installs the chooser (the windows install the dialog); returns the previous
// one. Without a chooser every question is cancelled.
ElectorAula InstalaElectorAula(ElectorAula elector);
// Forgets the answers of the last command: within one command a member and
// cell is asked once, and re-tests reuse the answer.
void OlvidaEleccionesAula();

// Appends session `sesion` unless a member of its ring is listed; 1 added, 0
// already there, -1 the list is full.
int AnadeListaManual(int* lista, int sesion);
// Set entries at the front of the list.
int CuentaListaManual(const int* lista);

// Member `sesion` of a ring put with its head at `celda`: flags * 256 + the
// sessions listed. Adds the sessions in the way to `lista` (MaxListaManual
// entries). May choose candidate teachers and rooms of undetermined members.
int PruebaCeldaManual(int sesion, int celda, int* lista);
// CopiaTextoLibre at `celda`: the sessions listed, or TextoFijadaEnMedio.
int PruebaCeldaTexto(int celda, int* lista);

// The sessions that cannot leave their cells (fixed, or in the search tree)
// among those in the way of member `sesion` put with its ring at `celda`:
// every one in the cells the cell test examines, not only the first it stops
// at, each once and in the order met. The report names them all.
std::vector<int> InamoviblesEnCamino(int sesion, int celda);
// The same for CopiaTextoLibre at `celda`.
std::vector<int> InamoviblesEnCaminoTexto(int celda);

// 1 when the session at `celda` breaks no rule, else the first finding: -1 to
// -3 prohibited for group, teacher, room; -4 to -6 undesired for them; -7
// prohibited and -8 undesired for the subject line; -10 to -13 preference
// codes of group, teacher, room or subject line not met.
int PruebaPreferenciasSesion(int sesion, int celda);
// The same for CopiaTextoLibre at `celda` (-1 to -6 only).
int PruebaPreferenciasTexto(int celda);

} // namespace modelo
