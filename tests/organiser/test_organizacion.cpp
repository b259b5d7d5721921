// The automatic organisation's search and driver on small courses built in
// memory: the order of a block's subjects, the rules a candidate division
// must pass, the node primitives, and whole runs judged by the checker.
#include "common/CursoOrganizador.h"
#include "common/VerificaOrganizacion.h"
#include "organiser/Organizacion.h"
#include "platform/Mensajes.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace organizador;
using tvtest::AsigDeAlumno;
using tvtest::AsigDeCurso;
using tvtest::CursoOrganizador;

namespace {

// Records what the run shows; can press "&Parar" at the n-th pump.
struct InterfazPrueba : InterfazOrganizacion
{
    Organizacion* run = nullptr;
    long long pulsos = 0;
    long long pararEn = -1;
    long long pulsosTrasParar = -1;
    std::vector<int> trozos; // the chunk of every "Colocando" text
    std::vector<std::string> noPuedo;

    void MuestraMemoria(int) override
    {
        ++pulsos;
        if (pulsosTrasParar >= 0) ++pulsosTrasParar;
        if (pulsos == pararEn) {
            run->PulsaParar();
            pulsosTrasParar = 0;
        }
    }
    void MuestraColocando(const std::string& texto, int, int) override
    {
        const size_t p = texto.find("Colocando ");
        trozos.push_back(std::atoi(texto.c_str() + p + 10));
    }
    void MuestraNoPuedoColocar(const std::string& texto) override { noPuedo.push_back(texto); }
};

struct Corrida
{
    explicit Corrida(MotorOrganizador& m) : o(m, ui) { ui.run = &o; }
    InterfazPrueba ui;
    Organizacion o;
};

// The working records' state that a search must give back exactly.
struct Foto
{
    std::vector<std::tuple<uint8_t, std::vector<std::pair<uint8_t, uint8_t>>>> alumnos;
    std::vector<std::vector<int32_t>> cuentas;
    std::vector<std::vector<uint8_t>> conexiones;
    std::vector<int32_t> grupos;
    bool operator==(const Foto&) const = default;
};

Foto Fotografia(MotorOrganizador& m)
{
    Foto f;
    for (int i = 0; i < m.NumClavesAlumno; ++i) {
        std::vector<std::pair<uint8_t, uint8_t>> e;
        for (const TAsigClave& a : m.ClavesAlumno[size_t(i)].Asigs)
            e.emplace_back(a.Div, a.Con);
        f.alumnos.emplace_back(m.ClavesAlumno[size_t(i)].Grupo, e);
    }
    for (TClaveAsig& k : m.ClavesAsig) {
        f.cuentas.push_back(k.Alumnos.Datos());
        f.cuentas.push_back(k.AlumnosDiv);
        f.conexiones.push_back(k.Conexion.Datos());
    }
    f.grupos = m.ClavesCurso[0].AlumnosGrupo;
    return f;
}

// Two groups; two optional blocks of two subjects, each student taking one
// subject of each.
void CursoSencillo(CursoOrganizador& c)
{
    c.Asig({.asig = "FRA", .ndiv = 2, .maxalum = 20, .nprof = 2, .blopt = 1, .nasalum = 1});
    c.Asig({.asig = "ALE", .ndiv = 2, .maxalum = 20, .nprof = 2, .blopt = 1, .nasalum = 1});
    c.Asig({.asig = "REL", .ndiv = 2, .maxalum = 20, .nprof = 2, .blopt = 2, .nasalum = 1});
    c.Asig({.asig = "ETI", .ndiv = 2, .maxalum = 20, .nprof = 2, .blopt = 2, .nasalum = 1});
    c.Alumnos(10, {{"FRA"}, {"REL"}});
    c.Alumnos(8, {{"ALE"}, {"REL"}});
    c.Alumnos(7, {{"FRA"}, {"ETI"}});
    c.Alumnos(5, {{"ALE"}, {"ETI"}});
}

// Two groups; an optional block of three subjects of which each student
// takes two, and a subject of its own block.
void CursoBloques(CursoOrganizador& c)
{
    c.Asig({.asig = "FRA", .ndiv = 2, .maxalum = 20, .nprof = 2, .blopt = 1, .nasalum = 2});
    c.Asig({.asig = "ALE", .ndiv = 2, .maxalum = 20, .nprof = 2, .blopt = 1, .nasalum = 2});
    c.Asig({.asig = "ITA", .ndiv = 2, .maxalum = 20, .nprof = 2, .blopt = 1, .nasalum = 2});
    c.Asig({.asig = "REL", .ndiv = 2, .maxalum = 30, .nprof = 2, .blopt = 2, .nasalum = 1});
    c.Alumnos(12, {{"FRA"}, {"ALE"}, {"REL"}});
    c.Alumnos(9, {{"FRA"}, {"ITA"}});
    c.Alumnos(7, {{"ALE"}, {"ITA"}, {"REL"}});
    c.Alumnos(4, {{"ALE"}, {"FRA"}});
}

int Colocados(const MotorOrganizador& m)
{
    int n = 0;
    for (int i = 0; i < m.NumClavesAlumno; ++i)
        n += m.ClavesAlumno[size_t(i)].Grupo != kNinguna ? m.ClavesAlumno[size_t(i)].Cuenta : 0;
    return n;
}

} // namespace

