// Connection labels: accepting a proposed label, the conflict rules, the
// renumbering before a regenerating run and the final numbering that is
// written.
#include "common/CursoOrganizador.h"
#include "organiser/Motor.h"

#include <gtest/gtest.h>

using namespace organizador;
using tvtest::AsigDeAlumno;
using tvtest::AsigDeCurso;
using tvtest::CursoOrganizador;

namespace {

// The tests that call AsignaConexion directly run this after Prepara, so the proposals are judged
// in ConexionPrevia against the labels the students brought, while Conexion stays as loaded.
void CopiaPrevias(MotorOrganizador& m)
{
    for (TClaveAsig& k : m.ClavesAsig)
        k.ConexionPrevia.Datos() = k.Conexion.Datos();
}

// Only Asig is filled in. The position of a subject in the list is also its index in the division
// and label vectors passed along with the node.
TNodoArbol Nodo(std::vector<int> asigs)
{
    TNodoArbol n;
    for (int a : asigs) {
        TAsigNodo e;
        e.Asig = a;
        n.Asigs.push_back(e);
    }
    return n;
}

// Placed types after the write's first two steps.
void Numera(CursoOrganizador& curso, bool esperado = true)
{
    // Entry s of NomAsgOrg must describe the same subject as AsigCurOrg[s]. Entries are appended,
    // so this runs once per course, after Prepara.
    for (int s = 0; s < curso.m.NumAsigCurOrg; ++s) {
        TNombreAsigOrg n{};
        std::memcpy(n.ABREV, curso.m.AsigCurOrg[s].ASIG, 4);
        curso.m.NomAsgOrg.push_back(n);
    }
    curso.m.NumNomAsgOrg = curso.m.NumAsigCurOrg;
    // The order counts: the placed types have to be compacted before their connections are
    // numbered.
    curso.m.CompactaColocados();
    EXPECT_EQ(esperado, curso.m.NumeraConexiones());
}

// The reference points into TiposOrg and nothing checks the indices, so tests assert NumTiposOrg
// before they look at later types.
const TAsigTipoOrg& Slot(const MotorOrganizador& m, int tipo, int j)
{
    return m.TiposOrg[tipo].Asigs[j];
}

} // namespace

TEST(AsignaConexion, UnaDivisionConOtraEtiquetaRehusaLaNueva)
{
    CursoOrganizador curso(2);
    const int s = curso.Asig({.asig = "ING", .ndiv = 2, .nasalum = 1});
    curso.Alumnos(1, {{"ING", 0, 3}}, 0);
    curso.Alumnos(1, {{"ING"}});
    ASSERT_TRUE(curso.Prepara());
    MotorOrganizador& m = curso.m;
    CopiaPrevias(m);
    const TNodoArbol nodo = Nodo({s});
    // -1 means that the node's entry has no division, or no label, chosen yet.
    const std::vector<int> libres = {-1};
    // The last arguments are subject, division, group and label. Division 0 already has label 3 in
    // group 0, so label 4 in group 1 is refused with -2.
    EXPECT_EQ(-2, m.AsignaConexion(nodo, libres, libres, s, 0, 1, 4));
    EXPECT_EQ(1, m.AsignaConexion(nodo, libres, libres, s, 0, 0, 3)); // already there
    EXPECT_EQ(1, m.AsignaConexion(nodo, libres, libres, s, 0, 1, 3)); // spans a second group
    EXPECT_EQ(3, m.ClavesAsig[s].ConexionPrevia[0][1]);
    // An accepted label goes to ConexionPrevia only; Conexion still has nothing for that cell.
    EXPECT_EQ(kNinguna, m.ClavesAsig[s].Conexion[0][1]);
}

