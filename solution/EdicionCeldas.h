#pragma once
// What the mouse and the popup commands of a timetable view do to the
// timetable, without the windows: which cell a click selects, the drag of a
// session or free text from one cell to another, the permutation of the
// sessions listed for it, the swap of days or hours and of the teachers of
// two subjects, and the summary of the teacher, group or room shown.
// Everything a command needs to show (the placement report, the generation
// of the displaced sessions) goes through InterfazEdicion.
#include "model/FormatoCelda.h"
#include "model/Modelo.h"
#include "solution/DibujoCelda.h"
#include "solution/VistaSoluc.h"

#include <string>
#include <vector>

namespace solucion {

// ---- the current cell ----

// A press at cell (columna, fila) of a view's grid (-1: outside the cells);
// `cortada` when the cell's right or bottom edge is beyond the visible area,
// `mitadInferior` when the point lies below the cell's vertical middle.
// On a selectable cell its day, slot, half and session become the current
// cell of `formato` and `entidad` the all-entity views' entity; true then.
bool SeleccionaCelda(const TEstadoVista& e, modelo::TFormatoCelda& formato, int& entidad, int columna,
                     int fila, bool cortada, bool mitadInferior);
// The cell a command acts on: the grid's current (columna, fila) in the view,
// with the layout's half-hour in half-hour mode. False for an entity not in
// use or empty, or a day or hour outside the view.
bool CeldaActual(const TEstadoVista& e, int columna, int fila, int media, int& dia, int& hueco, int& entidad);
// The session `entidades`' record holds at (dia, hueco); -1 none.
int SesionDeCelda(const modelo::TEntidad* entidades, int entidad, int dia, int hueco);

// ---- dragging ----

struct TOrigenArrastre
{
    int Dia = -1;
    int Hueco = -1;
    int Entidad = -1;
    int Sesion = -1;
    int TextoLibre = -1;
};
// The cell pressed last, shared by every window.
extern TOrigenArrastre OrigenArrastre;

// The drag of one window: 0 idle, 1 a cell was pressed and may be dragged,
// -1 after a double click (the press that belongs to it starts no drag).
class TArrastre
{
  public:
    int Estado() const { return estado_; }
    // A press: `seleccionada` when the press selected a cell, `valida` when
    // the current cell is a cell of the view. True when the press starts a drag.
    bool Pulsa(bool seleccionada, bool valida, const modelo::TEntidad* entidades, int dia, int hueco,
               int entidad);
    // A release on a valid cell (`valida`) or not: the put's result when
    // something was dropped (1, 2, 6), 0 when nothing moved.
    int Suelta(bool valida, const modelo::TEntidad* entidades, int dia, int hueco, int entidad);
    void DobleClic() { estado_ = -1; }
    void Reinicia() { estado_ = 0; }

  private:
    int estado_ = 0;
};

// Drops what OrigenArrastre holds at (dia, hueco) of `entidades`' record
// `entidad`, through the placement report: 0 nothing to move (the same day
// and slot, or an empty origin), else the put's result. Anything but a put
// leaves the timetable as it was, the ring's fixed and marked flags and the
// teachers' uses included; 6 has the displaced sessions placed again.
int SueltaArrastre(const modelo::TEntidad* entidades, int dia, int hueco, int entidad);

// ---- cell commands ----

// Copiar and Cortar: the cell's session (else free text) becomes the edited
// one; Cortar then takes it off the timetable. A free text cut stays edited,
// ready for the next put.
void CopiaCelda(const modelo::TEntidad* entidades, int entidad, int dia, int hueco);
void CortaCelda(const modelo::TEntidad* entidades, int entidad, int dia, int hueco);
// Pegar: the put with its generation; 2 when nothing changed.
int PegaCelda(const modelo::TEntidad* entidades, int entidad, int dia, int hueco);

// The session the permute command works on at a cell: the one there, else
// (empty cell) the one the edited texts describe; -1 none.
int SesionParaPermutar(const modelo::TEntidad* entidades, int entidad, int dia, int hueco);
// "&Marcar": a listed session (or one of its ring) leaves the list, the
// others move up; else the session enters the first free entry with its
// ring's first cell. 1 added, -1 removed, 0 the list is full.
int MarcaPermutacion(int sesion);
void LimpiaPermutacion();
int SesionesPermutacion();
// "&Permutar": every listed session goes to the next one's cell, the last to
// the first's. The report is shown when it warns of something; a refusal or an
// impossible step puts everything back. The report's result (1 when not
// shown), 0 when fewer than two sessions are listed.
int Permuta();

// The swap dialog's values: days and hours from 0, -1 the whole band.
struct TIntercambioDiaHora
{
    int Dia1 = -1;
    int Hora1 = -1;
    int Dia2 = -1;
    int Hora2 = -1;
};
// Swaps the sessions of (Dia1, Hora1) with those of (Dia2, Hora2) that pass
// the teacher, group and room filters ("*" any). 0 nothing to swap, else the
// report's result (1 when not shown; 2 nothing changed).
int IntercambiaDiasHoras(const TIntercambioDiaHora& i, const std::string& filtroProf,
                         const std::string& filtroGrupo, const std::string& filtroAula);

// A subject line whose teacher the teacher swap changed (for the work table).
struct TCambioProfesor
{
    int Linea;
    int32_t ID;
    std::string Prof;
};
// Swaps the teachers of the two sides' sessions: only members whose subject,
// group and teacher match their side change, and the lines they come from
// take the other side's teacher (appended to `cambios`). The report's result;
// 0 after a message when a text is missing, both teachers are the same, a
// name is unknown or a side has no session.
int IntercambiaProfesores(const std::string textos[6], std::vector<TCambioProfesor>& cambios);

// ---- the summary ----

// Permanence, gaps, unplaced and placed half-hours of record r of Grupos,
// Profes or Aulas; false (outputs untouched) for an empty record.
bool CalculaHorasEntidad(const modelo::TEntidad* entidades, int r, int& permanencia, int& huecos,
                         int& sinPoner, int& puestas);
// Sessions of the entity that are reassigned.
int CuentaReasignadas(modelo::TTipoEntidades tipo, int entidad);
// The summary text of view `vista` (1..6) for record `entidad`; empty when
// the view shows no figures.
std::string TextoResumen(int vista, int entidad);
// The window the summary describes: the last of slots 1..9 open and active,
// else slot 0 when open; -1 none.
int VentanaDelResumen(const bool abiertas[10], const bool activas[10]);

} // namespace solucion