TEST(Permutacion, OrdenesDeUnBloque)
{
    struct Caso
    {
        int n;
        uint64_t indice;
        std::vector<int> orden;
    };
    const Caso casos[] = {
        {1, 0, {0}},       {2, 0, {1, 0}},       {2, 1, {0, 1}},       {3, 0, {2, 1, 0}},
        {3, 1, {1, 2, 0}}, {3, 2, {2, 0, 1}},    {3, 3, {0, 2, 1}},    {3, 4, {1, 0, 2}},
        {3, 5, {0, 1, 2}}, {4, 0, {3, 2, 1, 0}}, {4, 7, {2, 3, 0, 1}}, {4, 23, {0, 1, 2, 3}},
    };
    for (const Caso& c : casos) {
        std::vector<int> r(size_t(c.n));
        Permutacion(c.n, c.indice, r.data());
        EXPECT_EQ(c.orden, r) << c.n << " " << c.indice;
    }
    // Every index of a block gives another order.
    std::set<std::vector<int>> vistas;
    for (uint64_t i = 0; i < Factorial(4); ++i) {
        std::vector<int> r(4);
        Permutacion(4, i, r.data());
        vistas.insert(r);
    }
    EXPECT_EQ(24u, vistas.size());
    EXPECT_EQ(1u, Factorial(0));
    EXPECT_EQ(2432902008176640000ull, Factorial(20));
}

