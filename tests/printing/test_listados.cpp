// The rules of the fixed lists, the cross table, the preference summary, the
// solution lists and the teacher reports: which blocks, titles, cells and
// columns print.
#include "common/CarpetaTemporal.h"
#include "common/ModeloVacio.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "platform/Archivos.h"
#include "printing/Cuadros.h"
#include "printing/ListadosFijos.h"
#include "printing/ListadosSolucion.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace modelo;
using namespace impresion;

namespace {

using V = std::vector<std::string>;
using B = std::vector<ClaseConexion>;
// Short names that keep the block lists in the table below on one line each.
constexpr auto N = ClaseConexion::Normal;
constexpr auto F = ClaseConexion::Flexible;

// A language file for one test, closed afterwards.
struct IdiomaDePrueba
{
    // Members are destroyed after the destructor's body has run, so CierraIdioma() is called while
    // the folder object that holds P.IDI still exists.
    tvtest::CarpetaTemporal dir;
    explicit IdiomaDePrueba(const std::string& otros)
    {
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow. After a failed write the test goes on and reports its own mismatches
        // too.
        EXPECT_TRUE(
            plat::EscribeArchivoAtomico(dir / "P.IDI", "[Otros]\r\n" + otros, plat::Enlace::Reemplaza));
        AbreIdioma(dir / "P.IDI");
    }
    ~IdiomaDePrueba() { CierraIdioma(); }
};

} // namespace

TEST(ListadosFijos, NumeroDeConexion)
{
    // Blanks around the number and leading zeros are accepted, so "007" and " 12 " give 7 and 12.
    // The range is 1 to 999. Anything else, such as "1000", "7a" or a sign, gives 0, which
    // therefore means "not a connection number".
    const std::pair<const char*, int> casos[] = {
        {"007", 7},  {"7", 7}, {" 12 ", 12}, {"999", 999}, {"0", 0},  {"000", 0},
        {"1000", 0}, {"", 0},  {"   ", 0},   {"7a", 0},    {"-7", 0}, {"abc", 0},
    };
    for (auto [abrev, n] : casos)
        EXPECT_EQ(NumeroDeConexion(abrev), n) << '"' << abrev << '"';
}

TEST(ListadosFijos, BloquesDeUnaConexion)
{
    struct Caso
    {
        // normales and flexibles say which kinds of entries use the connection. reparto is the
        // model's value for it, and it decides only when both flags are equal: with 1 and both
        // set, the flexible block comes first.
        int numero, reparto;
        bool normales, flexibles;
        B bloques;
    };
    const Caso casos[] = {
        {7, 0, true, false, {N}},
        {7, 1, false, true, {F}},
        {7, 2, false, true, {F}},
        // No entries: the kind the model gives it, heading only.
        {7, 0, false, false, {N}},
        {7, 1, false, false, {F}},
        // Used both ways: both blocks, the model's kind first.
        {7, 0, true, true, {N, F}},
        {7, 1, true, true, {F, N}},
        // A number that is none reads no record and prints the plain heading.
        {0, 1, true, true, {N}},
        {1000, 1, false, true, {N}},
    };
    // The inputs are printed on failure because these rows have no name.
    for (const Caso& c : casos)
        EXPECT_EQ(BloquesConexion(c.numero, c.reparto, c.normales, c.flexibles), c.bloques)
            << c.numero << " " << c.reparto << " " << c.normales << c.flexibles;
    // The accented letters are single bytes, written as escapes so that the expected text does not
    // depend on the encoding of this source.
    EXPECT_EQ(EncabezadoConexion(N), "Conexi\xF3n n\xBA:");
    EXPECT_EQ(EncabezadoConexion(F), "Conexi\xF3n flexible n\xBA:");
}

