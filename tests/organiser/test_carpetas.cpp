// Data folders: which folders are offered, how one comes into use (format,
// conversion of the V2 layout, recount), and "save as".
#include "organiser/Carpetas.h"

#include "common/CarpetaGrupos.h"
#include "common/DuenoDetenido.h"
#include "common/EnHijo.h"
#include "common/FotoCarpeta.h"
#include "common/IdiomaSistema.h"
#include "common/Restaura.h"
#include "common/SoloLectura.h"
#include "organiser/Avisos.h"
#include "organiser/CambioTablas.h"
#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "platform/tablas/CerrojoTabla.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace organizador;
using tvtest::AnadeFilas;
using tvtest::Fila;

namespace {

int Filas(const fs::path& dir, const std::string& tabla)
{
    plat::Tabla t(dir.string(), tabla);
    t.Abre();
    return t.NumRegistros();
}

// One field of every row, in file order, as text.
std::vector<std::string> Columna(const fs::path& dir, const std::string& tabla, const std::string& campo)
{
    plat::Tabla t(dir.string(), tabla);
    t.Abre();
    std::vector<std::string> v;
    for (t.Primero(); !t.Eof(); t.Siguiente())
        v.push_back(t(campo).ComoTexto());
    return v;
}

// Students of a course, each taking the subjects given.
std::vector<Fila> Alumnos(const std::string& tnc, int n, std::vector<std::string> asigs, int desde = 1)
{
    std::vector<Fila> v;
    for (int i = 0; i < n; ++i) {
        // Numbers run on from desde, so several calls can fill one table without repeating N or
        // EXPED: 30 students from 1 are followed by a call starting at 31.
        Fila f = {{"N", std::to_string(desde + i)},
                  {"EXPED", "E" + std::to_string(desde + i)},
                  {"NOMBRE", "Alumno " + std::to_string(desde + i)},
                  {"TNC", tnc},
                  {"OPCION", "A"},
                  {"REPITE", i == 0 ? "T" : "F"},
                  {"ANULAR", "T"}};
        // Subject and division columns count from 1, and each subject taken gets division 1.
        for (size_t k = 0; k < asigs.size(); ++k) {
            f.push_back({"ASIG" + std::to_string(k + 1), asigs[k]});
            f.push_back({"DIV" + std::to_string(k + 1), "1"});
        }
        v.push_back(f);
    }
    return v;
}

// What a folder holds, by path only.
std::vector<std::string> Entradas(const tvtest::FotoCarpeta& foto)
{
    // Comparing the paths alone lets a failed check print which entry is extra or missing, without
    // the contents of the files.
    std::vector<std::string> v;
    for (const auto& [ruta, contenido] : foto)
        v.push_back(ruta);
    return v;
}

// Fixture with a temporary program folder, a data folder inside it that each test fills as it
// needs, and a stand-alone application state. Message boxes are answered and recorded by cajas, so
// no test waits for a person.
class Carpetas : public ::testing::Test
{
  protected:
    // Runs before the members are destroyed, so the tables are closed before the temporary folder
    // goes. The registered indexes are kept outside the fixture and would otherwise carry over
    // into the next test.
    void TearDown() override
    {
        db.Cierra();
        plat::OlvidaIndicesRegistrados();
    }

    // A V2 folder: DESO1 with 61 students all taking MAT and 30 of them FRA,
    // DESO2 with 29, BBAC1 with none.
    void LlenaV2(const fs::path& dir)
    {
        tvtest::CreaCarpetaV2(dir);
        // These are the six columns a V2 course table has; that count is what marks the folder as
        // V2.
        AnadeFilas(dir, "cursos",
                   {{{"N", "1"},
                     {"ABREV", "1E"},
                     {"TURNO", "D"},
                     {"NIVEL", "ESO"},
                     {"CURSO", "1"},
                     {"TNC", "DESO1"}},
                    {{"N", "2"},
                     {"ABREV", "2E"},
                     {"TURNO", "D"},
                     {"NIVEL", "ESO"},
                     {"CURSO", "2"},
                     {"TNC", "DESO2"}},
                    {{"N", "3"},
                     {"ABREV", "1B"},
                     {"TURNO", "B"},
                     {"NIVEL", "BAC"},
                     {"CURSO", "1"},
                     {"TNC", "BBAC1"}}});
        // The first row fills the flags and the counter to show that conversion carries them over;
        // the later rows leave some or all of them unset. DESO2 has "mat" in small letters while
        // its students take "MAT".
        AnadeFilas(dir, "asigcur",
                   {{{"N", "1"},
                     {"TNC", "DESO1"},
                     {"ASIG", "MAT"},
                     {"HORAS", "2.5"},
                     {"CUENTA", "T"},
                     {"MOSTRAR", "F"},
                     {"CONTADOR", "4"},
                     {"ORDEN", "9"}},
                    {{"N", "2"},
                     {"TNC", "DESO1"},
                     {"ASIG", "FRA"},
                     {"HORAS", "3"},
                     {"CUENTA", "F"},
                     {"MOSTRAR", "T"}},
                    {{"N", "3"}, {"TNC", "DESO2"}, {"ASIG", "mat"}, {"HORAS", "4"}},
                    {{"N", "4"}, {"TNC", "BBAC1"}, {"ASIG", "HIS"}, {"HORAS", "1"}}});
        // The three calls number the students 1 to 30, 31 to 60 + 1 and 62 to 90, with no gap or
        // repeat.
        AnadeFilas(dir, "alum", Alumnos("DESO1", 30, {"MAT", "FRA"}));
        AnadeFilas(dir, "alum", Alumnos("DESO1", 31, {"MAT"}, 31));
        AnadeFilas(dir, "alum", Alumnos("DESO2", 29, {"MAT"}, 62));
    }