TEST(Comprobaciones, ReglasDeUnaDivisionCandidata)
{
    // Group 0 holds 10 students: 6 in FRA division 0 with label 0, 4 in ALE
    // division 1 with label 1; option letter B.
    CursoOrganizador curso(3, 12);
    curso.m.CursosOrg[0].NMAXAL[1] = 5;
    const int fra =
        curso.Asig({.asig = "FRA", .ndiv = 3, .maxalum = 8, .nprof = 3, .blopt = 1, .nasalum = 2});
    const int ale =
        curso.Asig({.asig = "ALE", .ndiv = 3, .maxalum = 8, .nprof = 3, .blopt = 1, .nasalum = 2});
    const int ita =
        curso.Asig({.asig = "ITA", .ndiv = 3, .maxalum = 8, .nprof = 3, .blopt = 1, .nasalum = 2});
    curso.m.AsigCurOrg[size_t(ita)].NMAXAL[2] = 3;
    curso.Alumnos(6, {{"FRA", 0, 0}}, 0, 'B');
    curso.Alumnos(4, {{"ALE", 1, 1}}, 0, 'B');
    curso.Alumnos(10, {{"ITA"}});
    ASSERT_TRUE(curso.Prepara());
    Corrida r(curso.m);
    Organizacion& o = r.o;
    const MotorOrganizador& m = curso.m;
    ASSERT_EQ(7, m.ClavesCurso[0].OptimoGrupo);
    ASSERT_EQ(12, m.CursosOrg[0].MAXALUM);

    struct Caso
    {
        const char* que;
        bool esperado;
        std::function<bool()> prueba;
    };
    const Caso casos[] = {
        // Group limits: the course's, a group's own lower one, the optimum.
        {"cabe 2 en el grupo 0, relajado", true, [&] { return o.CabeEnGrupo(0, 0, 1, 2); }},
        {"no caben 3 en el grupo 0", false, [&] { return o.CabeEnGrupo(0, 0, 1, 3); }},
        {"limite propio del grupo 1", false, [&] { return o.CabeEnGrupo(0, 1, 1, 6); }},
        {"optimo del grupo", false, [&] { return o.CabeEnGrupo(0, 2, 0, 8); }},
        {"optimo del grupo, justo", true, [&] { return o.CabeEnGrupo(0, 2, 0, 7); }},
        // Division limits: the subject's, its own in a group, the optimum (ceil 10/3 = 4).
        {"division llena", false, [&] { return o.CabeEnDivision(fra, 0, 1, 1, 3); }},
        {"division con sitio", true, [&] { return o.CabeEnDivision(fra, 0, 1, 1, 2); }},
        {"limite propio de la division", false, [&] { return o.CabeEnDivision(ita, 0, 2, 1, 4); }},
        {"optimo de la division", false, [&] { return o.CabeEnDivision(ita, 0, 0, 0, 5); }},
        // A used division stays in its group unless a is relaxed.
        {"division usada en otro grupo", false, [&] { return o.CompruebaDivisionGrupo(fra, 0, 1, 0); }},
        {"division usada, a relajada", true, [&] { return o.CompruebaDivisionGrupo(fra, 0, 1, 1); }},
        {"division nueva", true, [&] { return o.CompruebaDivisionGrupo(fra, 1, 1, 0); }},
        // One division of a subject per group unless b is relaxed.
        {"segunda division en el grupo", false, [&] { return o.CompruebaUnaDivision(fra, 1, 0, 0); }},
        {"la misma division", true, [&] { return o.CompruebaUnaDivision(fra, 0, 0, 0); }},
        {"segunda division, b relajada", true, [&] { return o.CompruebaUnaDivision(fra, 1, 0, 1); }},
        // Option letters.
        {"otra letra en un grupo con B", false, [&] { return o.CompruebaOpcion(0, 0, 'C', true, 1); }},
        {"la misma letra", true, [&] { return o.CompruebaOpcion(0, 0, 'B', true, 0); }},
        {"grupo sin letras", true, [&] { return o.CompruebaOpcion(0, 1, 'C', true, 0); }},
        {"sin separar y relajado", true, [&] { return o.CompruebaOpcion(0, 0, 'C', false, 1); }},
        {"sin separar, estricto", false, [&] { return o.CompruebaOpcion(0, 0, 'C', false, 0); }},
        {"letra fuera de A..J", true, [&] { return o.CompruebaOpcion(0, 0, 'K', true, 0); }},
        // A group with two subjects of the block refuses a new division of a third.
        {"tercera asignatura del bloque", false, [&] { return o.CompruebaBloque(ita, 0, 0, 0, 0, 0); }},
        {"tercera, todo relajado", true, [&] { return o.CompruebaBloque(ita, 0, 0, 1, 1, 1); }},
        {"bloque en un grupo vacio", true, [&] { return o.CompruebaBloque(ita, 0, 1, 0, 0, 0); }},
        // Labels: the first group takes any; the second needs another one.
        {"primer grupo, cualquier etiqueta", true,
         [&] { return o.CompruebaConexiones(fra, 1, 0, 5, 0, 0, 0); }},
        {"segundo grupo, la misma", false, [&] { return o.CompruebaConexiones(fra, 1, 1, 0, 0, 0, 0); }},
        {"segundo grupo, otra", true, [&] { return o.CompruebaConexiones(fra, 1, 1, 3, 0, 0, 0); }},
        {"division con alumnos en el grupo", true,
         [&] { return o.CompruebaConexiones(fra, 0, 0, 7, 0, 0, 0); }},
        {"segundo grupo, relajado", true, [&] { return o.CompruebaConexiones(fra, 1, 1, 0, 1, 1, 1); }},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.esperado, c.prueba()) << c.que;
    (void)ale;
}

