// A course in and out of a data folder: what CargaCurso reads from the
// working copies, how students gather into types, and how the result of a run
// replaces the course's rows of `tipos` and `tipgrup`.
#include "common/CarpetaGrupos.h"
#include "organiser/Motor.h"
#include "platform/Mensajes.h"

#include <gtest/gtest.h>

#include <map>

namespace fs = std::filesystem;
using namespace organizador;
using tvtest::AnadeFilas;
using tvtest::Fila;

namespace {

// The course under test. Rows for other courses sit beside it in the tables, so a load or save
// that forgets to filter on TNC changes the counts checked below.
const std::string kCurso = "D1ESO";

// A type or placed-type row: subjects with their division and label letters.
Fila FilaTipo(const std::string& tnc, int nalum, std::vector<std::array<std::string, 3>> asigs,
              const std::string& grupo = "", const std::string& opcion = "", bool selec = false)
{
    // GRUPO and SELEC join the row only when given, so the same helper fills tables of plain types
    // and tables of placed types.
    Fila f = {{"TNC", tnc}, {"NALUM", std::to_string(nalum)}, {"OPCION", opcion}};
    if (!grupo.empty()) f.push_back({"GRUPO", grupo});
    if (selec) f.push_back({"SELEC", "T"});
    // Table columns count from 1 while the vector counts from 0: the first subject goes to ASIG1,
    // DIV1 and CON1. An empty letter leaves its column out of the row.
    for (size_t j = 0; j < asigs.size(); ++j) {
        f.push_back({"ASIG" + std::to_string(j + 1), asigs[j][0]});
        if (!asigs[j][1].empty()) f.push_back({"DIV" + std::to_string(j + 1), asigs[j][1]});
        if (!asigs[j][2].empty()) f.push_back({"CON" + std::to_string(j + 1), asigs[j][2]});
    }
    return f;
}

// One row as read back from a result table. Where the table has DIV and CON columns, divs and cons
// run parallel to asigs.
struct Leida
{
    std::string tnc, grupo, tncg;
    int n = 0, nalum = 0;
    std::vector<std::string> asigs, divs, cons;
};

std::vector<Leida> Lee(const fs::path& dir, const std::string& tabla)
{
    plat::Tabla t(dir.string(), tabla);
    t.Abre();
    std::vector<Leida> v;
    for (t.Primero(); !t.Eof(); t.Siguiente()) {
        Leida l;
        l.tnc = t("TNC").ComoTexto();
        l.n = t("N").ComoEntero();
        l.nalum = t("NALUM").ComoEntero();
        // GRUPO and TNCG are looked up with BuscaCampo because a table may lack them; the text
        // then stays empty instead of the read failing.
        if (auto* g = t.BuscaCampo("GRUPO")) l.grupo = g->ComoTexto();
        if (auto* g = t.BuscaCampo("TNCG")) l.tncg = g->ComoTexto();
        for (int j = 1; j <= 20; ++j) {
            const std::string a = t("ASIG" + std::to_string(j)).ComoTexto();
            // Empty slots are skipped, so the vectors hold just the subjects present. For a
            // subject that is present, an empty division is still pushed, which keeps divs aligned
            // with asigs.
            if (a.empty()) continue;
            l.asigs.push_back(a);
            if (auto* d = t.BuscaCampo("DIV" + std::to_string(j))) l.divs.push_back(d->ComoTexto());
            if (auto* c = t.BuscaCampo("CON" + std::to_string(j))) l.cons.push_back(c->ComoTexto());
        }
        v.push_back(l);
    }
    return v;
}

class CargaCurso : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        tvtest::CreaCarpetaActual(dir.Ruta());
        AnadeFilas(dir.Ruta(), "NomAsg",
                   {{{"ABREV", "LEN"}}, {{"ABREV", "ING"}}, {{"ABREV", "FRA"}}, {{"ABREV", "EF"}}});
        // The row of another course comes first, so the load has to pick its course by TNC and not
        // by position.
        AnadeFilas(
            dir.Ruta(), "cursos",
            {{{"TNC", "D2ESO"}, {"ABREV", "2A"}, {"NGRUP", "3"}},
             {{"TNC", kCurso}, {"ABREV", "1A"}, {"NGRUP", "2"}, {"MAXALUM", "30"}, {"NMAXAL1", "25"}}});
        // ING brings its own numbers, while LEN, FRA and EF leave theirs unset. That gives the
        // load a subject with data, and empty ones both inside and outside the optional list. MAT
        // belongs to the other course and must not be loaded.
        AnadeFilas(dir.Ruta(), "asigcur",
                   {{{"TNC", kCurso}, {"ASIG", "LEN"}},
                    {{"TNC", kCurso},
                     {"ASIG", "ING"},
                     {"NDIV", "2"},
                     {"MAXALUM", "20"},
                     {"NPROF", "2"},
                     {"BLOPT", "1"},
                     {"NASALUM", "1"}},
                    {{"TNC", kCurso}, {"ASIG", "FRA"}},
                    {{"TNC", kCurso}, {"ASIG", "EF"}},
                    {{"TNC", "D2ESO"}, {"ASIG", "MAT"}}});
        // EF is left out of the counted subjects: it must not separate types, yet it has to come
        // back when results are written.
        m.ListaAsigCuenta = {"LEN", "ING", "FRA"};
        m.ListaAsigOptativas = {"ING", "FRA"};
        // Rows of another course in the result tables, which a write keeps.
        AnadeFilas(dir.Ruta(), "tipos",
                   {FilaTipo("D2ESO", 4, {{"MAT", "", ""}}), FilaTipo(kCurso, 9, {{"LEN", "", ""}}),
                    FilaTipo("D2ESO", 1, {{"LEN", "", ""}})});
        // In both result tables the old row of the course is at index 1 with NALUM 9. The tests
        // that expect no write look for that 9.
        AnadeFilas(
            dir.Ruta(), "tipgrup",
            {FilaTipo("D2ESO", 2, {{"MAT", "a", "b"}}, "A"), FilaTipo(kCurso, 9, {{"LEN", "", ""}}, "B")});
    }

    std::string Bd() const { return dir.Ruta().string(); }

    tvtest::CarpetaTemporal dir;
    AlfabetosEtiquetas alfabetos;
    // The motor is built from alfabetos, so alfabetos must be declared first. One test changes the
    // group alphabet after this point and expects the motor to follow it.
    MotorOrganizador m{alfabetos};
};

} // namespace

