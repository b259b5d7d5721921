#pragma once
// A data folder for the step that classifies a course's students into types
// and places them: two courses, the students, the subjects of the course
// with their hours and flags, and rows of types and placed types written
// field by field.
#include "common/CarpetaGrupos.h"

#include <array>
#include <string>
#include <vector>

namespace tvtest {

inline const std::string kCursoTipos = "D1ESO";
inline const std::string kOtroCursoTipos = "D2ESO";

// A student: subjects in field order ("" leaves a field empty).
inline Fila Alumno(const std::string& nombre, std::vector<std::string> asigs, const std::string& opcion = "",
                   bool repite = false, bool anular = false, const std::string& tnc = kCursoTipos)
{
    Fila f = {{"NOMBRE", nombre},
              {"TNC", tnc},
              {"OPCION", opcion},
              {"REPITE", repite ? "T" : "F"},
              {"ANULAR", anular ? "T" : "F"}};
    for (size_t i = 0; i < asigs.size(); ++i)
        if (!asigs[i].empty()) f.push_back({"ASIG" + std::to_string(i + 1), asigs[i]});
    return f;
}

// A subject of a course: hours, CUENTA, TIPO (1 optional, 2 common).
inline Fila AsigCurso(const std::string& asig, double horas, bool cuenta, int tipo,
                      const std::string& tnc = kCursoTipos)
{
    return {{"TNC", tnc},
            {"ASIG", asig},
            {"HORAS", std::to_string(horas)},
            {"CUENTA", cuenta ? "T" : "F"},
            {"TIPO", std::to_string(tipo)}};
}

// A type (no group) or placed type (with a group): subjects with their
// division and connection label.
inline Fila TipoEn(const std::string& tnc, int n, int nalum, std::vector<std::array<std::string, 3>> asigs,
                   const std::string& grupo = "", const std::string& opcion = "", bool repite = false)
{
    Fila f = {
        {"TNC", tnc}, {"NALUM", std::to_string(nalum)}, {"OPCION", opcion}, {"REPITE", repite ? "T" : "F"}};
    if (n) f.push_back({"N", std::to_string(n)});
    if (!grupo.empty()) {
        f.push_back({"GRUPO", grupo});
        f.push_back({"TNCG", tnc + grupo});
    }
    for (size_t j = 0; j < asigs.size(); ++j) {
        f.push_back({"ASIG" + std::to_string(j + 1), asigs[j][0]});
        if (!asigs[j][1].empty()) f.push_back({"DIV" + std::to_string(j + 1), asigs[j][1]});
        if (!asigs[j][2].empty()) f.push_back({"CON" + std::to_string(j + 1), asigs[j][2]});
    }
    return f;
}

// Two courses' subjects and a few students of the working course: MAT and
// LEN taken by all, ING/FRA optional, a cancelled student with REL.
inline void CreaCursoTipos(const std::filesystem::path& dir)
{
    CreaCarpetaActual(dir);
    AnadeFilas(dir, "asigcur",
               {AsigCurso("MAT", 3, true, 2), AsigCurso("LEN", 2.5, true, 2), AsigCurso("ING", 3.5, true, 1),
                AsigCurso("FRA", 2, true, 1), AsigCurso("REL", 1, false, 1),
                AsigCurso("MAT", 5, true, 2, kOtroCursoTipos)});
    AnadeFilas(dir, "alum",
               {Alumno("Ana", {"MAT", "LEN", "ING"}, "A"), Alumno("Luis", {"LEN", "MAT", "FRA"}),
                Alumno("Eva", {"MAT", "", "LEN", "REL"}, "", false, true),
                Alumno("Pablo", {"FRA", "LEN", "MAT"}),
                Alumno("Otro", {"MAT"}, "", false, false, kOtroCursoTipos)});
}

} // namespace tvtest