TEST(AsignaConexion, DivisionesConUnaEtiquetaHastaNprof)
{
    struct Caso
    {
        int nprof;
        int segunda, tercera;
    };
    // Division 0 starts with label 0, and up to NPROF divisions may share it. With NPROF 2,
    // division 1 is accepted and division 2 gets -1; with NPROF 3 both fit.
    for (const Caso& c : {Caso{1, -1, -1}, Caso{2, 1, -1}, Caso{3, 1, 1}}) {
        CursoOrganizador curso(1);
        const int s = curso.Asig({.asig = "ING", .ndiv = 3, .nprof = c.nprof, .nasalum = 1});
        curso.Alumnos(1, {{"ING", 0, 0}}, 0);
        ASSERT_TRUE(curso.Prepara());
        MotorOrganizador& m = curso.m;
        CopiaPrevias(m);
        const TNodoArbol nodo = Nodo({s});
        const std::vector<int> libres = {-1};
        EXPECT_EQ(c.segunda, m.AsignaConexion(nodo, libres, libres, s, 1, 0, 0)) << c.nprof;
        // A refusal must leave the cell unlabelled, otherwise the rejected division would count in
        // later calls.
        EXPECT_EQ(c.segunda == 1 ? 0 : kNinguna, m.ClavesAsig[s].ConexionPrevia[1][0]);
        // The third division is tried only after the second was accepted, because its answer
        // depends on the label which that call stored.
        if (c.segunda == 1) {
            EXPECT_EQ(c.tercera, m.AsignaConexion(nodo, libres, libres, s, 2, 0, 0)) << c.nprof;
        }
    }
}

TEST(AsignaConexion, DosAsignaturasDelBloqueDeUnNodoNoCompartenEtiqueta)
{
    CursoOrganizador curso(1);
    const int a = curso.Asig({.asig = "MUS", .ndiv = 2, .blopt = 1, .nasalum = 1});
    const int b = curso.Asig({.asig = "PLA", .ndiv = 2, .blopt = 1, .nasalum = 1});
    curso.Alumnos(1, {{"MUS"}, {"PLA"}});
    ASSERT_TRUE(curso.Prepara());
    MotorOrganizador& m = curso.m;
    CopiaPrevias(m);
    const TNodoArbol nodo = Nodo({a, b});
    // The first entry, MUS, has taken division 0 with label 0; PLA is still open. Label 0 is
    // therefore refused for PLA, while label 1 is free.
    const std::vector<int> div = {0, -1}, con = {0, -1};
    EXPECT_TRUE(m.ConexionUsadaEnBloque(nodo, div, con, b, 0));
    EXPECT_EQ(-2, m.AsignaConexion(nodo, div, con, b, 0, 0, 0));
    EXPECT_EQ(1, m.AsignaConexion(nodo, div, con, b, 0, 0, 1));
    // Without a chosen division the entry takes no label yet.
    const std::vector<int> sinDiv = {-1, -1};
    EXPECT_FALSE(m.ConexionUsadaEnBloque(nodo, sinDiv, con, b, 0));
}

TEST(HayConflictoConexion, Reglas)
{
    // Subjects S and T (2 divisions each, 2 groups); the labels of S and T
    // are those in ConexionPrevia at [division][group].
    struct Celda
    {
        int d, g, l;
    };
    struct Caso
    {
        const char* que;
        int nasalum;
        bool juntas;
        std::vector<Celda> s, t;
        // The query: may division d of S take label m in group g?
        int d, g, m;
        int esperado;
    };
    const Caso casos[] = {
        {"every division of S with one label", 2, false, {{0, 0, 0}, {1, 1, 0}}, {}, 1, 1, 0, 1},
        {"the same with NASALUM 1: no check", 1, false, {{0, 0, 0}, {1, 1, 0}}, {}, 1, 1, 0, 0},
        {"division already in two groups", 2, false, {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}}, {}, 1, 1, 0, 0},
        {"two labels, T not taken with S",
         2,
         false,
         {{0, 0, 0}, {1, 1, 1}},
         {{0, 0, 0}, {1, 1, 1}},
         1,
         1,
         0,
         0},
        {"two labels each, the same pair",
         2,
         true,
         {{0, 0, 0}, {1, 1, 1}},
         {{0, 0, 0}, {1, 1, 1}},
         1,
         1,
         0,
         1},
        {"two labels each, other pairs", 2, true, {{0, 0, 0}, {1, 1, 1}}, {{0, 0, 1}, {1, 1, 2}}, 1, 1, 0, 0},
        {"T not fully labelled", 2, true, {{0, 0, 0}, {1, 1, 1}}, {{0, 0, 0}}, 1, 1, 0, 0},
        {"one label each, marked row",
         2,
         true,
         {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}},
         {{0, 0, 3}, {1, 1, 3}},
         1,
         1,
         1,
         1},
    };
    // Labels are written straight into ConexionPrevia after Prepara, which lets a case set any
    // cell, including row 2, one past the two divisions. In the first case S has label 0 at [0][0]
    // and [1][1], so both divisions carry the queried label and the answer is 1.
    for (const Caso& c : casos) {
        CursoOrganizador curso(2);
        const int s = curso.Asig({.asig = "S", .ndiv = 2, .nasalum = c.nasalum});
        const int t = curso.Asig({.asig = "T", .ndiv = 2, .nasalum = c.nasalum});
        if (c.juntas)
            curso.Alumnos(1, {{"S"}, {"T"}});
        else
            curso.Alumnos(1, {{"S"}});
        ASSERT_TRUE(curso.Prepara());
        MotorOrganizador& m = curso.m;
        for (const Celda& x : c.s)
            m.ClavesAsig[s].ConexionPrevia[x.d][x.g] = uint8_t(x.l);
        for (const Celda& x : c.t)
            m.ClavesAsig[t].ConexionPrevia[x.d][x.g] = uint8_t(x.l);
        // Cases without labels for T compare S with itself, which exercises the rule for a single
        // subject.
        const int otra = c.t.empty() ? s : t;
        EXPECT_EQ(c.esperado, m.HayConflictoConexion(s, c.d, otra, c.g, c.m)) << c.que;
    }
}

