#pragma once
// The text a cell-layout item code gives for a session. The timetable grids,
// the clipboard copy and the printed timetables all write through this one
// function, so a cell reads the same wherever it appears.
#include "model/FormatoCelda.h"
#include "model/Modelo.h"

#include <string>

namespace modelo {

// Where the preference character of "Pref" comes from.
enum class TPrefItem {
    Fusionada,     // the entity's preference codes written over its availability
    Disponibilidad // the availability grid alone
};
// Which row's start text "Hora" writes in a second half-hour.
enum class THoraItem {
    FilaPropia,   // the half-hour's own row
    FilaSiguiente // the row after it (the next hour's first half)
};
// What "Dura" counts.
enum class TDuraItem {
    Total, // the minutes of every consecutive cell of the ring from its first one
    Fila   // the minutes of the cell's own row only
};

struct TContextoItem
{
    TTipoEntidades Tipo = TTipoEntidades::Ninguna; // kind of the row's entity
    int Entidad = -1;                              // the row's entity
    int Dia = 0;
    int Hueco = 0; // slot within the day of the half-hour being written
    int Linea = 0; // line of the cell: "Pref", "Hora" and "Dura" write on line 0 only
    bool AcumularGrupos = false;
    TPrefItem Pref = TPrefItem::Fusionada;
    THoraItem Hora = THoraItem::FilaPropia;
    TDuraItem Dura = TDuraItem::Total;
    int AnchoDura = 0; // "Dura" padded with blanks on the left to this width
    // The row entity's preference grid (CuadroPreferencias) when the caller
    // keeps one for the whole row; null to compute it here.
    const char* CuadroPref = nullptr;
};

// Effective teacher, group and room of a session (VACIO when none).
int ProfDeSesion(const TSesion& s);
int GrupoDeSesion(const TSesion& s);
int AulaDeSesion(const TSesion& s);
// The effective entity of a kind of a session (VACIO when none).
int EntidadDeTipo(const TSesion& s, TTipoEntidades tipo);

// The model's in-use count of a kind (0 for Ninguna).
int NumEntidades(TTipoEntidades tipo);

// The entity's week of preference marks (MaxCeldasSemana characters).
void CuadroPreferencias(const TEntidad& e, TPrefItem variante, char* cuadro);

// The text of item `codigo` (compared without regard to case) for session
// `sesion` (negative: an empty cell, where only "Pref" writes). Items that
// need a missing entity, subject or line write nothing.
std::string TextoItem(const char* codigo, int sesion, const TContextoItem& c);

} // namespace modelo
