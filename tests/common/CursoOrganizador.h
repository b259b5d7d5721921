#pragma once
// A course built straight into the organiser engine's fixed memory, without
// tables: a few groups, course subjects and students (placed or not), and a
// check of the sums the working records must keep.
#include "organiser/Motor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tvtest {

struct AsigDeAlumno
{
    std::string asig;
    uint8_t div = organizador::kNinguna;
    uint8_t con = organizador::kNinguna;
};

struct AsigDeCurso
{
    std::string asig;
    int ndiv = 2;
    int maxalum = 30;
    int nprof = 2;
    int blopt = 0;
    int nasalum = 2;
    bool cuenta = true; // in ListaAsigCuenta
};

class CursoOrganizador
{
  public:
    explicit CursoOrganizador(int grupos, int maxalum = 30, const char* abrev = "1A")
    {
        organizador::TCursoOrg c{};
        organizador::CopiaCampo(c.ABREV, 3, abrev);
        c.NGRUP = grupos;
        c.MAXALUM = maxalum;
        for (int& l : c.NMAXAL)
            l = organizador::kSinLimitePropio;
        m.CursosOrg.push_back(c);
        m.NumCursosOrg = 1;
    }

    int Asig(const AsigDeCurso& a)
    {
        organizador::TAsigCursoOrg r{};
        std::memcpy(r.CURSO, m.CursosOrg[0].ABREV, 4);
        organizador::CopiaCampo(r.ASIG, 4, a.asig);
        r.NDIV = a.ndiv;
        r.MAXALUM = a.maxalum;
        r.NPROF = a.nprof;
        r.BLOPT = a.blopt;
        r.NASALUM = a.nasalum;
        for (int& l : r.NMAXAL)
            l = organizador::kSinLimitePropio;
        m.AsigCurOrg.push_back(r);
        if (a.cuenta) m.ListaAsigCuenta.push_back(a.asig);
        return m.NumAsigCurOrg++;
    }

    // `n` identical student records.
    void Alumnos(int n, const std::vector<AsigDeAlumno>& asigs, uint8_t grupo = organizador::kNinguna,
                 char opcion = 0, bool repite = false, bool selec = false)
    {
        for (int k = 0; k < n; ++k) {
            organizador::TTipoOrg r{};
            m.IniciaRegistro(r);
            r.NALUM = 1;
            r.GRUPO = grupo;
            r.OPCION = opcion;
            r.REPITE = repite ? 1 : 0;
            r.SELEC = selec ? 1 : 0;
            for (size_t j = 0; j < asigs.size(); ++j) {
                organizador::CopiaCampo(r.Asigs[j].ASIG, 4, asigs[j].asig);
                r.Asigs[j].DIV = asigs[j].div;
                r.Asigs[j].CON = asigs[j].con;
            }
            r.Numero = int(m.AlumnosOrg.size());
            m.AlumnosOrg.push_back(r);
            m.NumAlumnosOrg = int(m.AlumnosOrg.size());
        }
    }

    // The types, as the organisation does when it opens.
    void Tipos()
    {
        m.TiposOrg.resize(m.AlumnosOrg.size());
        m.AgrupaTipos();
        m.CuentaTipos();
    }

    // Types, then the working records, as a run starts.
    bool Prepara()
    {
        Tipos();
        return m.AsignaClavesOrg();
    }

    organizador::AlfabetosEtiquetas alfabetos;
    organizador::MotorOrganizador m{alfabetos};
};

// Recounts every sum of the working records from the working students and
// compares: students per group, option and group, division and group
// (row NDIV: placed without a division), per division; and the index of
// students by group.
inline void CompruebaInvariantes(const organizador::MotorOrganizador& m)
{
    using namespace organizador;
    for (int c = 0; c < m.NumCursosOrg; ++c) {
        const TClaveCurso& kc = m.ClavesCurso[c];
        for (int g = 0; g < kc.NumGrupos; ++g) {
            int n = 0;
            std::vector<int> opcion(kNumLetrasOpcion, 0), enGrupo;
            for (int i = 0; i < m.NumClavesAlumno; ++i) {
                const TClaveAlumno& a = m.ClavesAlumno[i];
                if (a.Curso != c || a.Grupo != g) continue;
                n += a.Cuenta;
                enGrupo.push_back(i);
                if (a.Opcion >= 'A' && a.Opcion <= 'J') opcion[a.Opcion - 'A'] += a.Cuenta;
            }
            EXPECT_EQ(n, kc.AlumnosGrupo[g]) << "grupo " << g;
            for (int l = 0; l < kNumLetrasOpcion; ++l)
                EXPECT_EQ(opcion[l], kc.AlumnosOpcion[g][l]) << "grupo " << g << " opcion " << l;
            EXPECT_EQ(enGrupo, m.AlumnosDelGrupo(uint8_t(g))) << "grupo " << g;
        }
    }
    for (int s = 0; s < m.NumAsigCurOrg; ++s) {
        const TClaveAsig& k = m.ClavesAsig[s];
        if (!k.TieneMatrices()) continue;
        const int ndiv = m.AsigCurOrg[s].NDIV;
        for (int d = 0; d <= ndiv; ++d) {
            int total = 0;
            for (int g = 0; g < k.Alumnos.Columnas(); ++g) {
                int n = 0;
                for (int i = 0; i < m.NumClavesAlumno; ++i) {
                    const TClaveAlumno& a = m.ClavesAlumno[i];
                    if (a.Grupo != g) continue;
                    for (const TAsigClave& e : a.Asigs)
                        if (e.Asig == s && (e.Div == d || (d == ndiv && e.Div == kNinguna))) n += a.Cuenta;
                }
                EXPECT_EQ(n, k.Alumnos[d][g]) << "asig " << s << " div " << d << " grupo " << g;
                if (n == 0 && d < ndiv) {
                    EXPECT_EQ(kNinguna, k.Conexion[d][g]);
                }
                total += n;
            }
            EXPECT_EQ(total, k.AlumnosDiv[d]) << "asig " << s << " div " << d;
        }
    }
}

} // namespace tvtest