TEST(ListadosFijos, EncabezadosComoSeDisenaron)
{
    // Only these four keys are translated. Titles built from other pieces must keep their built-in
    // text, as "Asig." and "NCon" do below.
    IdiomaDePrueba idioma("SSesiones=Sessions\r\nSCon=With\r\nSNiv=Lv\r\nSNum=No.\r\n");
    V estruct, conex;
    // Titles are put together while the test language is open. A column's title is a list of
    // pieces, translated one by one and then joined, so "SessionsWith" comes from two keys.
    for (const ColumnaFija& c : ColumnasEstructPr())
        estruct.push_back(UneTraducidas(c.titulo));
    for (const ColumnaFija& c : ColumnasConexPrint())
        conex.push_back(UneTraducidas(c.titulo));
    // A hex escape takes in all the hex digits that follow it. "\xBAH" works because H is not one;
    // a letter from A to F there would need the literal split.
    EXPECT_EQ(estruct, (V{"No.", "Asig.", "Grupo", "Prof.", "Aula", "NALUM", "N\xBAH", "Sessions", "TIPO",
                          "NCon", "NConFlex", "Nivel", "SessionsWith"}));
    EXPECT_EQ(conex, (V{"No.", "Asig", "Grup", "Prof", "Aula", "NALUM", "N\xBAH", "Sessions", "TIPO", "With",
                        "WithFlex", "LvWith", "Sessions"}));
    AjustesEstructPr a;
    // ASSERT stops the test here if the list has no settings, since the next checks read what the
    // call put in a. The false result for Asig agrees with the data page of subjects, which goes
    // straight to Listas.
    ASSERT_TRUE(AjustesDeEstructPr(ListaDatos::Grup, a));
    EXPECT_EQ(a.nombre, "TURNO+'  '+NIVEL+'  '+CURSO+'  '+GRUPO");
    EXPECT_EQ(a.indice, "GRUP");
    EXPECT_FALSE(AjustesDeEstructPr(ListaDatos::Asig, a));
}

TEST(Cuadros, TitulosYTerceraClase)
{
    // The letters stand for teachers (P), groups (G) and subjects (A). tercero is the one that is
    // neither rows nor columns, and it is what the cells show.
    struct Caso
    {
        char filas, columnas, tercero;
        const char* titulo;
    };
    const Caso casos[] = {
        {'P', 'G', 'A', "Cuadro de asignaturas por profesor y grupo"},
        {'P', 'A', 'G', "Cuadro de grupos por profesor y asignatura"},
        {'G', 'P', 'A', "Cuadro de asignaturas por grupo y profesor"},
        {'G', 'A', 'P', "Cuadro de profesores por grupo y asignatura"},
        {'A', 'P', 'G', "Cuadro de grupos por asignatura y profesor"},
        {'A', 'G', 'P', "Cuadro de profesores por asignatura y grupo"},
    };
    // With rows P and columns G, the letter left over is A. The title names that third class
    // first, then the rows, then the columns.
    for (const Caso& c : casos) {
        EXPECT_EQ(TerceroPGA(c.filas, c.columnas), c.tercero) << c.filas << c.columnas;
        EXPECT_EQ(TituloCuadroPGA(c.filas, c.columnas), c.titulo);
    }
    // The same class on both sides leaves no single third one, and the title comes back empty.
    EXPECT_EQ(TituloCuadroPGA('P', 'P'), "");
}

namespace {

// The data frame's cross table as the report sees it.
struct CuadroFalso : LectorCuadroPGA
{
    char filas = 'P', columnas = 'G';
    std::vector<int> profes, grupos, asig;
    // Keyed by row and column as the table numbers them, starting at 1, while Celda() counts from
    // 0. Celda(0, 0) therefore looks up {1, 1}.
    std::map<std::pair<int, int>, int> celdas;
    // Records each cell asked for, so a test can show that a request never reached the table. It
    // is mutable because LeeCeldaPGA is const.
    mutable std::vector<std::pair<int, int>> pedidas;
    char FilasPGA() const override { return filas; }
    char ColumnasPGA() const override { return columnas; }
    std::vector<int> ListaPGA(char t) const override { return t == 'P' ? profes : t == 'G' ? grupos : asig; }
    int LeeCeldaPGA(int f, int c) const override
    {
        pedidas.push_back({f, c});
        auto it = celdas.find({f, c});
        // A cell with no entry gives 29999, a number outside the lines, which the report must turn
        // into empty text.
        return it == celdas.end() ? 29999 : it->second;
    }
};

// Copies up to four characters into a five-byte model field. strncpy adds no terminator when the
// text fills its limit, so the last byte is set by hand. The array reference makes a field of
// another size fail to compile.
void Pon(char (&campo)[5], const char* texto)
{
    std::strncpy(campo, texto, sizeof campo - 1);
    campo[sizeof campo - 1] = 0;
}

} // namespace

