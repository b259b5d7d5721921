// The import of a school year from exchange tables written by another
// program (python3-dbf, with widths and fields of its own): the values and
// numbering of every table, the first counts, the checks that refuse an
// unusable exchange folder before anything changes, and the swap that keeps
// a folder as it was when the import fails late.
#include "organiser/Importacion.h"

#include "common/CarpetaGrupos.h"
#include "common/FalloEnDisco.h"
#include "common/FotoCarpeta.h"
#include "common/NoArchivo.h"
#include "common/RegistroFalso.h"
#include "common/SoloLectura.h"
#include "common/TablasExternas.h"
#include "organiser/Carpetas.h"
#include "organiser/Esquema.h"
#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <functional>
#include <map>

namespace fs = std::filesystem;
using namespace organizador;
using tvtest::TablaExterna;

namespace {

using tvtest::kExternaAsigCur;
using tvtest::kExternaAsigNomt;
using tvtest::kExternaAulas;
using tvtest::kExternaCursos;
using tvtest::kExternaGrupos;
using tvtest::kExternaProf;

// `n` students of a course, numbered from `desde`, each taking `asigs`.
void Alumnos(TablaExterna& t, const std::string& turno, const std::string& nivel, const std::string& curso,
             int n, const std::vector<std::string>& asigs, int desde)
{
    for (int i = 0; i < n; ++i) {
        const std::string num = std::to_string(desde + i);
        t.filas.push_back(tvtest::FilaAlumnoExterna(
            {"X" + num, "Alumno " + num, "Z", turno, nivel, curso, "B", i % 2 ? "F" : "T", "20100101"}, asigs,
            std::vector<std::string>(20, "q")));
    }
}

// The school as the converter leaves it. Courses: 1A (day, ESO 1, 29
// students), 1N (night, ESO 1, 30), 2B (BACH 2, none) and 3C (ESO 3, 61, all
// taking MAT). ASIGCURt has a row for a level no course has.
std::vector<TablaExterna> Escuela(bool grupt = true, bool aulat = true)
{
    std::vector<TablaExterna> v;
    v.push_back({"AsigNomt.DBF",
                 kExternaAsigNomt,
                 {{"MAT", "Matem\xE1ticas", "MATEMAT", "F"},
                  {"LEN", "Lengua castellana y literatura espa\xF1ola", "LENGUA", ""},
                  {"INGLES", "Ingl\xE9s", "INGLESAVANZ", "T"}}});
    v.push_back({"CURSOSt.DBF",
                 kExternaCursos,
                 {{"1A", "D", "ESO", "1", "Primero de ESO"},
                  {"1N", "N", "ESO", "1", "Primero nocturno"},
                  {"2B", "D", "BACH", "2", "Segundo de Bachillerato"},
                  {"3C", "D", "ESO", "3", ""}}});
    v.push_back({"ASIGCURt.DBF",
                 kExternaAsigCur,
                 {{"ESO", "1", "MAT", "4", "F"},
                  {"FP", "1", "MAT", "5", "F"},
                  {"ESO", "1", "LEN", "3.5", "F"},
                  {"BACH", "2", "MAT", "4.5", "T"},
                  {"ESO", "3", "MAT", "4", ""}}});
    if (grupt)
        v.push_back({"GRUPT.DBF",
                     kExternaGrupos,
                     {{"1AA", "D", "ESO", "1", "A", "Tutor 1"}, {"1NA", "N", "ESO", "1", "A", ""}}});
    v.push_back({"PROFT.DBF",
                 kExternaProf,
                 {{"PGA",
                   "Pilar Garc\xED"
                   "a",
                   "Matem\xE1ticas", "pg@ejemplo.es"},
                  {"JLO", "Juan L\xF3pez", "Lengua", ""}}});
    if (aulat)
        v.push_back(
            {"AULAT.DBF", kExternaAulas, {{"A1", "Aula 1", "B", "30"}, {"LAB", "Laboratorio", "", "20"}}});
    TablaExterna alum{"ALUMNOST.DBF", tvtest::CamposAlumnosExternos(), {}};
    Alumnos(alum, "D", "ESO", "1", 29, {"MAT", "LEN"}, 1);
    Alumnos(alum, "N", "ESO", "1", 30, {"LEN", "MAT"}, 100);
    Alumnos(alum, "D", "ESO", "3", 61, {"MAT"}, 200);
    v.push_back(alum);
    return v;
}

using Filas = tvtest::FilasTexto;
using tvtest::LeeFilas;

int NumFilas(const fs::path& carpeta, const std::string& tabla)
{
    plat::Tabla t(carpeta.string(), tabla);
    t.Abre();
    return t.NumRegistros();
}

// "30,30,0,..." of NMAXAL1..NMAXAL30: the first `g` hold 30.
bool Plazas(const std::map<std::string, std::string>& f, int g)
{
    for (int i = 1; i <= 30; ++i)
        if (f.at("NMAXAL" + std::to_string(i)) != (i <= g ? "30" : "0")) return false;
    return true;
}

std::vector<std::string> ConPlazas(std::vector<std::string> v)
{
    for (int i = 1; i <= 30; ++i)
        v.push_back("NMAXAL" + std::to_string(i));
    return v;
}

class Importacion : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        fs::create_directories(intercambio);
        e.CarpetaPrograma = programa.Ruta();
        RegistraIndicesGrupos();
    }
    void TearDown() override
    {
        db.Cierra();
        plat::OlvidaIndicesRegistrados();
    }

    bool Importa(const std::string& nombre, std::string* error = nullptr)
    {
        return ImportaDatos(e, db, programa / nombre, intercambio, error);
    }

    // A folder in use, with one course and a file of the user's beside it.
    fs::path CarpetaEnUso(const std::string& nombre)
    {
        const fs::path d = programa / nombre;
        tvtest::CreaCarpetaActual(d);
        tvtest::AnadeFilas(d, "cursos",
                           {{{"N", "1"},
                             {"ABREV", "9Z"},
                             {"TURNO", "D"},
                             {"NIVEL", "ESO"},
                             {"CURSO", "1"},
                             {"TNC", "DESO1"}}});
        plat::EscribeArchivoAtomico(d / "notas.txt", "mias", plat::Enlace::Reemplaza);
        EXPECT_TRUE(SeleccionaCarpeta(e, db, d));
        return d;
    }

    tvtest::CarpetaTemporal programa;
    fs::path intercambio = programa / "QTEMP";
    EstadoOrganizador e;
    plat::BaseDatos db;
    plat::Contestador cajas;
};

} // namespace