    tvtest::CarpetaTemporal programa;
    // Initialised from programa, which therefore has to be declared first. The folder itself is
    // not created here; each test makes it if it needs it.
    fs::path datos = programa / "Datos 2025";
    plat::BaseDatos db;
    EstadoOrganizador e;
    plat::Contestador cajas;
};

} // namespace

TEST_F(Carpetas, LaListaDeCarpetasSonLasSubcarpetasVisiblesOrdenadas)
{
    // A program folder without subfolders gives an empty list, not an error.
    EXPECT_TRUE(ListaCarpetas(programa.Ruta()).empty());
    // "Óptica" as the system names it (UTF-8) goes with the O, not after "zeta".
    for (const char* d : {"zeta", "Curso 2024", ".oculta", "\xC3\x93ptica", "alfa", "curso 2023"})
        fs::create_directories(programa / d);
    // Neither a file, even one named like a table, nor a symbolic link to a folder counts as a
    // data folder.
    std::ofstream(programa / "archivo.dbf") << "x";
    fs::create_directory_symlink(programa / "alfa", programa / "enlace");
    // Capitals and accents do not affect the order: "curso 2023" comes before "Curso 2024" because
    // of the digit.
    EXPECT_EQ((std::vector<std::string>{"alfa", "curso 2023", "Curso 2024", "\xC3\x93ptica", "zeta"}),
              ListaCarpetas(programa.Ruta()));
}

TEST_F(Carpetas, NombresDeCarpeta)
{
    // Both kinds of slash are refused, so a name cannot lead out of the program folder, and so are
    // the two dot names and control characters, DEL included. Spaces and UTF-8 letters are
    // accepted.
    const std::pair<const char*, bool> casos[] = {
        {"Nuevos datos", true}, {"Curso 2025-26", true}, {"A\xC3\xB1o", true}, {"", false},
        {".", false},           {"..", false},           {"a/b", false},       {"a\\b", false},
        {"../x", false},        {"a\tb", false},         {"a\nb", false},      {"\x7F", false},
    };
    for (const auto& [nombre, valido] : casos) {
        SCOPED_TRACE(nombre);
        std::string mensaje;
        EXPECT_EQ(valido, NombreCarpetaValido(nombre, &mensaje));
        // The message is filled exactly when the name is refused.
        EXPECT_EQ(valido, mensaje.empty());
    }
    std::string mensaje;
    NombreCarpetaValido("", &mensaje);
    EXPECT_EQ("Debe escribir un nombre para la carpeta.", mensaje);
}

TEST_F(Carpetas, ElFormatoLoDaElNumeroDeCamposDeCursos)
{
    struct Caso
    {
        const char* nombre;
        int campos; // -1: no cursos.dbf
        FormatoCarpeta formato;
    };
    // One field more than V2 is already an unknown format: the count must match exactly, not just
    // reach a minimum.
    const Caso casos[] = {{"actual", 38, FormatoCarpeta::Actual},
                          {"v2", 6, FormatoCarpeta::V2},
                          {"otro", 7, FormatoCarpeta::Desconocido},
                          {"vacia", -1, FormatoCarpeta::Desconocido}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const fs::path dir = programa / c.nombre;
        fs::create_directories(dir);
        std::vector<plat::DefCampo> campos;
        // The field names are meaningless on purpose, because only their number decides. With -1
        // the loop does not run and no table is made.
        for (int i = 0; i < c.campos; ++i)
            campos.push_back({"C" + std::to_string(i), plat::TipoCampo::EnteroCorto, 0});
        // The name is in capitals, so the format has to be found whatever the case of the file
        // name, also where the file system tells cases apart.
        if (c.campos >= 0) plat::CreaArchivoDbf(dir / "CURSOS.DBF", campos);
        EXPECT_EQ(c.formato, FormatoDe(dir));
    }
}

