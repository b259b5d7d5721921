// Step 5 on a data folder: the working copies and their write-back, the
// type calculation and classification with their display texts, the
// statistics, the connections and the placing of the students.
#include "common/CursoTipos.h"
#include "common/DuenoDetenido.h"
#include "organiser/CambioTablas.h"
#include "organiser/RehaceGrupos.h"
#include "organiser/Tipos.h"
#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "platform/tablas/ErrorTabla.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace organizador;
using tvtest::AnadeFilas;
using tvtest::Fila;
using tvtest::kCursoTipos;
using tvtest::kOtroCursoTipos;
using tvtest::TipoEn;

namespace {

// A table's rows as "N:TNC:NALUM:subjects" in stored order.
std::vector<std::string> Filas(const fs::path& dir, const char* tabla)
{
    plat::Tabla t(dir.string(), tabla);
    t.Abre();
    std::vector<std::string> v;
    for (t.Primero(); !t.Eof(); t.Siguiente()) {
        std::string s = t("N").ComoTexto() + ":" + t("TNC").ComoTexto() + ":" + t("NALUM").ComoTexto() + ":";
        for (int i = 1; i <= 20; ++i)
            s += t("ASIG" + std::to_string(i)).ComoTexto() + (i < 20 ? "," : "");
        while (!s.empty() && s.back() == ',')
            s.pop_back();
        v.push_back(s);
    }
    return v;
}

// One field of every row, in the order of `tag`.
std::vector<std::string> Campo(const fs::path& dir, const char* tabla, const char* campo,
                               const char* tag = "N")
{
    plat::Tabla t(dir.string(), tabla);
    t.FijaIndice(tag);
    t.Abre();
    std::vector<std::string> v;
    for (t.Primero(); !t.Eof(); t.Siguiente())
        v.push_back(t(campo).ComoTexto());
    return v;
}

using Lista = std::vector<std::string>;

class Tipos : public ::testing::Test
{
  protected:
    void SetUp() override { tvtest::CreaCarpetaActual(dir.Ruta()); }
    tvtest::CarpetaTemporal dir;
    PasoTipos paso{kCursoTipos, dir.Ruta().string()};
};

class TiposCurso : public Tipos
{
  protected:
    void SetUp() override { tvtest::CreaCursoTipos(dir.Ruta()); }
};

} // namespace

TEST_F(Tipos, LasCopiasRenumeranTodoYDevuelvenSoloElCurso)
{
    AnadeFilas(dir.Ruta(), "tipos",
               {TipoEn(kOtroCursoTipos, 40, 4, {{"MAT", "", ""}}),
                TipoEn(kCursoTipos, 7, 3, {{"LEN", "", ""}}), TipoEn(kCursoTipos, 9, 2, {{"ING", "", ""}}),
                TipoEn(kOtroCursoTipos, 2, 1, {{"FRA", "", ""}})});
    AnadeFilas(dir.Ruta(), "tipgrup",
               {TipoEn(kCursoTipos, 5, 6, {{"LEN", "a", "x"}}, "A"),
                TipoEn(kOtroCursoTipos, 1, 2, {{"MAT", "", ""}}, "B")});
    paso.CargaCopias();
    // Renumbered in TNC order, all courses; the placed types continue.
    EXPECT_EQ((Lista{"3:D2ESO:4:MAT", "1:D1ESO:3:LEN", "2:D1ESO:2:ING", "4:D2ESO:1:FRA"}),
              Filas(dir.Ruta(), "tipos"));
    EXPECT_EQ((Lista{"1:D1ESO:3:LEN", "2:D1ESO:2:ING"}), Filas(dir.Ruta(), "tipos2"));
    EXPECT_EQ((Lista{"5:D1ESO:6:LEN"}), Filas(dir.Ruta(), "tipgrup2"));
    EXPECT_EQ((Lista{"x"}), Campo(dir.Ruta(), "tipgrup2", "CON1"));
    EXPECT_EQ(4, paso.UltimoNTipos);
    EXPECT_EQ(6, paso.UltimoNTipGrup);
    EXPECT_EQ(kPrimerNCalculo, paso.MarcaCalculo);

    // The step changes the copies: a type emptied, one gone, one calculated,
    // a placed type added.
    {
        plat::Tabla t(dir.Ruta().string(), "tipos2");
        t.FijaIndice("N");
        t.Abre();
        ASSERT_TRUE(t.BuscaClave({1}));
        t.Edita();
        t("NALUM").FijaEntero(0);
        t("ASIGS").FijaTexto("solo en la copia");
        t.Publica();
        ASSERT_TRUE(t.BuscaClave({2}));
        t.Borra();
    }
    AnadeFilas(dir.Ruta(), "tipos2", {TipoEn(kCursoTipos, 10000, 5, {{"FRA", "", ""}})});
    AnadeFilas(dir.Ruta(), "tipgrup2", {TipoEn(kCursoTipos, 7, 1, {{"ING", "b", ""}}, "B")});
    for (int vez = 0; vez < 2; ++vez) { // closing twice gives the same tables
        paso.GuardaCopias();
        Lista tipos = Filas(dir.Ruta(), "tipos");
        std::sort(tipos.begin(), tipos.end());
        EXPECT_EQ((Lista{"10000:D1ESO:5:FRA", "1:D1ESO:0:LEN", "3:D2ESO:4:MAT", "4:D2ESO:1:FRA"}), tipos)
            << vez;
        Lista tipgrup = Filas(dir.Ruta(), "tipgrup");
        std::sort(tipgrup.begin(), tipgrup.end());
        EXPECT_EQ((Lista{"5:D1ESO:6:LEN", "6:D2ESO:2:MAT", "7:D1ESO:1:ING"}), tipgrup) << vez;
    }
    EXPECT_EQ((Lista{"A", "B", "B"}), Campo(dir.Ruta(), "tipgrup", "GRUPO", ""));

    // Reopening numbers the calculated type below 10000.
    PasoTipos otra(kCursoTipos, dir.Ruta().string());
    otra.CargaCopias();
    EXPECT_EQ((Lista{"1", "2"}), Campo(dir.Ruta(), "tipos2", "N"));
}