TEST_F(Importacion, LlenaLasTablasConLosValoresYLaNumeracion)
{
    tvtest::EscribeTablasExternas(intercambio, Escuela());
    ASSERT_FALSE(HasFatalFailure());
    std::string error;
    ASSERT_TRUE(Importa("Curso 2025", &error)) << error;
    const fs::path d = programa / "Curso 2025";
    EXPECT_EQ(e.CarpetaDatos, d);
    EXPECT_EQ(e.CarpetaActual, TextoCarpeta(d));
    EXPECT_TRUE(db.Abierta());
    EXPECT_EQ(db.Carpeta(), d);
    EXPECT_TRUE(cajas.Cajas().empty());

    using F = std::map<std::string, std::string>;
    // Texts cut to the organiser's widths.
    EXPECT_EQ(LeeFilas(d, "NomAsg", {"N", "ABREV", "NOMBRE", "ABREV8"}),
              (Filas{F{{"N", "1"}, {"ABREV", "MAT"}, {"NOMBRE", "Matem\xE1ticas"}, {"ABREV8", "MATEMAT"}},
                     F{{"N", "2"},
                       {"ABREV", "LEN"},
                       {"NOMBRE", "Lengua castellana y literatura espa\xF1ola"},
                       {"ABREV8", "LENGUA"}},
                     F{{"N", "3"}, {"ABREV", "INGL"}, {"NOMBRE", "Ingl\xE9s"}, {"ABREV8", "INGLESAV"}}}));

    const Filas cursos = LeeFilas(
        d, "cursos", ConPlazas({"N", "ABREV", "TURNO", "NIVEL", "CURSO", "TNC", "NGRUP", "MAXALUM"}));
    ASSERT_EQ(cursos.size(), 4u);
    // 29, 30, 0 and 61 students: 1, 2, 1 and 3 groups.
    const std::vector<std::pair<std::string, int>> esperados = {
        {"DESO1", 1}, {"NESO1", 2}, {"DBACH2", 1}, {"DESO3", 3}};
    for (size_t i = 0; i < cursos.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cursos[i].at("N"), std::to_string(i + 1));
        EXPECT_EQ(cursos[i].at("TNC"), esperados[i].first);
        EXPECT_EQ(cursos[i].at("NGRUP"), std::to_string(esperados[i].second));
        EXPECT_EQ(cursos[i].at("MAXALUM"), "30");
        EXPECT_TRUE(Plazas(cursos[i], esperados[i].second));
    }
    EXPECT_EQ(cursos[1].at("ABREV"), "1N");
    EXPECT_EQ(cursos[1].at("TURNO"), "N");
    EXPECT_EQ(cursos[2].at("NIVEL"), "BACH");
    EXPECT_EQ(cursos[2].at("CURSO"), "2");

    // Both turns of ESO 1 take the two ESO 1 rows; numbered across courses.
    const Filas asig = LeeFilas(d, "asigcur",
                                ConPlazas({"N", "TNC", "ASIG", "HORAS", "CUENTA", "MOSTRAR", "TIPO", "NDIV",
                                           "NPROF", "MAXALUM", "CONTADOR", "BLOPT"}));
    struct Esperado
    {
        const char *tnc, *asig, *horas;
        int divisiones, grupos;
    };
    const Esperado filas[] = {{"DESO1", "MAT", "4", 1, 1},    {"DESO1", "LEN", "3.5", 1, 1},
                              {"NESO1", "MAT", "4", 2, 2},    {"NESO1", "LEN", "3.5", 2, 2},
                              {"DBACH2", "MAT", "4.5", 1, 1}, {"DESO3", "MAT", "4", 3, 3}};
    ASSERT_EQ(asig.size(), std::size(filas));
    for (size_t i = 0; i < asig.size(); ++i) {
        SCOPED_TRACE(i);
        const F& f = asig[i];
        EXPECT_EQ(f.at("N"), std::to_string(i + 1));
        EXPECT_EQ(f.at("TNC"), filas[i].tnc);
        EXPECT_EQ(f.at("ASIG"), filas[i].asig);
        EXPECT_EQ(std::stod(f.at("HORAS")), std::stod(filas[i].horas));
        EXPECT_EQ(f.at("CUENTA"), "T");
        EXPECT_EQ(f.at("MOSTRAR"), "T");
        EXPECT_EQ(f.at("TIPO"), "1");
        EXPECT_EQ(f.at("NDIV"), std::to_string(filas[i].divisiones));
        EXPECT_EQ(f.at("NPROF"), std::to_string(filas[i].divisiones));
        EXPECT_EQ(f.at("MAXALUM"), "30");
        EXPECT_EQ(f.at("CONTADOR"), "");
        EXPECT_EQ(f.at("BLOPT"), "");
        EXPECT_TRUE(Plazas(f, filas[i].grupos));
    }

    EXPECT_EQ(LeeFilas(d, "grupos", {"N", "ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "TNC", "TNCG"}),
              (Filas{F{{"N", "1"},
                       {"ABREV", "1AA"},
                       {"TURNO", "D"},
                       {"NIVEL", "ESO"},
                       {"CURSO", "1"},
                       {"GRUPO", "A"},
                       {"TNC", "DESO1"},
                       {"TNCG", "DESO1A"}},
                     F{{"N", "2"},
                       {"ABREV", "1NA"},
                       {"TURNO", "N"},
                       {"NIVEL", "ESO"},
                       {"CURSO", "1"},
                       {"GRUPO", "A"},
                       {"TNC", "NESO1"},
                       {"TNCG", "NESO1A"}}}));
    EXPECT_EQ(LeeFilas(d, "prof", {"N", "ABREV", "NOMBRE", "DEPART"}),
              (Filas{F{{"N", "1"},
                       {"ABREV", "PGA"},
                       {"NOMBRE", "Pilar Garc\xED"
                                  "a"},
                       {"DEPART", "Matem\xE1ticas"}},
                     F{{"N", "2"}, {"ABREV", "JLO"}, {"NOMBRE", "Juan L\xF3pez"}, {"DEPART", "Lengua"}}}));
    EXPECT_EQ(LeeFilas(d, "aulas", {"N", "ABREV", "NOMBRE", "EDIFICIO"}),
              (Filas{F{{"N", "1"}, {"ABREV", "A1"}, {"NOMBRE", "Aula 1"}, {"EDIFICIO", "B"}},
                     F{{"N", "2"}, {"ABREV", "LAB"}, {"NOMBRE", "Laboratorio"}, {"EDIFICIO", ""}}}));

    std::vector<std::string> camposAlum = {"N",   "EXPED",  "NOMBRE", "GRUPO",
                                           "TNC", "OPCION", "REPITE", "ANULAR"};
    for (int i = 1; i <= 20; ++i) {
        camposAlum.push_back("ASIG" + std::to_string(i));
        camposAlum.push_back("DIV" + std::to_string(i));
    }
    const Filas alum = LeeFilas(d, "alum", camposAlum);
    ASSERT_EQ(alum.size(), 120u);
    for (size_t i : {size_t{0}, size_t{1}, size_t{29}, size_t{119}}) {
        SCOPED_TRACE(i);
        const F& f = alum[i];
        EXPECT_EQ(f.at("N"), std::to_string(i + 1));
        EXPECT_EQ(f.at("TNC"), i < 29 ? "DESO1" : i < 59 ? "NESO1" : "DESO3");
        EXPECT_EQ(f.at("OPCION"), "B");
        EXPECT_EQ(f.at("GRUPO"), "");
        EXPECT_EQ(f.at("ANULAR"), "");
        for (int k = 1; k <= 20; ++k)
            EXPECT_EQ(f.at("DIV" + std::to_string(k)), "");
        EXPECT_EQ(f.at("ASIG3"), "");
    }
    EXPECT_EQ(alum[0].at("EXPED"), "X1");
    EXPECT_EQ(alum[0].at("NOMBRE"), "Alumno 1");
    EXPECT_EQ(alum[0].at("REPITE"), "T");
    EXPECT_EQ(alum[1].at("REPITE"), "F");
    EXPECT_EQ(alum[0].at("ASIG1"), "MAT");
    EXPECT_EQ(alum[0].at("ASIG2"), "LEN");
    EXPECT_EQ(alum[29].at("ASIG1"), "LEN");
    EXPECT_EQ(alum[29].at("EXPED"), "X100");

    for (const char* t : {"tipos", "tipos2", "tipgrup", "tipgrup2", "conex"})
        EXPECT_EQ(NumFilas(d, t), 0) << t;
    // Nothing of the work is left beside the tables.
    EXPECT_FALSE(fs::exists(d / ".importacion"));
}

// An exchange table is another program's: a record of a batch written in
// place forged onto it is never followed. The import reads the rows its
// header states and the file stays byte for byte as it was.
TEST_F(Importacion, UnRegistroDeDeshacerFalsoNoCambiaLaTablaNiLoImportado)
{
    tvtest::EscribeTablasExternas(intercambio, Escuela());
    ASSERT_FALSE(HasFatalFailure());
    int n = 0;
    for (const char* tabla : {"ALUMNOST.DBF", "PROFT.DBF"}) {
        const fs::path archivo = plat::BuscaEnCarpeta(intercambio, tabla);
        std::string original;
        ASSERT_TRUE(plat::LeeArchivo(archivo, original));
        for (const tvtest::RegistroFalso& r : tvtest::RegistrosFalsos()) {
            SCOPED_TRACE(std::string(tabla) + ", " + r.nombre);
            ASSERT_TRUE(plat::EscribeArchivoAtomico(archivo, original, plat::Enlace::Reemplaza));
            ASSERT_TRUE(r.anade(archivo));
            const std::string antes = tvtest::HuellaArchivo(archivo);
            const std::string carpeta = "Falsa " + std::to_string(++n);
            std::string error;
            if (Importa(carpeta, &error)) {
                EXPECT_EQ(NumFilas(programa / carpeta, "alum"), 120);
                EXPECT_EQ(NumFilas(programa / carpeta, "prof"), 2);
            } else {
                ADD_FAILURE() << error;
            }
            EXPECT_EQ(tvtest::HuellaArchivo(archivo), antes);
        }
        ASSERT_TRUE(plat::EscribeArchivoAtomico(archivo, original, plat::Enlace::Reemplaza));
    }
}

TEST_F(Importacion, SinGruptNiAulatEsasTablasQuedanVacias)
{
    tvtest::EscribeTablasExternas(intercambio, Escuela(false, false));
    ASSERT_FALSE(HasFatalFailure());
    std::string error;
    ASSERT_TRUE(Importa("Nueva Carpeta", &error)) << error;
    const fs::path d = programa / "Nueva Carpeta";
    EXPECT_EQ(NumFilas(d, "grupos"), 0);
    EXPECT_EQ(NumFilas(d, "aulas"), 0);
    EXPECT_EQ(NumFilas(d, "prof"), 2);
}

TEST_F(Importacion, TablasVaciasDanTablasVacias)
{
    tvtest::EscribeTablasExternas(intercambio, {{"AsigNomt.DBF", kExternaAsigNomt, {}},
                                                {"CURSOSt.DBF", kExternaCursos, {}},
                                                {"ASIGCURt.DBF", kExternaAsigCur, {}},
                                                {"PROFT.DBF", kExternaProf, {}},
                                                {"ALUMNOST.DBF", tvtest::CamposAlumnosExternos(), {}}});
    ASSERT_FALSE(HasFatalFailure());
    std::string error;
    ASSERT_TRUE(Importa("Vacia", &error)) << error;
    for (const TablaEsquema& t : EsquemaGrupos())
        EXPECT_EQ(NumFilas(programa / "Vacia", t.Nombre), 0) << t.Nombre;
}

// What the exchange folder lacks or holds badly is named before anything is
// touched: the folder in use keeps its tables and stays in use.
TEST_F(Importacion, UnaCarpetaDeIntercambioInservibleNoCambiaNada)
{
    struct Caso
    {
        const char* que;
        const char* quita;                 // file left out of the school
        std::vector<TablaExterna> cambios; // tables written in its place
        const char* basura;                // a file of nonsense under that name
        std::string mensaje;
    };
    const std::vector<Caso> casos = {
        {"sin AsigNomt", "AsigNomt.DBF", {}, nullptr, "Falta la tabla AsigNomt"},
        {"sin CURSOSt", "CURSOSt.DBF", {}, nullptr, "Falta la tabla CURSOSt"},
        {"sin ASIGCURt", "ASIGCURt.DBF", {}, nullptr, "Falta la tabla ASIGCURt"},
        {"sin PROFT", "PROFT.DBF", {}, nullptr, "Falta la tabla PROFT"},
        {"sin ALUMNOST", "ALUMNOST.DBF", {}, nullptr, "Falta la tabla ALUMNOST"},
        {"ALUMNOST sin ASIG7",
         "ALUMNOST.DBF",
         {{"alumnost.dbf", tvtest::CamposAlumnosExternos("ASIG7"), {}}},
         nullptr,
         "La tabla ALUMNOST de la carpeta de intercambio no tiene el campo ASIG7."},
        {"ASIGCURt sin HORAS",
         "ASIGCURt.DBF",
         {{"ASIGCURt.DBF", "NIVEL C(8); CURSO C(4); ASIG C(6)", {}}},
         nullptr,
         "La tabla ASIGCURt de la carpeta de intercambio no tiene el campo HORAS."},
        {"GRUPT sin GRUPO",
         "GRUPT.DBF",
         {{"GRUPT.DBF", "ABREV C(6); TURNO C(2); NIVEL C(8); CURSO C(4)", {}}},
         nullptr,
         "La tabla GRUPT de la carpeta de intercambio no tiene el campo GRUPO."},
        {"AsigNomt ilegible",
         "AsigNomt.DBF",
         {},
         "no es una tabla",
         "La tabla AsigNomt de la carpeta de intercambio no se puede leer"},
    };
    // Every case's exchange folder in one run of the other program.
    std::vector<TablaExterna> todas;
    for (size_t i = 0; i < casos.size(); ++i) {
        const fs::path q = intercambio / std::to_string(i);
        fs::create_directories(q);
        for (TablaExterna t : Escuela()) {
            if (t.archivo == casos[i].quita) continue;
            t.archivo = (q / t.archivo).string();
            todas.push_back(t);
        }
        for (TablaExterna t : casos[i].cambios) {
            t.archivo = (q / t.archivo).string();
            todas.push_back(t);
        }
        if (casos[i].basura)
            plat::EscribeArchivoAtomico(q / casos[i].quita, casos[i].basura, plat::Enlace::Reemplaza);
    }
    tvtest::EscribeTablasExternas(intercambio, todas);
    ASSERT_FALSE(HasFatalFailure());

    const fs::path enUso = CarpetaEnUso("Actual");
    for (size_t i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(casos[i].que);
        std::string error;
        EXPECT_FALSE(ImportaDatos(e, db, enUso, intercambio / std::to_string(i), &error));
        EXPECT_NE(error.find(casos[i].mensaje), std::string::npos) << error;
        EXPECT_EQ(e.CarpetaDatos, enUso);
        EXPECT_TRUE(db.Abierta());
        EXPECT_EQ(LeeFilas(enUso, "cursos", {"ABREV"}), (Filas{{{"ABREV", "9Z"}}}));
        EXPECT_FALSE(fs::exists(enUso / ".importacion"));
        // Nor is a new folder made for an import that cannot run.
        EXPECT_FALSE(ImportaDatos(e, db, programa / "Otra", intercambio / std::to_string(i), &error));
        EXPECT_FALSE(fs::exists(programa / "Otra"));
    }
    std::string error;
    EXPECT_FALSE(ImportaDatos(e, db, enUso, programa / "no existe", &error));
    EXPECT_NE(error.find("No existe la carpeta de intercambio"), std::string::npos) << error;
    EXPECT_EQ(e.CarpetaDatos, enUso);
}

// A folder, a pipe or a link to a device at an exchange table's name (one
// the import needs, one it may do without) is no table missing: the import
// names it as no file, changes nothing, makes no folder and never waits on
// the pipe.
TEST_F(Importacion, LoQueNoEsUnArchivoEnLugarDeUnaTablaSeNombraYNoCambiaNada)
{
    tvtest::EscribeTablasExternas(intercambio, Escuela());
    ASSERT_FALSE(HasFatalFailure());
    const fs::path enUso = CarpetaEnUso("Actual");
    for (const char* tabla : {"PROFT.DBF", "GRUPT.DBF"}) {
        SCOPED_TRACE(tabla);
        const fs::path ruta = intercambio / tabla;
        ASSERT_TRUE(plat::ExisteArchivo(ruta));
        tvtest::EnCadaNoArchivo(ruta, {programa.Ruta()}, [&] {
            std::string error, otra;
            EXPECT_FALSE(ImportaDatos(e, db, enUso, intercambio, &error));
            EXPECT_FALSE(ImportaDatos(e, db, programa / "Otra", intercambio, &otra));
            for (const std::string& m : {error, otra}) {
                EXPECT_NE(m.find(ruta.string()), std::string::npos) << m;
                EXPECT_NE(m.find("no es un archivo"), std::string::npos) << m;
            }
            EXPECT_EQ(e.CarpetaDatos, enUso);
        });
    }
}

// An exchange folder missing, or holding none of the tables the import reads
// (only tables of Tarvel's, a file of the user's), is named, with the tables
// looked for; the folder in use and the program folder stay byte for byte,
// and no folder is made for the import.
TEST_F(Importacion, SinCarpetaOSinNingunaTablaSeDiceYNoCambiaNada)
{
    const fs::path enUso = CarpetaEnUso("Actual");
    const std::string ruta = intercambio.string();
    struct Caso
    {
        const char* que;
        std::function<void()> prepara;
        std::string mensaje;
    };
    const std::vector<Caso> casos = {
        {"sin carpeta", [&] { fs::remove_all(intercambio); },
         "No existe la carpeta de intercambio " + ruta +
             ", donde se buscan las tablas que se importan (AsigNomt, CURSOSt, ASIGCURt, GRUPT, PROFT, "
             "AULAT, "
             "ALUMNOST)."},
        {"sin ninguna tabla",
         [&] {
             fs::create_directories(intercambio);
             tvtest::EscribeTablasExternas(intercambio,
                                           {{"TIPGRUP.DBF", "TNCG C(11); TNC C(9)", {{"DESO1A", "DESO1"}}}});
             plat::EscribeArchivoAtomico(intercambio / "notas.txt", "del usuario", plat::Enlace::Reemplaza);
         },
         "La carpeta de intercambio " + ruta +
             " no contiene ninguna de las tablas que se importan (AsigNomt, CURSOSt, ASIGCURt, GRUPT, PROFT, "
             "AULAT, ALUMNOST)."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        c.prepara();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(CompruebaImportacion(intercambio), c.mensaje);
        const tvtest::FotoCarpeta antes = tvtest::Fotografia(programa.Ruta());
        for (const fs::path& destino : {enUso, programa / "Otra"}) {
            std::string error;
            EXPECT_FALSE(ImportaDatos(e, db, destino, intercambio, &error));
            EXPECT_EQ(error, c.mensaje);
            EXPECT_EQ(e.CarpetaDatos, enUso);
            EXPECT_TRUE(db.Abierta());
        }
        EXPECT_EQ(tvtest::Fotografia(programa.Ruta()), antes);
    }
}

// An import into a new folder that cannot be made (its parent read-only)
// names the folder and the system's reason; the folder in use stays.
TEST_F(Importacion, UnaCarpetaQueNoSePuedeCrearDiceElMotivo)
{
    tvtest::EscribeTablasExternas(intercambio, Escuela());
    ASSERT_FALSE(HasFatalFailure());
    const fs::path enUso = CarpetaEnUso("Actual");
    const fs::path cerrada = programa / "cerrada";
    fs::create_directories(cerrada);
    tvtest::SoloLectura ro(cerrada);
    if (ro.Error() == 0) GTEST_SKIP() << "nothing here stops a write";
    std::string error;
    EXPECT_FALSE(ImportaDatos(e, db, cerrada / "Nueva", intercambio, &error));
    EXPECT_EQ("No se puede crear la carpeta " + (cerrada / "Nueva").string() + " (" +
                  plat::TextoErrorSistema(ro.Error()) + ")",
              error);
    EXPECT_EQ(e.CarpetaDatos, enUso);
    EXPECT_TRUE(db.Abierta());
}

// A failure once the tables are being built (here a number that is not one,
// or one with text after it) leaves the folder's tables and the folder in use
// as they were, and says which table, row, field and value.
TEST_F(Importacion, UnFalloTardioDejaLaCarpetaComoEstaba)
{
    const fs::path enUso = CarpetaEnUso("Actual");
    e.TurnoActual = "D";
    e.NivelActual = "ESO";
    e.CursoActual = "1";
    e.TncActual = "DESO1";
    for (const char* horas : {"cuatro", "4,5", "0x10", "3 h"}) {
        std::vector<TablaExterna> escuela = Escuela();
        for (TablaExterna& t : escuela)
            if (t.archivo == "ASIGCURt.DBF") {
                t.campos = "NIVEL C(8); CURSO C(4); ASIG C(6); HORAS C(6)";
                t.filas = {{"ESO", "1", "LEN", "3"}, {"ESO", "1", "MAT", horas}};
            }
        tvtest::EscribeTablasExternas(intercambio, escuela);
        ASSERT_FALSE(HasFatalFailure());

        for (const fs::path& destino : {enUso, programa / "Nueva"}) {
            SCOPED_TRACE(destino.string() + " " + horas);
            std::string error;
            EXPECT_FALSE(ImportaDatos(e, db, destino, intercambio, &error));
            for (const std::string& parte : {std::string("ASIGCURt"), std::string("fila 2"),
                                             std::string("HORAS"), "'" + std::string(horas) + "'"})
                EXPECT_NE(error.find(parte), std::string::npos) << error;
            EXPECT_EQ(e.CarpetaDatos, enUso);
            EXPECT_EQ(e.TncActual, "DESO1");
            EXPECT_TRUE(db.Abierta());
            EXPECT_EQ(LeeFilas(enUso, "cursos", {"ABREV"}), (Filas{{{"ABREV", "9Z"}}}));
            EXPECT_FALSE(fs::exists(enUso / ".importacion"));
            EXPECT_FALSE(fs::exists(programa / "Nueva"));
        }
    }
}

// Importing into the folder in use rebuilds its twelve tables, whatever the
// case of their file names; its other files stay. The working course stays
// when the new courses have it.
TEST_F(Importacion, EnLaCarpetaEnUsoRehaceSusTablasYDejaLoDemas)
{
    tvtest::EscribeTablasExternas(intercambio, Escuela());
    ASSERT_FALSE(HasFatalFailure());
    const fs::path enUso = programa / "Actual";
    tvtest::CreaCarpetaV2(enUso); // upper-case names, old .MDX files
    fs::remove(enUso / "CURSOS.DBF");
    fs::remove(enUso / "ASIGCUR.DBF");
    tvtest::CreaCarpetaActual(enUso);
    tvtest::AnadeFilas(enUso, "tipos", {{{"N", "1"}, {"TNC", "DESO1"}}});
    plat::EscribeArchivoAtomico(enUso / "notas.txt", "mias", plat::Enlace::Reemplaza);
    plat::EscribeArchivoAtomico(enUso / "deposito.dbf", "otra cosa", plat::Enlace::Reemplaza);
    ASSERT_TRUE(SeleccionaCarpeta(e, db, enUso));
    e.TncActual = "DESO1";

    std::string error;
    ASSERT_TRUE(ImportaDatos(e, db, enUso, intercambio, &error)) << error;
    EXPECT_EQ(e.CarpetaDatos, enUso);
    EXPECT_EQ(e.TncActual, "DESO1");
    EXPECT_EQ(NumFilas(enUso, "alum"), 120);
    EXPECT_EQ(NumFilas(enUso, "tipos"), 0);
    EXPECT_FALSE(fs::exists(enUso / "ALUM.DBF"));
    EXPECT_FALSE(fs::exists(enUso / "ALUM.MDX"));
    EXPECT_TRUE(fs::exists(enUso / "notas.txt"));
    EXPECT_TRUE(fs::exists(enUso / "deposito.dbf"));

    // A working course the new year lacks is forgotten.
    e.TncActual = "DESO9";
    ASSERT_TRUE(ImportaDatos(e, db, enUso, intercambio, &error)) << error;
    EXPECT_FALSE(e.HayCurso());
}

// The import with each look it makes failing in turn, once, the exchange
// folder's optional tables among them: it is never "OK" with a table of the
// course left empty or short; refused, it says why and leaves no folder
// half made.
TEST_F(Importacion, UnaMiradaFallidaNoDaPorHechaLaImportacion)
{
    tvtest::EscribeTablasExternas(intercambio, Escuela());
    ASSERT_FALSE(HasFatalFailure());
    const auto filas = [&](const fs::path& d) {
        std::map<std::string, int> n;
        for (const char* t : {"nomasg", "cursos", "asigcur", "grupos", "prof", "aulas", "alum"})
            n[t] = NumFilas(d, t);
        return n;
    };
    int miradas = 0;
    {
        const tvtest::FalloEnDisco cuenta(tvtest::LlamadaDisco::Estado, {}, INT_MAX);
        std::string error;
        ASSERT_TRUE(Importa("Ref", &error)) << error;
        miradas = cuenta.Vistas();
    }
    const auto esperadas = filas(programa / "Ref");
    ASSERT_GT(esperadas.at("aulas"), 0);
    // Too many files open is told as a disk error is (the course's own test
    // takes both): one error at every look keeps the test short.
    for (const int err : {EIO})
        for (int k = 1; k <= miradas; ++k) {
            SCOPED_TRACE(plat::TextoErrorSistema(err) + " en la mirada " + std::to_string(k));
            const std::string nombre = "N" + std::to_string(err) + "_" + std::to_string(k);
            std::string error;
            bool hecho = false;
            {
                const tvtest::FalloEnDisco falla(tvtest::LlamadaDisco::Estado, {}, k, err);
                hecho = Importa(nombre, &error);
                ASSERT_TRUE(falla.Fallo());
            }
            if (hecho) {
                EXPECT_EQ(filas(programa / nombre), esperadas);
            } else {
                EXPECT_NE(error.find(plat::TextoErrorSistema(err)), std::string::npos) << error;
                // Refused before its last write, it made no folder; failing
                // after it (the database opened on the new folder), the
                // import stays whole.
                if (fs::exists(programa / nombre)) {
                    EXPECT_EQ(filas(programa / nombre), esperadas) << error;
                }
            }
            if (HasFailure()) return;
        }
}
