// The export to exchange tables written by another program (python3-dbf):
// the rebuild of the groups, the update by key of each table, which tables
// take part, the copies of the type and connection tables, the refusals that
// export nothing, and the round trip through an independent reader.
#include "organiser/Exportacion.h"

#include "common/CarpetaGrupos.h"
#include "common/DuenoDetenido.h"
#include "common/FalloEnDisco.h"
#include "common/FotoCarpeta.h"
#include "common/ListadoFallido.h"
#include "common/NoArchivo.h"
#include "common/Restaura.h"
#include "common/TablasExternas.h"
#include "organiser/Esquema.h"
#include "organiser/RehaceGrupos.h"
#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/Win1252.h"
#include "platform/tablas/CerrojoTabla.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <functional>
#include <map>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace organizador;
using tvtest::AnadeFilas;
using tvtest::Fila;
using tvtest::TablaExterna;
using tvtest::VuelcaConPython;

namespace {

using Filas = tvtest::FilasTexto;

// Chosen fields of every row of a table file, as text, in file order.
Filas Lee(const fs::path& archivo, const std::vector<std::string>& campos)
{
    return tvtest::LeeFilas(archivo.parent_path(), archivo.filename().string(), campos);
}

using tvtest::kExternaAsigCur;
using tvtest::kExternaAsigNomt;
using tvtest::kExternaAulas;
using tvtest::kExternaCursos;
using tvtest::kExternaGrupos;
using tvtest::kExternaProf;

// The exchange folder as the converter left it, with rows the export must
// update, rows it must leave, and GRUPOST rows of an earlier export.
std::vector<TablaExterna> Intercambio()
{
    return {
        {"AsigNomt.DBF",
         kExternaAsigNomt,
         {{"MAT", "Matem\xE1ticas antiguas", "MATANT", "T"},
          {"ING", "Ingl\xE9s", "INGL", "F"},
          {"OTR", "Otra", "", ""}}},
        {"CURSOSt.DBF", kExternaCursos, {{"1A", "X", "VIEJO", "9", "Primero A"}}},
        {"ASIGCURt.DBF",
         kExternaAsigCur,
         {{"ESO", "1", "MAT", "1", "F"}, {"ESO", "1", "MAT", "77", "T"}, {"BACH", "2", "FIS", "3", "F"}}},
        {"GRUPOST.DBF",
         kExternaGrupos,
         {{"ZZ1", "D", "ESO", "4", "A", "viejo"}, {"ZZ2", "D", "ESO", "4", "B", ""}}},
        {"PROFT.DBF",
         kExternaProf,
         {{"PGA", "Nombre viejo", "Dep viejo", "pg@ejemplo.es"},
          {"PGA", "Duplicado", "Otro", "dup@ejemplo.es"}}},
        {"AULAT.DBF", kExternaAulas, {{"A1", "Aula vieja", "Z", "30"}}},
        {"ALUMNOST.DBF",
         tvtest::CamposAlumnosExternos(),
         {tvtest::FilaAlumnoExterna({"X1", "Viejo", "", "N", "ESO", "1", "", "F", "20100101"}, {}, {})}},
    };
}

Fila Alumno(const std::string& n, const std::string& exped, const std::string& tnc, const std::string& grupo,
            bool anulado)
{
    Fila f = {
        {"N", n},        {"EXPED", exped}, {"NOMBRE", "Alumno " + exped},  {"GRUPO", grupo}, {"TNC", tnc},
        {"OPCION", "B"}, {"REPITE", "T"},  {"ANULAR", anulado ? "T" : "F"}};
    f.push_back({"ASIG1", "MAT"});
    f.push_back({"DIV1", "2"});
    f.push_back({"ASIG20", "LEN"});
    f.push_back({"DIV20", "1"});
    return f;
}

class Exportacion : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        fs::create_directories(qtemp);
        tvtest::CreaCarpetaActual(datos);
        db.FijaNombre("Grupos");
        db.FijaCarpeta(datos);
        db.Abre();
        Llena();
    }
    void TearDown() override
    {
        db.Cierra();
        plat::OlvidaIndicesRegistrados();
    }

    // Three courses (ESO 1 by day and by night, BACH 2), placed types in four
    // groups (two types share one, one names a course that does not exist)
    // and the connections of ESO 1 by day.
    void Llena()
    {
        AnadeFilas(datos, "cursos",
                   {{{"N", "1"},
                     {"ABREV", "1A"},
                     {"TURNO", "D"},
                     {"NIVEL", "ESO"},
                     {"CURSO", "1"},
                     {"TNC", "DESO1"}},
                    {{"N", "2"},
                     {"ABREV", "1N"},
                     {"TURNO", "N"},
                     {"NIVEL", "ESO"},
                     {"CURSO", "1"},
                     {"TNC", "NESO1"}},
                    {{"N", "3"},
                     {"ABREV", "2B"},
                     {"TURNO", "D"},
                     {"NIVEL", "BACH"},
                     {"CURSO", "2"},
                     {"TNC", "DBACH2"}}});
        AnadeFilas(datos, "NomAsg",
                   {{{"N", "1"}, {"ABREV", "MAT"}, {"NOMBRE", "Matem\xE1ticas"}, {"ABREV8", "MATEMAT"}},
                    {{"N", "2"}, {"ABREV", "ing"}, {"NOMBRE", "Ingl\xE9s nuevo"}, {"ABREV8", "INGLES"}},
                    {{"N", "3"}, {"ABREV", "LEN"}, {"NOMBRE", "Lengua"}, {"ABREV8", "LENGUA"}}});
        AnadeFilas(datos, "asigcur",
                   {{{"N", "1"}, {"TNC", "DESO1"}, {"ASIG", "MAT"}, {"HORAS", "4"}, {"TIPO", "1"}},
                    {{"N", "2"}, {"TNC", "DESO1"}, {"ASIG", "LEN"}, {"HORAS", "3.5"}, {"TIPO", "3"}},
                    {{"N", "3"}, {"TNC", "DBACH2"}, {"ASIG", "FIS"}, {"HORAS", "2.5"}, {"TIPO", "1"}},
                    {{"N", "4"}, {"TNC", "NESO1"}, {"ASIG", "MAT"}, {"HORAS", "5"}, {"TIPO", "2"}}});
        AnadeFilas(datos, "prof",
                   {{{"N", "1"},
                     {"ABREV", "PGA"},
                     {"NOMBRE", "Pilar Garc\xED"
                                "a"},
                     {"DEPART", "Matem\xE1ticas"}},
                    {{"N", "2"}, {"ABREV", "JLO"}, {"NOMBRE", "Juan L\xF3pez"}, {"DEPART", "Lengua"}}});
        AnadeFilas(datos, "aulas", {{{"N", "1"}, {"ABREV", "A1"}, {"NOMBRE", "Aula 1"}, {"EDIFICIO", "B"}}});
        AnadeFilas(datos, "alum",
                   {Alumno("1", "X1", "DESO1", "A", false), Alumno("2", "X2", "DESO1", "B", false),
                    Alumno("3", "X3", "DFP9", "A", true)});
        AnadeFilas(datos, "grupos", {{{"N", "7"}, {"ABREV", "OLD"}, {"TNCG", "DESO9Z"}}});
        AnadeFilas(datos, "tipgrup",
                   {Tipo("1", "DESO1", "B", "b", "c"), Tipo("2", "DESO1", "A", "a", "b"),
                    Tipo("3", "DESO1", "A", "a", ""), Tipo("4", "DFP9", "A", "", ""),
                    Tipo("5", "NESO1", "A", "", ""), Tipo("6", "DBACH2", "XY", "", "")});
        AnadeFilas(
            datos, "conex",
            {{{"TNC", "DESO1"}, {"TNCCON", "DESO1a"}, {"CON", "a"}, {"GRUPO", "A"}, {"ASIGDIV", "MAT1"}},
             {{"TNC", "DESO1"}, {"TNCCON", "DESO1b"}, {"CON", "b"}, {"GRUPO", "A"}, {"ASIGDIV", "LEN1"}},
             {{"TNC", "DESO1"}, {"TNCCON", "DESO1c"}, {"CON", "c"}, {"GRUPO", "B"}, {"ASIGDIV", "LEN1"}}});
    }

    static Fila Tipo(const std::string& n, const std::string& tnc, const std::string& grupo,
                     const std::string& con1, const std::string& con2)
    {
        return {{"N", n},         {"TNC", tnc},     {"TNCG", tnc + grupo}, {"GRUPO", grupo},
                {"NALUM", "10"},  {"ASIG1", "MAT"}, {"DIV1", "1"},         {"CON1", con1},
                {"ASIG2", "LEN"}, {"DIV2", "1"},    {"CON2", con2}};
    }

    bool Exporta(std::string* error = nullptr) { return ExportaDatos(kBaseDatos, datos, qtemp, error); }

    tvtest::CarpetaTemporal dir;
    fs::path datos = dir / "Curso";
    fs::path qtemp = dir / "QTEMP";
    plat::BaseDatos db;
};

