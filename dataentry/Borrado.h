#pragma once
// What deleting a row of a model table does to the in-memory model: its slot
// is freed, the array's in-use count recounted, and every reference to the
// slot from subject lines, teacher-subject rows and sessions cleared, so that
// no index points at a free slot. The data module's delete handlers ask the
// user and rewrite the tables; this is the part they share with nothing else
// of the frame, so it runs and is tested without tables.

namespace plat {
class ReservaTablas;
class Tabla;
} // namespace plat

namespace entrada {

class TDataMod;

enum class ClaseEntidad { Profe, Grupo, Aula };
inline constexpr ClaseEntidad kClasesEntidad[] = {ClaseEntidad::Profe, ClaseEntidad::Grupo,
                                                  ClaseEntidad::Aula};
// The module's table of teachers, groups or rooms (TablaProf, TablaGrup, TablaAula).
plat::Tabla& TablaDeClase(TDataMod& m, ClaseEntidad c);

// The question before a subject name still in use goes ("SAsigUsada"); true
// for Yes, and at once while a BorradoConfirmado lives.
bool ConfirmaBorrarUsado();

// Whether a subject line (as subject or activity), a teacher-subject row or a
// session (0..UltimaSesion) names subject name `id`.
bool NomAsigEnUso(int id);

// Subject name `id`: freed. Lines naming it as subject or activity get "-"
// there (the next check reports them), teacher-subject rows get "-" as
// subject, sessions lose it. false when `id` is no slot (nothing changes).
bool BorraNomAsigModelo(int id);

// Whether a session (0..UltimaSesion), a subject line or, for a teacher, a
// teacher-subject column names the teacher, group or room `id`.
bool EntidadEnUso(ClaseEntidad c, int id);

// Frees the teacher, group or room `id` (its occupancy grid stays, all free)
// and recounts from the old count down. With `quitaReferencias`, the lines'
// text and reference, a teacher's teacher-subject columns and the sessions'
// fields naming it are cleared too. false when `id` is no slot.
bool BorraEntidadModelo(ClaseEntidad c, int id, bool quitaReferencias);

// Frees subject line `id` (its sessions stay until the next regeneration).
bool BorraLineaAsigModelo(int id);
// Frees teacher-subject row `id`.
bool BorraAsigProfModelo(int id);

// ---- the rules of the data module's delete handlers ----

// What a rule does besides the model: rewriting the subject-line and the
// teacher-subject tables from memory, and the data frame's change flags.
class EfectosBorrado
{
  public:
    virtual ~EfectosBorrado() = default;
    // Holds every table the delete writes (the row's own and those the rule
    // rewrites) before the rule changes anything; throws, with nothing
    // changed, when another program keeps one.
    virtual void Reserva() = 0;
    virtual void EscribeAsig() = 0;
    virtual void EscribeAsigProf() = 0;
    // CambiosPendientes, and TablasModificadas too when `tablas`.
    virtual void MarcaCambios(bool tablas) = 0;
};

// Each answers false when the row must stay (a silent refusal): names may
// not change (ImpedirCambiarNombres), or the user said No to deleting a name
// still in use. A name in use is asked about ("SAsigUsada") unless the
// deletion was already confirmed (BorradoConfirmado).
bool ReglaBorrarNomAsig(int id, EfectosBorrado& e);
bool ReglaBorrarEntidad(ClaseEntidad c, int id, EfectosBorrado& e);
// Subject lines and teacher-subject rows are always deleted.
void ReglaBorrarLineaAsig(int id, EfectosBorrado& e);
void ReglaBorrarAsigProf(int id, EfectosBorrado& e);

// Holds in `r` the tables deleting the current row of `t` writes: its own
// and, for a subject name, teacher, group or room, the subject lines and the
// teacher-subject rows its rule rewrites; with `deposito`, the scratch table
// beside `t` too (cut and suppress keep the row there first). A command that
// deletes holds them before it changes anything.
void ReservaBorrado(TDataMod& m, const plat::Tabla& t, plat::ReservaTablas& r, bool deposito = false);

// While one lives, the delete rules do not ask again: the command that
// deletes has asked the user itself.
class BorradoConfirmado
{
  public:
    BorradoConfirmado();
    ~BorradoConfirmado();
    BorradoConfirmado(const BorradoConfirmado&) = delete;
    BorradoConfirmado& operator=(const BorradoConfirmado&) = delete;
};

// Installs the delete handlers (AntesDeBorrar) of the subject-name, teacher,
// group, room, subject-line (both objects), teacher-subject and group-list
// tables. A refusal aborts the delete silently and the row stays.
void InstalaReglasBorrado(TDataMod& m);

} // namespace entrada