TEST_F(CargaCurso, LeeLasCopiasDeTrabajoDelCurso)
{
    // Three students already placed in B, a row with no students, which must add none, and a row
    // of another course, which must be ignored.
    AnadeFilas(dir.Ruta(), "tipgrup2",
               {FilaTipo(kCurso, 3, {{"LEN", "", ""}, {"ING", "b", "c"}}, "B", "A"),
                FilaTipo(kCurso, 0, {{"LEN", "", ""}}, "A"), FilaTipo("D2ESO", 5, {{"MAT", "", ""}}, "A")});
    AnadeFilas(dir.Ruta(), "tipos2",
               {FilaTipo(kCurso, 2, {{"ING", "", ""}, {"LEN", "", ""}, {"EF", "", ""}}, "", "", true),
                FilaTipo(kCurso, 1, {{"LEN", "", ""}, {"ING", "", ""}})});
    ASSERT_TRUE(m.CargaCurso(kCurso, Bd()));

    EXPECT_EQ(4, m.NumNomAsgOrg);
    ASSERT_EQ(1, m.NumCursosOrg);
    EXPECT_EQ("1A", TextoCampo(m.CursosOrg[0].ABREV, 4));
    // Column NMAXAL1 lands at index 0 of the array.
    EXPECT_EQ(25, m.CursosOrg[0].NMAXAL[0]);
    ASSERT_EQ(4, m.NumAsigCurOrg);
    // A common subject takes its defaults; optional ones keep their zeros.
    const TAsigCursoOrg& len = m.AsigCurOrg[m.BuscaAsigCurso(m.CursosOrg[0].ABREV, "LEN")];
    // LEN is not in the optional list, so its empty NDIV and NPROF become 2, equal to the course's
    // NGRUP, and its empty MAXALUM becomes 1000.
    EXPECT_EQ(2, len.NDIV);
    EXPECT_EQ(1000, len.MAXALUM);
    EXPECT_EQ(2, len.NPROF);
    const TAsigCursoOrg& fra = m.AsigCurOrg[m.BuscaAsigCurso(m.CursosOrg[0].ABREV, "FRA")];
    EXPECT_EQ(0, fra.NDIV);
    EXPECT_EQ(0, fra.NPROF);
    {
        // The table is opened again to show that the defaults live in memory only.
        plat::Tabla t(Bd(), "asigcur");
        t.Abre();
        ASSERT_TRUE(t.Localiza(plat::Filtro("ASIG", "LEN")));
        EXPECT_EQ(0, t("NDIV").ComoEntero()); // the table keeps its zeros
    }

    // Each row is spread into single students: 3 + 0 from tipgrup2 and 2 + 1 from tipos2 make 6,
    // the placed ones first.
    ASSERT_EQ(6, m.NumAlumnosOrg);
    for (int i = 0; i < 3; ++i) {
        const TTipoOrg& r = m.AlumnosOrg[i];
        EXPECT_EQ(i, r.Numero);
        EXPECT_EQ(1, r.NALUM);
        // Labels become indexes from 0: group B is 1, division b is 1 and connection c is 2. A
        // missing label becomes kNinguna, not 0, since 0 is the first letter.
        EXPECT_EQ(1, r.GRUPO);
        EXPECT_EQ('A', r.OPCION);
        EXPECT_EQ(0, r.SELEC);
        EXPECT_EQ("ING", TextoCampo(r.Asigs[1].ASIG, 4));
        EXPECT_EQ(1, r.Asigs[1].DIV);
        EXPECT_EQ(2, r.Asigs[1].CON);
        EXPECT_EQ(kNinguna, r.Asigs[0].DIV);
    }
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(kNinguna, m.AlumnosOrg[i].GRUPO);
        // Students 3 and 4 come from the row marked SELEC, student 5 from the unmarked one.
        EXPECT_EQ(i < 5 ? 1 : 0, m.AlumnosOrg[i].SELEC) << i;
        EXPECT_EQ(0, m.AlumnosOrg[i].OPCION);
    }

    // Order of counted subjects and a subject that does not count make no
    // difference to the type.
    m.AgrupaTipos();
    // Six students give two types of three. The unplaced three merge although one row lists ING
    // first and adds EF.
    EXPECT_EQ(2, m.CuentaTipos());
    EXPECT_EQ(3, m.TiposOrg[0].NALUM);
    EXPECT_EQ(3, m.TiposOrg[1].NALUM);
    // Types are numbered from 1, so the one at index 1 has Numero 2.
    EXPECT_EQ(2, m.TiposOrg[1].Numero);
    // Within a type the counted subjects stand in the order ING, LEN, and the slot where EF might
    // be is empty.
    EXPECT_EQ("ING", TextoCampo(m.TiposOrg[1].Asigs[0].ASIG, 4));
    EXPECT_EQ("LEN", TextoCampo(m.TiposOrg[1].Asigs[1].ASIG, 4));
    EXPECT_EQ("", TextoCampo(m.TiposOrg[1].Asigs[2].ASIG, 4));
}