TEST_F(Tipos, LaMarcaDelCalculoPasaDeLasFilasQueHay)
{
    // A course with no rows: empty copies, conex emptied, numbers counted.
    AnadeFilas(dir.Ruta(), "tipos", {TipoEn(kOtroCursoTipos, 0, 4, {{"MAT", "", ""}})});
    AnadeFilas(dir.Ruta(), "conex", {{{"TNC", kCursoTipos}, {"CON", "a"}}});
    paso.CargaCopias();
    EXPECT_TRUE(Filas(dir.Ruta(), "tipos2").empty());
    EXPECT_TRUE(Campo(dir.Ruta(), "conex", "CON", "").empty());
    EXPECT_EQ(1, paso.UltimoNTipos);
    paso.GuardaCopias();
    EXPECT_EQ((Lista{"1:D2ESO:4:MAT"}), Filas(dir.Ruta(), "tipos"));

    // With more permanent rows than 10000 the write-back must still tell
    // rows it rewrites from the calculation's: the mark moves above them.
    paso.MarcaCalculo = 12000;
    AnadeFilas(
        dir.Ruta(), "tipos",
        {TipoEn(kCursoTipos, 10001, 2, {{"LEN", "", ""}}), TipoEn(kCursoTipos, 10002, 2, {{"ING", "", ""}})});
    AnadeFilas(
        dir.Ruta(), "tipos2",
        {TipoEn(kCursoTipos, 10001, 3, {{"LEN", "", ""}}), TipoEn(kCursoTipos, 12000, 1, {{"FRA", "", ""}})});
    paso.GuardaCopias();
    EXPECT_EQ((Lista{"1:D2ESO:4:MAT", "10001:D1ESO:3:LEN", "12000:D1ESO:1:FRA"}), Filas(dir.Ruta(), "tipos"));
}

