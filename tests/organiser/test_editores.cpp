// The table editors' rules on fixture folders: the students' numbering and
// bulk buttons, the subjects of a course derived from its students, the
// optional blocks and the closing defaults, and the course key with its
// cascade and refusals.
#include "organiser/Editores.h"

#include "common/CarpetaGrupos.h"
#include "platform/Mensajes.h"

#include <gtest/gtest.h>

#include <map>

namespace fs = std::filesystem;
using namespace organizador;
using tvtest::AnadeFilas;
using tvtest::Fila;
using tvtest::LeeFilas;

namespace {

// Each test gets a temporary folder with the current tables, writes its rows with AnadeFilas, runs
// the editor function and reads the files back with LeeFilas. Rows come back as maps from field
// name to text, so expectations compare strings: a logical is "T" or "F" and a field never written
// is "".
class Editores : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The folder is kept in two forms because the row helpers take a path, while plat::Tabla
        // and the course functions take the database as a string.
        tvtest::CreaCarpetaActual(dir.Ruta());
        bd = dir.Ruta().string();
    }
    // Registered indices outlive the fixture object, so they are dropped here to keep one test's
    // tags from reaching the next.
    void TearDown() override { plat::OlvidaIndicesRegistrados(); }

    // A student of `tnc` with the subjects given (ASIG1.. in order; "" leaves one empty).
    Fila Alumno(const std::string& nombre, const std::string& tnc, std::vector<std::string> asigs,
                bool anular = false)
    {
        Fila f = {{"NOMBRE", nombre}, {"TNC", tnc}, {"ANULAR", anular ? "T" : "F"}};
        // The vector counts from 0 and the fields from 1: {"", "FIS"} writes an empty ASIG1 and
        // FIS in ASIG2.
        for (size_t i = 0; i < asigs.size(); ++i)
            f.push_back({"ASIG" + std::to_string(i + 1), asigs[i]});
        return f;
    }

    // Field `campo` of every row of `tabla` by the value of `clave`.
    std::map<std::string, std::string> Por(const char* tabla, const char* clave, const char* campo,
                                           const std::string& tnc = "")
    {
        // Rows that share a value of `clave` collapse into the last one read, so look up only keys
        // that are distinct in the table. Asking the result for a missing key gives "", the same
        // as an empty field.
        std::map<std::string, std::string> m;
        for (auto& f : LeeFilas(dir.Ruta(), tabla, {clave, campo, "TNC"}))
            if (tnc.empty() || f["TNC"] == tnc) m[f[clave]] = f[campo];
        return m;
    }

    tvtest::CarpetaTemporal dir;
    std::string bd;
};

} // namespace

TEST_F(Editores, AlumnosNumeradosPorNombreSoloDelCurso)
{
    // The names go in out of order, so file order cannot pass for name order. The two equal
    // Morenos must get successive numbers, 2 and 3, instead of sharing one.
    AnadeFilas(dir.Ruta(), "alum",
               {Alumno("Zamora", "DESO1", {}), Alumno("Abad", "DESO1", {}), Alumno("Moreno", "DESO1", {}),
                Alumno("Moreno", "DESO1", {}), Alumno("Otro", "DESO2", {})});
    plat::Tabla alum(bd, "alum");
    AbreAlumnosCurso(alum, "DESO1");
    // Five rows were written and four count: the table is left open on the course alone and
    // ordered by N.
    EXPECT_EQ(4, alum.NumRegistros());
    EXPECT_EQ("N", alum.Indice());
    std::vector<std::string> orden;
    for (alum.Primero(); !alum.Eof(); alum.Siguiente())
        orden.push_back(alum("N").ComoTexto() + " " + alum("NOMBRE").ComoTexto());
    EXPECT_EQ((std::vector<std::string>{"1 Abad", "2 Moreno", "3 Moreno", "4 Zamora"}), orden);
    alum.Cierra();
    EXPECT_EQ("", Por("alum", "NOMBRE", "N")["Otro"]); // not numbered
}