TEST_F(CargaCurso, SinFilaDelCursoNoHayCodigoNiGrupos)
{
    AnadeFilas(dir.Ruta(), "asigcur", {{{"TNC", "D3ESO"}, {"ASIG", "LEN"}}});
    // A course with subjects but no row in cursos still loads. With no course row to take groups
    // from, LEN keeps NDIV 0 here, where the previous test got 2.
    ASSERT_TRUE(m.CargaCurso("D3ESO", Bd()));
    EXPECT_EQ(0, m.NumCursosOrg);
    ASSERT_EQ(1, m.NumAsigCurOrg);
    EXPECT_EQ(0, m.AsigCurOrg[0].NDIV);
    EXPECT_EQ(-1, m.BuscaCurso(m.AsigCurOrg[0].CURSO));
}

TEST_F(CargaCurso, UnFalloDeMemoriaNoCargaNada)
{
    AnadeFilas(dir.Ruta(), "tipos2", {FilaTipo(kCurso, 2, {{"LEN", "", ""}})});
    // The text names the allocation that is to fail, and the message box repeats it after the
    // fixed words.
    m.SimulaFalloMemoria = "EN MEMOFIJA 3";
    plat::Contestador cajas;
    EXPECT_FALSE(m.CargaCurso(kCurso, Bd()));
    ASSERT_EQ(1u, cajas.Cajas().size());
    EXPECT_EQ("MEMORIA INSUFICIENTE EN MEMOFIJA 3", cajas.Cajas()[0].texto);
    // A failed load leaves no students behind, neither in the count nor in the vector.
    EXPECT_EQ(0, m.NumAlumnosOrg);
    EXPECT_TRUE(m.AlumnosOrg.empty());
}