TEST_F(TiposCurso, ElCalculoReuneAlumnosDeIgualesAsignaturas)
{
    AnadeFilas(dir.Ruta(), "alum",
               {tvtest::Alumno("Rita", {"ING", "", "LEN", "MAT"}, "A"),
                tvtest::Alumno("Rosa", {"LEN", "MAT", "ING"}),
                tvtest::Alumno("Raul", {"LEN", "MAT", "ING"}, "A", true)});
    paso.CargaCopias();
    plat::Contestador cajas;
    ASSERT_TRUE(paso.CalculaTipos());
    EXPECT_TRUE(cajas.Cajas().empty()); // nothing to delete, no question
    // Order of the first student; option, repeater and cancelled apart.
    EXPECT_EQ((Lista{"10000:D1ESO:2:MAT,LEN,ING", "10001:D1ESO:2:LEN,MAT,FRA", "10002:D1ESO:1:LEN,MAT,ING",
                     "10003:D1ESO:1:LEN,MAT,ING"}),
              Filas(dir.Ruta(), "tipos2"));
    EXPECT_EQ((Lista{"A", "", "", "A"}), Campo(dir.Ruta(), "tipos2", "OPCION"));
    EXPECT_EQ((Lista{"F", "F", "F", "T"}), Campo(dir.Ruta(), "tipos2", "REPITE"));

    // No keeps the subtypes and counts nobody twice; Cancel changes nothing;
    // Yes starts again from the mark with nothing doubled.
    AnadeFilas(dir.Ruta(), "conex", {{{"TNC", kCursoTipos}, {"CON", "a"}}});
    const Lista antes = Filas(dir.Ruta(), "tipos2");
    for (plat::Respuesta r : {plat::Respuesta::No, plat::Respuesta::Cancelar}) {
        cajas.Encola(r);
        EXPECT_FALSE(paso.CalculaTipos());
        EXPECT_EQ(antes, Filas(dir.Ruta(), "tipos2"));
        EXPECT_EQ(1u, Campo(dir.Ruta(), "conex", "CON", "").size());
    }
    ASSERT_EQ(2u, cajas.Cajas().size());
    EXPECT_EQ("Borrar tipos?", cajas.Cajas()[0].texto);
    EXPECT_EQ(plat::Botones::SiNoCancelar, cajas.Cajas()[0].botones);
    cajas.Encola(plat::Respuesta::Si);
    ASSERT_TRUE(paso.CalculaTipos());
    EXPECT_EQ(antes, Filas(dir.Ruta(), "tipos2"));
    EXPECT_TRUE(Campo(dir.Ruta(), "conex", "CON", "").empty());
}

TEST_F(TiposCurso, ClasificaListasYTextosDeLosSubtipos)
{
    paso.CargaCopias();
    ASSERT_TRUE(paso.CalculaTipos());
    paso.ClasificaTipos();
    const ListasTipos& l = paso.Listas;
    EXPECT_EQ((Lista{"MAT", "LEN", "ING", "FRA", "REL"}), l.ListaAsigTodas);
    EXPECT_EQ((Lista{"MAT", "LEN", "ING", "FRA"}), l.ListaAsigVigentes);
    EXPECT_EQ((Lista{"MAT", "LEN"}), l.ListaAsigComunes);
    EXPECT_EQ((Lista{"ING", "FRA"}), l.ListaAsigOptativas);
    EXPECT_EQ((Lista{"MAT", "LEN"}), l.ListaAsigComunesTodas);
    EXPECT_EQ((Lista{"ING", "FRA", "REL"}), l.ListaAsigColumnas);
    EXPECT_EQ((Lista{"MAT", "LEN", "ING", "FRA"}), l.ListaAsigAgrupar);
    EXPECT_EQ((Lista{"ING", "FRA"}), l.ListaAsigCuenta);
    EXPECT_EQ((Lista{"2", "2", "1", "1", "0", ""}), Campo(dir.Ruta(), "asigcur", "CONTADOR", ""));

    struct Caso
    {
        OpcionesTipos op;
        Lista asigs, asigscol, asigscu, asigscucol;
    };
    const Caso casos[] = {
        {{},
         {"SubTp: Op:A Rep:NO--ING", "SubTp: Op:  Rep:NO--FRA"},
         {"SubTp: Op:A Rep:NO--ING", "SubTp: Op:  Rep:NO--     FRA"},
         {"           --ING", "           --FRA"},
         {"           --ING", "           --     FRA"}},
        {{true, true, true},
         {"SubTp: Op:A Rep:NO--MAT  LEN  ING", "SubTp: Op:  Rep:NO--MAT  LEN  FRA"},
         {"SubTp: Op:A Rep:NO--MAT  LEN  ING", "SubTp: Op:  Rep:NO--MAT  LEN       FRA"},
         {"Op:A Rep:NO--MAT  LEN  ING", "Op:  Rep:NO--MAT  LEN  FRA"},
         {"Op:A Rep:NO--MAT  LEN  ING", "Op:  Rep:NO--MAT  LEN       FRA"}},
    };
    for (const Caso& c : casos) {
        paso.Opciones = c.op;
        paso.ClasificaTipos();
        EXPECT_EQ(c.asigs, Campo(dir.Ruta(), "tipos2", "ASIGS"));
        EXPECT_EQ(c.asigscol, Campo(dir.Ruta(), "tipos2", "ASIGSCOL"));
        EXPECT_EQ(c.asigscu, Campo(dir.Ruta(), "tipos2", "ASIGSCU"));
        EXPECT_EQ(c.asigscucol, Campo(dir.Ruta(), "tipos2", "ASIGSCUCOL"));
    }
}