TEST(Organizacion, CursoPequenoColocadoEnteroYSiempreIgual)
{
    std::vector<std::tuple<uint8_t, std::vector<std::pair<uint8_t, uint8_t>>>> primera;
    for (int vez = 0; vez < 2; ++vez) {
        CursoOrganizador curso(2);
        CursoSencillo(curso);
        curso.Tipos();
        Corrida r(curso.m);
        r.o.Modo = "todos";
        ASSERT_TRUE(r.o.Organiza(1));
        tvtest::CompruebaInvariantes(curso.m);
        EXPECT_EQ(std::vector<std::string>{}, tvtest::VerificaOrganizacion(curso.m));
        EXPECT_EQ(30, Colocados(curso.m));
        EXPECT_FALSE(r.o.NoPudo);
        EXPECT_TRUE(r.ui.noPuedo.empty());
        const Foto f = Fotografia(curso.m);
        if (vez == 0)
            primera = f.alumnos;
        else
            EXPECT_EQ(primera, f.alumnos);
        // The golden result: the largest types first, the division rules
        // relaxed where the labels of the second group allow nothing else.
        EXPECT_EQ((std::vector<int32_t>{22, 8}), curso.m.ClavesCurso[0].AlumnosGrupo);
        // The 10 of FRA REL go in a chunk of 9 (FRA's optimum: 17 takers in 2
        // divisions) and then 1.
        EXPECT_EQ((std::vector<int>{9, 1, 7, 1, 7, 5}), r.ui.trozos);
    }
}

TEST(Organizacion, UnaCorridaQueNoTerminaDejaUnResultadoSano)
{
    CursoOrganizador curso(2);
    CursoBloques(curso);
    curso.Tipos();
    Corrida r(curso.m);
    ASSERT_TRUE(r.o.Organiza(1));
    tvtest::CompruebaInvariantes(curso.m);
    EXPECT_EQ(std::vector<std::string>{}, tvtest::VerificaOrganizacion(curso.m));
    EXPECT_EQ(28, Colocados(curso.m));
    ASSERT_TRUE(r.o.NoPudo);
    ASSERT_EQ(1u, r.ui.noPuedo.size());
    EXPECT_EQ("\nNO PUEDO COLOCAR: 4 alumnos del tipo: \n* ALE FRA  *", r.ui.noPuedo[0]);
}

TEST(Organizacion, TrozosDeUnTipoGrande)
{
    // 50 identical students, groups of at most 30: without the optimal
    // counts the first chunk is 30 and the next 20; with them, 25 and 25.
    for (const bool optimos : {false, true}) {
        CursoOrganizador curso(2, 30);
        curso.Asig({.asig = "MUS", .ndiv = 2, .maxalum = 1000, .nprof = 2, .blopt = 1, .nasalum = 1});
        curso.Alumnos(50, {{"MUS"}});
        curso.Tipos();
        Corrida r(curso.m);
        r.o.InicioOptimos = optimos ? 0 : 1;
        ASSERT_TRUE(r.o.Organiza(1));
        EXPECT_EQ((optimos ? std::vector<int>{25, 25} : std::vector<int>{30, 20}), r.ui.trozos);
        EXPECT_EQ(50, Colocados(curso.m));
        EXPECT_EQ(std::vector<std::string>{}, tvtest::VerificaOrganizacion(curso.m));
    }
}

TEST(Organizacion, UnTrozoImposibleSePruebaEnDieciseisUOchoPasadas)
{
    // A subject without divisions to choose, or without labels to try.
    struct Caso
    {
        int ndiv, nasalum;
    };
    for (const Caso caso : {Caso{0, 1}, Caso{2, 0}})
        for (const bool optimos : {true, false}) {
            CursoOrganizador curso(2);
            curso.Asig({.asig = "MUS",
                        .ndiv = caso.ndiv,
                        .maxalum = 30,
                        .nprof = 2,
                        .blopt = 1,
                        .nasalum = caso.nasalum});
            curso.Alumnos(3, {{"MUS"}});
            curso.Tipos();
            Corrida r(curso.m);
            r.o.InicioOptimos = optimos ? 0 : 1;
            ASSERT_TRUE(r.o.Organiza(1));
            EXPECT_EQ(optimos ? 16 : 8, r.o.Nodos) << caso.ndiv << " " << caso.nasalum;
            EXPECT_EQ(0, Colocados(curso.m));
            EXPECT_TRUE(r.o.NoPudo);
        }
}

