#pragma once
// The timetables of a view as clipboard text: cells separated by tabs, lines
// by "\n", Windows-1252. Built from the view's state and the dialog's
// options only, so the window merely hands the text over.
#include "printing/SeleccionClip.h"
#include "solution/DibujoCelda.h"

#include <string>

namespace solucion {

// Single views (1..3): every selected timetable of the view's kind, each a
// block of lines with one column per day, then a closing line of tabs.
// Empty when the view has no current entity.
std::string TextoHorariosPortapapeles(const TEstadoVista& e, const impresion::TOpcionesClip& o);
// All-entity views (4..6): one line block per selected entity, one column
// per day and period shown, under the chosen headings.
std::string TextoCuadroPortapapeles(const TEstadoVista& e, const impresion::TOpcionesClip& o);
// The one the view calls for.
std::string TextoPortapapeles(const TEstadoVista& e, const impresion::TOpcionesClip& o);

// Results of TextoCeldaPortapapeles.
inline constexpr int CeldaEscrita = 1;
inline constexpr int SinMiembroParaLinea = -1; // the ring has no member of the entity for this line
inline constexpr int CeldaSinTexto = -2;       // no session, or a further line of accumulated groups

// Line `linea` of the cell of session `sesion` for `entidad` of the view's
// kind, at slot `hueco` of day `dia`: the layout's items at fixed widths,
// each followed by `separador`, the last one by `fin` instead. Appends to
// `texto` only when it answers CeldaEscrita.
int TextoCeldaPortapapeles(const TEstadoVista& e, int entidad, int sesion, std::string& texto, char fin,
                           char separador, int linea, int hueco, int dia);

} // namespace solucion