TEST_F(TiposCurso, SinAlumnosLasListasSalenDeLasAsignaturasDelCurso)
{
    PasoTipos otro(kOtroCursoTipos, dir.Ruta().string());
    AnadeFilas(dir.Ruta(), "asigcur", {tvtest::AsigCurso("EF", 2, true, 2, kOtroCursoTipos)});
    {
        plat::Tabla t(dir.Ruta().string(), "alum");
        t.Abre();
        ASSERT_TRUE(t.Localiza(plat::Filtro("TNC", kOtroCursoTipos)));
        t.Borra();
    }
    otro.ClasificaTipos();
    EXPECT_EQ((Lista{"EF", "MAT"}), otro.Listas.ListaAsigTodas);
    EXPECT_EQ((Lista{"EF", "MAT"}), otro.Listas.ListaAsigCuenta);       // whatever TIPO
    EXPECT_EQ((Lista{"EF", "MAT"}), otro.Listas.ListaAsigComunesTodas); // no rows: held by all
}

TEST_F(TiposCurso, TextosDeLosTiposEnGrupos)
{
    AnadeFilas(
        dir.Ruta(), "tipgrup2",
        {TipoEn(kCursoTipos, 1, 2, {{"MAT", "", ""}, {"FRA", "b", "b"}, {"ING", "a", ""}, {"LEN", "", ""}},
                "A", "", true),
         TipoEn(kCursoTipos, 2, 1, {{"ING", "a", "a"}}, "A"),
         TipoEn(kCursoTipos, 3, 1, {{"MAT", "", ""}}, "B")});
    paso.ClasificaTipos();
    EXPECT_EQ((Lista{"a", "b"}), paso.Listas.ListaConexiones);
    const std::string q1 = "Op:  Rep:SI--", q2 = "Op:  Rep:NO--";
    const std::string x1 = q1 + std::string(9, ' ') + "FRA .b:b"; // label b at 22
    const std::string x2 = q2 + "ING .a:a" + std::string(9, ' '); // filled to 30
    const std::string x3 = q2 + std::string(17, ' ');             // 13 filled to 30
    const std::string y1 = "ING .a:  " + std::string(499 - 9, ' ');
    EXPECT_EQ((Lista{q1 + "ING .a:  FRA .b:b ", q2 + "ING .a:a ", q2}),
              Campo(dir.Ruta(), "tipgrup2", "ASIGSDCM"));
    EXPECT_EQ(
        (Lista{(q1 + "ING .a:  FRA .b:b " + std::string(499, ' ')).substr(0, 499),
               (q2 + "ING .a:a " + std::string(499, ' ')).substr(0, 499), q2 + std::string(499 - 13, ' ')}),
        Campo(dir.Ruta(), "tipgrup2", "ASIGSDCM1"));
    EXPECT_EQ((Lista{x1 + " " + y1, x2 + " " + std::string(499, ' '), x3 + " " + std::string(499, ' ')}),
              Campo(dir.Ruta(), "tipgrup2", "ASIGSDCM2"));
    EXPECT_EQ((Lista{x1 + " ING .a:  ", x2 + " ", x3 + " "}), Campo(dir.Ruta(), "tipgrup2", "ASIGSDCM3"));
    ASSERT_EQ(30u, x1.size());

    // Texts that did not change are not written again: the memo file stays.
    const auto tam = fs::file_size(dir.Ruta() / "tipgrup2.dbt");
    paso.ClasificaTipos();
    EXPECT_EQ(tam, fs::file_size(dir.Ruta() / "tipgrup2.dbt"));
}

// The connection labels are listed in the order of names, capitals and
// small letters together: "\xC1" with the A, "\xD1" right after the N, none
// after the Z; a capital before its small letter.
TEST_F(TiposCurso, LasConexionesSeOrdenanComoLosNombres)
{
    std::vector<Fila> filas;
    int n = 0;
    for (const char* con : {"Z", "\xD1", "b", "\xE1", "n", "A", "a", "o"})
        filas.push_back(TipoEn(kCursoTipos, ++n, 1, {{"ING", "a", con}}, "A"));
    AnadeFilas(dir.Ruta(), "tipgrup2", filas);
    paso.ClasificaTipos();
    EXPECT_EQ((Lista{"A", "a", "\xE1", "b", "n", "\xD1", "o", "Z"}), paso.Listas.ListaConexiones);
}