TEST_F(CargaCurso, SinRegistrosDeTrabajoNoSeEscribeNada)
{
    AnadeFilas(dir.Ruta(), "tipos2", {FilaTipo(kCurso, 2, {{"LEN", "", ""}})});
    ASSERT_TRUE(m.CargaCurso(kCurso, Bd()));
    m.AgrupaTipos();
    m.CuentaTipos();
    // Set after the load so that loading succeeds and the failure falls on AsignaClavesOrg.
    // Without its records GuardaResultados must refuse, or it would replace the old rows with
    // nothing.
    m.SimulaFalloMemoria = "EN ASIGNACLAV 2";
    plat::Contestador cajas;
    EXPECT_FALSE(m.AsignaClavesOrg());
    EXPECT_FALSE(m.GuardaResultados(kCurso, Bd()));
    EXPECT_EQ(1u, cajas.Cajas().size()); // the memory box only
    EXPECT_EQ(9, Lee(dir.Ruta(), "tipos")[1].nalum);
    EXPECT_EQ(9, Lee(dir.Ruta(), "tipgrup")[1].nalum);
}

TEST_F(CargaCurso, GuardaUnTipoColocadoEnParteYDevuelveLoQueNoCuenta)
{
    AnadeFilas(dir.Ruta(), "tipos2",
               {FilaTipo(kCurso, 5, {{"LEN", "", ""}, {"ING", "", ""}, {"EF", "", ""}})});
    ASSERT_TRUE(m.CargaCurso(kCurso, Bd()));
    m.AgrupaTipos();
    m.CuentaTipos();
    ASSERT_TRUE(m.AsignaClavesOrg());
    // Three of the five go together into group B (index 1).
    const uint8_t div[] = {0, 1}, con[] = {kNinguna, 0};
    // Each student gets one div and one con entry per counted subject, two here. EF is not counted
    // and so has no entry.
    for (int i = 0; i < 3; ++i)
        m.ColocaAlumno(i, 1, div, con);
    ASSERT_TRUE(m.GuardaResultados(kCurso, Bd()));
    // A save uses up the work records: another one needs AsignaClavesOrg again.
    EXPECT_TRUE(m.ClavesAsig.empty());

    const std::vector<Leida> tipos = Lee(dir.Ruta(), "tipos");
    // The old row of the course is gone, the two rows of D2ESO move up in their order, and two new
    // rows follow.
    ASSERT_EQ(4u, tipos.size());
    EXPECT_EQ("D2ESO", tipos[0].tnc);
    EXPECT_EQ(4, tipos[0].nalum);
    EXPECT_EQ("D2ESO", tipos[1].tnc);
    EXPECT_EQ(1, tipos[1].nalum);
    std::multiset<int> nalum;
    for (size_t i = 2; i < 4; ++i) {
        EXPECT_EQ(kCurso, tipos[i].tnc);
        EXPECT_EQ(int(i), tipos[i].n); // numbered from the rows left
        // Collected in a multiset because the order of the two new rows is not part of the check.
        nalum.insert(tipos[i].nalum);
        // The students get back their subjects in the order first entered, EF included, and not in
        // the sorted order used for comparing types.
        EXPECT_EQ((std::vector<std::string>{"LEN", "ING", "EF"}), tipos[i].asigs);
    }
    // Three of the five were placed, so 2 remain in one row; the other row stays in the table with
    // 0.
    EXPECT_EQ((std::multiset<int>{0, 2}), nalum);

    const std::vector<Leida> tipgrup = Lee(dir.Ruta(), "tipgrup");
    ASSERT_EQ(2u, tipgrup.size());
    EXPECT_EQ("D2ESO", tipgrup[0].tnc);
    EXPECT_EQ((std::vector<std::string>{"a"}), tipgrup[0].divs);
    const Leida& g = tipgrup[1];
    EXPECT_EQ(kCurso, g.tnc);
    EXPECT_EQ(1, g.n);
    EXPECT_EQ(3, g.nalum);
    EXPECT_EQ("B", g.grupo);
    // TNCG joins the course and the group letter, D1ESOB here.
    EXPECT_EQ(kCurso + "B", g.tncg);
    EXPECT_EQ((std::vector<std::string>{"LEN", "ING", "EF"}), g.asigs);
    // Divisions that neither span groups nor tell students apart are dropped.
    EXPECT_EQ((std::vector<std::string>{"", "", ""}), g.divs);
}