TEST_F(Carpetas, SeleccionarUnaCarpetaActualCreaLoQueFaltaYLaPoneEnUso)
{
    tvtest::CreaCarpetaActual(datos);
    AnadeFilas(datos, "cursos", {{{"N", "1"}, {"TNC", "DESO1"}}});
    // This row is expected to disappear: selecting a folder empties conex, while cursos keeps its
    // rows.
    AnadeFilas(datos, "conex", {{{"TNC", "DESO1"}}});
    // A missing table must be created again by the selection, without a message box.
    fs::remove(datos / "aulas.dbf");
    e.TncActual = e.CursoActual = "DESO1";

    ASSERT_TRUE(SeleccionaCarpeta(e, db, datos));
    EXPECT_TRUE(cajas.Cajas().empty());
    EXPECT_EQ(datos, e.CarpetaDatos);
    // CarpetaActual is the same folder as text with a slash at the end, so a file name can be
    // appended to it directly.
    EXPECT_EQ(datos.string() + "/", e.CarpetaActual);
    EXPECT_TRUE(db.Abierta());
    EXPECT_EQ("Grupos", db.Nombre());
    // The folder is also registered under the database name, which is how code that knows only
    // that name finds it.
    EXPECT_EQ(datos, plat::CarpetaBaseDatos(kBaseDatos));
    EXPECT_TRUE(fs::exists(datos / "aulas.dbf"));
    EXPECT_EQ(0, Filas(datos, "conex"));
    EXPECT_EQ(1, Filas(datos, "cursos"));
    EXPECT_EQ("DESO1", e.TncActual); // the folder has that course
}

TEST_F(Carpetas, UnaCarpetaRechazadaNoQuedaEnUso)
{
    struct Caso
    {
        const char* nombre;
        int campos; // of cursos; -1: none
        plat::Respuesta respuesta;
        std::string caja;
    };
    // A folder without cursos and one with a wrong number of fields are refused outright; a V2
    // folder is refused only because the user answers Cancelar.
    const Caso casos[] = {
        {"sin cursos", -1, plat::Respuesta::Aceptar, kMensajeFormatoDesconocido},
        {"siete campos", 7, plat::Respuesta::Aceptar, kMensajeFormatoDesconocido},
        {"V2 sin transformar", 6, plat::Respuesta::Cancelar, kPreguntaTransformar},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A folder in use and a working course before.
        tvtest::CreaCarpetaActual(programa / "buena");
        AnadeFilas(programa / "buena", "cursos", {{{"TNC", "DESO1"}}});
        // Each case starts from a folder properly in use, so that the checks below can tell a
        // state cleared by the refusal from one that was empty all along.
        ASSERT_TRUE(SeleccionaCarpeta(e, db, programa / "buena"));
        e.TncActual = "DESO1";

        const fs::path dir = programa / c.nombre;
        fs::create_directories(dir);
        // Six fields call for a complete V2 folder, other positive counts for a lone cursos table,
        // and -1 leaves the folder empty.
        if (c.campos == 6) {
            tvtest::CreaCarpetaV2(dir);
        } else if (c.campos > 0) {
            std::vector<plat::DefCampo> campos;
            for (int i = 0; i < c.campos; ++i)
                campos.push_back({"C" + std::to_string(i), plat::TipoCampo::EnteroCorto, 0});
            plat::CreaArchivoDbf(dir / "cursos.dbf", campos);
        }
        // Boxes of the previous case are dropped first, so the count below covers this selection
        // alone. The answer must be queued before the call that asks.
        cajas.Limpia();
        cajas.Encola(c.respuesta);
        EXPECT_FALSE(SeleccionaCarpeta(e, db, dir));
        ASSERT_EQ(1u, cajas.Cajas().size());
        EXPECT_EQ(c.caja, cajas.Cajas()[0].texto);
        // Window texts are single-byte: \xF3 is the accented o, unlike the folder names above,
        // which are UTF-8.
        EXPECT_EQ("Atenci\xF3n", cajas.Cajas()[0].titulo);
        // The V2 box is a question with two buttons, so the plain message and single button are
        // checked for the other cases only.
        if (c.campos != 6) {
            EXPECT_EQ(plat::TipoMensaje::Simple, cajas.Cajas()[0].tipo);
            EXPECT_EQ(plat::Botones::Aceptar, cajas.Cajas()[0].botones);
        }
        // A refusal does not fall back to the earlier folder: afterwards no folder, course or open
        // database remains.
        EXPECT_TRUE(e.CarpetaDatos.empty());
        EXPECT_TRUE(e.CarpetaActual.empty());
        EXPECT_TRUE(e.TncActual.empty());
        EXPECT_FALSE(db.Abierta());
        EXPECT_FALSE(fs::exists(dir / "alum.dbf")); // nothing made there
    }
}