TEST(Organizacion, SeleccionSinNadaSeleccionadoNoColocaNada)
{
    CursoOrganizador curso(2);
    CursoSencillo(curso);
    curso.Alumnos(3, {{"FRA"}, {"ETI"}}, kNinguna, 0, false, true);
    for (const bool conSeleccion : {false, true}) {
        CursoOrganizador c(2);
        CursoSencillo(c);
        if (conSeleccion) c.Alumnos(3, {{"FRA"}, {"REL"}}, kNinguna, 'A', false, true);
        c.Tipos();
        Corrida r(c.m);
        r.o.Modo = "uno";
        ASSERT_TRUE(r.o.Organiza(3));
        EXPECT_FALSE(r.o.NoPudo);
        EXPECT_EQ(conSeleccion ? 3 : 0, Colocados(c.m));
        EXPECT_EQ(conSeleccion ? 1u : 0u, r.ui.trozos.size());
    }
}

TEST(Organizacion, NoColocadosDejaEnSuSitioALosColocados)
{
    // Students placed before the run are never moved, whatever the depth.
    CursoOrganizador curso(2, 20);
    CursoSencillo(curso);
    curso.Alumnos(4, {{"FRA", 1, 0}, {"REL", 1, 0}}, 1);
    curso.Tipos();
    Corrida r(curso.m);
    ASSERT_TRUE(r.o.Organiza(2));
    tvtest::CompruebaInvariantes(curso.m);
    EXPECT_EQ(std::vector<std::string>{}, tvtest::VerificaOrganizacion(curso.m));
    int fijos = 0;
    for (int i = 0; i < curso.m.NumClavesAlumno; ++i) {
        const TClaveAlumno& a = curso.m.ClavesAlumno[size_t(i)];
        if (!a.Hecho) continue;
        ++fijos;
        EXPECT_EQ(1, a.Grupo);
        EXPECT_EQ(1, a.Asigs[0].Div);
    }
    EXPECT_EQ(4, fijos);
}

TEST(Busqueda, ProfundidadCeroNoMueveANadieYUnFalloLoDejaTodoComoEstaba)
{
    // Groups of 15 (the optimum), the second of 12 by its own limit.
    CursoOrganizador curso(2, 12);
    CursoSencillo(curso);
    curso.m.CursosOrg[0].NMAXAL[1] = 12;
    curso.Tipos();
    ASSERT_TRUE(curso.m.AsignaClavesOrg());
    Corrida r(curso.m);
    MotorOrganizador& m = curso.m;
    m.AlumnoActual = m.NumClavesAlumno - 1;
    // 10 students in the first group, 8 in the second.
    auto nodoDe = [&](ListaNodos* l, int i, int cuenta) {
        const TClaveAlumno& a = m.ClavesAlumno[size_t(i)];
        l[0].Tipo = a.Tipo;
        l[0].Cuenta = cuenta;
        l[0].Curso = a.Curso;
        l[0].Opcion = a.Opcion;
        l[0].Repite = a.Repite;
        for (int j = 0; j < m.NumAsigsOrg; ++j)
            l[0].Asigs[size_t(j)].Asig = a.Asigs[size_t(j)].Asig;
    };
    ListaNodos* l = r.o.CreaArbol(2);
    nodoDe(l, m.NumClavesAlumno - 1, 10);
    ASSERT_EQ(1, r.o.BuscaArbol(l, 1, 1, 1, 0));
    tvtest::CompruebaInvariantes(m);
    r.o.LiberaArbol(l);
    l = r.o.CreaArbol(2);
    nodoDe(l, 12, 8);
    ASSERT_EQ(1, r.o.BuscaArbol(l, 1, 1, 1, 0));
    ASSERT_EQ((std::vector<int32_t>{10, 8}), m.ClavesCurso[0].AlumnosGrupo);
    r.o.LiberaArbol(l);
    tvtest::CompruebaInvariantes(m);

    // 7 more fit in neither group directly: depth 0 fails and leaves every
    // record as it was.
    const Foto antes = Fotografia(m);
    l = r.o.CreaArbol(2);
    nodoDe(l, 5, 7);
    EXPECT_EQ(0, r.o.BuscaArbol(l, 1, 1, 1, 0));
    EXPECT_EQ(antes, Fotografia(m));
    // Depth 1 takes students out to make room; when even that fails the
    // records are back exactly.
    const int r1 = r.o.BuscaArbol(l, 1, 1, 1, 1);
    tvtest::CompruebaInvariantes(m);
    if (r1 == 0) {
        EXPECT_EQ(antes, Fotografia(m));
    }
    r.o.LiberaArbol(l);
    EXPECT_EQ(std::vector<std::string>{}, tvtest::VerificaOrganizacion(m));
}