TEST(RehaceConexiones, NumeraDentroDeCadaAnilloYQuitaLasSueltas)
{
    CursoOrganizador curso(2);
    const int s1 = curso.Asig({.asig = "MUS", .ndiv = 2, .blopt = 1});
    const int s2 = curso.Asig({.asig = "PLA", .ndiv = 2, .blopt = 1});
    const int s3 = curso.Asig({.asig = "ING", .ndiv = 2, .blopt = 2});
    curso.Alumnos(1, {{"MUS", 0, 7}, {"PLA", 1, 7}}, 0); // linked in the block
    curso.Alumnos(1, {{"ING", 0, 9}}, 0);                // ING division 0 spans
    curso.Alumnos(1, {{"ING", 0, 9}}, 1);                // both groups
    curso.Alumnos(1, {{"MUS", 1, 4}, {"PLA", 0, 5}}, 1); // linked to nothing
    ASSERT_TRUE(curso.Prepara());
    MotorOrganizador& m = curso.m;
    // Labels 7 and 9 both become 0 because numbering starts again in each ring: MUS and PLA share
    // one, ING has its own. Labels 4 and 5 join no other cell and are dropped.
    m.RehaceConexiones();
    EXPECT_EQ(0, m.ClavesAsig[s1].Conexion[0][0]);
    EXPECT_EQ(0, m.ClavesAsig[s2].Conexion[1][0]);
    EXPECT_EQ(0, m.ClavesAsig[s3].Conexion[0][0]);
    EXPECT_EQ(0, m.ClavesAsig[s3].Conexion[0][1]);
    EXPECT_EQ(kNinguna, m.ClavesAsig[s1].Conexion[1][1]);
    EXPECT_EQ(kNinguna, m.ClavesAsig[s2].Conexion[0][1]);
    for (int i = 0; i < m.NumClavesAlumno; ++i) {
        const TClaveAlumno& a = m.ClavesAlumno[i];
        // The students' own entries must follow the matrices. Only the group 1 student whose first
        // subject is MUS loses the labels; the ING student there keeps 0.
        const uint8_t esperado = a.Grupo == 1 && a.Asigs[0].Asig == s1 ? kNinguna : 0;
        for (int j = 0; j < 2; ++j)
            if (a.Asigs[j].Asig >= 0) {
                EXPECT_EQ(esperado, a.Asigs[j].Con) << i << " " << j;
            }
    }
    tvtest::CompruebaInvariantes(m);
}

TEST(CuentaProfesores, CuentaTodasLasEtiquetas)
{
    struct Caso
    {
        int etiqueta;
        int divisiones;
    };
    // The students sit in different divisions of one group under the same label, so Profesores
    // must equal the number of divisions. Three divisions with label 61 give 3, which shows that
    // high labels are counted too.
    for (const Caso& c : {Caso{0, 1}, Caso{39, 2}, Caso{50, 2}, Caso{61, 3}}) {
        CursoOrganizador curso(2);
        const int s = curso.Asig({.asig = "ING", .ndiv = 3});
        for (int d = 0; d < c.divisiones; ++d)
            curso.Alumnos(1, {{"ING", uint8_t(d), uint8_t(c.etiqueta)}}, 0);
        ASSERT_TRUE(curso.Prepara());
        EXPECT_EQ(c.divisiones, curso.m.ClavesAsig[s].Profesores) << c.etiqueta;
    }
    // A subject that no student takes still counts one teacher.
    CursoOrganizador sin(1);
    sin.Asig({.asig = "ING", .ndiv = 3});
    ASSERT_TRUE(sin.Prepara());
    EXPECT_EQ(1, sin.m.ClavesAsig[0].Profesores);
}