TEST_F(TiposCurso, EntradasQueNoCabenSeRecortanEnSuTexto)
{
    // More optional subjects than columns: nothing is written beyond 249.
    std::vector<std::string> muchas;
    for (int i = 0; i < 50; ++i)
        muchas.push_back("S" + std::to_string(i));
    std::vector<tvtest::Fila> alumnos;
    for (int i = 0; i < 50; i += 20)
        alumnos.push_back(tvtest::Alumno(
            "X" + std::to_string(i),
            std::vector<std::string>(muchas.begin() + i, muchas.begin() + std::min(50, i + 20))));
    AnadeFilas(dir.Ruta(), "alum", alumnos);
    paso.CargaCopias();
    ASSERT_TRUE(paso.CalculaTipos());
    paso.ClasificaTipos();
    for (const std::string& s : Campo(dir.Ruta(), "tipos2", "ASIGSCOL"))
        EXPECT_LE(s.size(), 249u);
}

TEST(HorasRedondeadas, MitadesAlPar)
{
    for (auto [h, esperado] :
         std::vector<std::pair<double, int>>{{2.5, 2}, {3.5, 4}, {2.4, 2}, {2.6, 3}, {0, 0}})
        EXPECT_EQ(esperado, HorasRedondeadas(h)) << h;
}

TEST_F(TiposCurso, CuentaLosTiposPorAsignatura)
{
    EXPECT_FALSE(paso.CuentaDivisiones().has_value()); // no rows: the grid stays
    AnadeFilas(dir.Ruta(), "tipos2",
               {TipoEn(kCursoTipos, 1, 10, {{"MAT", "", ""}, {"ING", "", ""}}),
                TipoEn(kCursoTipos, 2, 5, {{"MAT", "", ""}, {"FRA", "", ""}}),
                TipoEn(kCursoTipos, 3, 0, {{"REL", "", ""}})});
    paso.Listas.ListaAsigComunesTodas = {"MAT"};
    paso.Opciones.MostrarComunes = true;
    EXPECT_EQ((std::vector<FilaCuenta>{
                  {"Total", 15, 0}, {"MAT", 15, 0}, {"ING", 10, 0}, {"FRA", 5, 0}, {"REL", 0, 0}}),
              paso.CuentaDivisiones().value());
    paso.Opciones.MostrarComunes = false;
    EXPECT_EQ((std::vector<FilaCuenta>{{"Total", 15, 0}, {"ING", 10, 0}, {"FRA", 5, 0}, {"REL", 0, 0}}),
              paso.CuentaDivisiones().value());
}

TEST_F(TiposCurso, HorasDelGrupoConConexiones)
{
    AnadeFilas(dir.Ruta(), "asigcur", {tvtest::AsigCurso("EF", 3, true, 1)});
    AnadeFilas(dir.Ruta(), "tipgrup2",
               {TipoEn(kCursoTipos, 1, 4, {{"MAT", "a", "x"}}, "A"),
                TipoEn(kCursoTipos, 2, 3, {{"ING", "b", "x"}}, "A"),
                TipoEn(kCursoTipos, 3, 2, {{"FRA", "c", ""}}, "A"),
                TipoEn(kCursoTipos, 4, 1, {{"MAT", "a", "x"}}, "A"),
                // Group B: two subjects without a label, and labels of
                // different case that are two connections.
                TipoEn(kCursoTipos, 5, 2,
                       {{"FRA", "c", ""}, {"EF", "d", ""}, {"ING", "a", "y"}, {"MAT", "a", "Y"}}, "B"),
                TipoEn(kCursoTipos, 6, 2, {{"LEN", "", ""}}, "B")});
    // ING 3.5 h counts 4, MAT 3, FRA 2, EF 3.
    paso.CalculaConexiones();
    EXPECT_EQ(
        (std::vector<FilaCuenta>{{"Total", 10, 6}, {"MAT .a", 5, 3}, {"ING .b", 3, 4}, {"FRA .c", 2, 2}}),
        paso.CuentaGrupos("A"));
    EXPECT_EQ((std::vector<FilaCuenta>{{"Total", 4, 2 + 3 + 4 + 3 + 2},
                                       {"FRA .c", 2, 2},
                                       {"EF  .d", 2, 3},
                                       {"ING .a", 2, 4},
                                       {"MAT .a", 2, 3},
                                       {"LEN .", 2, 2}}),
              paso.CuentaGrupos("B"));
    // Common subjects hidden in both steps: LEN and MAT leave lines and hours.
    paso.Listas.ListaAsigComunesTodas = {"MAT", "LEN"};
    EXPECT_EQ((std::vector<FilaCuenta>{{"Total", 10, 6}, {"ING .b", 3, 4}, {"FRA .c", 2, 2}}),
              paso.CuentaGrupos("A"));
    EXPECT_TRUE(paso.CuentaGrupos("").empty());
}