TEST(Cuadros, FilasDelCuadro)
{
    tvtest::ModeloVacio();
    Pon(Escuela().Profes[3].ABREV, "ZOE");
    Pon(Escuela().Profes[1].ABREV, "ANA");
    Pon(Escuela().Grupos[0].ABREV, "1A");
    Pon(Escuela().Grupos[2].ABREV, "2B");
    Pon(Escuela().LineasAsig[5].ASIG, "MAT");
    Pon(Escuela().LineasAsig[5].PROF, "*");
    Pon(Escuela().LineasAsig[5].GRUP, "1A");
    auto f = std::make_unique<CuadroFalso>();
    // Ownership moves into the report below, so this plain pointer is the way left to reach the
    // fake. It must not be used after the inner block, where the report is destroyed.
    CuadroFalso* falso = f.get();
    f->profes = {3, 1}; // the table's order, not the abbreviations'
    f->grupos = {0, 2};
    // Three cells are filled: the first holds a real entry, the second a number too high, the
    // third a negative one. The fourth, {1, 2}, is missing and so reads as 29999.
    f->celdas = {{{1, 1}, 5}, {{2, 2}, 99999}, {{2, 1}, -3}};
    {
        FilasCuadroPGA c(std::move(f));
        EXPECT_EQ(c.NumFilas(), 2);
        EXPECT_EQ(c.NumColumnas(), 2);
        EXPECT_EQ(c.Titulo(), "Cuadro de asignaturas por profesor y grupo");
        // Teacher 3 comes first because the list is {3, 1}; sorting by abbreviation would put ANA
        // before ZOE.
        EXPECT_EQ((V{c.TituloFila(0), c.TituloFila(1)}), (V{"ZOE", "ANA"}));
        EXPECT_EQ((V{c.TituloColumna(0), c.TituloColumna(1)}), (V{"1A", "2B"}));
        EXPECT_EQ(c.Celda(0, 0), "MAT");
        EXPECT_EQ(c.Celda(0, 1), "");
        // Entry numbers outside the lines print nothing.
        EXPECT_EQ(c.Celda(1, 1), "");
        EXPECT_EQ(c.Celda(1, 0), "");
        // Outside the table nothing is asked.
        falso->pedidas.clear();
        // With two rows and two columns the valid indexes are 0 and 1. These three step over the
        // last row, over the last column and below zero.
        EXPECT_EQ(c.Celda(2, 0), "");
        EXPECT_EQ(c.Celda(0, 2), "");
        EXPECT_EQ(c.Celda(-1, 0), "");
        EXPECT_TRUE(falso->pedidas.empty());
    }
    // Groups by subjects: the cell names the teacher as the entry holds it.
    f = std::make_unique<CuadroFalso>();
    // Rows of groups and columns of subjects leave the teacher for the cell. It reads entry 5
    // again, whose PROF is "*", and prints that text as it stands.
    f->filas = 'G', f->columnas = 'A';
    f->grupos = {0};
    f->asig = {0};
    f->celdas = {{{1, 1}, 5}};
    FilasCuadroPGA c(std::move(f));
    EXPECT_EQ(c.Celda(0, 0), "*");
}

namespace {

// A grid held as rows of text. The first row sets the column count, so rows should have equal
// length. at() throws on a bad index, which makes reading past the grid fail the test.
struct RejillaFalsa : LectorRejilla
{
    std::vector<V> filas;
    int NumFilas() const override { return static_cast<int>(filas.size()); }
    int NumColumnas() const override { return filas.empty() ? 0 : static_cast<int>(filas[0].size()); }
    std::string Texto(int f, int c) const override { return filas.at(f).at(c); }
    int AnchoColumna(int) const override { return 50; }
};

} // namespace

TEST(Cuadros, UltimaFilaDelResumen)
{
    RejillaFalsa r;
    EXPECT_EQ(UltimaFilaConTexto(r), -1);
    // The first column decides. Row 3 has "1" there and is the last such row; row 4 has text only
    // in its second column and does not count. The blank row 2 does not end the search.
    r.filas = {{"", "L"}, {"Hora", "1"}, {"", ""}, {"1", "3"}, {"", "7"}};
    EXPECT_EQ(UltimaFilaConTexto(r), 3);
    // Both rows have an empty first column, so the result is -1, the same as for a grid with no
    // rows.
    r.filas = {{"", "L"}, {"", "x"}};
    EXPECT_EQ(UltimaFilaConTexto(r), -1);
}

