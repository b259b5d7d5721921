#pragma once
// The operations behind the hand editing of a timetable: fixing and marking
// rings, taking a ring (or a free text) out of a cell, the use counters of
// undetermined teachers, the put of the edited session or free text after
// its placement report, and the texts that show what the next put places.
// The solution windows, the session panel and the session editor decide what
// the user asked for; these change the model accordingly. The grids change
// only through ColocaAnillo and QuitaAnillo.
//
// What a put needs of the windows (the report, the status panel of the edited
// session, the generation run) goes through InterfazEdicion, which the program
// installs at start and tests fake.
#include "model/InformeColocacion.h"
#include "model/Modelo.h"
#include "model/ModoGeneracion.h"
#include "model/ResultadoModal.h"
#include "model/ServiciosSolucion.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace modelo {

class InterfazEdicion
{
  public:
    virtual ~InterfazEdicion() = default;
    // Shows the placement report modally and returns its modal result: 2 do
    // not put, 6 put and place the displaced sessions again, anything else
    // put. The default (no window) answers 2: nothing changes unasked.
    virtual int MuestraInforme(const TInformeColocacion& informe);
    // The edited session or free text as the status bar's panel 2 and the
    // session panel's label LSesEditada (when that panel exists) show it.
    virtual void MuestraTextosEditados(const std::string& /*estado*/, const std::string& /*panel*/) {}
    // Starts a generation run in a mode.
    virtual void GeneraHorario(TModoGeneracion /*modo*/) {}
};

// Installs `i` (not owned) and returns the previous one; nullptr restores the default.
// Whether `s` names a session record; the capacity of the teacher, group or
// room array `entidades` points at (0 for another pointer); the cell of
// (dia, hueco) in the week, -1 outside it.
bool SesionReal(int s);
int CapacidadDeEntidades(const TEntidad* entidades);
int CeldaDeSemana(int dia, int hueco);

// The teachers' use counters of every subject-teacher row, taken before an
// analysis that may count uses and given back when nothing is done.
class UsosGuardados
{
  public:
    UsosGuardados();
    void Restaura() const;

  private:
    std::vector<std::array<uint8_t, 10>> usos_;
};

InterfazEdicion* InstalaInterfazEdicion(InterfazEdicion* i);
InterfazEdicion& InterfazEdicionActual();

// ---- fixed and marked rings (one cell of an entity's timetable) ----
// `entidades` is Grupos, Profes or Aulas; the cell is dia * 2 * NumHoras + hueco.
// Toggles the fixed state of the ring at the cell (a marked ring loses its mark).
void FijaSesion(const TEntidad* entidades, int entidad, int dia, int hueco);
// Toggles the marked state of the ring at the cell (a fixed ring loses its fix).
void MarcaSesion(const TEntidad* entidades, int entidad, int dia, int hueco);
// Every ring of the entity's timetable takes the fixed (FijaTodoHorario) or
// marked (MarcaTodoHorario) state of the session at the cell; the other flag
// is cleared.
void FijaTodoHorario(const TEntidad* entidades, int entidad, int dia, int hueco);
void MarcaTodoHorario(const TEntidad* entidades, int entidad, int dia, int hueco);
// Every placed session of the solution takes the fixed state of the session
// at the cell; the marked flag is cleared.
void FijaTodaSolucion(const TEntidad* entidades, int entidad, int dia, int hueco);

// ---- removing ----
// Takes the ring at the cell out of the timetable (its marks cleared, its
// teacher's use given back), or the entity's free text there when the cell
// holds no session.
void QuitaSesionCelda(const TEntidad* entidades, int entidad, int dia, int hueco);

// ---- use counters of undetermined teachers ----
// One use less / more for a whole ring in the subject-teacher row of each of
// its lines, for the chosen teacher (one use per line: the ring's pieces share
// it), unless the teacher is determined or a placed session outside the ring,
// of that line and teacher, holds the use.
void DescuentaUsosAnillo(int sesion);
void CuentaUsosAnillo(int sesion);

// ---- the put ----
// Puts SesionPorPoner, else CopiaTextoLibre, at (dia, hueco) of the timetable
// of record `entidad` of `entidades` (the current view's; a free text becomes
// that entity's). The placement is analysed first and the report shown when
// it holds a warning or an impossibility. 1 put (or nothing to put); 2
// nothing changed; 6 put, and the caller places the displaced sessions again;
// 0 every session like the edited one is placed (message shown). Another
// result of the report (the change viewer's) counts as put. The caller
// empties the moves of the edit first (LimpiaDesplazadas(1)); the analysis
// appends its moves after those the caller recorded.
int PonSesionEditada(int dia, int hueco, const TEntidad* entidades, int entidad);
// The put command's own steps around it: on 6 the generation places the
// displaced sessions ("PonerDesplazadas"); after anything but 2 the free
// texts that can no longer stand go. The caller refreshes its window.
int PonSesionEditadaYGenera(int dia, int hueco, const TEntidad* entidades, int entidad);

// ---- what the next put places, and its texts ----
// Session `sesion` becomes the one to put; TextosEditados, the status panel
// and the session panel show it (a negative index or a session without a
// subject line empties them).
void MuestraSesionEditada(int sesion);
// Free text `texto` becomes the one to put (a copy in CopiaTextoLibre).
void MuestraTextoLibreEditado(int texto);

// The ring cell a placed ring stands at (the one ColocaAnillo puts it back
// at), -1 when it is not placed; AnilloColocado: whether it is.
int CeldaDelAnillo(int sesion);
bool AnilloColocado(int sesion);

// The index just below the connection block of session `sesion` (sessions of
// its connection placed in its cell), for walks downward over the sessions.
int SaltaBloqueConexion(int sesion);

} // namespace modelo