TEST_F(Tipos, ConexionesDeLosTiposEnGrupos)
{
    AnadeFilas(dir.Ruta(), "tipgrup2",
               {TipoEn(kCursoTipos, 1, 3, {{"ING", "", ""}, {"FRA", "a", ""}, {"MAT", "b", " x"}}, "A"),
                TipoEn(kCursoTipos, 2, 2, {{"REL", "", "y  "}}, "B")});
    paso.CalculaConexiones();
    EXPECT_EQ((Lista{"D1ESO", "D1ESOx", "D1ESOy"}), Campo(dir.Ruta(), "conex", "TNCCON", ""));
    EXPECT_EQ((Lista{"FRA .a", "MAT .b", "REL ."}), Campo(dir.Ruta(), "conex", "ASIGDIV", ""));
    EXPECT_EQ((Lista{"", "x", "y"}), Campo(dir.Ruta(), "conex", "CON", ""));
    EXPECT_EQ((Lista{"3", "3", "2"}), Campo(dir.Ruta(), "conex", "NALUM2", ""));
    EXPECT_EQ((Lista{"", "y"}), Campo(dir.Ruta(), "tipgrup2", "CON1", ""));
    EXPECT_EQ((Lista{"x", ""}), Campo(dir.Ruta(), "tipgrup2", "CON3", ""));
    paso.CalculaConexiones(); // rebuilt, not added to
    EXPECT_EQ(3u, Campo(dir.Ruta(), "conex", "CON", "").size());
}

TEST_F(Tipos, ColocaLosAlumnosEnSusGrupos)
{
    using tvtest::Alumno;
    AnadeFilas(dir.Ruta(), "alum",
               {Alumno("Anulado", {"MAT", "ING"}, "", false, true), Alumno("a1", {"MAT", "ING"}),
                Alumno("a2", {"", "ING", "MAT"}), Alumno("a3", {"MAT", "ING"}), Alumno("a4", {"MAT", "ING"}),
                Alumno("a5", {"MAT", "ING"}), Alumno("a6", {"MAT", "ING"}),
                Alumno("opB", {"MAT", "ING"}, "B"), Alumno("rep", {"MAT", "ING"}, "", true),
                Alumno("dosVeces", {"MAT", "MAT"}, "C"), Alumno("menos", {"MAT"}),
                Alumno("otro", {"MAT", "ING"}, "", false, false, kOtroCursoTipos)});
    AnadeFilas(dir.Ruta(), "tipgrup2",
               {TipoEn(kCursoTipos, 7, 3, {{"MAT", "b", ""}, {"ING", "c", ""}}, "B"),
                TipoEn(kCursoTipos, 3, 2, {{"ING", "a", ""}, {"MAT", "d", ""}}, "A"),
                TipoEn(kCursoTipos, 8, 0, {{"MAT", "", ""}}, "C"),
                TipoEn(kCursoTipos, 9, 1, {{"MAT", "e", ""}, {"LEN", "f", ""}}, "D", "C"),
                TipoEn(kCursoTipos, 10, 4, {{"MAT", "", ""}, {"ING", "", ""}}, "E", "A")});
    {
        plat::Tabla t(dir.Ruta().string(), "alum"); // an old placement is cleared
        t.Abre();
        t.Primero();
        t.Edita();
        t("GRUPO").FijaTexto("Z");
        t("DIV1").FijaTexto("z");
        t.Publica();
    }
    for (int vez = 0; vez < 2; ++vez) {
        paso.AsignaAlumnos();
        EXPECT_EQ((Lista{"", "A", "A", "B", "B", "B", "", "", "", "D", "", ""}),
                  Campo(dir.Ruta(), "alum", "GRUPO", ""));
        EXPECT_EQ((Lista{"", "d", "", "b", "b", "b", "", "", "", "e", "", ""}),
                  Campo(dir.Ruta(), "alum", "DIV1", ""));
        EXPECT_EQ((Lista{"", "a", "a", "c", "c", "c", "", "", "", "e", "", ""}),
                  Campo(dir.Ruta(), "alum", "DIV2", ""));
        EXPECT_EQ((Lista{"", "", "d", "", "", "", "", "", "", "", "", ""}),
                  Campo(dir.Ruta(), "alum", "DIV3", ""));
    }

    // The students behind a selection.
    EXPECT_EQ((Lista{"1 - a1", "2 - a2"}), paso.ListaAlumnosGrupo({false, 3}));
    EXPECT_EQ((Lista{"1 - a1", "2 - a2"}), paso.ListaAlumnosGrupo({true, 3}));
    AnadeFilas(dir.Ruta(), "tipgrup2",
               {TipoEn(kCursoTipos, 11, 1, {{"MAT", "", ""}, {"LEN", "", ""}}, "D", "C")});
    EXPECT_EQ((Lista{"1 - dosVeces"}), paso.ListaAlumnosGrupo({true, 11}));
    EXPECT_TRUE(paso.ListaAlumnosGrupo({false, 8}).empty()); // NALUM 0
    EXPECT_TRUE(paso.ListaAlumnosGrupo({false, 99}).empty());
}