TEST_F(Carpetas, UnaCarpetaV2SeTransformaYRecuenta)
{
    LlenaV2(datos);
    // A course of the folder to be converted; it must survive the conversion because the new table
    // has it too.
    e.TncActual = "DESO2";
    cajas.Encola(plat::Respuesta::Aceptar);
    ASSERT_TRUE(SeleccionaCarpeta(e, db, datos));
    ASSERT_EQ(1u, cajas.Cajas().size());
    EXPECT_EQ("Datos versi\xF3n V2 \xBFTransformar?", cajas.Cajas()[0].texto);
    EXPECT_EQ(plat::Botones::AceptarCancelar, cajas.Cajas()[0].botones);
    EXPECT_EQ("DESO2", e.TncActual);

    EXPECT_EQ(38u, plat::CamposDeTabla(datos.string(), "cursos").size());
    EXPECT_EQ(43u, plat::CamposDeTabla(datos.string(), "asigcur").size());
    EXPECT_EQ(48u, plat::CamposDeTabla(datos.string(), "alum").size());
    // The old index files and every temporary table are gone.
    for (const auto& f : fs::directory_iterator(datos)) {
        const std::string n = f.path().filename().string();
        // Names are compared exactly, so the old tables in capitals must be gone as well. Right
        // after a conversion the folder holds these three tables and nothing else.
        EXPECT_TRUE(n == "cursos.dbf" || n == "asigcur.dbf" || n == "alum.dbf") << n;
    }

    EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), Columna(datos, "cursos", "N"));
    EXPECT_EQ((std::vector<std::string>{"DESO1", "DESO2", "BBAC1"}), Columna(datos, "cursos", "TNC"));
    EXPECT_EQ((std::vector<std::string>{"1E", "2E", "1B"}), Columna(datos, "cursos", "ABREV"));
    // The values follow students / 30 + 1 in whole numbers: DESO1 has 61, giving 2 + 1 = 3; DESO2
    // has 29, giving 0 + 1 = 1; an empty course still gets one group.
    EXPECT_EQ((std::vector<std::string>{"3", "1", "1"}), Columna(datos, "cursos", "NGRUP"));
    EXPECT_EQ((std::vector<std::string>{"30", "30", "30"}), Columna(datos, "cursos", "MAXALUM"));
    // A limit of 30 is set for as many slots as the course has groups: DESO1 has three and fills
    // slot 3, the others stop at slot 1, and no course reaches slot 4.
    EXPECT_EQ((std::vector<std::string>{"30", "0", "0"}), Columna(datos, "cursos", "NMAXAL3"));
    EXPECT_EQ((std::vector<std::string>{"0", "0", "0"}), Columna(datos, "cursos", "NMAXAL4"));
    EXPECT_EQ((std::vector<std::string>{"30", "30", "30"}), Columna(datos, "cursos", "NMAXAL1"));

    // Rows keep their order and subject names keep their case.
    EXPECT_EQ((std::vector<std::string>{"MAT", "FRA", "mat", "HIS"}), Columna(datos, "asigcur", "ASIG"));
    EXPECT_EQ((std::vector<std::string>{"2.5", "3", "4", "1"}), Columna(datos, "asigcur", "HORAS"));
    // Flags that the V2 row left empty read as false after the conversion.
    EXPECT_EQ((std::vector<std::string>{"T", "F", "F", "F"}), Columna(datos, "asigcur", "CUENTA"));
    EXPECT_EQ((std::vector<std::string>{"F", "T", "F", "F"}), Columna(datos, "asigcur", "MOSTRAR"));
    EXPECT_EQ((std::vector<std::string>{"4", "0", "0", "0"}), Columna(datos, "asigcur", "CONTADOR"));
    // 61 take MAT, 30 FRA; "mat" is not "MAT"; nobody in BBAC1.
    EXPECT_EQ((std::vector<std::string>{"3", "2", "1", "1"}), Columna(datos, "asigcur", "NDIV"));
    // The same rule as for groups, applied to those taking the subject: 61 gives 3, and exactly 30
    // gives 30 / 30 + 1 = 2, so a full division already opens a second one.
    EXPECT_EQ((std::vector<std::string>{"3", "2", "1", "1"}), Columna(datos, "asigcur", "NPROF"));
    EXPECT_EQ((std::vector<std::string>{"30", "30", "0", "0"}), Columna(datos, "asigcur", "NMAXAL2"));
    // FRA has two divisions and still has 30 in slot 3: these limits match the three groups of
    // DESO1, not the NDIV of the subject.
    EXPECT_EQ((std::vector<std::string>{"30", "30", "0", "0"}), Columna(datos, "asigcur", "NMAXAL3"));

    // 30 + 31 + 29 students; none is lost or doubled.
    EXPECT_EQ(90, Filas(datos, "alum"));
    const auto anular = Columna(datos, "alum", "ANULAR");
    // The V2 rows all had ANULAR set. It is the one student field checked here that is reset
    // instead of copied.
    EXPECT_TRUE(std::all_of(anular.begin(), anular.end(), [](const std::string& s) { return s == "F"; }));
    EXPECT_EQ("T", Columna(datos, "alum", "REPITE")[0]);
    EXPECT_EQ("FRA", Columna(datos, "alum", "ASIG2")[0]);
    EXPECT_EQ("1", Columna(datos, "alum", "DIV2")[0]);
    // Index 89 is the last row, so the order of the students is kept to the end.
    EXPECT_EQ("Alumno 90", Columna(datos, "alum", "NOMBRE")[89]);
    // Selecting it again finds the current format and asks nothing.
    cajas.Limpia();
    ASSERT_TRUE(SeleccionaCarpeta(e, db, datos));
    EXPECT_TRUE(cajas.Cajas().empty());
}