using F = std::map<std::string, std::string>;

} // namespace

// One row per distinct group of the placed types whose course exists, in TNCG
// order, numbered from 1; the letters cut to the table's widths.
TEST_F(Exportacion, RehaceGruposDesdeLosTiposColocados)
{
    RehaceGrupos();
    EXPECT_EQ(Lee(datos / "grupos.dbf", {"N", "ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "TNC", "TNCG"}),
              (Filas{F{{"N", "1"},
                       {"ABREV", "2BXY"},
                       {"TURNO", "D"},
                       {"NIVEL", "BACH"},
                       {"CURSO", "2"},
                       {"GRUPO", "X"},
                       {"TNC", "DBACH2"},
                       {"TNCG", "DBACH2XY"}},
                     F{{"N", "2"},
                       {"ABREV", "1AA"},
                       {"TURNO", "D"},
                       {"NIVEL", "ESO"},
                       {"CURSO", "1"},
                       {"GRUPO", "A"},
                       {"TNC", "DESO1"},
                       {"TNCG", "DESO1A"}},
                     F{{"N", "3"},
                       {"ABREV", "1AB"},
                       {"TURNO", "D"},
                       {"NIVEL", "ESO"},
                       {"CURSO", "1"},
                       {"GRUPO", "B"},
                       {"TNC", "DESO1"},
                       {"TNCG", "DESO1B"}},
                     F{{"N", "4"},
                       {"ABREV", "1NA"},
                       {"TURNO", "N"},
                       {"NIVEL", "ESO"},
                       {"CURSO", "1"},
                       {"GRUPO", "A"},
                       {"TNC", "NESO1"},
                       {"TNCG", "NESO1A"}}}));

    plat::Tabla tipgrup("Grupos", "tipgrup");
    tipgrup.VaciaTabla();
    RehaceGrupos();
    EXPECT_TRUE(Lee(datos / "grupos.dbf", {"N"}).empty());
}

// The connections go out as the placed types of every course need them,
// whatever step 5 last left in `conex` (one course's, or nothing once the
// folder was selected again): a row per subject with a division or a label.
TEST_F(Exportacion, LasConexionesSeRehacenDeLosTiposColocados)
{
    auto filas = [](const fs::path& archivo) {
        std::vector<std::string> v;
        for (const F& f : Lee(archivo, {"TNC", "TNCCON", "CON", "GRUPO", "ASIGDIV", "NALUM1"}))
            v.push_back(f.at("TNC") + "|" + f.at("TNCCON") + "|" + f.at("CON") + "|" + f.at("GRUPO") + "|" +
                        f.at("ASIGDIV") + "|" + f.at("NALUM1"));
        return v;
    };
    const std::vector<std::string> esperadas = {
        "DESO1|DESO1b|b|B|MAT .1|10", "DESO1|DESO1c|c|B|LEN .1|10",  "DESO1|DESO1a|a|A|MAT .1|10",
        "DESO1|DESO1b|b|A|LEN .1|10", "DESO1|DESO1a|a|A|MAT .1|10",  "DESO1|DESO1||A|LEN .1|10",
        "DFP9|DFP9||A|MAT .1|10",     "DFP9|DFP9||A|LEN .1|10",      "NESO1|NESO1||A|MAT .1|10",
        "NESO1|NESO1||A|LEN .1|10",   "DBACH2|DBACH2||XY|MAT .1|10", "DBACH2|DBACH2||XY|LEN .1|10"};
    for (const bool vacia : {false, true}) {
        SCOPED_TRACE(vacia ? "conex vaciada" : "conex de otra sesion");
        if (vacia) {
            plat::Tabla conex(kBaseDatos, "conex");
            conex.VaciaTabla();
        }
        std::string error;
        ASSERT_TRUE(Exporta(&error)) << error;
        EXPECT_EQ(filas(qtemp / "CONEX.DBF"), esperadas);
        EXPECT_EQ(filas(datos / "conex.dbf"), esperadas);
    }
}

TEST_F(Exportacion, ActualizaPorClaveOAnadeYRellenaGrupost)
{
    tvtest::EscribeTablasExternas(qtemp, Intercambio());
    ASSERT_FALSE(HasFatalFailure());
    std::string error;
    ASSERT_TRUE(Exporta(&error)) << error;

    // The first row of a key is updated, a key that differs in case is new,
    // rows without a source stay.
    EXPECT_EQ(
        Lee(qtemp / "AsigNomt.DBF", {"COD", "NOMBRE", "CODLARGO", "ESTAREA"}),
        (Filas{F{{"COD", "MAT"}, {"NOMBRE", "Matem\xE1ticas"}, {"CODLARGO", "MATEMAT"}, {"ESTAREA", "T"}},
               F{{"COD", "ING"}, {"NOMBRE", "Ingl\xE9s"}, {"CODLARGO", "INGL"}, {"ESTAREA", "F"}},
               F{{"COD", "OTR"}, {"NOMBRE", "Otra"}, {"CODLARGO", ""}, {"ESTAREA", ""}},
               F{{"COD", "ing"}, {"NOMBRE", "Ingl\xE9s nuevo"}, {"CODLARGO", "INGLES"}, {"ESTAREA", ""}},
               F{{"COD", "LEN"}, {"NOMBRE", "Lengua"}, {"CODLARGO", "LENGUA"}, {"ESTAREA", ""}}}));
    EXPECT_EQ(
        Lee(qtemp / "CURSOSt.DBF", {"ABREV", "TURNO", "NIVEL", "CURSO", "DESCRIP"}),
        (Filas{F{{"ABREV", "1A"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"DESCRIP", "Primero A"}},
               F{{"ABREV", "1N"}, {"TURNO", "N"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"DESCRIP", ""}},
               F{{"ABREV", "2B"}, {"TURNO", "D"}, {"NIVEL", "BACH"}, {"CURSO", "2"}, {"DESCRIP", ""}}}));
    // Both turns of ESO 1 share their rows: the night course, exported last,
    // wins MAT's hours; the duplicate row stays; whatever the subject's TIPO.
    EXPECT_EQ(
        Lee(qtemp / "ASIGCURt.DBF", {"NIVEL", "CURSO", "ASIG", "HORAS", "OPTATIVA"}),
        (Filas{F{{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "MAT"}, {"HORAS", "5"}, {"OPTATIVA", "F"}},
               F{{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "MAT"}, {"HORAS", "77"}, {"OPTATIVA", "T"}},
               F{{"NIVEL", "BACH"}, {"CURSO", "2"}, {"ASIG", "FIS"}, {"HORAS", "2.5"}, {"OPTATIVA", "F"}},
               F{{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "LEN"}, {"HORAS", "3.5"}, {"OPTATIVA", ""}}}));
    // Exactly the rebuilt groups, nothing of the earlier export.
    EXPECT_EQ(Lee(qtemp / "GRUPOST.DBF", {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "TUTOR"}),
              (Filas{F{{"ABREV", "2BXY"},
                       {"TURNO", "D"},
                       {"NIVEL", "BACH"},
                       {"CURSO", "2"},
                       {"GRUPO", "X"},
                       {"TUTOR", ""}},
                     F{{"ABREV", "1AA"},
                       {"TURNO", "D"},
                       {"NIVEL", "ESO"},
                       {"CURSO", "1"},
                       {"GRUPO", "A"},
                       {"TUTOR", ""}},
                     F{{"ABREV", "1AB"},
                       {"TURNO", "D"},
                       {"NIVEL", "ESO"},
                       {"CURSO", "1"},
                       {"GRUPO", "B"},
                       {"TUTOR", ""}},
                     F{{"ABREV", "1NA"},
                       {"TURNO", "N"},
                       {"NIVEL", "ESO"},
                       {"CURSO", "1"},
                       {"GRUPO", "A"},
                       {"TUTOR", ""}}}));
    EXPECT_EQ(VuelcaConPython(qtemp / "GRUPOST.DBF").size(), 4u) << "no deleted rows are left behind";
    EXPECT_EQ(
        Lee(qtemp / "PROFT.DBF", {"ABREV", "NOMBRE", "DEPART", "EMAIL"}),
        (Filas{F{{"ABREV", "PGA"},
                 {"NOMBRE", "Pilar Garc\xED"
                            "a"},
                 {"DEPART", "Matem\xE1ticas"},
                 {"EMAIL", "pg@ejemplo.es"}},
               F{{"ABREV", "PGA"}, {"NOMBRE", "Duplicado"}, {"DEPART", "Otro"}, {"EMAIL", "dup@ejemplo.es"}},
               F{{"ABREV", "JLO"}, {"NOMBRE", "Juan L\xF3pez"}, {"DEPART", "Lengua"}, {"EMAIL", ""}}}));
    EXPECT_EQ(Lee(qtemp / "AULAT.DBF", {"ABREV", "NOMBRE", "EDIFICIO", "PLAZAS"}),
              (Filas{F{{"ABREV", "A1"}, {"NOMBRE", "Aula 1"}, {"EDIFICIO", "B"}, {"PLAZAS", "30"}}}));

    // A student the system knows keeps its course there; a new one takes the
    // organiser's, or none when its course is unknown; cancelled ones too.
    const Filas alumnos =
        Lee(qtemp / "ALUMNOST.DBF", {"EXPED", "NOMBRE", "GRUPO", "TURNO", "NIVEL", "CURSO", "OPCION",
                                     "REPITE", "FNAC", "ASIG1", "DIV1", "ASIG20", "DIV20", "ASIG2"});
    ASSERT_EQ(alumnos.size(), 3u);
    const F comunes = {{"OPCION", "B"},   {"REPITE", "T"}, {"ASIG1", "MAT"}, {"DIV1", "2"},
                       {"ASIG20", "LEN"}, {"DIV20", "1"},  {"ASIG2", ""}};
    auto con = [&](F f) {
        f.insert(comunes.begin(), comunes.end());
        return f;
    };
    EXPECT_EQ(alumnos[0], con({{"EXPED", "X1"},
                               {"NOMBRE", "Alumno X1"},
                               {"GRUPO", "A"},
                               {"TURNO", "N"},
                               {"NIVEL", "ESO"},
                               {"CURSO", "1"},
                               {"FNAC", "20100101"}}));
    EXPECT_EQ(alumnos[1], con({{"EXPED", "X2"},
                               {"NOMBRE", "Alumno X2"},
                               {"GRUPO", "B"},
                               {"TURNO", "D"},
                               {"NIVEL", "ESO"},
                               {"CURSO", "1"},
                               {"FNAC", ""}}));
    EXPECT_EQ(alumnos[2], con({{"EXPED", "X3"},
                               {"NOMBRE", "Alumno X3"},
                               {"GRUPO", "A"},
                               {"TURNO", ""},
                               {"NIVEL", ""},
                               {"CURSO", ""},
                               {"FNAC", ""}}));
}

// Which exchange tables take part, what is copied, and what is refused
// before anything is written.
TEST_F(Exportacion, LasTablasQueHayDecidenQueSeEscribe)
{
    struct Caso
    {
        const char* que;
        std::function<void(const fs::path&)> prepara; // on the exchange folder, with the school's tables
        bool exito;
        const char* mensaje;
        std::function<void(const fs::path&)> comprueba;
    };
    auto quita = [](std::vector<const char*> archivos) {
        return [archivos](const fs::path& q) {
            for (const char* a : archivos)
                fs::remove(q / a);
        };
    };
    auto intacta = [](const char* archivo, size_t filas) {
        return [=](const fs::path& q) { EXPECT_EQ(VuelcaConPython(q / archivo).size(), filas) << archivo; };
    };
    const std::vector<Caso> casos = {
        {"CURSOSt sin ASIGCURt", quita({"ASIGCURt.DBF"}), true, "",
         [&](const fs::path& q) {
             intacta("CURSOSt.DBF", 1)(q);
             EXPECT_EQ(VuelcaConPython(q / "AsigNomt.DBF").size(), 5u);
             EXPECT_EQ(VuelcaConPython(q / "GRUPOST.DBF").size(), 4u);
         }},
        {"ASIGCURt sin CURSOSt", quita({"CURSOSt.DBF"}), true, "", intacta("ASIGCURt.DBF", 3)},
        {"ninguna tabla",
         quita({"AsigNomt.DBF", "CURSOSt.DBF", "ASIGCURt.DBF", "GRUPOST.DBF", "PROFT.DBF", "AULAT.DBF",
                "ALUMNOST.DBF"}),
         true, "",
         [&](const fs::path& q) {
             EXPECT_EQ(Lee(datos / "grupos.dbf", {"ABREV"}).size(), 4u);
             EXPECT_TRUE(plat::ExisteArchivo(q / "TIPGRUP.DBF"));
             EXPECT_TRUE(plat::ExisteArchivo(q / "CONEX.DBF"));
             // Index files are copied only where the data folder has them.
             EXPECT_FALSE(plat::ExisteArchivo(q / "TIPGRUP.MDX"));
             EXPECT_FALSE(fs::exists(q / "AsigNomt.DBF"));
         }},
        {"copias sobre nombres en minusculas",
         [](const fs::path& q) {
             plat::EscribeArchivoAtomico(q / "tipgrup.dbf", "viejo", plat::Enlace::Reemplaza);
             plat::EscribeArchivoAtomico(q / "Conex.Dbf", "viejo", plat::Enlace::Reemplaza);
         },
         true, "",
         [&](const fs::path& q) {
             EXPECT_FALSE(plat::ExisteArchivo(q / "TIPGRUP.DBF"));
             EXPECT_FALSE(plat::ExisteArchivo(q / "CONEX.DBF"));
             std::string a, b;
             ASSERT_TRUE(plat::LeeArchivo(q / "tipgrup.dbf", a));
             ASSERT_TRUE(plat::LeeArchivo(datos / "tipgrup.dbf", b));
             EXPECT_EQ(a, b);
             ASSERT_TRUE(plat::LeeArchivo(q / "Conex.Dbf", a));
             ASSERT_TRUE(plat::LeeArchivo(datos / "conex.dbf", b));
             EXPECT_EQ(a, b);
         }},
        {"ALUMNOST sin DIV20",
         [](const fs::path& q) {
             fs::remove(q / "ALUMNOST.DBF");
             tvtest::EscribeTablasExternas(q, {{"alumnost.dbf", tvtest::CamposAlumnosExternos("DIV20"), {}}});
         },
         false, "La tabla ALUMNOST de la carpeta de intercambio no tiene el campo DIV20.",
         [&](const fs::path& q) {
             // Refused before any write: not even the groups were rebuilt.
             intacta("AsigNomt.DBF", 3)(q);
             intacta("GRUPOST.DBF", 2)(q);
             EXPECT_EQ(Lee(datos / "grupos.dbf", {"ABREV"}), (Filas{F{{"ABREV", "OLD"}}}));
             EXPECT_FALSE(plat::ExisteArchivo(q / "TIPGRUP.DBF"));
         }},
        {"AULAT ilegible",
         [](const fs::path& q) {
             plat::EscribeArchivoAtomico(q / "AULAT.DBF", "no es una tabla", plat::Enlace::Reemplaza);
         },
         false, "La tabla AULAT de la carpeta de intercambio no se puede leer", intacta("PROFT.DBF", 2)},
        {"una copia que no se puede escribir",
         [](const fs::path& q) {
             plat::EscribeArchivoAtomico(q / "CONEX.DBF", "de solo lectura", plat::Enlace::Reemplaza);
             fs::permissions(q / "CONEX.DBF", fs::perms::owner_read | fs::perms::group_read);
         },
         false, "No se puede copiar",
         [&](const fs::path& q) { EXPECT_TRUE(plat::ExisteArchivo(q / "TIPGRUP.DBF")); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        fs::remove_all(qtemp);
        fs::create_directories(qtemp);
        tvtest::EscribeTablasExternas(qtemp, Intercambio());
        ASSERT_FALSE(HasFatalFailure());
        plat::Tabla grupos("Grupos", "grupos");
        grupos.VaciaTabla();
        AnadeFilas(datos, "grupos", {{{"N", "7"}, {"ABREV", "OLD"}, {"TNCG", "DESO9Z"}}});
        c.prepara(qtemp);
        std::string error;
        EXPECT_EQ(Exporta(&error), c.exito) << error;
        EXPECT_NE(error.find(c.mensaje), std::string::npos) << error;
        c.comprueba(qtemp);
    }
}

// A copy the disk refuses names the school's table, the folder it comes
// from and the exchange folder, with the system's reason: never a work name
// of the exchange folder, nor a reason dropped.
TEST_F(Exportacion, UnaCopiaQueFallaDiceLaTablaYElMotivo)
{
    fs::create_directories(qtemp);
    tvtest::EscribeTablasExternas(qtemp, Intercambio());
    ASSERT_FALSE(HasFatalFailure());
    std::string error;
    {
        const auto sonda =
            tvtest::Instalado(plat::InstalaSondaDisco, [](plat::PasoDisco p, const fs::path& a) {
                return p != plat::PasoDisco::Escritura ||
                       plat::MinusculasAscii(a.filename().string()).rfind("tipgrup.", 0) != 0;
            });
        EXPECT_FALSE(Exporta(&error));
    }
    const std::string tabla = plat::BuscaEnCarpeta(datos, "TIPGRUP.DBF").filename().string();
    EXPECT_EQ(error.rfind("No se puede copiar la tabla " + tabla + " de " + datos.string() +
                              " en la carpeta de intercambio " + qtemp.string() + ": ",
                          0),
              0u)
        << error;
    EXPECT_NE(error.find(plat::TextoErrorSistema(ENOSPC)), std::string::npos) << error;
}

// The export with each look it makes failing in turn, once: it is never "OK" with a table of the exchange
// folder left as the previous export's or empty; refused, it says why.
TEST_F(Exportacion, UnaMiradaFallidaNoDaPorHechaLaExportacion)
{
    tvtest::EscribeTablasExternas(qtemp, Intercambio());
    ASSERT_FALSE(HasFatalFailure());
    // What a previous export left, which this one must replace.
    ASSERT_TRUE(
        plat::EscribeArchivoAtomico(qtemp / "TIPGRUP.DBF", "de la anterior", plat::Enlace::Reemplaza));
    const tvtest::FotoCarpeta previa = tvtest::Fotografia(qtemp);
    const auto ponPrevia = [&] {
        fs::remove_all(qtemp);
        fs::create_directories(qtemp);
        for (const auto& [rel, bytes] : previa)
            ASSERT_TRUE(plat::EscribeArchivoAtomico(qtemp / rel, bytes, plat::Enlace::Reemplaza));
    };
    int miradas = 0;
    std::string error;
    {
        const tvtest::FalloEnDisco cuenta(tvtest::LlamadaDisco::Estado, {}, INT_MAX);
        ASSERT_TRUE(Exporta(&error)) << error;
        miradas = cuenta.Vistas();
    }
    const tvtest::FotoCarpeta hecha = tvtest::Fotografia(qtemp);
    ASSERT_NE(hecha.at("TIPGRUP.DBF"), "de la anterior");
    // Too many files open is told as a disk error is (the course's own test
    // takes both): one error at every look keeps the test short.
    for (const int err : {EIO})
        for (int k = 1; k <= miradas; ++k) {
            SCOPED_TRACE(plat::TextoErrorSistema(err) + " en la mirada " + std::to_string(k));
            ponPrevia();
            error.clear();
            bool hecho = false;
            {
                const tvtest::FalloEnDisco falla(tvtest::LlamadaDisco::Estado, {}, k, err);
                hecho = Exporta(&error);
                ASSERT_TRUE(falla.Fallo());
            }
            if (hecho)
                EXPECT_EQ(tvtest::Fotografia(qtemp), hecha);
            else
                EXPECT_NE(error.find(plat::TextoErrorSistema(err)), std::string::npos) << error;
            if (HasFailure()) return;
        }
}

// The index files go to the exchange folder as the tables do, under the
// lock of their table: a table of the data folder that another program
// keeps (stopped while it holds it) stops the export after the bounded wait
// (at its first read of the table, which the groups are rebuilt from, as
// at the copy), named as in use, and the exchange folder's copies of it
// keep their bytes and their files; once that program is gone the export
// goes through.
TEST_F(Exportacion, UnaTablaRetenidaNoSeCopiaNiSuIndice)
{
    tvtest::EscribeTablasExternas(qtemp, Intercambio());
    ASSERT_FALSE(HasFatalFailure());
    const fs::path tipgrup = plat::BuscaEnCarpeta(datos, "TIPGRUP.DBF");
    ASSERT_TRUE(plat::EscribeArchivoAtomico(datos / "TIPGRUP.MDX", "indice", plat::Enlace::Reemplaza));
    for (const char* n : {"TIPGRUP.DBF", "TIPGRUP.MDX"})
        ASSERT_TRUE(plat::EscribeArchivoAtomico(qtemp / n, "de antes", plat::Enlace::Reemplaza));
    const auto nodos = [&] {
        std::vector<ino_t> v;
        for (const char* n : {"TIPGRUP.DBF", "TIPGRUP.MDX"}) {
            struct stat st
            {
            };
            v.push_back(::stat((qtemp / n).c_str(), &st) == 0 ? st.st_ino : 0);
        }
        return v;
    };
    const std::vector<ino_t> antes = nodos();
    const auto espera = tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(200));
    tvtest::DuenoDetenido dueno(tipgrup);
    ASSERT_TRUE(dueno.Detenido());
    std::string error;
    EXPECT_FALSE(Exporta(&error));
    // Stopped at the held table, whichever comes first: the hold of the
    // tables the export writes, or the read of the rows it copies.
    EXPECT_NE(error.find(tipgrup.filename().string()), std::string::npos) << error;
    EXPECT_NE(error.find(plat::TextoCerrojoOcupado()), std::string::npos) << error;
    for (const char* n : {"TIPGRUP.DBF", "TIPGRUP.MDX"}) {
        std::string bytes;
        EXPECT_TRUE(plat::LeeArchivo(qtemp / n, bytes) && bytes == "de antes") << n;
    }
    EXPECT_EQ(nodos(), antes);

    dueno.Mata();
    EXPECT_TRUE(Exporta(&error)) << error;
    std::string copia;
    EXPECT_TRUE(plat::LeeArchivo(qtemp / "TIPGRUP.MDX", copia) && copia == "indice");
}

// Any table the export reads or writes, in the course's folder or in the
// exchange folder, kept by another program: the export names it, where it
// is, as in use, and leaves every file of both folders with its bytes and
// inode (no exchange table updated, no group rebuilt, before it meets the
// held one); once the holder is gone it exports.
TEST_F(Exportacion, UnaTablaRetenidaDeCualquierCarpetaNoDejaCambiarNinguna)
{
    tvtest::EscribeTablasExternas(qtemp, Intercambio());
    ASSERT_FALSE(HasFatalFailure());
    std::string error;
    ASSERT_TRUE(Exporta(&error)) << error; // TIPGRUP and CONEX there too
    std::vector<fs::path> tablas;
    for (const fs::path& carpeta : {datos, qtemp})
        for (const auto& e : fs::directory_iterator(carpeta))
            if (plat::IgualesSinCasoAscii(e.path().extension().string(), ".dbf")) tablas.push_back(e.path());
    ASSERT_GE(tablas.size(), 9u + 9u);
    const auto espera = tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(150));
    int retenidas = 0;
    for (const fs::path& tabla : tablas) {
        SCOPED_TRACE(tabla.string());
        tvtest::DuenoDetenido dueno(tabla);
        ASSERT_TRUE(dueno.Detenido());
        const auto antes = tvtest::HuellaCarpetas({datos, qtemp});
        // The course's tables the export neither reads nor writes are no
        // business of its.
        if (Exporta(&error)) continue;
        ++retenidas;
        EXPECT_TRUE(tvtest::HuellaCarpetas({datos, qtemp}) == antes);
        EXPECT_NE(error.find(tabla.filename().string()), std::string::npos) << error;
        EXPECT_NE(
            error.find(tabla.parent_path() == datos ? " de " + datos.string() : "carpeta de intercambio"),
            std::string::npos)
            << error;
        EXPECT_NE(error.find(plat::TextoCerrojoOcupado()), std::string::npos) << error;
    }
    EXPECT_EQ(retenidas, 9 + 9);
    EXPECT_TRUE(Exporta(&error)) << error;
}

// An index file copied over a symbolic link in the exchange folder takes
// the link's place: the file it points to, elsewhere, stays as it was.
TEST_F(Exportacion, UnIndiceNoSeCopiaAtravesDeUnEnlace)
{
    tvtest::EscribeTablasExternas(qtemp, Intercambio());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(plat::EscribeArchivoAtomico(datos / "TIPGRUP.MDX", "indice", plat::Enlace::Reemplaza));
    const fs::path fuera = datos.parent_path() / "fuera.mdx";
    ASSERT_TRUE(plat::EscribeArchivoAtomico(fuera, "ajeno", plat::Enlace::Reemplaza));
    fs::create_symlink(fuera, qtemp / "TIPGRUP.MDX");
    std::string error;
    ASSERT_TRUE(Exporta(&error)) << error;
    EXPECT_FALSE(fs::is_symlink(qtemp / "TIPGRUP.MDX"));
    std::string bytes;
    EXPECT_TRUE(plat::LeeArchivo(qtemp / "TIPGRUP.MDX", bytes) && bytes == "indice") << bytes;
    EXPECT_TRUE(plat::LeeArchivo(fuera, bytes) && bytes == "ajeno") << bytes;
}

// A folder, a pipe or a link to a device at the name of an exchange table
// the export updates, or of one it copies there, is named as no file before
// anything is written: the exchange folder and the data folder stay as they
// were, and the pipe is never waited on.
TEST_F(Exportacion, LoQueNoEsUnArchivoEnLugarDeUnaTablaSeNombraYNoCambiaNada)
{
    tvtest::EscribeTablasExternas(qtemp, Intercambio());
    ASSERT_FALSE(HasFatalFailure());
    for (const char* tabla : {"PROFT.DBF", "TIPGRUP.DBF"}) {
        SCOPED_TRACE(tabla);
        const fs::path ruta = qtemp / tabla;
        tvtest::EnCadaNoArchivo(ruta, {qtemp, datos}, [&] {
            std::string error;
            EXPECT_FALSE(Exporta(&error));
            EXPECT_NE(error.find(ruta.string()), std::string::npos) << error;
            EXPECT_NE(error.find("no es un archivo"), std::string::npos) << error;
        });
    }
}

// What is no file at a course table's name stops the export saying what it
// is and in which data folder, before anything is written.
TEST_F(Exportacion, LoQueNoEsUnArchivoEnLugarDeUnaTablaDelCursoSeNombraConSuCarpeta)
{
    tvtest::EscribeTablasExternas(qtemp, Intercambio());
    ASSERT_FALSE(HasFatalFailure());
    const fs::path ruta = datos / "alum.dbf";
    tvtest::EnCadaNoArchivo(ruta, {qtemp, datos}, [&] {
        const std::string que = plat::TextoNoEsArchivo(ruta);
        std::string error;
        EXPECT_FALSE(Exporta(&error));
        EXPECT_EQ(error,
                  "Error al exportar la tabla ALUMNOST: Tabla alum.dbf de " + datos.string() + ": " + que);
        EXPECT_NE(que, "no es un archivo");
    });
}

// An exchange table the export writes whose name is a symbolic link to a file
// elsewhere (the groups it updates, the types it copies) is written in the
// link's place: the file it pointed to stays as it was. A dangling link is
// replaced too, and nothing is made where it pointed.
TEST_F(Exportacion, UnEnlaceEnLugarDeUnaTablaSeSustituyeYSuDestinoQueda)
{
    tvtest::EscribeTablasExternas(qtemp, Intercambio());
    ASSERT_FALSE(HasFatalFailure());
    const fs::path fuera = dir / "fuera";
    fs::create_directories(fuera);
    fs::rename(qtemp / "GRUPOST.DBF", fuera / "GRUPOST.DBF");
    fs::create_symlink(fuera / "GRUPOST.DBF", qtemp / "GRUPOST.DBF");
    plat::CreaArchivoDbf(fuera / "TIPGRUP.DBF", {{"N", plat::TipoCampo::Entero, 0}});
    fs::create_symlink(fuera / "TIPGRUP.DBF", qtemp / "TIPGRUP.DBF");
    fs::create_symlink(dir / "no-existe" / "CONEX.DBF", qtemp / "CONEX.DBF");
    const tvtest::FotoCarpeta antes = tvtest::Fotografia(fuera);
    std::string error;
    ASSERT_TRUE(Exporta(&error)) << error;
    EXPECT_EQ(tvtest::Fotografia(fuera), antes);
    EXPECT_FALSE(fs::exists(dir / "no-existe"));
    for (const char* t : {"GRUPOST.DBF", "TIPGRUP.DBF", "CONEX.DBF"}) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(fs::is_symlink(qtemp / t));
        EXPECT_TRUE(fs::is_regular_file(qtemp / t));
    }
    EXPECT_FALSE(Lee(qtemp / "GRUPOST.DBF", {"GRUPO"}).empty());
}

// Which exchange tables a folder holds depends on the converter: one left
// because its file is missing is listed, but the user is told only when no
// table at all was updated (an empty or wrong folder), each named with why.
TEST_F(Exportacion, AvisaSoloSiNoActualizaNingunaTabla)
{
    struct Caso
    {
        std::vector<const char*> quitar;
        std::vector<std::string> omitidas;
        std::vector<std::string> lineas; // of the message, after its first; none: no message
    };
    const std::string carpeta = qtemp.string();
    const std::vector<Caso> casos = {
        {{}, {}, {}},
        {{"ASIGCURt.DBF"}, {"CURSOSt", "ASIGCURt"}, {}},
        {{"CURSOSt.DBF", "PROFT.DBF"}, {"CURSOSt", "ASIGCURt", "PROFT"}, {}},
        {{"AsigNomt.DBF", "CURSOSt.DBF", "ASIGCURt.DBF", "GRUPOST.DBF", "PROFT.DBF", "AULAT.DBF",
          "ALUMNOST.DBF"},
         {"AsigNomt", "CURSOSt", "ASIGCURt", "GRUPOST", "PROFT", "AULAT", "ALUMNOST"},
         {"- AsigNomt (no est\xE1 en la carpeta)", "- CURSOSt (no est\xE1 en la carpeta)",
          "- ALUMNOST (no est\xE1 en la carpeta)"}},
        {{"AsigNomt.DBF", "ASIGCURt.DBF", "GRUPOST.DBF", "PROFT.DBF", "AULAT.DBF", "ALUMNOST.DBF"},
         {"AsigNomt", "CURSOSt", "ASIGCURt", "GRUPOST", "PROFT", "AULAT", "ALUMNOST"},
         {"- CURSOSt (solo se actualiza junto con ASIGCURt)", "- ASIGCURt (no est\xE1 en la carpeta)"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.quitar.size());
        fs::remove_all(qtemp);
        fs::create_directories(qtemp);
        tvtest::EscribeTablasExternas(qtemp, Intercambio());
        ASSERT_FALSE(HasFatalFailure());
        for (const char* a : c.quitar)
            fs::remove(qtemp / a);
        std::string error;
        std::vector<std::string> omitidas = {"de antes"};
        ASSERT_TRUE(ExportaDatos(kBaseDatos, datos, qtemp, &error, &omitidas)) << error;
        EXPECT_EQ(omitidas, c.omitidas);
        const std::string m = MensajeTablasOmitidas(qtemp, omitidas);
        if (c.lineas.empty()) {
            EXPECT_EQ(m, "");
            continue;
        }
        EXPECT_EQ(
            m.rfind("No se ha actualizado ninguna tabla de intercambio de la carpeta " + carpeta + ":", 0),
            0u)
            << m;
        for (const std::string& t : c.omitidas)
            EXPECT_NE(m.find("\n- " + t + " ("), std::string::npos) << t;
        for (const std::string& l : c.lineas)
            EXPECT_NE(m.find("\n" + l), std::string::npos) << l;
    }
}

// Without GRUPOST the organised groups never reach Tarvel, which imports them
// from there: the export updates the other tables and names that one.
TEST_F(Exportacion, SinLaTablaDeGruposLaNombra)
{
    for (const std::vector<const char*>& quitar :
         {std::vector<const char*>{"GRUPOST.DBF"}, std::vector<const char*>{"GRUPOST.DBF", "AULAT.DBF"}}) {
        SCOPED_TRACE(quitar.size());
        fs::remove_all(qtemp);
        fs::create_directories(qtemp);
        tvtest::EscribeTablasExternas(qtemp, Intercambio());
        ASSERT_FALSE(HasFatalFailure());
        for (const char* a : quitar)
            fs::remove(qtemp / a);
        std::string error;
        std::vector<std::string> omitidas;
        ASSERT_TRUE(ExportaDatos(kBaseDatos, datos, qtemp, &error, &omitidas)) << error;
        EXPECT_EQ(MensajeTablasOmitidas(qtemp, omitidas),
                  "No se han exportado los grupos: falta la tabla GRUPOST en la carpeta de intercambio " +
                      qtemp.string() + ", de la que Tarvel los importa.");
        const Filas prof = Lee(qtemp / "PROFT.DBF", {"NOMBRE"});
        ASSERT_FALSE(prof.empty());
        EXPECT_EQ(prof[0], (F{{"NOMBRE", "Pilar Garc\xED"
                                         "a"}}))
            << "the other tables are updated";
    }
}

// Rows deleted in the organiser's tables (and GRUPOST's rows of before) are
// not in what the export writes for the other programs: a reader that does
// not look at the deletion mark counts only the rows there are.
TEST_F(Exportacion, LoEscritoParaOtrosProgramasNoTieneRegistrosBorrados)
{
    auto borra = [&](const char* tabla, int fila) {
        plat::Tabla t(kBaseDatos, tabla);
        t.Abre();
        t.Primero();
        for (int i = 0; i < fila; ++i)
            t.Siguiente();
        t.Borra();
    };
    borra("tipgrup", 2);
    borra("conex", 0);
    tvtest::EscribeTablasExternas(qtemp, Intercambio());
    ASSERT_FALSE(HasFatalFailure());
    std::string error;
    ASSERT_TRUE(Exporta(&error)) << error;
    // The connections are those of the five placed types left, two subjects each.
    const std::map<std::string, size_t> filas = {
        {"TIPGRUP.DBF", 5u}, {"CONEX.DBF", 10u}, {"GRUPOST.DBF", 4u}};
    for (const auto& [archivo, n] : filas) {
        SCOPED_TRACE(archivo);
        const tvtest::VolcadoExterno externo = tvtest::VuelcaConPython(qtemp / archivo);
        EXPECT_EQ(externo.size(), n);
        for (const auto& f : externo)
            EXPECT_EQ(f.count("*"), 0u);
    }
    // The organiser's own tables keep their deleted rows until it packs them.
    EXPECT_EQ(tvtest::VuelcaConPython(datos / "tipgrup.dbf").size(), 6u);
}

TEST_F(Exportacion, SinCarpetaDeIntercambioNoExportaNada)
{
    fs::remove_all(qtemp);
    std::string error;
    EXPECT_FALSE(Exporta(&error));
    EXPECT_EQ(error, "No existe la carpeta de intercambio " + qtemp.string() + ".");
    EXPECT_FALSE(fs::exists(qtemp));
    EXPECT_EQ(Lee(datos / "grupos.dbf", {"ABREV"}), (Filas{F{{"ABREV", "OLD"}}}));
}

// What the export leaves reads the same through another reader and through
// ours, and holds together the way the timetable generator reads it: every
// type's group is in GRUPOST, every connection label of a type is in CONEX.
TEST_F(Exportacion, IdaYVueltaConOtroLector)
{
    tvtest::EscribeTablasExternas(qtemp, Intercambio());
    ASSERT_FALSE(HasFatalFailure());
    std::string error;
    ASSERT_TRUE(Exporta(&error)) << error;

    for (const char* archivo : {"TIPGRUP.DBF", "CONEX.DBF", "GRUPOST.DBF", "AsigNomt.DBF", "CURSOSt.DBF",
                                "ASIGCURt.DBF", "PROFT.DBF", "AULAT.DBF", "ALUMNOST.DBF"}) {
        SCOPED_TRACE(archivo);
        const tvtest::VolcadoExterno externo = tvtest::VuelcaConPython(qtemp / archivo);
        plat::Tabla t(qtemp.string(), archivo);
        t.Abre();
        ASSERT_EQ(static_cast<size_t>(t.NumRegistros()), externo.size());
        size_t i = 0;
        for (t.Primero(); !t.Eof(); t.Siguiente(), ++i) {
            EXPECT_EQ(externo[i].count("*"), 0u);
            for (int k = 0; k < t.NumCampos(); ++k) {
                const plat::Campo& c = t.Campos(k);
                const std::string& suyo = externo[i].at(c.Nombre());
                if (c.Tipo() == plat::TipoCampo::Caracter)
                    EXPECT_EQ(c.ComoTexto(), suyo) << c.Nombre();
                else if (c.Tipo() == plat::TipoCampo::Logico)
                    EXPECT_EQ(c.EsNulo() ? "" : c.ComoLogico() ? "T" : "F", suyo) << c.Nombre();
                else
                    EXPECT_EQ(c.EsNulo() ? std::string() : std::to_string(c.ComoFlotante()),
                              suyo.empty() ? suyo : std::to_string(std::stod(suyo)))
                        << c.Nombre();
            }
        }
    }

    // Every group of a type is found by turn, level, year and group.
    std::map<std::string, std::string> grupos;
    for (const auto& g : tvtest::VuelcaConPython(qtemp / "GRUPOST.DBF"))
        grupos[g.at("TURNO") + g.at("NIVEL") + g.at("CURSO") + g.at("GRUPO")] = g.at("ABREV");
    plat::Tabla conex(qtemp.string(), "CONEX");
    conex.Abre();
    conex.FijaIndice("TNCCON");
    int etiquetas = 0;
    for (const auto& t : tvtest::VuelcaConPython(qtemp / "TIPGRUP.DBF")) {
        if (t.at("TNC") == "DFP9") continue; // its course is gone: no group for it
        SCOPED_TRACE(t.at("TNCG"));
        // The group letter is one character in the groups.
        EXPECT_EQ(grupos.count(t.at("TNCG").substr(0, t.at("TNC").size() + 1)), 1u);
        for (int n = 1; n <= 20; ++n) {
            const std::string con = t.at("CON" + std::to_string(n));
            if (con.empty()) continue;
            EXPECT_TRUE(conex.BuscaClave({t.at("TNC") + con})) << con;
            ++etiquetas;
        }
    }
    EXPECT_EQ(etiquetas, 5);
}