TEST_F(TiposCurso, AlumnosSinGrupoDeUnTipo)
{
    using tvtest::Alumno;
    AnadeFilas(dir.Ruta(), "alum",
               {Alumno("Rep", {"MAT", "LEN", "ING"}, "A", true), Alumno("OpB", {"ING", "MAT"}, "B")});
    AnadeFilas(dir.Ruta(), "tipos2",
               {TipoEn(kCursoTipos, 1, 1, {{"MAT", "", ""}, {"LEN", "", ""}, {"ING", "", ""}}, "", "A"),
                TipoEn(kCursoTipos, 2, 0, {{"ING", "", ""}})});
    AnadeFilas(dir.Ruta(), "tipgrup2",
               {TipoEn(kCursoTipos, 3, 1, {{"LEN", "", ""}, {"MAT", "", ""}, {"FRA", "", ""}}, "A")});
    paso.AsignaAlumnos(); // Luis goes to A
    // Item: option and repeater must agree; only the optional subjects count.
    EXPECT_EQ((Lista{"1 - Ana"}), paso.ListaAlumnosTipo({false, 1}));
    // Header with both boxes unchecked: the counted optional subjects only.
    EXPECT_EQ((Lista{"1 - Ana", "2 - Rep", "3 - OpB"}), paso.ListaAlumnosTipo({true, 1}));
    paso.Opciones.Opcion = true;
    EXPECT_EQ((Lista{"1 - Ana", "2 - Rep"}), paso.ListaAlumnosTipo({true, 1}));
    EXPECT_TRUE(paso.ListaAlumnosTipo({false, 2}).empty()); // NALUM 0
    paso.Opciones.Opcion = false; // a header lists even a type with no students left
    EXPECT_EQ((Lista{"1 - Ana", "2 - Rep", "3 - OpB"}), paso.ListaAlumnosTipo({true, 2}));
}

namespace {

// Every entry of `carpeta` with its bytes and inode: a table put in another's
// place with the same bytes is a change too.
std::map<std::string, std::string> ConNodos(const fs::path& carpeta)
{
    std::map<std::string, std::string> f;
    for (const fs::directory_entry& d : fs::recursive_directory_iterator(carpeta)) {
        std::string& v = f[fs::relative(d.path(), carpeta).generic_string()];
        struct stat st
        {
        };
        EXPECT_EQ(::lstat(d.path().c_str(), &st), 0);
        if (d.is_regular_file()) {
            EXPECT_TRUE(plat::LeeArchivo(d.path(), v));
        }
        v += "#" + std::to_string(st.st_ino);
    }
    return f;
}

// What a failed save says: the user's table and folder, then `causa`.
std::string NoSeGuarda(const fs::path& carpeta, const std::string& tabla, const std::string& causa)
{
    return "No se puede guardar la tabla " + tabla + " de " + carpeta.string() + ": " + causa;
}

std::string TextoDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const plat::ErrorTabla& e) {
        return e.what();
    }
    return "(sin error)";
}

} // namespace