TEST_F(Carpetas, UnFalloAMitadDeLaTransformacionDejaLasTablasAntiguas)
{
    LlenaV2(datos);
    // The student table is damaged: its header promises more rows than it holds.
    const fs::path alum = datos / "ALUM.DBF";
    // Cutting the end off the file leaves the header intact, so the table looks right until its
    // rows are read. The course and subject tables are sound, which puts the failure in the middle
    // of the work.
    fs::resize_file(alum, fs::file_size(alum) - 500);
    const auto cursosAntes = Columna(datos, "cursos", "TNC");
    const auto tamAsigcur = fs::file_size(datos / "ASIGCUR.DBF");

    cajas.Encola(plat::Respuesta::Aceptar);
    e.TncActual = "DESO1";
    EXPECT_FALSE(SeleccionaCarpeta(e, db, datos));
    // The first box is the question, the second the error.
    ASSERT_EQ(2u, cajas.Cajas().size());
    EXPECT_EQ(plat::TipoMensaje::Error, cajas.Cajas()[1].tipo);
    EXPECT_TRUE(e.CarpetaDatos.empty());
    EXPECT_TRUE(e.TncActual.empty());

    // Still six fields: the sound tables are not exchanged for converted ones when another table
    // fails, so the folder remains a V2 folder that can be tried again.
    EXPECT_EQ(6u, plat::CamposDeTabla(datos.string(), "cursos").size());
    EXPECT_EQ(cursosAntes, Columna(datos, "cursos", "TNC"));
    EXPECT_EQ(tamAsigcur, fs::file_size(datos / "ASIGCUR.DBF"));
    // The old index files may go only once the conversion has succeeded.
    for (const char* n : {"CURSOS.MDX", "ASIGCUR.MDX", "ALUM.MDX"})
        EXPECT_TRUE(fs::exists(datos / n)) << n;
    // Neither half-made new tables nor a set-aside old one may remain.
    for (const char* n : {"cursosb.dbf", "asigcurb.dbf", "alumb.dbf", "cursosant.dbf"})
        EXPECT_FALSE(fs::exists(datos / n)) << n;
}

TEST_F(Carpetas, SalvarComoLlevaCadaArchivoDeCadaTabla)
{
    tvtest::CreaCarpetaActual(datos);
    ASSERT_TRUE(SeleccionaCarpeta(e, db, datos));
    // Step 5 writes its working copies into the folder in use.
    AnadeFilas(datos, "tipgrup2", {{{"N", "1"}, {"ASIGSDCM", "MAT.1 FRA.2"}}});
    AnadeFilas(datos, "alum", {{{"N", "1"}, {"NOMBRE", "Ana"}}});
    // The index file is in capitals and its table in small letters; they must still be taken as
    // belonging together. The text file belongs to no table and stays behind.
    std::ofstream(datos / "ALUM.MDX") << "indice";
    std::ofstream(datos / "notas.txt") << "no es una tabla";
    e.TncActual = "DESO1";

    // Neither the folder nor its parent exists yet; the save has to make both.
    const fs::path nueva = programa / "copia" / "2026";
    std::string error;
    ASSERT_TRUE(SalvaDatosComo(e, db, nueva, &error)) << error;
    // After saving, work goes on in the copy: the state and the registered database folder both
    // point to it.
    EXPECT_EQ(nueva, e.CarpetaDatos);
    EXPECT_EQ(nueva.string() + "/", e.CarpetaActual);
    EXPECT_EQ(nueva, plat::CarpetaBaseDatos(kBaseDatos));
    // The course stays although the copied cursos table has no row for it. Selecting a folder
    // would clear it; saving does not.
    EXPECT_EQ("DESO1", e.TncActual);
    EXPECT_EQ((std::vector<std::string>{"MAT.1 FRA.2"}), Columna(nueva, "tipgrup2", "ASIGSDCM"));
    EXPECT_EQ((std::vector<std::string>{"Ana"}), Columna(nueva, "alum", "NOMBRE"));
    EXPECT_TRUE(fs::exists(nueva / "ALUM.MDX"));
    EXPECT_FALSE(fs::exists(nueva / "notas.txt"));

    // Onto the folder in use: nothing happens.
    ASSERT_TRUE(SalvaDatosComo(e, db, nueva / ".", &error));
    EXPECT_EQ(nueva, e.CarpetaDatos);
}

