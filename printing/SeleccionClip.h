#pragma once
// What the clipboard selection dialog chose, read from its boxes: which
// timetables of a view are copied and how each is framed.
#include <string>
#include <string_view>

namespace impresion {

struct TOpcionesClip
{
    bool SoloActual = false; // only the window's current teacher, group or room
    int Desde = 0;           // numbered range; applies when both are 1 or more
    int Hasta = 0;
    std::string Lista;  // abbreviations framed in commas (",A,B,"); empty: any
    std::string Depart; // teachers only; empty: any department
    bool Marcas = true; // "QINICIO"/"QFIN" around each timetable (single views)
    bool Ident = false; // a line with the abbreviation (single views)
    bool Dias = false;  // heading of day names
    bool Horas = false; // heading of hour texts
    bool ConRango() const { return Desde >= 1 && Hasta >= 1; }
};

// The list as typed: trailing blanks removed, then framed in commas when not
// empty. Blanks inside stay, so "A, B" does not name "B".
std::string ListaAbreviaturas(std::string_view texto);
// Whether `abrev` is one of a framed list's entries.
bool EnListaAbreviaturas(const std::string& lista, const std::string& abrev);

// The options from the dialog's texts and boxes.
struct TCamposSeleccionClip
{
    bool SoloActual = false;
    std::string_view Desde, Hasta, Lista, Depart;
    bool Marcas = true, Ident = false, Dias = false, Horas = false;
};
TOpcionesClip OpcionesClip(const TCamposSeleccionClip& c);

} // namespace impresion
