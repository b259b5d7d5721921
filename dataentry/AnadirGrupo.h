#pragma once
// Groups made from a template: one group is composed at a time from a level
// and course of the template (its common subjects go straight into the
// group's list, asigtemp; its optional ones into a list of 100 rows to pick
// from) and then written as a row of grup, one line of asig per subject and
// the subject names the school lacks in NomAsg. An existing group is loaded,
// changed and written again. Only the work tables are written, through
// cursors of their own; the data frame reads them into the model when the
// dialog closes, so the slots given here are reserved until then. Texts are
// Windows-1252.
#include "platform/tablas/Tabla.h"

#include <filesystem>
#include <string>
#include <vector>

namespace entrada {

class TDataMod;

inline constexpr int FilasOptativas = 100;

// A row of the optional list; free when `abrev` is empty.
struct FilaOptativa
{
    std::string abrev, nombre;
    bool operator==(const FilaOptativa&) const = default;
};

// A level and course of the template.
struct NivelCurso
{
    std::string nivcur, nivel, curso;
};

// What "3 - Crear grupo" writes.
struct DatosGrupo
{
    std::string abrev, turno, nivel, curso, grupo;
};

struct ResultadoCreacion
{
    bool existia = false; // the group was there: only its lines were replaced
    int lineas = 0;       // subject lines written
    int nombres = 0;      // subject names added
    bool completa = true; // false: no free slot for the group, a line or a name
};

// The abbreviation a group gets: the first character of each of turn, level,
// course and group letter (an empty text gives nothing).
std::string AbrevGrupo(const std::string& turno, const std::string& nivel, const std::string& curso,
                       const std::string& grupo);

class AnadirGrupo
{
  public:
    // Fills nothing yet: the dialog opens a template, then composes.
    explicit AnadirGrupo(TDataMod& m);
    ~AnadirGrupo();
    AnadirGrupo(const AnadirGrupo&) = delete;
    AnadirGrupo& operator=(const AnadirGrupo&) = delete;

    // When the dialog opens: a lone group "10", the placeholder of a new data
    // set, is deleted through the module (its deletion rule runs); then the
    // group's list is emptied and the created-groups table opened.
    void Prepara();

    // Points "TarvelPl" at template `nombre` of plantillas/ under `dir`; the
    // lists are emptied. ErrorTabla when the template cannot be opened.
    void AbrePlantilla(const std::filesystem::path& dir, const std::string& nombre);
    // The levels and courses of the open template, in NIVCUR order.
    std::vector<NivelCurso> NivelesCursos() const;

    // The level and course chosen for a new group.
    void FijaNivelCurso(const NivelCurso& nc) { nivelCurso_ = nc; }
    const NivelCurso& NivelCursoElegido() const { return nivelCurso_; }

    // Composes group `abrev` of the chosen level and course: an existing group
    // brings its lines and is offered every subject of `nivcur` it lacks; a
    // new one gets the level and course's common subjects in its list and the
    // others in the optional list. An empty abbreviation leaves both empty.
    void CargaListas(const std::string& abrev);
    // The same for a group picked in the created-groups grid: its own level
    // and course (NIVEL + CURSO) give the subjects offered.
    void CargaListas(const std::string& abrev, const std::string& nivcur);
    // Empties the group's list and the optional list.
    void VaciaListas();

    const std::string& AbrevGrupoActual() const { return abrev_; }
    const std::string& NivCurActual() const { return nivCur_; }
    const std::vector<FilaOptativa>& Optativas() const { return optativas_; }

    // Moves the optional subject of row `fila` into the group's list (when
    // the level and course has it); the rows below move up one place.
    void MueveAGrupo(int fila);
    void MueveTodoAGrupo();
    // Moves the current row of the group's list (TablaAsigTemp) back into the
    // first free optional row. A row without a subject, or with no free row
    // to receive it, stays. true when it moved.
    bool DevuelveAOptativas();
    void DevuelveTodo();

    // "3 - Crear grupo". An empty abbreviation writes nothing.
    ResultadoCreacion CreaGrupo(const DatosGrupo& d);

    // The groups of grup (index N), for the created-groups grid; deleting a
    // row deletes the group's lines first, frees its slot in the model and
    // clears every session's reference to it.
    plat::Tabla TablaGrup2;

  private:
    void CargaPlantilla();
    bool BuscaAsigCurso(const std::string& abrev, std::string& nhoras, std::string& sesiones) const;
    std::string NombreEnPlantilla(const std::string& abrev) const;
    void AnadeOptativa(const std::string& abrev, const std::string& nombre);
    int BorraLineasGrupo(const std::string& abrev);
    void AntesDeBorrarGrupo(plat::Tabla& t);

    TDataMod& m_;
    NivelCurso nivelCurso_;
    std::string abrev_, nivCur_;
    // The level and course whose subjects fill the optional list.
    std::string nivCurLista_;
    std::vector<FilaOptativa> optativas_;
    // Slots given to rows written in this opening: the rows reach the model
    // only when the frame reads the tables, so the slots still look free.
    std::vector<bool> gruposReservados_, lineasReservadas_, nomAsigReservados_;
};

} // namespace entrada