TEST_F(Carpetas, UnaCopiaQueFallaNoCambiaLaCarpetaEnUso)
{
    tvtest::CreaCarpetaActual(datos);
    ASSERT_TRUE(SeleccionaCarpeta(e, db, datos));
    // A folder in the way of one table's file; the destination's own tables
    // stay as they were, whichever copies could be made.
    const fs::path nueva = programa / "ocupada";
    // A folder with something inside cannot be replaced by the copied table, so this one copy is
    // bound to fail.
    fs::create_directories(nueva / "cursos.dbf" / "dentro");
    // Tables already at the destination: one with the name of a table being saved, one differing
    // in case, and ZZ. The bytes "de antes" show whether any was touched.
    for (const char* t : {"alum.dbf", "Tipos.dbf", "ZZ.dbf"})
        ASSERT_TRUE(plat::EscribeArchivoAtomico(nueva / t, "de antes", plat::Enlace::Reemplaza));
    std::string error;
    EXPECT_FALSE(SalvaDatosComo(e, db, nueva, &error));
    EXPECT_NE(std::string::npos, error.find("cursos.dbf")) << error;
    for (const char* t : {"alum.dbf", "Tipos.dbf", "ZZ.dbf"}) {
        // This datos holds the bytes read from the file and hides the fixture's folder of the same
        // name inside the loop.
        std::string datos;
        EXPECT_TRUE(plat::LeeArchivo(nueva / t, datos) && datos == "de antes") << t;
    }
    EXPECT_TRUE(fs::exists(nueva / "cursos.dbf" / "dentro"));
    // No working folder and no change record may be left, or a later use of this destination would
    // find an unfinished operation.
    EXPECT_FALSE(fs::exists(nueva / ".copia"));
    EXPECT_FALSE(fs::exists(nueva / kDiarioCambio));
    // The folder in use, the open database and the registration stay together on the old folder.
    EXPECT_EQ(datos, e.CarpetaDatos);
    EXPECT_TRUE(db.Abierta());
    EXPECT_EQ(datos, plat::CarpetaBaseDatos(kBaseDatos));

    // A file where the folder should be.
    std::ofstream(programa / "archivo") << "x";
    EXPECT_FALSE(SalvaDatosComo(e, db, programa / "archivo", &error));
    EXPECT_EQ("No se puede crear la carpeta " + (programa / "archivo").string() + " (no es una carpeta)",
              error);
    EXPECT_EQ(datos, e.CarpetaDatos);
}

// "Salvar datos como" into a folder the system refuses to write, or to a new
// folder inside it, which cannot be made: the reason is said in Spanish
// whatever the machine's language (and the folder that cannot be made is
// named), and the folder in use stays.
TEST_F(Carpetas, SalvarComoEnUnaCarpetaDeSoloLecturaLoDiceEnCastellano)
{
    tvtest::CreaCarpetaActual(datos);
    ASSERT_TRUE(SeleccionaCarpeta(e, db, datos));
    const fs::path nueva = programa / "cerrada";
    fs::create_directories(nueva);
    tvtest::SoloLectura ro(nueva);
    // For some users, root among them, permissions may not stop a write. An error of 0 means that
    // is so here and the test has nothing to check.
    if (ro.Error() == 0) GTEST_SKIP() << "nothing here stops a write";
    for (const char* lang : tvtest::kLangs) {
        // The language lasts for one turn of the loop. The system's own error texts may change
        // with it, while the message shown must not.
        tvtest::ConLang l(lang);
        SCOPED_TRACE(lang);
        std::string error;
        EXPECT_FALSE(SalvaDatosComo(e, db, nueva, &error));
        EXPECT_NE(error.find(plat::TextoErrorSistema(ro.Error())), std::string::npos) << error;
        EXPECT_EQ(tvtest::TextoIngles(error), "") << error;
        EXPECT_EQ(datos, e.CarpetaDatos);
        // The parent exists but refuses new entries, so here making the folder fails, not copying
        // into it; the message has a different form and names that folder.
        EXPECT_FALSE(SalvaDatosComo(e, db, nueva / "Copia", &error));
        EXPECT_EQ("No se puede crear la carpeta " + (nueva / "Copia").string() + " (" +
                      plat::TextoErrorSistema(ro.Error()) + ")",
                  error);
        EXPECT_EQ(datos, e.CarpetaDatos);
        EXPECT_TRUE(fs::is_empty(nueva));
    }
}