TEST(Busqueda, PrimitivasDeNodoMantienenLasSumas)
{
    CursoOrganizador curso(2);
    CursoSencillo(curso);
    curso.Tipos();
    ASSERT_TRUE(curso.m.AsignaClavesOrg());
    Corrida r(curso.m);
    MotorOrganizador& m = curso.m;
    ListaNodos* l = r.o.CreaArbol(3);
    TNodoArbol& n = l[0];
    const TClaveAlumno& a = m.ClavesAlumno[size_t(m.NumClavesAlumno - 1)];
    n.Tipo = a.Tipo;
    n.Cuenta = 3;
    n.Curso = a.Curso;
    n.GrupoElegido = 1;
    for (int j = 0; j < m.NumAsigsOrg; ++j) {
        n.Asigs[size_t(j)].Asig = a.Asigs[size_t(j)].Asig;
        n.Asigs[size_t(j)].DivElegida = 1;
        n.Asigs[size_t(j)].ConElegida = uint8_t(j);
    }
    const Foto vacio = Fotografia(m);
    r.o.AplicaNodo(n);
    tvtest::CompruebaInvariantes(m);
    EXPECT_EQ(3, m.ClavesCurso[0].AlumnosGrupo[1]);
    // Taking the three out into a taken-out list makes one node of three.
    ListaNodos* sacados = r.o.CreaArbol(kNodosLista);
    int usados = 0;
    for (int i : std::vector<int>(m.AlumnosDelGrupo(1)))
        usados = r.o.SacaAlumno(i, sacados, 1);
    EXPECT_EQ(1, usados);
    EXPECT_EQ(3, sacados[0].Cuenta);
    r.o.SacaNodo(sacados[0]);
    tvtest::CompruebaInvariantes(m);
    EXPECT_EQ(vacio, Fotografia(m));
    r.o.RestauraNodo(sacados[0]);
    tvtest::CompruebaInvariantes(m);
    EXPECT_EQ(3, m.ClavesCurso[0].AlumnosGrupo[1]);
    r.o.DeshaceNodo(n);
    tvtest::CompruebaInvariantes(m);
    EXPECT_EQ(vacio, Fotografia(m));
    r.o.LiberaArbol(sacados);
    r.o.LiberaArbol(l);
}

TEST(Organizacion, PararSeVeDentroDeUnNodo)
{
    CursoOrganizador curso(2);
    CursoBloques(curso);
    curso.Tipos();
    Corrida r(curso.m);
    r.ui.pararEn = 40;
    ASSERT_TRUE(r.o.Organiza(1));
    EXPECT_TRUE(r.o.NoPudo);
    EXPECT_EQ(-1, curso.m.AlumnoActual);
    // After the press every pass gives up at its first step.
    EXPECT_LE(r.ui.pulsosTrasParar, 2);
    tvtest::CompruebaInvariantes(curso.m);
    EXPECT_EQ(std::vector<std::string>{}, tvtest::VerificaOrganizacion(curso.m));
}

TEST(Organizacion, SinMemoriaParaUnaListaLaCorridaTerminaComoAlParar)
{
    plat::Contestador contesta;
    CursoOrganizador curso(2);
    CursoSencillo(curso);
    curso.Tipos();
    Corrida r(curso.m);
    // The chunk's list is made; the taken-out list of its search is not.
    r.o.SimulaFalloLista = 2;
    ASSERT_TRUE(r.o.Organiza(1));
    EXPECT_EQ(2, r.o.Parada);
    EXPECT_TRUE(r.o.NoPudo);
    EXPECT_EQ(0, Colocados(curso.m));
    ASSERT_EQ(1u, contesta.Cajas().size());
    EXPECT_EQ("MEMORIA INSUFICIENTE EN CREA ARBOL 1", contesta.Cajas()[0].texto);
    tvtest::CompruebaInvariantes(curso.m);
}

