#pragma once
// The student listings' rules, as plain code: the options the dialog gives,
// the title, the subjects column, the row filter and the students read for
// each of the two reports (by group, or one list by name).
#include <array>
#include <string>
#include <vector>

namespace organizador {

struct OpcionesListado
{
    std::string GrupoListado;      // only this group; empty = all
    std::string AsignaturaListado; // only students taking it; empty = any
    std::string DivisionListado;   // with a subject: only this division of it
    bool MostrarAsignaturas = true;
};

// "Listado de alumnos de " + the course, then the group, the subject and
// (with a subject) the division asked for.
std::string TituloListado(const std::string& tnc, const OpcionesListado& o);

inline constexpr size_t kLongitudAsignaturas = 100;

struct AlumnoListado
{
    int N = 0;
    std::string Exped, Nombre, Grupo, Tnc, Opcion;
    bool Repite = false, Anular = false;
    std::array<std::string, 20> Asig, Div;
};

// The subjects column: ASIG1 as it is (also empty), then ", " and each further
// non-empty subject; cut at 100 characters; empty when not shown.
std::string AsignaturasListado(const AlumnoListado& a, bool mostrar);

// Whether a student's row prints: the group (exact) and, with a subject, a
// pair of that subject and (when given) that division.
bool FilaListada(const AlumnoListado& a, const OpcionesListado& o);

// The students of course `tnc`. By group: those of the group asked for (all
// without one), ordered by TNC, GRUPO and NOMBRE; otherwise every student of
// the course by name (the group acts through the row filter).
std::vector<AlumnoListado> AlumnosListado(const std::string& baseDatos, const std::string& tnc,
                                          const OpcionesListado& o, bool porGrupos);

} // namespace organizador