TEST_F(Editores, LosCuatroBotonesSoloEnElCurso)
{
    // Abad carries a group, two divisions, an option and the repeat mark, so that the last check
    // can tell the fields that are cleared from those that must survive.
    Fila a = Alumno("Abad", "DESO1", {"MAT", "ING"});
    a.insert(a.end(), {{"GRUPO", "A"}, {"DIV1", "1"}, {"DIV2", "2"}, {"OPCION", "B"}, {"REPITE", "T"}});
    // Bravo starts out marked and has his subject in lower case: the searches for "Mat" and "MAT"
    // below must not match it.
    Fila b = Alumno("Bravo", "DESO1", {"mat", "FRA"}, true);
    Fila c = Alumno("Ciro", "DESO2", {"MAT"});
    c.insert(c.end(), {{"GRUPO", "B"}, {"DIV1", "3"}});
    AnadeFilas(dir.Ruta(), "alum", {a, b, c});
    plat::Tabla alum(bd, "alum");
    AbreAlumnosCurso(alum, "DESO1");
    // Ordered by the field it clears: no row is skipped.
    alum.FijaIndice("GRUPO");

    // An empty subject must mark nobody, although Abad's unused ASIG fields are empty too and
    // would match a plain comparison.
    AnulaConAsignatura(alum, "");
    EXPECT_EQ("F", Por("alum", "NOMBRE", "ANULAR")["Abad"]);
    AnulaConAsignatura(alum, "Mat"); // another letter case marks nobody
    EXPECT_EQ("F", Por("alum", "NOMBRE", "ANULAR")["Abad"]);
    AnulaConAsignatura(alum, "ING");
    EXPECT_EQ("T", Por("alum", "NOMBRE", "ANULAR")["Abad"]);
    // Bravo does not take ING. Marking only adds marks; it does not reset the students who fail to
    // match.
    EXPECT_EQ("T", Por("alum", "NOMBRE", "ANULAR")["Bravo"]); // stays marked

    // Both students of DESO1 are marked at this point, so one inversion clears both. Ciro was
    // unmarked and would turn to "T" if the inversion went beyond the course.
    InvierteAnular(alum);
    EXPECT_EQ((std::map<std::string, std::string>{{"Abad", "F"}, {"Bravo", "F"}, {"Ciro", "F"}}),
              Por("alum", "NOMBRE", "ANULAR"));
    InvierteAnular(alum);
    InvierteAnular(alum);
    EXPECT_EQ("F", Por("alum", "NOMBRE", "ANULAR")["Abad"]);
    // Two inversions brought Abad back to "F"; this third one marks him again so that LimpiaAnular
    // has something to clear.
    InvierteAnular(alum);
    LimpiaAnular(alum);
    EXPECT_EQ((std::map<std::string, std::string>{{"Abad", "F"}, {"Bravo", "F"}, {"Ciro", "F"}}),
              Por("alum", "NOMBRE", "ANULAR"));

    // Abad matches MAT and is marked. Ciro takes MAT as well but belongs to DESO2, so his mark
    // must still be "F" at the end.
    AnulaConAsignatura(alum, "MAT");
    LimpiaGruposYDivisiones(alum);
    const auto filas =
        LeeFilas(dir.Ruta(), "alum",
                 {"NOMBRE", "GRUPO", "DIV1", "DIV2", "ASIG1", "ASIG2", "OPCION", "REPITE", "ANULAR"});
    // The rows are expected in the order they were inserted, not in the order of the GRUPO index,
    // so 0 is Abad and 2 is Ciro.
    ASSERT_EQ(3u, filas.size());
    EXPECT_EQ((std::map<std::string, std::string>{{"NOMBRE", "Abad"},
                                                  {"GRUPO", ""},
                                                  {"DIV1", ""},
                                                  {"DIV2", ""},
                                                  {"ASIG1", "MAT"},
                                                  {"ASIG2", "ING"},
                                                  {"OPCION", "B"},
                                                  {"REPITE", "T"},
                                                  {"ANULAR", "T"}}),
              filas[0]);
    // The other course keeps its group and division.
    EXPECT_EQ("B", filas[2].at("GRUPO"));
    EXPECT_EQ("3", filas[2].at("DIV1"));
    EXPECT_EQ("F", filas[2].at("ANULAR"));
}