TEST(NumeraConexiones, UnaCeldaSueltaPierdeEtiquetaYDivision)
{
    CursoOrganizador curso(2);
    curso.Asig({.asig = "ING", .ndiv = 2});
    curso.Alumnos(2, {{"ING", 1, 5}}, 0);
    ASSERT_TRUE(curso.Prepara());
    // Division 1 with label 5 occurs in one group and one type, so there is nothing to connect.
    // Both students fall into a single type, whose slot loses label and division together.
    Numera(curso);
    ASSERT_EQ(1, curso.m.NumTiposOrg);
    EXPECT_EQ(2, curso.m.TiposOrg[0].NALUM);
    EXPECT_EQ(kNinguna, Slot(curso.m, 0, 0).CON);
    EXPECT_EQ(kNinguna, Slot(curso.m, 0, 0).DIV);
}

TEST(NumeraConexiones, DosTiposDeUnGrupoCompartenEtiqueta)
{
    CursoOrganizador curso(2);
    curso.Asig({.asig = "ING", .ndiv = 2});
    curso.Asig({.asig = "FRA", .ndiv = 2});
    curso.Alumnos(2, {{"ING", 0}, {"FRA", 0}}, 1);
    curso.Alumnos(1, {{"ING", 0}}, 1);
    ASSERT_TRUE(curso.Prepara());
    Numera(curso);
    ASSERT_EQ(2, curso.m.NumTiposOrg);
    // Both types have ING in slot 0. They share division 0 within one group, which is enough to
    // need a connection even though no label was given. Its number is left open; only equality
    // matters.
    const uint8_t p = Slot(curso.m, 0, 0).CON, q = Slot(curso.m, 1, 0).CON;
    EXPECT_NE(kNinguna, p);
    EXPECT_EQ(p, q);
}

TEST(NumeraConexiones, DivisionesYConexionesSeEscribenSinHuecos)
{
    CursoOrganizador curso(2);
    curso.Asig({.asig = "ING", .ndiv = 5});
    curso.Alumnos(1, {{"ING", 1, 7}}, 0);
    curso.Alumnos(1, {{"ING", 1, 7}}, 1);
    // Numbers follow the division, not the old label: division 4 comes second although its label 3
    // is lower than 7. Two students here give this type a NALUM of 2, so the loop can recognise it
    // whatever the order of the types.
    curso.Alumnos(2, {{"ING", 4, 3}}, 0);
    curso.Alumnos(1, {{"ING", 4, 3}}, 1);
    ASSERT_TRUE(curso.Prepara());
    Numera(curso);
    const MotorOrganizador& m = curso.m;
    ASSERT_EQ(4, m.NumTiposOrg);
    for (int t = 0; t < 4; ++t) {
        const TAsigTipoOrg& a = Slot(m, t, 0);
        // Division 1 becomes 0 with connection 0; division 4 becomes 1 with connection 1.
        EXPECT_EQ(a.DIV, a.CON) << t;
        EXPECT_LT(a.DIV, 2) << t;
        if (m.TiposOrg[t].NALUM == 2) {
            EXPECT_EQ(1, a.DIV);
        }
    }
    // Slots without a subject carry nothing.
    EXPECT_EQ(kNinguna, Slot(m, 0, 1).DIV);
    EXPECT_EQ(kNinguna, Slot(m, 0, 1).CON);
}

TEST(NumeraConexiones, MasConexionesQueLetrasSeRehusan)
{
    struct Caso
    {
        int porAsignatura;
        bool escribible;
    };
    // Each division spans both groups, so its label is not dropped as loose. With 31 divisions per
    // subject the two subjects need 62 connections and can be written; with 32 they need 64 and
    // NumeraConexiones returns false.
    for (const Caso& c : {Caso{31, true}, Caso{32, false}}) {
        CursoOrganizador curso(2);
        curso.Asig({.asig = "ING", .ndiv = 40, .blopt = 1});
        curso.Asig({.asig = "FRA", .ndiv = 40, .blopt = 2});
        for (int d = 0; d < c.porAsignatura; ++d)
            for (uint8_t g = 0; g < 2; ++g)
                curso.Alumnos(1, {{"ING", uint8_t(d), uint8_t(d)}, {"FRA", uint8_t(d), uint8_t(d)}}, g);
        ASSERT_TRUE(curso.Prepara());
        Numera(curso, c.escribible);
    }
}