TEST_F(CargaCurso, ConNumerosElDecimoGrupoEsCero)
{
    alfabetos.Grupos = AlfabetoNum;
    {
        plat::Tabla t(Bd(), "cursos");
        t.Abre();
        ASSERT_TRUE(t.Localiza(plat::Filtro("TNC", kCurso)));
        t.Edita();
        // Ten groups are needed for index 9 to exist; the fixture's course has two.
        t("NGRUP").FijaEntero(10);
        t.Publica();
    }
    AnadeFilas(dir.Ruta(), "tipgrup2", {FilaTipo(kCurso, 2, {{"LEN", "", ""}}, "0")});
    AnadeFilas(dir.Ruta(), "tipos2", {FilaTipo(kCurso, 1, {{"LEN", "", ""}})});
    ASSERT_TRUE(m.CargaCurso(kCurso, Bd()));
    // With digits as labels the groups run 1 to 9 and then 0, so the text "0" is the tenth group,
    // index 9, and not the first.
    EXPECT_EQ(9, m.AlumnosOrg[0].GRUPO);
    m.AgrupaTipos();
    m.CuentaTipos();
    ASSERT_TRUE(m.AsignaClavesOrg());
    const uint8_t div[] = {kNinguna}, con[] = {kNinguna};
    // The only student without a group is the one from tipos2; it joins the two already in group
    // 0.
    m.ColocaAlumno(m.AlumnosDelGrupo(kNinguna)[0], 9, div, con);
    ASSERT_TRUE(m.GuardaResultados(kCurso, Bd()));
    const std::vector<Leida> tipgrup = Lee(dir.Ruta(), "tipgrup");
    ASSERT_EQ(2u, tipgrup.size());
    EXPECT_EQ("0", tipgrup[1].grupo);
    EXPECT_EQ(kCurso + "0", tipgrup[1].tncg);
    // Students of the same type in the same group share one row: 2 loaded as placed plus 1 placed
    // now.
    EXPECT_EQ(3, tipgrup[1].nalum);
}