TEST_F(Editores, AsignaturasDelCursoDerivadasYClasificadas)
{
    // TIPO comes from the students who are not marked ANULAR: "2" when all of them take the
    // subject, "1" when only some do, and "3" when none does. A course without any student rows
    // gives "1" to its existing subjects, while one whose students are all marked gives "3".
    struct Caso
    {
        const char* nombre;
        std::vector<Fila> alumnos;
        std::vector<Fila> asigcur;
        std::map<std::string, std::string> tipos; // ASIG -> TIPO of the course's rows
        std::map<std::string, std::string> n;     // ASIG -> N of the optional ones
    };
    // In the second case both students take MAT (2), only one takes FRA (1), and DIB has a row but
    // no student (3). In the third the only student with REL is marked, so REL is 3 and MAT, taken
    // by the other, is 2. Optional subjects are numbered from 1 in alphabetical order, whatever N
    // they had: ZOO goes from 1 to 2.
    const Caso casos[] = {
        {"todas comunes",
         {Alumno("a", "C", {"MAT", "LEN"}), Alumno("b", "C", {"LEN", "MAT"})},
         {},
         {{"LEN", "2"}, {"MAT", "2"}},
         {}},
        {"un solo alumno y una sin alumnos",
         {Alumno("a", "C", {"MAT", "FRA"}), Alumno("b", "C", {"MAT"})},
         {{{"TNC", "C"}, {"ASIG", "DIB"}, {"N", "7"}}},
         {{"MAT", "2"}, {"FRA", "1"}, {"DIB", "3"}},
         {{"FRA", "1"}}},
        {"solo de anulados",
         {Alumno("a", "C", {"MAT"}), Alumno("b", "C", {"MAT", "REL"}, true)},
         {{{"TNC", "C"}, {"ASIG", "REL"}}},
         {{"MAT", "2"}, {"REL", "3"}},
         {}},
        {"A,B,C y C",
         {Alumno("a", "C", {"A", "B", "C"}), Alumno("b", "C", {"C"})},
         {},
         {{"A", "1"}, {"B", "1"}, {"C", "2"}},
         {{"A", "1"}, {"B", "2"}}},
        {"sin alumnos",
         {},
         {{{"TNC", "C"}, {"ASIG", "ZOO"}, {"N", "1"}}, {{"TNC", "C"}, {"ASIG", "ART"}, {"N", "2"}}},
         {{"ART", "1"}, {"ZOO", "1"}},
         {{"ART", "1"}, {"ZOO", "2"}}},
        {"todos anulados",
         {Alumno("a", "C", {"MAT"}, true)},
         {{{"TNC", "C"}, {"ASIG", "MAT"}}},
         {{"MAT", "3"}},
         {}},
        {"hueco en ASIG1",
         {Alumno("a", "C", {"", "FIS"}), Alumno("b", "C", {"FIS", "QUI"})},
         {},
         {{"FIS", "2"}, {"QUI", "1"}},
         {{"QUI", "1"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case has a folder of its own, because students left from an earlier case would
        // change which subjects count as common.
        tvtest::CarpetaTemporal otra;
        tvtest::CreaCarpetaActual(otra.Ruta());
        AnadeFilas(otra.Ruta(), "alum", c.alumnos);
        std::vector<Fila> asigcur = c.asigcur;
        // Another course's row, and blank subjects of any course, which go.
        asigcur.push_back({{"TNC", "OTRO"}, {"ASIG", "MAT"}, {"N", "1"}, {"TIPO", "1"}});
        asigcur.push_back({{"TNC", "OTRO"}, {"ASIG", "  "}});
        asigcur.push_back({{"TNC", "C"}, {"ASIG", ""}});
        AnadeFilas(otra.Ruta(), "asigcur", asigcur);
        DerivaAsignaturasCurso(otra.Ruta().string(), "C");
        std::map<std::string, std::string> tipos, n;
        int otras = 0;
        for (auto& f :
             LeeFilas(otra.Ruta(), "asigcur", {"TNC", "ASIG", "TIPO", "N", "HORAS", "CUENTA", "MOSTRAR"})) {
            // The only row left from another course must be its MAT with the type it had. Its
            // blank row would raise `otras` to 2, and a wider derivation would change TIPO.
            if (f["TNC"] != "C") {
                ++otras;
                EXPECT_EQ("MAT", f["ASIG"]);
                EXPECT_EQ("1", f["TIPO"]);
                continue;
            }
            tipos[f["ASIG"]] = f["TIPO"];
            // N is compared for optional subjects only; the expected maps say nothing about the
            // numbers of the other types.
            if (f["TIPO"] == "1") n[f["ASIG"]] = f["N"];
        }
        EXPECT_EQ(1, otras);
        EXPECT_EQ(c.tipos, tipos);
        EXPECT_EQ(c.n, n);
    }
}

TEST_F(Editores, UnaAsignaturaSinFilaSeAnadeConCeroHoras)
{
    // ING is taken by one of two students and has no row, so the derivation must add it, as
    // optional and with number 1. MAT already has a row with hours typed in.
    AnadeFilas(dir.Ruta(), "alum", {Alumno("a", "C", {"MAT", "ING"}), Alumno("b", "C", {"MAT"})});
    AnadeFilas(dir.Ruta(), "asigcur", {{{"TNC", "C"}, {"ASIG", "MAT"}, {"N", "4"}, {"HORAS", "3.5"}}});
    EXPECT_EQ(5, DerivaAsignaturasCurso(bd, "C")); // the next row numbers after the added one
    const auto filas = LeeFilas(dir.Ruta(), "asigcur", {"ASIG", "HORAS", "CUENTA", "MOSTRAR", "TIPO", "N"});
    ASSERT_EQ(2u, filas.size());
    EXPECT_EQ("3.5", filas[0].at("HORAS")); // the user's entry stays
    EXPECT_EQ(
        (std::map<std::string, std::string>{
            {"ASIG", "ING"}, {"HORAS", "0"}, {"CUENTA", "T"}, {"MOSTRAR", "T"}, {"TIPO", "1"}, {"N", "1"}}),
        filas[1]);
    // Opening again adds nothing.
    EXPECT_EQ(4, DerivaAsignaturasCurso(bd, "C"));
    // Both subjects now have a row, so the second derivation finds them and the count stays at
    // two.
    EXPECT_EQ(2u, LeeFilas(dir.Ruta(), "asigcur", {"ASIG"}).size());
}

TEST_F(Editores, BloquesDeOptativasYDefectosAlCerrar)
{
    std::vector<Fila> filas;
    // All rows start with CUENTA "F" and NASALUM 1, so whatever differs afterwards was changed by
    // the calls under test. Block 0 stands for no block.
    auto fila = [](const char* asig, int tipo, int bloque, const char* tnc = "C") {
        return Fila{{"TNC", tnc},
                    {"ASIG", asig},
                    {"TIPO", std::to_string(tipo)},
                    {"BLOPT", std::to_string(bloque)},
                    {"CUENTA", "F"},
                    {"NASALUM", "1"}};
    };
    // Around FRA, only ALE shares course, type and block. MUS differs in block, ING has the block
    // number but is not optional, and GRI matches in type and block but belongs to another course.
    AnadeFilas(dir.Ruta(), "asigcur",
               {fila("FRA", 1, 2), fila("ALE", 1, 2), fila("DIB", 1, 0), fila("MUS", 1, 3), fila("ING", 2, 2),
                fila("LAT", 3, 0), fila("GRI", 1, 2, "OTRO")});
    plat::Tabla opt(bd, "asigcur");
    opt.Abre();
    // The filter leaves the optional subjects of course C in view: FRA, ALE, DIB and MUS.
    plat::Filtro f("TNC", "C");
    f.Y("TIPO", "1");
    opt.FijaFiltro(f);
    opt.FijaFiltrada(true);
    opt.FijaIndice("ASIG");
    ASSERT_TRUE(opt.Localiza(plat::Filtro("ASIG", "FRA")));
    opt.Edita();
    opt("CUENTA").FijaLogico(true);
    opt("NASALUM").FijaEntero(2);
    opt.Publica();
    // The value copied is that of the current row, so the edit has to be published first. Each
    // call carries one field: ALE takes CUENTA "T" from the first and NASALUM 2 from the second.
    PropagaBloque(opt, "CUENTA");
    PropagaBloque(opt, "NASALUM");
    EXPECT_EQ("FRA", opt("ASIG").ComoTexto()); // the changed row stays current
    // A subject without a block changes alone.
    ASSERT_TRUE(opt.Localiza(plat::Filtro("ASIG", "DIB")));
    opt.Edita();
    opt("CUENTA").FijaLogico(true);
    opt.Publica();
    PropagaBloque(opt, "CUENTA");
    opt.Cierra();
    EXPECT_EQ((std::map<std::string, std::string>{{"ALE", "T"},
                                                  {"DIB", "T"},
                                                  {"FRA", "T"},
                                                  {"GRI", "F"},
                                                  {"ING", "F"},
                                                  {"LAT", "F"},
                                                  {"MUS", "F"}}),
              Por("asigcur", "ASIG", "CUENTA"));
    EXPECT_EQ("2", Por("asigcur", "ASIG", "NASALUM")["ALE"]);
    EXPECT_EQ("1", Por("asigcur", "ASIG", "NASALUM")["ING"]);

    DefectosAlCerrar(bd, "C", 4);
    for (auto& r : LeeFilas(dir.Ruta(), "asigcur", {"ASIG", "TNC", "TIPO", "NDIV", "NPROF", "MAXALUM"})) {
        SCOPED_TRACE(r["ASIG"]);
        // Only ING and LAT meet both conditions. They receive the 4 passed in as NDIV and NPROF,
        // and 0 as MAXALUM; the optional subjects and the other course's row keep the three fields
        // empty.
        const bool toca = r["TNC"] == "C" && r["TIPO"] != "1";
        EXPECT_EQ(toca ? "4" : "", r["NDIV"]);
        EXPECT_EQ(toca ? "4" : "", r["NPROF"]);
        EXPECT_EQ(toca ? "0" : "", r["MAXALUM"]);
    }
}

TEST_F(Editores, ColumnasDeGruposVisibles)
{
    // The count is clamped to 0..30, with values on both sides of each limit: -5 gives 0, 30 stays
    // and 31 gives 30.
    const std::pair<int, int> casos[] = {{-5, 0}, {0, 0}, {3, 3}, {29, 29}, {30, 30}, {31, 30}, {500, 30}};
    for (auto [ngrup, visibles] : casos)
        EXPECT_EQ(visibles, ColumnasGrupoVisibles(ngrup)) << ngrup;
    AnadeFilas(dir.Ruta(), "cursos", {{{"TNC", "DESO1"}, {"NGRUP", "4"}}});
    // The start value is one no course would have, so the 4 can only come from the table.
    int n = -1;
    EXPECT_TRUE(GruposDeCurso(bd, "DESO1", n));
    EXPECT_EQ(4, n);
    EXPECT_FALSE(GruposDeCurso(bd, "DESO9", n));
}

TEST_F(Editores, CursosNumeradosPorAbreviaturaConSuClave)
{
    // N is out of step with ABREV, and one key is blank and another wrong. Opening has to renumber
    // by abbreviation and rebuild TNC by joining TURNO, NIVEL and CURSO: "D", "ESO" and "1" give
    // DESO1.
    AnadeFilas(
        dir.Ruta(), "cursos",
        {{{"N", "5"}, {"ABREV", "3B"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "3"}, {"TNC", "DESO3"}},
         {{"N", "1"}, {"ABREV", "1A"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"TNC", ""}},
         {{"N", "9"}, {"ABREV", "2A"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "2"}, {"TNC", "X"}},
         // Duplicate keys at opening are accepted.
         {{"N", "2"}, {"ABREV", "4A"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "3"}, {"TNC", "DESO3"}}});
    EstadoOrganizador e;
    // Collects the message boxes, so an empty list shows that nothing was asked or reported, not
    // even for the repeated DESO3.
    plat::Contestador cajas;
    plat::Tabla cursos(bd, "cursos");
    ReglasCursos reglas(cursos, e);
    AbreCursos(cursos, reglas);
    EXPECT_TRUE(cajas.Cajas().empty());
    EXPECT_EQ("1A", cursos("ABREV").ComoTexto());
    cursos.Cierra();
    EXPECT_EQ((std::map<std::string, std::string>{{"1A", "1"}, {"2A", "2"}, {"3B", "3"}, {"4A", "4"}}),
              Por("cursos", "ABREV", "N"));
    EXPECT_EQ((std::map<std::string, std::string>{
                  {"1A", "DESO1"}, {"2A", "DESO2"}, {"3B", "DESO3"}, {"4A", "DESO3"}}),
              Por("cursos", "ABREV", "TNC"));

    // The working course is the row under the cursor; none on an empty table.
    cursos.Abre();
    cursos.FijaIndice("N");
    // By N the last row is 4A, whose CURSO is "3" in spite of its abbreviation; the state takes
    // its values from the fields.
    cursos.Ultimo();
    EligeCursoActual(cursos, e);
    EXPECT_EQ("DESO3", e.TncActual);
    EXPECT_EQ("3", e.CursoActual);
    cursos.VaciaTabla();
    EligeCursoActual(cursos, e);
    EXPECT_FALSE(e.HayCurso());
    EXPECT_TRUE(e.TurnoActual.empty());
}

TEST_F(Editores, UnaClaveNuevaPasaATodasLasTablasDelCurso)
{
    AnadeFilas(dir.Ruta(), "cursos",
               {{{"ABREV", "1A"},
                 {"TURNO", "D"},
                 {"NIVEL", "ESO"},
                 {"CURSO", "1"},
                 {"TNC", "DESO1"},
                 {"NGRUP", "2"}},
                {{"ABREV", "2A"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "2"}, {"TNC", "DESO2"}}});
    for (const char* t : {"alum", "asigcur", "tipos"})
        AnadeFilas(dir.Ruta(), t, {{{"TNC", "DESO1"}}, {{"TNC", "DESO2"}}});
    // These two tables also hold TNCG, the course key followed by the group. A change of key has
    // to rewrite both fields or they would disagree.
    for (const char* t : {"tipgrup", "grupos"})
        AnadeFilas(dir.Ruta(), t,
                   {{{"TNC", "DESO1"}, {"GRUPO", "A"}, {"TNCG", "DESO1A"}},
                    {{"TNC", "DESO2"}, {"GRUPO", "A"}, {"TNCG", "DESO2A"}}});
    EstadoOrganizador e;
    // The course being renamed is also the working one, so the state must follow the new key.
    e.TncActual = "DESO1";
    plat::Contestador cajas;
    plat::Tabla cursos(bd, "cursos");
    ReglasCursos reglas(cursos, e);
    AbreCursos(cursos, reglas);

    // Edits one field as the user would and tells whether the rules let it through. A refusal
    // arrives as an exception: the edit is cancelled first, so the next call does not start on a
    // half-edited row, and then rethrown for SinAborto to turn into false.
    auto escribe = [&](const char* campo, const char* valor) {
        return plat::SinAborto([&] {
            try {
                cursos.Edita();
                cursos(campo).FijaTexto(valor);
                cursos.Publica();
            } catch (...) {
                cursos.Cancela();
                throw;
            }
        });
    };
    ASSERT_TRUE(cursos.Localiza(plat::Filtro("ABREV", "1A")));
    EXPECT_TRUE(escribe("TURNO", "N"));
    EXPECT_TRUE(cajas.Cajas().empty());
    EXPECT_EQ("NESO1", cursos("TNC").ComoTexto());
    EXPECT_EQ("NESO1", e.TncActual);
    for (const char* t : {"alum", "asigcur", "tipos", "tipgrup", "grupos"}) {
        SCOPED_TRACE(t);
        const auto filas = LeeFilas(dir.Ruta(), t, {"TNC"});
        EXPECT_EQ("NESO1", filas[0].at("TNC"));
        EXPECT_EQ("DESO2", filas[1].at("TNC"));
    }
    for (const char* t : {"tipgrup", "grupos"})
        EXPECT_EQ("NESO1A", LeeFilas(dir.Ruta(), t, {"TNCG"})[0].at("TNCG")) << t;

    // Refused: another course's key, a group count outside 0..30.
    EXPECT_TRUE(escribe("TURNO", "D"));
    // TURNO has just gone back to "D", which makes this clash: CURSO "2" now gives DESO2, the
    // other row's key. With TURNO "N" it would have given NESO2, which is free.
    EXPECT_FALSE(escribe("CURSO", "2"));
    EXPECT_FALSE(escribe("NGRUP", "31"));
    EXPECT_FALSE(escribe("NGRUP", "-1"));
    // One box for each refusal and none for the accepted changes of TURNO.
    ASSERT_EQ(3u, cajas.Cajas().size());
    EXPECT_EQ(std::string(kMensajeTncRepetido) + "DESO2", cajas.Cajas()[0].texto);
    EXPECT_EQ(kMensajeNumGrupos, cajas.Cajas()[1].texto);
    // A refused edit leaves the row as it was, both the derived key and the group count.
    EXPECT_EQ("DESO1", cursos("TNC").ComoTexto());
    EXPECT_EQ("2", cursos("NGRUP").ComoTexto());
    EXPECT_TRUE(escribe("NGRUP", "30"));
    EXPECT_EQ("DESO2", LeeFilas(dir.Ruta(), "alum", {"TNC"})[1].at("TNC"));
}