// The save reads the course's tables through the table layer: one another
// program keeps (stopped, never letting go) stops it after the bounded wait,
// naming that table and its folder, and nothing under the folder changes.
TEST_F(Tipos, UnaTablaRetenidaDetieneElGuardadoSinCambiarNada)
{
    AnadeFilas(dir.Ruta(), "tipos", {TipoEn(kCursoTipos, 7, 3, {{"LEN", "", ""}})});
    AnadeFilas(dir.Ruta(), "tipgrup", {TipoEn(kCursoTipos, 5, 6, {{"LEN", "a", "x"}}, "A")});
    paso.CargaCopias();
    AnadeFilas(dir.Ruta(), "tipos2", {TipoEn(kCursoTipos, 10000, 5, {{"FRA", "", ""}})});
    for (const std::string tabla : {"tipos.dbf", "tipgrup.dbf"}) {
        SCOPED_TRACE(tabla);
        const auto antes = ConNodos(dir.Ruta());
        tvtest::DuenoDetenido dueno(dir / tabla);
        ASSERT_TRUE(dueno.Detenido());
        EXPECT_EQ(TextoDe([&] { paso.GuardaCopias(); }),
                  NoSeGuarda(dir.Ruta(), tabla, plat::TextoCerrojoOcupado()));
        EXPECT_EQ(ConNodos(dir.Ruta()), antes);
    }
    // Once the holder is gone, the save goes through.
    paso.GuardaCopias();
    EXPECT_EQ((Lista{"1:D1ESO:3:LEN", "10000:D1ESO:5:FRA"}), Filas(dir.Ruta(), "tipos"));
}

// A save that fails says why, naming the user's table and folder, never the
// name the new table is built under; the tables stay as they were. So do
// the types save and the groups rebuild.
TEST_F(Tipos, UnGuardadoFallidoDiceLaCausa)
{
    AnadeFilas(dir.Ruta(), "tipos", {TipoEn(kCursoTipos, 7, 3, {{"LEN", "", ""}})});
    paso.CargaCopias();
    const struct
    {
        const char* tabla;
        std::function<void()> guarda;
    } casos[] = {
        {"tipos", [&] { paso.GuardaCopias(); }},
        {"grupos", [&] { RehaceGrupos(dir.Ruta().string()); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        const std::string obra = std::string(c.tabla) + "b.dbf";
        const auto antes = ConNodos(dir.Ruta());
        const plat::SondaDisco anterior = plat::InstalaSondaDisco([&](plat::PasoDisco p, const fs::path& a) {
            if (p != plat::PasoDisco::Renombrado || a.filename() != obra) return true;
            errno = EIO;
            return false;
        });
        const std::string texto = TextoDe(c.guarda);
        plat::InstalaSondaDisco(anterior);
        EXPECT_EQ(texto.rfind(NoSeGuarda(dir.Ruta(), std::string(c.tabla) + ".dbf", ""), 0), 0u) << texto;
        EXPECT_NE(texto.find(plat::TextoErrorSistema(EIO)), std::string::npos) << texto;
        EXPECT_EQ(texto.find(obra), std::string::npos) << texto;
        EXPECT_EQ(ConNodos(dir.Ruta()), antes);
    }
}

// A swap whose undo fails too says which folder was left part-changed and
// that the next to take it puts the old tables back, which it does.
TEST_F(Tipos, UnCambioQueNoSeDeshaceDiceDondeYCuandoSeArregla)
{
    AnadeFilas(dir.Ruta(), "tipos", {TipoEn(kCursoTipos, 7, 3, {{"LEN", "", ""}})});
    AnadeFilas(dir.Ruta(), "tipgrup", {TipoEn(kCursoTipos, 5, 6, {{"LEN", "a", "x"}}, "A")});
    paso.CargaCopias();
    AnadeFilas(dir.Ruta(), "tipos2", {TipoEn(kCursoTipos, 10000, 5, {{"FRA", "", ""}})});
    const auto antes = ConNodos(dir.Ruta());
    // Once the old tipos.dbf is aside, something else takes its name and the
    // second table cannot go aside: neither the change nor its undo ends.
    FijaCorteCambio([&](const std::string& p) {
        if (p != "sale tipos.dbf") return;
        fs::create_directories(dir / "tipos.dbf" / "x");
        fs::create_directories(dir / "tipgrupant.dbf" / "x");
    });
    const std::string texto = TextoDe([&] { paso.GuardaCopias(); });
    FijaCorteCambio(nullptr);
    EXPECT_NE(texto.find("Las tablas de la carpeta " + dir.Ruta().string() +
                         " han quedado a medio cambiar: las anteriores se pondr\xE1n otra vez en su sitio la "
                         "pr\xF3xima vez que se abra Grupos o se elija esa carpeta."),
              std::string::npos)
        << texto;
    fs::remove_all(dir / "tipos.dbf");
    fs::remove_all(dir / "tipgrupant.dbf");
    EXPECT_EQ(RecuperaCarpeta(dir.Ruta()), "");
    EXPECT_EQ(ConNodos(dir.Ruta()), antes);
}
