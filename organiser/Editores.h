#pragma once
// The rules of the organiser's table editors, as plain code over table
// objects: the renumbering every list gets when its window opens, the course
// editor's key and its checks, the students editor's bulk buttons and the
// subjects of a course (derived from the students and sorted into kinds).
// The windows (organiser/ui) only wire these to their grids and buttons.
#include "organiser/Estado.h"
#include "organiser/Motor.h" // kMaxGruposCurso: the NMAXAL1..NMAXAL30 places
#include "platform/tablas/Tabla.h"

#include <string>
#include <vector>

namespace organizador {

// Walks `t` in the order of tag `tag` and numbers N 1, 2, 3 ... in walking
// order (each row written), then orders it by N on its first row.
void RenumeraPor(plat::Tabla& t, const char* tag);

// ---- courses -------------------------------------------------------------

// A course's key: TURNO, NIVEL and CURSO joined without separator.
std::string TncDe(const std::string& turno, const std::string& nivel, const std::string& curso);

inline constexpr const char* kMensajeTncRepetido = "Ya existe otro curso con la clave ";
inline constexpr const char* kMensajeNumGrupos = "El n\xFAmero de grupos debe estar entre 0 y 30";

// The course table's rules, installed on the editor's table object: a new row
// takes N from `estado.NActual`; every write recomputes TNC. While
// `Comprueba()` is on (the user's writes, not the renumbering), a write that
// gives the course another course's TNC or an NGRUP outside 0..30 is refused
// with a message. A course whose TNC changes carries the new key to its
// students, subjects, types, placed types and groups (TNCG too) as it is
// written, unless another course still has the old key.
class ReglasCursos
{
  public:
    ReglasCursos(plat::Tabla& cursos, EstadoOrganizador& estado);
    ~ReglasCursos();
    ReglasCursos(const ReglasCursos&) = delete;
    ReglasCursos& operator=(const ReglasCursos&) = delete;

    void FijaComprueba(bool si) { comprueba_ = si; }
    bool Comprueba() const { return comprueba_; }

  private:
    void AntesDePublicar(plat::Tabla& t);
    void DespuesDePublicar(plat::Tabla& t);

    plat::Tabla& t_;
    EstadoOrganizador& estado_;
    bool comprueba_ = false;
    std::string tncAnterior_, tncNuevo_;
};

// The rows of `baseDatos` that refer to course `anterior` by TNC (students,
// subjects of the course, types, placed types, groups) take `nuevo`; TNCG
// follows as the new TNC followed by the row's GRUPO.
void CambiaClaveCurso(const std::string& baseDatos, const std::string& anterior, const std::string& nuevo);

// Opens the course table, renumbers it by abbreviation (every TNC brought in
// line on the way) and leaves it in N order on its first row.
void AbreCursos(plat::Tabla& cursos, ReglasCursos& reglas);

// The working course from the current row of the course table (all empty
// when the table has no row).
void EligeCursoActual(plat::Tabla& cursos, EstadoOrganizador& estado);

// ---- students ------------------------------------------------------------

// Opens `alum` on the students of course `tnc`, numbers them 1.. in name
// order and leaves them in N order on the first row.
void AbreAlumnosCurso(plat::Tabla& alum, const std::string& tnc);
// The four bulk buttons, on every shown row of `alum` (the working course's
// students), whatever the order: no group and no divisions; no cancel mark;
// every mark inverted; cancelled whoever takes `asig` (exact, as typed;
// nothing when it is empty).
void LimpiaGruposYDivisiones(plat::Tabla& alum);
void LimpiaAnular(plat::Tabla& alum);
void InvierteAnular(plat::Tabla& alum);
void AnulaConAsignatura(plat::Tabla& alum, const std::string& asig);

// ---- subjects of a course ------------------------------------------------

enum TipoAsigCur { kOptativa = 1, kComun = 2, kNoUsada = 3 };

// What opening the subjects of course `tnc` does to `asigcur`: rows of any
// course with a blank ASIG deleted; the subjects its non-cancelled students
// take (or, without students, its own rows) added when missing (0 hours,
// counted); every row of the course classified as optional (renumbered 1..
// in ASIG order), common or not used. Returns the N the next new row takes
// less one: the highest N of the course before, advanced by each row added.
int DerivaAsignaturasCurso(const std::string& baseDatos, const std::string& tnc);

// The group count of course `tnc` in `cursos`; false when the course has no row.
bool GruposDeCurso(const std::string& baseDatos, const std::string& tnc, int& ngrup);

// How many of the thirty group-limit columns stay visible for a course of
// `ngrup` groups (all of them for a negative count are hidden too).
int ColumnasGrupoVisibles(int ngrup);

// Closing the subjects of a course: common subjects and subjects not used get
// NDIV and NPROF := `numGrupos`, MAXALUM := 0.
void DefectosAlCerrar(const std::string& baseDatos, const std::string& tnc, int numGrupos);

// An optional subject's CUENTA or NASALUM (`campo`) spreads to every optional
// subject of the course in its block (BLOPT, when not 0). `t` shows the
// course's optional subjects; its current row is the one changed and stays
// current.
void PropagaBloque(plat::Tabla& t, const std::string& campo);

} // namespace organizador