TEST(ListadosSolucion, NombresTablasYTitulos)
{
    // These are the names that the report choice hands over for Listasd. They must match exactly:
    // the upper-case form is refused below, and so is "infoprof", which belongs to the teacher
    // reports.
    const std::pair<const char*, const char*> casos[] = {
        {"sincolocar", "Sesiones sin colocar"},
        {"colocadas", "Sesiones colocadas"},
        {"libres", "Sesiones reasignadas"},
        {"marcadas", "Sesiones marcadas"},
        {"fijas", "Sesiones fijadas"},
        {"nopref", "Sesiones que no cumplen preferencias"},
        {"noprohib", "Sesiones que no cumplen prohibiciones"},
        {"noalter", "Sesiones que no cumplen alternancia"},
    };
    for (auto [nombre, titulo] : casos) {
        const ListaSolucionImpresa* l = BuscaListaSolucion(nombre);
        // The pointer is dereferenced on the next line, so an unknown name has to stop the test
        // here.
        ASSERT_NE(l, nullptr) << nombre;
        EXPECT_EQ(TituloListaSolucion(*l), titulo);
    }
    for (const char* otro : {"", "reasignadas", "infoprof", "SINCOLOCAR"})
        EXPECT_EQ(BuscaListaSolucion(otro), nullptr) << otro;

    // Read before a test language is opened, so these are the built-in titles.
    V titulos;
    for (const ColumnaSolucion& c : ColumnasListaSolucion())
        titulos.push_back(UneTraducidas(c.titulo));
    EXPECT_EQ(titulos,
              (V{"N\xBA", "Asig.", "Prof.", "Prof.~Reasig", "Grup.", "Grup.~Reasig", "Aula", "Aula~Reasig",
                 "Sesiones", "Tipo", "Conexi\xF3n", "ConFlex", "Nivel", "Dia (Hora)"}));
    // Opening a language changes the titles of the same columns. In "Grup.~Reasig" only the piece
    // after the mark has a key here, and the "~" itself stays in the text.
    IdiomaDePrueba idioma("SReasig=Otro\r\n");
    EXPECT_EQ(UneTraducidas(ColumnasListaSolucion()[5].titulo), "Grup.~Otro");
}

namespace {

// The table behind the availability report: 3 teacher fields and 7 days of 20 hours, 143 in all.
// Names run from L1 to L20, then M1, and so on to D20.
std::vector<plat::CampoDbf> CamposProfDisp()
{
    std::vector<plat::CampoDbf> r;
    auto campo = [&](const std::string& n, plat::TipoCampo t, int l) {
        plat::CampoDbf c;
        c.nombre = n;
        c.tipo = t;
        c.longitud = l;
        r.push_back(c);
    };
    campo("NUM", plat::TipoCampo::EnteroCorto, 6);
    campo("PROF", plat::TipoCampo::Caracter, 4);
    campo("NOMPROF", plat::TipoCampo::Caracter, 40);
    for (const char* d : {"L", "M", "X", "J", "V", "S", "D"})
        for (int h = 1; h <= 20; ++h)
            campo(d + std::to_string(h), plat::TipoCampo::Caracter, 1);
    return r;
}

} // namespace

TEST(ListadosSolucion, DisponibilidadSoloDeLaSemanaEnUso)
{
    const auto campos = CamposProfDisp();
    const InformeProf d = InformeProf::Disponibilidad;
    // Five days of six hours leave 30 of the 140 hour fields; with the three teacher columns that
    // makes 33.
    auto p = PlanInformeProf(d, campos, CamposInformeProf(d), 5, 6);
    ASSERT_EQ(p.size(), 33u);
    EXPECT_EQ((V{p[0].titulo, p[1].titulo, p[2].titulo}), (V{"N\xBA", "Prof.", "Nombre"}));
    EXPECT_EQ((std::vector<int>{p[0].ancho, p[1].ancho, p[2].ancho}), (std::vector<int>{4, 6, 20}));
    V dias;
    // The hours start at index 3 and go day by day, so positions 0 to 5 are L1 to L6 and position
    // 6 is M1.
    for (size_t i = 3; i < p.size(); ++i) {
        EXPECT_EQ(p[i].ancho, 2) << p[i].campo;
        dias.push_back(p[i].titulo);
    }
    EXPECT_EQ(dias.front(), "L1");
    EXPECT_EQ(dias[5], "L6");
    EXPECT_EQ(dias[6], "M1");
    EXPECT_EQ(dias.back(), "V6");
    // One day of twenty hours; the whole week of seven.
    EXPECT_EQ(PlanInformeProf(d, campos, CamposInformeProf(d), 1, 20).size(), 3u + 20u);
    // The full week keeps all 143 fields, so nothing is dropped at the upper limit.
    EXPECT_EQ(PlanInformeProf(d, campos, CamposInformeProf(d), 7, 20).size(), 3u + 140u);
    // Day-and-hour fields whose titles carry no hour are left out.
    CamposListado raros{{{"L1", 2, "Lunes"}, {"L2", 2, "L~2"}}, false};
    // Both listed fields go, leaving 28 of 30: "Lunes" has no digit, and in "L~2" the mark stands
    // between the day and the number. The three teacher columns print although this view does not
    // list them.
    EXPECT_EQ(PlanInformeProf(d, campos, raros, 5, 6).size(), 3u + 28u);
}