TEST_F(CargaCurso, UnaEscrituraQueFallaDejaLasFilasAnteriores)
{
    AnadeFilas(dir.Ruta(), "tipos2", {FilaTipo(kCurso, 2, {{"LEN", "", ""}})});
    ASSERT_TRUE(m.CargaCurso(kCurso, Bd()));
    m.AgrupaTipos();
    m.CuentaTipos();
    ASSERT_TRUE(m.AsignaClavesOrg());
    const auto tiposAntes = fs::file_size(dir / "tipos.dbf");
    const auto tipgrupAntes = fs::file_size(dir / "tipgrup.dbf");
    // A folder in the way of the second new table.
    fs::create_directories(dir / "tipgrupb.dbf" / "dentro");
    // The blocking folder is not empty, so it cannot be replaced by a file. The failure comes when
    // one new table may already be written, and neither result table may change alone.
    EXPECT_THROW(m.GuardaResultados(kCurso, Bd()), plat::ErrorTabla);
    EXPECT_EQ(tiposAntes, fs::file_size(dir / "tipos.dbf"));
    EXPECT_EQ(tipgrupAntes, fs::file_size(dir / "tipgrup.dbf"));
    EXPECT_EQ(9, Lee(dir.Ruta(), "tipos")[1].nalum);
    // Neither the new table nor the set-aside old one may be left over after the failure.
    EXPECT_FALSE(fs::exists(dir / "tiposb.dbf"));
    EXPECT_FALSE(fs::exists(dir / "tiposant.dbf"));
}

TEST_F(CargaCurso, MasConexionesQueLetrasNoSeEscriben)
{
    {
        plat::Tabla t(Bd(), "asigcur");
        t.Abre();
        for (const char* a : {"ING", "FRA"}) {
            ASSERT_TRUE(t.Localiza(plat::Filtro("ASIG", a)));
            t.Edita();
            // Room for 40 divisions and teachers, above the 32 used below, so that these limits
            // are not what stops the save. The two subjects go into different option blocks.
            t("NDIV").FijaEntero(40);
            t("NPROF").FijaEntero(40);
            t("BLOPT").FijaEntero(a[0] == 'I' ? 1 : 2);
            t.Publica();
        }
    }
    std::vector<Fila> filas;
    for (int d = 0; d < 32; ++d)
        for (const char* g : {"A", "B"}) {
            // Each label is used once in group A and once in group B, so each of the 32 divisions
            // spans both groups. That makes 64 students in 64 rows.
            const std::string l = EscribeEtiqueta(AlfabetoMinus, uint8_t(d));
            filas.push_back(FilaTipo(kCurso, 1, {{"ING", l, l}, {"FRA", l, l}}, g));
        }
    AnadeFilas(dir.Ruta(), "tipgrup2", filas);
    ASSERT_TRUE(m.CargaCurso(kCurso, Bd()));
    m.AgrupaTipos();
    m.CuentaTipos();
    ASSERT_TRUE(m.AsignaClavesOrg());
    const auto tiposAntes = Lee(dir.Ruta(), "tipos").size();
    plat::Contestador cajas;
    // Too many connections is an answer of false with one message box, not an exception, and both
    // tables keep their old rows.
    EXPECT_FALSE(m.GuardaResultados(kCurso, Bd()));
    ASSERT_EQ(1u, cajas.Cajas().size());
    EXPECT_NE(std::string::npos, cajas.Cajas()[0].texto.find("62 conexiones"));
    EXPECT_EQ(tiposAntes, Lee(dir.Ruta(), "tipos").size());
    EXPECT_EQ(9, Lee(dir.Ruta(), "tipgrup")[1].nalum);
    // A refused save drops the work records just as a successful one does.
    EXPECT_TRUE(m.ClavesAsig.empty());
}
