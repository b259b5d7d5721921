#pragma once
// What the session panel and the session editor do to the timetable, without
// their windows: the texts and enabled buttons they show for the selected or
// edited session, the reassignment of its teacher, group or room, the split
// of a multiple session into one-piece rings, the small distribution grid of
// its connection, the free text of a cell and the choice of the subject
// lines the editor lists. The windows only gather texts and call these.
#include "model/Modelo.h"
#include "platform/ListaDibujo.h"

#include <array>
#include <functional>
#include <string>

namespace plat {
class Tabla;
}

namespace solucion {

// The connection whose matrix the session panel and the editor show (the
// shown session's flexible connection, else its plain one); VACIO none.
extern int ConexionSesion;
// 1 while the editor positions its list of subject lines: picking a line
// does nothing meanwhile.
extern int CargandoEditor;

// A free-text line holds at most this many characters (the TEXTO field).
inline constexpr int LongLineaTexto = 25;

// Whether `s` is a session record holding a subject line.
bool SesionConLinea(int s);
// The first four characters of a lookup's text, blanks removed at both ends.
std::string ClaveDeBusqueda(const std::string& texto);

// ---- the tab "Sesión" ----

struct TextosSesionPanel
{
    std::string NomAsg, Prof, Grupo, Aula, Conex, ConexFlex, Ses, DiaHora, ProfVar, AulaVar;
    // What the "Reasignar a:" lookups show: teacher, group, room.
    std::array<std::string, 3> Reasignados;
};
// The labels of the panel for session `s` (all empty for none).
TextosSesionPanel TextosDeSesion(int s);
// The day-hour line of a placed session ("Día: 2, Hora: 1.5"), or "Sin colocar".
std::string DiaHoraSesion(int s);
// "Sesión actual - Duración : 1½" (or the split form) for session `s`.
std::string DuracionSesion(int s, const std::string& sesiones);

struct BotonesSesion
{
    bool Limpiar = false, Disgregar = false, Copiar = false, Quitar = false, Poner = false, Editar = false;
    bool TabTexto = true;
};
// The panel's session buttons for the selected and edited sessions, on a
// timetable page (`horario`) or a report list.
BotonesSesion BotonesDeSesion(int seleccionada, int editada, bool horario);
struct BotonesTexto
{
    bool Limpiar = false, Copiar = false, Poner = false, Quitar = false, Editar = false;
};
BotonesTexto BotonesDeTexto(int seleccionado, int editado);
// A session whose teacher, group or room may be reassigned: it exists and
// its ring is not placed (a placed ring's grid entries stand under its
// entities).
bool ReasignacionPosible(int s);
// "&Disgregar": a multiple session outside a flexible connection.
bool DisgregarPosible(int s);

// ---- reassignment ----

// Reassigns the teacher, group and room of session `x` to the entities the
// three "Reasignar a:" texts name, where a text differs from the label with
// the session's own entity (`propios`). A conflict with another member of
// the ring asks first; a No ends the whole reassignment, that kind and the
// later ones left as they were. Placed sessions are left alone. A teacher or
// group goes to `x` and the pieces of its split session, a room also to the
// members taught by its teacher. 1 when a No ended it, else 0.
int AplicaReasignacion(int x, const std::array<std::string, 3>& textos,
                       const std::array<std::string, 3>& propios);

// ---- splitting ----

// "&Disgregar" on session `s`: without connections every member of its ring
// becomes a one-piece ring of its own; in a plain connection every column of
// the connection becomes one ring. A flexible connection is left alone.
// Placed pieces stay in their cells. True when something changed.
bool Disgrega(int s);

// ---- the distribution grid ----

struct MiniRejilla
{
    int Filas = 0, Columnas = 0;
    bool Visible = false;
};
// Sets ConexionSesion for the shown session, refreshes the placed marks of
// its connections and gives the grid's size (the editor keeps one column at
// least and never hides the grid).
MiniRejilla PreparaMiniRejilla(int mostrada, bool editor);
// Height in pixels of a grid row as DibujaMiniRejilla draws it (the block
// row of a connection is 3 pixels high).
int AltoFilaMiniRejilla(int mostrada, int fila, bool editor);
// The session a click on the grid's cell selects; -1 none.
int SesionDeMiniRejilla(int mostrada, int fila, int columna);
// The grid's drawing: the panel with the subject's two letters and the placed
// marks in 14-pixel cells; the editor's in 9-pixel cells, colours only.
plat::ListaDibujo DibujaMiniRejilla(int mostrada, const MiniRejilla& r, bool editor);

// ---- free texts ----

bool TextoLibreReal(int t);
std::string LineaTexto(const modelo::TTextoLibre& t, int i);
// Writes line i (0..4), cut to LongLineaTexto characters.
void FijaLineaTexto(modelo::TTextoLibre& t, int i, const std::string& texto);
// The message of the exhausted free-text records.
void AvisaLimiteTextos();
// Adds a text missing from the free-text table (key TEXTO). A write that
// fails throws, and leaves no row pending.
void AnadeTextoCelda(plat::Tabla& textocel, const std::string& texto);
// The boxes' texts go into the selected free text and the free-text table
// (empty boxes change nothing); an edited free text that differs stops being
// the edited one.
void GuardaTextos(const std::array<std::string, 5>& cajas, plat::Tabla* textocel);
// Puts free text `registro` at (dia, hueco) for the teacher, group and room
// the three texts name, with the five lines; all three empty removes it. 0
// done; 1 after a message (an unknown entity, or one whose cell holds a
// session): nothing written.
int PonTextoLibre(int registro, int dia, int hueco, const std::array<std::string, 5>& lineas,
                  const std::array<std::string, 3>& entidades);

// ---- session commands ----

// Nothing edited is shown: the edited session's texts emptied, on no cell.
void OlvidaTextosEditados();
// "&Limpiar": the description the search reads (subject, teacher, group,
// room and their patterns) emptied.
void OlvidaDescripcion();

// "&Buscar" after the search dialog filled TextosEditados: the session shown
// next (the one after the match in its ring), or `mostrada` when nothing is
// described. `resultado` gets the search's result.
int BuscaSesionDescrita(int mostrada, int& resultado);
// The editor's "&Otra": the next session like the shown one.
int OtraSesion(int mostrada, int& resultado);
// The editor's "&Cerrar": the session matching the edited texts becomes the
// one to put; its members whose teacher is still to be chosen get a
// candidate (their uses are counted by the put, not here). The session
// shown afterwards.
int PreparaPuesta(int mostrada);

// ---- the editor's list of subject lines ----

// Brings the cells of flexible connection n in line with its sessions.
void SincronizaConexionFlexible(int n);
// Puts the subject-line table on the lines of session `s`'s connection (its
// flexible one, else its plain one, else its own line) and on `s`'s own line
// (by its ID); -1 lists no line. Sets ConexionSesion; true when the line was
// found.
bool PosicionaLineasEditor(plat::Tabla& asig, int s);

// ---- the panel's cut and put ----

// Takes the ring of `s` off the timetable as a cut of its cell does: marks
// cleared, the chosen teachers' uses given back.
void QuitaSesion(int s);
// "&Poner" of the panel: when the "Reasignar a:" texts change the selected
// session's reassignments, its placed ring is taken out first; the edited
// session is reassigned and `pon` runs the put of the current window. When
// the ring taken out is not placed again, it goes back to its cell with its
// reassignments, marks and uses. True when it went back.
bool PonSesionReasignada(int seleccionada, const std::array<std::string, 3>& textos,
                         const std::array<std::string, 3>& propios, const std::function<void()>& pon);

} // namespace solucion