TEST(Organizacion, DemasiadosProfesoresImpidenRegenerar)
{
    plat::Contestador contesta;
    CursoOrganizador curso(3);
    CursoSencillo(curso);
    // Two divisions of FRA under one label in one group need two teachers.
    curso.Alumnos(1, {{"FRA", 0, 0}, {"REL", 0, 0}}, 0);
    curso.Alumnos(1, {{"FRA", 1, 0}, {"REL", 0, 0}}, 0);
    curso.m.AsigCurOrg[0].NPROF = 1;
    curso.Tipos();
    Corrida r(curso.m);
    EXPECT_FALSE(r.o.Organiza(2));
    ASSERT_EQ(1u, contesta.Cajas().size());
    EXPECT_EQ("Imposible generar. Se necesitan demasiados profesores en alguna asignatura",
              contesta.Cajas()[0].texto);
}

TEST(Organizacion, AlumnosDeUnTipoConSusAsignaturasEnOtroOrden)
{
    // One type (the same subjects) written in two orders. REL's first
    // division is full, so the chunk takes FRA 0 and REL 1: every student
    // must get those for its own subjects, whatever their order.
    CursoOrganizador curso(2);
    curso.Asig({.asig = "FRA", .ndiv = 1, .maxalum = 30, .nprof = 1, .blopt = 1, .nasalum = 1});
    curso.Asig({.asig = "REL", .ndiv = 2, .maxalum = 8, .nprof = 2, .blopt = 2, .nasalum = 1});
    curso.Alumnos(5, {{"REL", 0, 0}}, 0);
    curso.Alumnos(4, {{"FRA"}, {"REL"}});
    curso.Alumnos(4, {{"REL"}, {"FRA"}});
    curso.Tipos();
    Corrida r(curso.m);
    ASSERT_TRUE(r.o.Organiza(2));
    tvtest::CompruebaInvariantes(curso.m);
    EXPECT_EQ(std::vector<std::string>{}, tvtest::VerificaOrganizacion(curso.m));
    EXPECT_EQ(13, Colocados(curso.m));
    EXPECT_EQ(8, curso.m.ClavesAsig[1].AlumnosDiv[1]);
}

namespace {

// A course whose ten subjects every student takes, as the import of a school
// gives them: after the subjects' step they are common and none counts for
// the types, so the students differ only by their option letters. Groups of
// at most 30, as the import sets them.
void CursoDeComunes(CursoOrganizador& c, const std::vector<std::pair<char, int>>& letras)
{
    std::vector<AsigDeAlumno> asigs;
    for (const char* a : {"LEN", "MAT", "ING", "HIS", "BIO", "FIS", "QUI", "EFI", "MUS", "TEC"}) {
        c.Asig(
            {.asig = a, .ndiv = 1, .maxalum = 1000, .nprof = 1, .blopt = 0, .nasalum = 1, .cuenta = false});
        asigs.push_back({a});
    }
    for (const auto& [letra, n] : letras)
        c.Alumnos(n, asigs, kNinguna, letra);
}

} // namespace