// "Salvar datos como" into a folder it may write but not open (no read
// permission): the system's reason, as the import and the swaps give it, not
// another program holding the folder. root opens anything: the save runs in a
// child that has given up its privileges.
TEST_F(Carpetas, SalvarComoEnUnaCarpetaQueNoSeAbreDiceElMotivo)
{
    tvtest::CreaCarpetaActual(datos);
    ASSERT_TRUE(SeleccionaCarpeta(e, db, datos));
    const fs::path nueva = programa / "sin lectura";
    fs::create_directories(nueva);
    ::chmod(programa.Ruta().c_str(), 0755);
    ::chmod(datos.c_str(), 0755);
    ::chmod(nueva.c_str(), 0303);
    // Mode 0303 gives write and entry but no reading. The other two folders were opened up to 0755
    // so that the child can still reach and read the tables without privileges. Its exit code
    // tells the steps apart: 2 privileges not dropped, 3 save succeeded, 4 message not sent, 0 as
    // expected.
    const tvtest::SalidaHijo hijo = tvtest::EnHijo([&](int fd) {
        // The group has to go first: once the user is no longer root, the process may not change
        // its group.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 2;
        std::string error;
        if (SalvaDatosComo(e, db, nueva, &error)) return 3;
        // The child's memory is its own, so the message text has to travel through the descriptor
        // to be checked in the parent.
        return ::write(fd, error.data(), error.size()) == static_cast<ssize_t>(error.size()) ? 0 : 4;
    });
    ::chmod(nueva.c_str(), 0755);
    ASSERT_EQ(hijo.estado, 0) << "the save did not fail";
    const std::string& error = hijo.escrito;
    EXPECT_EQ(error, "No se puede abrir la carpeta " + nueva.string() + " (" +
                         plat::TextoErrorSistema(EACCES) + ").");
    // The permissions were restored before the checks; without that the folder could not be listed
    // here nor removed with the temporary folder.
    EXPECT_TRUE(fs::is_empty(nueva));
}

// A copy that cannot be written (a full disk) names the user's table, the
// folder it comes from and the system's reason, never the folder the copies
// are made in; the destination, which the save made, is gone again.
TEST_F(Carpetas, SalvarComoQueNoPuedeCopiarDiceLaTablaYElMotivo)
{
    tvtest::CreaCarpetaActual(datos);
    ASSERT_TRUE(SeleccionaCarpeta(e, db, datos));
    const fs::path nueva = programa / "copia";
    std::string error;
    {
        // The probe answers true to let a disk step pass and false to make it fail. Only writes to
        // files whose name begins with alum.dbf fail, which also covers a temporary name with
        // something added. The block ends the probe before the later checks.
        const auto sonda =
            tvtest::Instalado(plat::InstalaSondaDisco, [](plat::PasoDisco p, const fs::path& a) {
                return p != plat::PasoDisco::Escritura || a.filename().string().rfind("alum.dbf", 0) != 0;
            });
        EXPECT_FALSE(SalvaDatosComo(e, db, nueva, &error));
    }
    // Searching backwards from position 0 finds the text only at the very start, so this checks
    // how the message begins.
    EXPECT_EQ(error.rfind("No se puede copiar la tabla alum.dbf de " + datos.string() + ": ", 0), 0u)
        << error;
    EXPECT_NE(error.find(plat::TextoErrorSistema(ENOSPC)), std::string::npos) << error;
    EXPECT_EQ(error.find(".copia"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(nueva));
    EXPECT_EQ(datos, e.CarpetaDatos);
}

// "Salvar datos como" copies each table's files under the table's lock: a
// table another program keeps (stopped while it holds it) stops the save
// after the bounded wait, named as in use, and the destination keeps its
// own table at that name (bytes and file alike); once that program is gone
// the save goes through.
TEST_F(Carpetas, SalvarComoConUnaTablaRetenidaEsperaYNoCambiaNada)
{
    tvtest::CreaCarpetaActual(datos);
    ASSERT_TRUE(SeleccionaCarpeta(e, db, datos));
    const fs::path nueva = programa / "copia", suya = nueva / "alum.dbf";
    fs::create_directories(nueva);
    ASSERT_TRUE(plat::EscribeArchivoAtomico(suya, "de antes", plat::Enlace::Reemplaza));
    struct stat antes
    {
    };
    ASSERT_EQ(::stat(suya.c_str(), &antes), 0);
    const tvtest::FotoCarpeta foto = tvtest::Fotografia(nueva);
    // The normal wait is cut to 200 milliseconds, which keeps the test short while the save still
    // goes through waiting and giving up.
    const auto espera = tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(200));
    // Looked up as it is named on disk, because the message quotes the file's real name, whatever
    // its case.
    const fs::path alum = plat::BuscaEnCarpeta(datos, "alum.dbf");
    tvtest::DuenoDetenido dueno(alum);
    // The other process must be stopped with the lock in its hands before the save starts;
    // otherwise the save could simply succeed.
    ASSERT_TRUE(dueno.Detenido());
    std::string error;
    EXPECT_FALSE(SalvaDatosComo(e, db, nueva, &error));
    EXPECT_EQ(error.rfind("No se puede copiar la tabla " + alum.filename().string() + " de " +
                              datos.string() + ": ",
                          0),
              0u)
        << error;
    EXPECT_NE(error.find(plat::TextoCerrojoOcupado()), std::string::npos) << error;
    EXPECT_EQ(tvtest::Fotografia(nueva), foto);
    struct stat despues
    {
    };
    ASSERT_EQ(::stat(suya.c_str(), &despues), 0);
    // The same inode shows that the file was never replaced, not even by one with equal bytes,
    // which the comparison of contents would miss.
    EXPECT_EQ(despues.st_ino, antes.st_ino);
    EXPECT_EQ(datos, e.CarpetaDatos);

    // When a process ends the system releases its locks, so the same save now works and replaces
    // the older table at the destination.
    dueno.Mata();
    EXPECT_TRUE(SalvaDatosComo(e, db, nueva, &error)) << error;
    EXPECT_EQ(nueva, e.CarpetaDatos);
}

