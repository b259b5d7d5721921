#pragma once
// Checks the result of an organisation run on the engine's working records,
// whatever the search did to get there: the tests and the benchmark both
// judge their runs by it. Plain C++ (the benchmark has no test framework).
#include "organiser/Motor.h"

#include <string>
#include <vector>

namespace tvtest {

// Problems found (empty: a sound result): a group or division over its limit,
// a placed student without a division of one of its counted subjects, a
// subject whose connection labels need more teachers than it has, a placed
// count that differs from the students in the groups.
inline std::vector<std::string> VerificaOrganizacion(const organizador::MotorOrganizador& m)
{
    using namespace organizador;
    std::vector<std::string> fallos;
    for (int c = 0; c < m.NumCursosOrg; ++c) {
        const TCursoOrg& curso = m.CursosOrg[size_t(c)];
        const TClaveCurso& kc = m.ClavesCurso[size_t(c)];
        for (int g = 0; g < kc.NumGrupos; ++g) {
            int n = 0;
            for (int i = 0; i < m.NumClavesAlumno; ++i)
                if (m.ClavesAlumno[size_t(i)].Curso == c && m.ClavesAlumno[size_t(i)].Grupo == g)
                    n += m.ClavesAlumno[size_t(i)].Cuenta;
            int limite = curso.MAXALUM;
            if (g < kMaxGruposCurso && curso.NMAXAL[g] > 0 && curso.NMAXAL[g] < limite)
                limite = curso.NMAXAL[g];
            if (n > limite)
                fallos.push_back("grupo " + std::to_string(g) + ": " + std::to_string(n) + " > " +
                                 std::to_string(limite));
            if (n != kc.AlumnosGrupo[size_t(g)]) fallos.push_back("grupo " + std::to_string(g) + ": cuenta");
        }
    }
    for (int s = 0; s < m.NumAsigCurOrg; ++s) {
        const TClaveAsig& k = m.ClavesAsig[size_t(s)];
        const TAsigCursoOrg& a = m.AsigCurOrg[size_t(s)];
        for (int d = 0; d < a.NDIV && k.TieneMatrices(); ++d)
            if (k.AlumnosDiv[size_t(d)] > a.MAXALUM)
                fallos.push_back(TextoCampo(a.ASIG, 4) + " div " + std::to_string(d) + ": " +
                                 std::to_string(k.AlumnosDiv[size_t(d)]) + " > " + std::to_string(a.MAXALUM));
    }
    for (int i = 0; i < m.NumClavesAlumno; ++i) {
        const TClaveAlumno& al = m.ClavesAlumno[size_t(i)];
        if (al.Grupo == kNinguna || al.Hecho) continue;
        for (int j = 0; j < kAsigsTipo; ++j) {
            const int s = al.Asigs[size_t(j)].Asig;
            if (s >= 0 && al.Asigs[size_t(j)].Div >= m.AsigCurOrg[size_t(s)].NDIV)
                fallos.push_back("alumno " + std::to_string(i) + ": " +
                                 TextoCampo(m.AsigCurOrg[size_t(s)].ASIG, 4) + " sin divisi\xF3n");
        }
    }
    // The labels as the write numbers them, on a copy.
    MotorOrganizador copia = m;
    copia.RehaceConexiones();
    copia.CuentaProfesores();
    for (int s = 0; s < copia.NumAsigCurOrg; ++s)
        if (copia.ClavesAsig[size_t(s)].Profesores > copia.AsigCurOrg[size_t(s)].NPROF)
            fallos.push_back(TextoCampo(copia.AsigCurOrg[size_t(s)].ASIG, 4) + ": " +
                             std::to_string(copia.ClavesAsig[size_t(s)].Profesores) + " profesores > NPROF " +
                             std::to_string(copia.AsigCurOrg[size_t(s)].NPROF));
    return fallos;
}

} // namespace tvtest