// A repair whose try searched no block of subjects (the node counts none)
// has nothing else to give in that group when it is resumed: each candidate
// of a level is tried once, and the level is spent after the last.
TEST(Busqueda, UnaReparacionSinAsignaturasQueContarNoSeRepite)
{
    CursoOrganizador curso(2);
    CursoDeComunes(curso, {{'A', 11}, {'B', 9}, {'C', 10}});
    ASSERT_TRUE(curso.Prepara());
    MotorOrganizador& m = curso.m;
    Corrida r(m);
    Organizacion& o = r.o;
    // A in the first group, C in the second: the letters keep B out of both.
    auto nodoDe = [&](ListaNodos* l, char letra, int cuenta) {
        for (int i = 0; i < m.NumClavesAlumno; ++i)
            if (m.ClavesAlumno[size_t(i)].Opcion == letra) {
                l[0].Tipo = m.ClavesAlumno[size_t(i)].Tipo;
                break;
            }
        l[0].Cuenta = cuenta;
        l[0].Curso = 0;
        l[0].Opcion = letra;
    };
    m.AlumnoActual = m.NumClavesAlumno - 1;
    for (const auto& [letra, cuenta] : {std::pair{'A', 11}, std::pair{'C', 10}}) {
        ListaNodos* l = o.CreaArbol(2);
        nodoDe(l, letra, cuenta);
        ASSERT_EQ(1, o.BuscaArbol(l, 0, 0, 0, 0)) << letra;
        o.LiberaArbol(l);
    }
    ASSERT_EQ((std::vector<int32_t>{11, 10}), m.ClavesCurso[0].AlumnosGrupo);

    ListaNodos* l = o.CreaArbol(2);
    nodoDe(l, 'B', 9);
    ListaNodos* sacados = o.CreaArbol(kNodosLista);
    const Foto antes = Fotografia(m);
    // Level 1: A out of the first group (4 taken-out nodes of up to three
    // students), then C out of the second; then nothing more.
    std::vector<std::pair<int, int>> grupos;
    for (int fresco = 1, vez = 0; vez < 4; ++vez, fresco = 0) {
        const int n = o.SacaTipoDeGrupo(l[0], 0, 0, 0, sacados, fresco);
        grupos.emplace_back(n, n > 0 ? l[0].GrupoElegido : -1);
        EXPECT_EQ(antes, Fotografia(m));
    }
    EXPECT_EQ((std::vector<std::pair<int, int>>{{4, 0}, {4, 1}, {-1, -1}, {-1, -1}}), grupos);
    // Level 2 likewise, group by group.
    grupos.clear();
    for (int fresco = 1, vez = 0; vez < 3; ++vez, fresco = 0) {
        const int n = o.VaciaGrupo(l[0], 1, 1, 1, sacados, fresco);
        grupos.emplace_back(n, n > 0 ? l[0].GrupoElegido : -1);
    }
    EXPECT_EQ((std::vector<std::pair<int, int>>{{4, 0}, {4, 1}, {-1, -1}}), grupos);
    o.LiberaArbol(sacados);
    o.LiberaArbol(l);
}

// The courses of a school's import, organised with the dialog's defaults
// ("Intentar números óptimos" checked): every run ends within a bound of
// work (past it "&Parar" is pressed, and the case fails) and places every
// student the rules allow. With "Separar opciones" three letters cannot
// share two groups: the run ends with the third letter unplaced.
TEST(Organizacion, CursoDeComunesConLetrasTermina)
{
    struct Caso
    {
        const char* que;
        int grupos;
        std::vector<std::pair<char, int>> letras;
        bool separar;
        int colocados;
        std::vector<int32_t> porGrupo; // empty: not checked
    };
    const Caso casos[] = {
        {"30 en 2 grupos", 2, {{'A', 11}, {'B', 9}, {'C', 10}}, false, 30, {20, 10}},
        {"30 en 3 grupos", 3, {{'A', 12}, {'B', 9}, {'C', 9}}, false, 30, {}},
        {"90 en 4 grupos", 4, {{'A', 30}, {'B', 30}, {'C', 30}}, false, 90, {}},
        {"300 en 11 grupos", 11, {{'A', 104}, {'B', 95}, {'C', 101}}, false, 300, {}},
        {"30 en 2 grupos, separando", 2, {{'A', 11}, {'B', 9}, {'C', 10}}, true, 21, {11, 10}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        CursoOrganizador curso(caso.grupos);
        CursoDeComunes(curso, caso.letras);
        curso.Tipos();
        Corrida r(curso.m);
        r.o.Modo = "todos";
        r.o.SepararOpciones = caso.separar;
        r.ui.pararEn = 10000;
        ASSERT_TRUE(r.o.Organiza(1));
        EXPECT_EQ(-1, r.ui.pulsosTrasParar) << "no acaba: " << r.o.Nodos << " nodos";
        tvtest::CompruebaInvariantes(curso.m);
        EXPECT_EQ(std::vector<std::string>{}, tvtest::VerificaOrganizacion(curso.m));
        EXPECT_EQ(caso.colocados, Colocados(curso.m));
        EXPECT_EQ(caso.separar, r.o.NoPudo);
        if (!caso.porGrupo.empty()) {
            EXPECT_EQ(caso.porGrupo, curso.m.ClavesCurso[0].AlumnosGrupo);
        }
    }
}