// A "Salvar datos como" that fails leaves no folder it made behind: the new
// folder (and a parent it had to make) is gone again, with a table held by
// another program as with a name the system refuses; the program folder is
// as it was, and the folder in use stays in use.
TEST_F(Carpetas, SalvarComoQueFallaNoDejaLaCarpetaQueHizo)
{
    tvtest::CreaCarpetaActual(datos);
    ASSERT_TRUE(SeleccionaCarpeta(e, db, datos));
    const auto espera = tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(200));
    // Taken of the whole program folder, data folder included, so that a leftover anywhere inside
    // it is noticed.
    const tvtest::FotoCarpeta foto = tvtest::Fotografia(programa.Ruta());
    struct Caso
    {
        const char* que;
        fs::path nueva;
        bool retenida;
    };
    // The last name has 300 characters, above the 255 bytes that common file systems allow. Its
    // parent "Otros" can be made, so the failure comes after one folder already exists and has to
    // be removed again.
    const Caso casos[] = {
        {"tabla retenida", programa / "Copia", true},
        {"tabla retenida, con carpeta padre nueva", programa / "Nuevos" / "2026", true},
        {"nombre demasiado largo", programa / "Otros" / std::string(300, 'x'), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Optional because only some cases need a second process. It is created anew for each of
        // them, since the one before has been killed.
        std::optional<tvtest::DuenoDetenido> dueno;
        if (c.retenida) {
            dueno.emplace(plat::BuscaEnCarpeta(datos, "alum.dbf"));
            ASSERT_TRUE(dueno->Detenido());
        }
        std::string error;
        EXPECT_FALSE(SalvaDatosComo(e, db, c.nueva, &error));
        EXPECT_FALSE(error.empty());
        if (dueno) dueno->Mata();
        const tvtest::FotoCarpeta ahora = tvtest::Fotografia(programa.Ruta());
        // The paths are compared first for a readable failure; the full comparison after it also
        // covers the contents.
        EXPECT_EQ(Entradas(foto), Entradas(ahora));
        EXPECT_TRUE(foto == ahora);
        EXPECT_EQ(datos, e.CarpetaDatos);
        EXPECT_TRUE(db.Abierta());
    }
}

TEST_F(Carpetas, SalvarComoSinCarpetaEnUsoCreaUnaVacia)
{
    std::string error;
    // With no folder in use there is nothing to copy: the save makes the new folder, puts it in
    // use and adds no tables.
    ASSERT_TRUE(SalvaDatosComo(e, db, programa / "vacia", &error)) << error;
    EXPECT_EQ(programa / "vacia", e.CarpetaDatos);
    EXPECT_TRUE(fs::is_empty(programa / "vacia"));
}

TEST_F(Carpetas, ElCursoDeTrabajoSeQuedaSoloSiLaCarpetaLoTiene)
{
    for (const char* d : {"con", "sin"}) {
        tvtest::CreaCarpetaActual(programa / d);
        // The second folder has the same course in small letters, which does not count as the
        // same: the comparison is exact.
        AnadeFilas(programa / d, "cursos", {{{"TNC", std::string(d) == "con" ? "DESO1" : "deso1"}}});
    }
    e.TurnoActual = "D";
    e.NivelActual = "ESO";
    e.CursoActual = "1";
    e.TncActual = "DESO1";
    ASSERT_TRUE(SeleccionaCarpeta(e, db, programa / "con"));
    EXPECT_EQ("DESO1", e.TncActual);
    EXPECT_EQ("1", e.CursoActual);
    ASSERT_TRUE(SeleccionaCarpeta(e, db, programa / "sin"));
    EXPECT_TRUE(e.TncActual.empty());
    // Shift, level and course number are cleared together with the code, so no part of a course
    // that the folder lacks remains.
    EXPECT_TRUE(e.TurnoActual.empty() && e.NivelActual.empty() && e.CursoActual.empty());
}