TEST(ListadosSolucion, InformeDeHorariosDeProfesores)
{
    IdiomaDePrueba idioma("SNombre=Apellidos\r\n");
    const InformeProf h = InformeProf::Horarios;
    std::vector<plat::CampoDbf> campos;
    for (const char* n :
         {"NUM", "PROF", "NOMPROF", "PUESTAS", "SINPONER", "HUECOS", "PERMANEN", "HDISPEXT", "MAXMIN"}) {
        plat::CampoDbf c;
        c.nombre = n;
        c.tipo = plat::TipoCampo::Caracter;
        c.longitud = 10;
        campos.push_back(c);
    }
    CamposListado vista = CamposInformeProf(h);
    // Index 6 is PERMANEN. Of the two marks in the new title only the first is removed, so the
    // result expected below is "Permanencia~x".
    vista.columnas[6].titulo = "Perma~nencia~x";
    auto p = PlanInformeProf(h, campos, vista, 5, 6);
    ASSERT_EQ(p.size(), 9u);
    V titulos;
    std::vector<int> anchos;
    for (const ColumnaPlan& c : p) {
        titulos.push_back(c.titulo);
        anchos.push_back(c.ancho);
    }
    // "Apellidos" comes from the test language's SNombre key, which shows that the name column is
    // translated in this report.
    EXPECT_EQ(titulos, (V{"N\xBA", "Prof.", "Apellidos", "Puestas", "Sin poner", "Huecos", "Permanencia~x",
                          "H.Disp.Exteriores", "Cumple Max/Min.Ses.Prof"}));
    // The number column is 5 wide here and 4 in the availability report, so widths belong to each
    // report and are not shared.
    EXPECT_EQ(anchos, (std::vector<int>{5, 6, 20, 7, 7, 7, 7, 7, 7}));
    InformeProf i;
    // The && matters: i is compared only after the call has said that it recognised the name.
    EXPECT_TRUE(InformeProfDeLista("infoprof", i) && i == h);
    EXPECT_TRUE(InformeProfDeLista("profdisp", i) && i == InformeProf::Disponibilidad);
    EXPECT_FALSE(InformeProfDeLista("fijas", i));
}

TEST(ListadosFijos, TituloLargoEmpujaLasColumnasSiguientes)
{
    // Headings at 0, 30, 60 and 100; the second needs 40 (and 2 after it)
    // of its 30, the last one 200 of nothing after it.
    std::vector<ColumnaFija> c(4);
    for (size_t i = 0; i < c.size(); ++i)
        c[i].xTitulo = std::vector<double>{0, 30, 60, 100}[i];
    // The second heading ends at 30 + 40 + 2 = 72, which is 12 past the third one's 60. The third
    // then moves to 72 and ends at 84, short of the fourth, but the fourth keeps the same shift of
    // 12: an offset is carried on to later columns and does not shrink.
    EXPECT_EQ(DesplazamientosFijos(c, {20, 40, 10, 200}, 2), (std::vector<double>{0, 0, 12, 12}));
    // Exact fits: 30 + 28 + 2 = 60 and 60 + 38 + 2 = 100. A heading that ends right where the next
    // begins pushes nothing.
    EXPECT_EQ(DesplazamientosFijos(c, {20, 28, 38, 0}, 2), (std::vector<double>{0, 0, 0, 0}));
}
