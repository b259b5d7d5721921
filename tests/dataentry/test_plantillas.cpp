// Curriculum templates: the folders under plantillas/, making a template from
// the seed, the data module's rules on the template tables, renumbering and
// ordering, and the stock templates kept as text.
#include "dataentry/Plantillas.h"

#include "common/DuenoDetenido.h"
#include "common/FalloEnDisco.h"
#include "common/FotoCarpeta.h"
#include "common/ModuloPrueba.h"
#include "common/Restaura.h"
#include "common/SoloLectura.h"
#include "dataentry/Modulo.h"
#include "model/Escuela.h"
#include "model/Horas.h"
#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "platform/tablas/CerrojoTabla.h"
#include "platform/tablas/Tabla.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>

using namespace entrada;
using namespace modelo;

namespace fs = std::filesystem;

namespace {

// Drives curriculum templates through real folders and tables: the fixture lays the seeds down
// under prog, a test makes a template from them, opens it in the data module, and reads back
// either the files on disk or the table rows. The tables belong to the module, not to the test, so
// a template must be created before it is opened, and opening or closing one changes what later
// M() lookups see. Rows added by the helpers go through the module's insert and post rules, so
// numbers, keys and refusals come from those rules. The tests of failed writes and reads instead
// compare the folder before and after the refused call.
std::string LeeArchivo(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class Plantillas : public tvtest::ConModulo
{
  protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns only from that function; the macro makes this
        // one return too, so no seeds are written without a working program folder.
        ASSERT_NO_FATAL_FAILURE(ConModulo::SetUp());
        std::string error;
        ASSERT_EQ(CreaSemillaPlantillas(prog, &error), 1) << error;
    }
    void TearDown() override
    {
        // Closed while the base fixture is still set up, because it needs M(). It also runs after
        // tests that opened nothing or closed the template themselves, so CierraPlantilla must
        // accept having none open.
        CierraPlantilla(M());
        ConModulo::TearDown();
    }
    fs::path Carpeta() const { return prog / "plantillas"; }
    void Abre(const std::string& nombre)
    {
        // CreaPlantilla also gives 1 for a template that is there already, so this helper can
        // reopen one without losing its rows.
        ASSERT_EQ(CreaPlantilla(prog, nombre), 1);
        AbrePlantilla(M(), prog, nombre);
    }
    // The rows of a table in its current order: one field of each.
    static std::vector<std::string> Columna(plat::Tabla& t, const char* campo)
    {
        std::vector<std::string> v;
        // The column index is looked up once and each row is then read by position. Rows hidden by
        // a filter are not returned, so tests that want the subjects of more than one course turn
        // the filter off first.
        const int c = t(campo).Indice();
        for (int f = 0; f < t.FilasVisibles(); ++f)
            v.push_back(t.TextoEnFila(f, c));
        return v;
    }
    void AnadeNombre(const std::string& abrev, const std::string& nombre, int pond = 1)
    {
        plat::Tabla& t = M().TablaNomAsgPl;
        // Must be set before Anade: the insert rule copies NNuevo into N and picks the colour from
        // it. With two rows present the new one gets 3.
        M().NNuevo = t.FilasVisibles() + 1;
        t.Anade();
        t("ABREV").FijaTexto(abrev);
        t("NOMBRE").FijaTexto(nombre);
        t("POND").FijaEntero(pond);
        t.Publica();
    }
    // NIVCUR is not written here: the module's rule joins both values, so "BACH" and "1" are
    // stored under the key "BACH1". The new row stays current, which is what FiltraCursoPlantilla
    // then works from.
    void AnadeCurso(const std::string& nivel, const std::string& curso)
    {
        plat::Tabla& t = M().TablaNivCurPl;
        t.Anade();
        t("NIVEL").FijaTexto(nivel);
        t("CURSO").FijaTexto(curso);
        t.Publica();
    }
    // The row's NIVCUR comes from the course in force, so call FiltraCursoPlantilla after choosing
    // or adding a course; without it the subject would not be tied to the course the test means.
    void AnadeAsigCurso(const std::string& abrev)
    {
        plat::Tabla& t = M().TablaAsigCurPl;
        t.Anade();
        t("ABREV").FijaTexto(abrev);
        t.Publica();
    }
};

// A plain byte sort would give Bachillerato, adultos, general, Árabe, since capitals come before
// small letters and 0xC1 after both. The hidden folder, the loose file and the seed tables must
// not be listed.
TEST_F(Plantillas, LasPlantillasSonLasCarpetasVisiblesOrdenadasSinMayusculas)
{
    // "Árabe" (UTF-8 on disk, shown in Windows-1252) goes with the A.
    for (const char* n : {"general", "Bachillerato", "\xC3\x81rabe", "adultos", ".oculta"})
        fs::create_directories(Carpeta() / n);
    std::ofstream(Carpeta() / "nota.txt") << "x";
    EXPECT_EQ(ListaPlantillas(prog),
              (std::vector<std::string>{"adultos", "\xC1rabe", "Bachillerato", "general"}));
    // Case is ignored and the name comes back as listed, but a prefix is no match and neither is a
    // path that leads to an existing folder.
    EXPECT_EQ(BuscaPlantilla(ListaPlantillas(prog), "GENERAL"), "general");
    EXPECT_EQ(BuscaPlantilla(ListaPlantillas(prog), "gen"), "");
    EXPECT_EQ(BuscaPlantilla(ListaPlantillas(prog), "../general"), "");
}

// The templates' folder whose listing fails once (EIO) is no folder without
// templates, nor without seeds: the first template is not made over the
// ones there, nor one from fewer seeds; each says the folder and why.
TEST_F(Plantillas, UnaCarpetaQueNoSeLeeNoSeTomaPorVacia)
{
    ASSERT_EQ(CreaPlantilla(prog, "general"), 1);
    const tvtest::FotoCarpeta antes = tvtest::Fotografia(Carpeta());
    const auto dice = [&](const std::string& m) {
        EXPECT_NE(m.find(Carpeta().string()), std::string::npos) << m;
        EXPECT_NE(m.find(plat::TextoErrorSistema(EIO)), std::string::npos) << m;
    };
    {
        // The failure strikes one listing only, so each call under test gets its own block and its
        // own injected failure.
        const tvtest::FalloEnDisco falla(tvtest::LlamadaDisco::Listado, Carpeta());
        std::string error;
        EXPECT_EQ(PlantillaInicial(prog, "general", &error), "");
        dice(error);
    }
    {
        const tvtest::FalloEnDisco falla(tvtest::LlamadaDisco::Listado, Carpeta());
        std::string error;
        EXPECT_EQ(CreaPlantilla(prog, "Nocturno", &error), 0);
        dice(error);
    }
    EXPECT_EQ(tvtest::Fotografia(Carpeta()), antes);
    // The same call now finds the existing template, which shows that the empty answer above came
    // from the failed listing and not from the folder's contents.
    EXPECT_EQ(PlantillaInicial(prog, "general", nullptr), "general");
}

TEST_F(Plantillas, SeRechazanNombresDePlantillaQueNoPuedenSerCarpeta)
{
    // The length limit is tested on both sides: 40 characters pass and 41 do not. Letters beyond
    // ASCII are welcome, while control characters are not, 0x7F included. The backslash is refused
    // like the slash, although Linux would allow it in a file name.
    const std::pair<std::string, bool> casos[] = {
        {"ESO 2024", true},    {"Formaci\xF3n", true}, {std::string(40, 'a'), true},
        {"", false},           {".", false},           {"..", false},
        {"a/b", false},        {"..\\fuera", false},   {std::string(41, 'a'), false},
        {"tab\tulada", false}, {"fin\x7F", false},
    };
    for (const auto& [nombre, valido] : casos) {
        EXPECT_EQ(NombrePlantillaValido(nombre), valido) << nombre;
        if (!valido) {
            EXPECT_EQ(CreaPlantilla(prog, nombre), 0) << nombre;
        }
    }
    // Taken as a path from the templates' folder, "..\fuera" would have landed here.
    EXPECT_FALSE(fs::exists(prog / "fuera"));
}

// "Crear plantilla" where it cannot write says so, naming the folder and the
// system's reason, whether the templates' folder refuses the new folder or
// the template's own folder (there already) refuses its tables; nothing is
// listed as a template that is none.
TEST_F(Plantillas, CrearDondeNoSePuedeEscribirDiceDondeYPorQue)
{
    // Made beforehand so that the second case fails while copying a table and not while creating
    // the folder. Being a folder, it is already in the list taken before each attempt.
    fs::create_directories(Carpeta() / "Nocturno");
    struct Caso
    {
        const char* que;
        fs::path soloLectura;
        std::string empieza, acaba;
    };
    const std::string nueva = (Carpeta() / "Adultos").string(), hecha = (Carpeta() / "Nocturno").string();
    const Caso casos[] = {
        {"la carpeta de las plantillas", Carpeta(),
         "No se puede crear la plantilla Adultos: no se puede crear la carpeta " + nueva + " (", ")."},
        {"la carpeta de la plantilla", Carpeta() / "Nocturno",
         "No se puede crear la plantilla Nocturno: no se puede copiar ", " en la carpeta " + hecha + " ("},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const std::vector<std::string> antes = ListaPlantillas(prog);
        tvtest::SoloLectura ro(c.soloLectura);
        // Error() is 0 when writes still succeed in spite of the permissions, as they do for root;
        // there is then no failure to observe.
        if (ro.Error() == 0) GTEST_SKIP() << "nothing here stops a write";
        const std::string nombre = c.soloLectura == Carpeta() ? "Adultos" : "Nocturno";
        std::string error;
        EXPECT_EQ(CreaPlantilla(prog, nombre, &error), 0);
        // rfind with position 0 is a prefix test. The second piece is searched for anywhere,
        // because the name of the table being copied stands between the two.
        EXPECT_EQ(error.rfind(c.empieza, 0), 0u) << error;
        EXPECT_NE(error.find(c.acaba), std::string::npos) << error;
        EXPECT_NE(error.find(plat::TextoErrorSistema(ro.Error())), std::string::npos) << error;
        EXPECT_EQ(ListaPlantillas(prog), antes);
        EXPECT_TRUE(fs::is_empty(Carpeta() / "Nocturno"));
    }
}

// A template is made from the seed under each seed table's lock: one
// another program keeps (stopped while it holds it) stops "Crear plantilla"
// after the bounded wait, named as in use, and a template folder there
// already keeps its files (bytes and files alike); once that program is
// gone the template is made.
TEST_F(Plantillas, UnaSemillaRetenidaEsperaYNoCambiaLaPlantilla)
{
    // The path is looked up on disk, and its file name goes into the expected message below, so
    // the message is checked against the seed's real name.
    const fs::path semilla = plat::BuscaEnCarpeta(Carpeta(), std::string("NomAsgpl") + ".dbf");
    ASSERT_TRUE(plat::EscribeArchivoAtomico(Carpeta() / (std::string("NomAsgpl") + ".mdx"), "indice",
                                            plat::Enlace::Reemplaza));
    const fs::path hecha = Carpeta() / "Nocturno";
    fs::create_directories(hecha);
    const fs::path propia = hecha / "propia.dbf";
    ASSERT_TRUE(plat::EscribeArchivoAtomico(propia, "de antes", plat::Enlace::Reemplaza));
    // Inode and bytes are both kept for later: an atomic rewrite with equal contents would pass a
    // comparison of bytes but leave a new inode.
    struct stat antes
    {
    };
    ASSERT_EQ(::stat(propia.c_str(), &antes), 0);
    // A wait of 200 ms keeps the test short; the refusal comes only once this limit has run out.
    const auto espera = tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(200));
    tvtest::DuenoDetenido dueno(semilla);
    // The other process must already be stopped with the lock in hand, or the copy below could get
    // there first and succeed.
    ASSERT_TRUE(dueno.Detenido());
    std::string error;
    EXPECT_EQ(CreaPlantilla(prog, "Nocturno", &error), 0);
    EXPECT_EQ(error.rfind("No se puede crear la plantilla Nocturno: no se puede copiar " +
                              semilla.filename().string() + " en la carpeta " + hecha.string() + " (",
                          0),
              0u)
        << error;
    EXPECT_NE(error.find(plat::TextoCerrojoOcupado()), std::string::npos) << error;
    std::vector<fs::path> quedan;
    for (const fs::directory_entry& d : fs::directory_iterator(hecha))
        quedan.push_back(d.path());
    // The template's own file is alone in the folder: no seed copied before or after the locked
    // one is left behind as half a template.
    EXPECT_EQ(quedan, std::vector<fs::path>{propia});
    struct stat despues
    {
    };
    ASSERT_EQ(::stat(propia.c_str(), &despues), 0);
    EXPECT_EQ(despues.st_ino, antes.st_ino);
    EXPECT_EQ(LeeArchivo(propia), "de antes");

    // The system releases a process's file locks when it dies, so the same call now goes through,
    // and the index file beside the seed is copied with it.
    dueno.Mata();
    EXPECT_EQ(CreaPlantilla(prog, "Nocturno", &error), 1) << error;
    EXPECT_EQ(LeeArchivo(hecha / (std::string("NomAsgpl") + ".mdx")), "indice");
}

// A dangling symbolic link at the name of a template's file is no file of
// the template's: the seed's copy takes its place, and nothing is written
// where it points.
TEST_F(Plantillas, UnEnlaceRotoEnLaPlantillaSeSustituye)
{
    const std::string mdx = std::string("NomAsgpl") + ".mdx";
    ASSERT_TRUE(plat::EscribeArchivoAtomico(Carpeta() / mdx, "indice", plat::Enlace::Reemplaza));
    const fs::path hecha = Carpeta() / "Nocturno", fuera = prog / "fuera";
    fs::create_directories(hecha);
    fs::create_directories(fuera);
    // The target's folder exists but the target does not. A plain existence check follows the link
    // and reports no file, and a plain write would follow it too and create the file in "fuera".
    fs::create_symlink(fuera / mdx, hecha / mdx);
    std::string error;
    ASSERT_EQ(CreaPlantilla(prog, "Nocturno", &error), 1) << error;
    EXPECT_FALSE(fs::is_symlink(hecha / mdx));
    EXPECT_EQ(LeeArchivo(hecha / mdx), "indice");
    EXPECT_TRUE(fs::is_empty(fuera));
}

// A template whose name holds a letter beyond ASCII: its folder is named in
// UTF-8 on the disk, listed as typed, and found again by that name, as is
// one an older system named in Latin-1.
TEST_F(Plantillas, UnNombreConEnneTieneSuCarpetaEnUtf8)
{
    // The literal is split because a hex escape takes in all the hex digits that follow: "\xF1a"
    // would be read as one oversized character. The "o" of the other name is no hex digit, so it
    // needs no split.
    const std::string montana = "Monta\xF1"
                                "a",
                      ano = "A\xF1o";
    ASSERT_EQ(CreaPlantilla(prog, montana), 1);
    EXPECT_TRUE(fs::is_directory(Carpeta() / "Monta\xC3\xB1"
                                             "a"));
    // The raw byte 0xF1 is used as the folder name, which is not valid UTF-8; listing has to
    // recognise both encodings and show them alike.
    fs::create_directories(Carpeta() / ano);
    EXPECT_EQ(ListaPlantillas(prog), (std::vector<std::string>{ano, montana}));
    AbrePlantilla(M(), prog, montana);
    AnadeNombre("MAT", "Matem\xE1ticas");
    CierraPlantilla(M());
    // Found again whatever the case the name is typed in.
    EXPECT_EQ(CreaPlantilla(prog, "MONTA\xD1"
                                  "A"),
              1);
    // Still two entries: the upper-case spelling found the existing folder, which needs 0xD1 and
    // 0xF1 to be treated as the same letter and not just A to Z folded.
    EXPECT_EQ(ListaPlantillas(prog), (std::vector<std::string>{ano, montana}));
    AbrePlantilla(M(), prog,
                  "MONTA\xD1"
                  "A");
    EXPECT_EQ(Columna(M().TablaNomAsgPl, "ABREV"), std::vector<std::string>{"MAT"});
    CierraPlantilla(M());
    // The Latin-1 one keeps its folder and gets its tables.
    ASSERT_EQ(CreaPlantilla(prog, ano), 1);
    EXPECT_EQ(ListaPlantillas(prog), (std::vector<std::string>{ano, montana}));
    EXPECT_FALSE(fs::is_empty(Carpeta() / ano));
}

TEST_F(Plantillas, CrearConUnNombreExistenteConservaSusArchivosYAnadeLasSemillasQueFaltan)
{
    Abre("ciclos");
    AnadeNombre("MAT", "Matem\xE1ticas");
    CierraPlantilla(M());
    // One table is taken away from the template and one file is added to the seeds, so the second
    // creation has two gaps to fill.
    fs::remove(Carpeta() / "ciclos" / "AsigCurPl.dbf");
    std::ofstream(Carpeta() / "extra.mdx") << "indice";

    EXPECT_EQ(CreaPlantilla(prog, "CICLOS"), 1);
    // On a case-sensitive disk a second folder could appear beside "ciclos"; the existing one must
    // be used instead.
    EXPECT_FALSE(fs::exists(Carpeta() / "CICLOS"));
    EXPECT_TRUE(fs::exists(Carpeta() / "ciclos" / "AsigCurPl.dbf"));
    EXPECT_EQ(LeeArchivo(Carpeta() / "ciclos" / "extra.mdx"), "indice");
    AbrePlantilla(M(), prog, "ciclos");
    // The stored row survives, so the empty seed table was not copied over the template's own.
    EXPECT_EQ(Columna(M().TablaNomAsgPl, "ABREV"), std::vector<std::string>{"MAT"});
}

TEST_F(Plantillas, LosNombresNuevosTomanNumeroYColorDeLaFilaDeInsercion)
{
    Abre("general");
    // Set to 7 on an empty table so that a number taken from NNuevo can be told from one taken
    // from the row count, which would give 1.
    M().NNuevo = 7;
    plat::Tabla& t = M().TablaNomAsgPl;
    t.Anade();
    EXPECT_EQ(t("N").ComoEntero(), 7);
    EXPECT_EQ(t("POND").ComoEntero(), 1);
    EXPECT_EQ(t("COLORFONDO").ComoTexto(), std::to_string(Escuela().PaletaColores[7]));
    EXPECT_EQ(t("ESTILOFOND").ComoEntero(), 4);
    EXPECT_EQ(t("COLORFUENT").ComoTexto(), "0");
    t("ABREV").FijaTexto("MUS");
    t.Publica();
    // Renumbering makes N match the row's position, here 7 to 1, but leaves the colour chosen at
    // insertion: it still comes from palette entry 7.
    RenumeraPlantilla(M(), t);
    EXPECT_EQ(t("N").ComoEntero(), 1);
    EXPECT_EQ(t("COLORFONDO").ComoTexto(), std::to_string(Escuela().PaletaColores[7]));
}

TEST_F(Plantillas, LosDuplicadosSeRechazanYLaFilaSigueAbierta)
{
    Abre("general");
    AnadeNombre("MAT", "Matem\xE1ticas");
    AnadeCurso("ESO", "1");
    // Puts the course just added in force, so the subject below is stored under ESO1 and the third
    // case repeats it in that same course.
    FiltraCursoPlantilla(M());
    AnadeAsigCurso("MAT");
    plat::Contestador cajas;

    struct Caso
    {
        const char* nombre;
        plat::Tabla& tabla;
        // Runs after Anade, because it writes into the row being inserted.
        std::function<void()> rellena;
        const char* texto;
    };
    const Caso casos[] = {
        {"level and course", M().TablaNivCurPl,
         [&] {
             M().TablaNivCurPl("NIVEL").FijaTexto("ESO");
             M().TablaNivCurPl("CURSO").FijaTexto("1");
         },
         "Este curso ya existe."},
        {"subject name", M().TablaNomAsgPl, [&] { M().TablaNomAsgPl("ABREV").FijaTexto("MAT"); },
         "Esta asignatura ya existe."},
        {"course subject", M().TablaAsigCurPl, [&] { M().TablaAsigCurPl("ABREV").FijaTexto("MAT"); },
         "Esta asignatura ya existe."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cajas.Limpia();
        const int filas = c.tabla.FilasVisibles();
        c.tabla.Anade();
        c.rellena();
        // SinAborto returns false when the post is refused, which lets the test go on to look at
        // the message and at the table's state.
        EXPECT_FALSE(plat::SinAborto([&] { c.tabla.Publica(); }));
        ASSERT_EQ(cajas.Cajas().size(), 1u);
        EXPECT_EQ(cajas.Cajas()[0].texto, c.texto);
        EXPECT_EQ(cajas.Cajas()[0].tipo, plat::TipoMensaje::Advertencia);
        // The refused row stays in insertion with its values, ready to be corrected. It has to be
        // cancelled before the next case, which counts the rows again.
        EXPECT_EQ(c.tabla.Estado(), plat::EstadoTabla::Insertando);
        c.tabla.Cancela();
        EXPECT_EQ(c.tabla.FilasVisibles(), filas);
    }

    // The same subject in another course is welcome.
    cajas.Limpia();
    AnadeCurso("ESO", "2");
    FiltraCursoPlantilla(M());
    AnadeAsigCurso("MAT");
    EXPECT_TRUE(cajas.Cajas().empty());
    // With the filter on, only the ESO2 row would count; without it there is one MAT for each of
    // the two courses.
    M().TablaAsigCurPl.FijaFiltrada(false);
    EXPECT_EQ(M().TablaAsigCurPl.FilasVisibles(), 2);
}

TEST_F(Plantillas, NivelesYCursosSoloTomanSuClaveConAmbosDados)
{
    Abre("general");
    // With the course left empty no key is made, not even "ESO" alone.
    AnadeCurso("ESO", "");
    EXPECT_EQ(M().TablaNivCurPl("NIVCUR").ComoTexto(), "");
    AnadeCurso("BACH", "1");
    ASSERT_TRUE(M().TablaNivCurPl.BuscaClave({"BACH1"}));
    // Editing a stored row recomputes nothing.
    M().TablaNivCurPl.Edita();
    M().TablaNivCurPl("CURSO").FijaTexto("2");
    M().TablaNivCurPl.Publica();
    // The row now holds BACH and 2 under the key BACH1. Subjects refer to a course by NIVCUR, so a
    // key that followed the edit would cut them off from it.
    EXPECT_EQ(M().TablaNivCurPl("NIVCUR").ComoTexto(), "BACH1");

    // Deleting a level and course leaves its subjects in the table.
    FiltraCursoPlantilla(M());
    AnadeAsigCurso("FIL");
    EXPECT_EQ(M().TablaAsigCurPl("NIVCUR").ComoTexto(), "BACH1");
    M().TablaNivCurPl.Borra();
    // The course filter would hide rows of other courses; with it off, the subject whose course
    // has gone can be seen.
    M().TablaAsigCurPl.FijaFiltrada(false);
    EXPECT_EQ(Columna(M().TablaAsigCurPl, "ABREV"), std::vector<std::string>{"FIL"});
}

TEST_F(Plantillas, OrdenarPorUnaColumnaRenumeraLosNombres)
{
    Abre("general");
    AnadeNombre("LEN", "Lengua", 3);
    AnadeNombre("BIO",
                "Biolog\xED"
                "a",
                1);
    AnadeNombre("MAT", "Matem\xE1ticas", 2);
    plat::Tabla& t = M().TablaNomAsgPl;
    // The table is already ordered by N, so there is nothing to do and the answer is false.
    EXPECT_FALSE(OrdenaPlantilla(M(), t, "N"));
    // No index on POND: the order stays and the numbers are made consecutive.
    EXPECT_TRUE(OrdenaPlantilla(M(), t, "POND"));
    // Sorting by the weights 3, 1, 2 would have given BIO, MAT, LEN, so this order proves that
    // none took place.
    EXPECT_EQ(Columna(t, "ABREV"), (std::vector<std::string>{"LEN", "BIO", "MAT"}));
    EXPECT_EQ(Columna(t, "N"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(OrdenaPlantilla(M(), t, "ABREV"));
    // Sorting rewrites N in ABREV order (BIO from 2 to 1, LEN from 1 to 2) and then goes back to
    // the N index, so the order is kept in the rows themselves.
    EXPECT_EQ(t.Indice(), "N");
    EXPECT_EQ(Columna(t, "ABREV"), (std::vector<std::string>{"BIO", "LEN", "MAT"}));
    // For good: the template opens again in that order.
    AbrePlantilla(M(), prog, "general");
    EXPECT_EQ(Columna(M().TablaNomAsgPl, "ABREV"), (std::vector<std::string>{"BIO", "LEN", "MAT"}));
}

TEST_F(Plantillas, LasPlantillasDeSerieSonCoherentes)
{
    const fs::path fuente = fs::path(TV_SOURCE_DIR) / "resources" / "plantillas";
    int plantillas = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(fuente)) {
        if (e.path().extension() != ".txt") continue;
        ++plantillas;
        const std::string nombre = e.path().stem().string();
        SCOPED_TRACE(nombre);
        std::string error;
        ASSERT_EQ(EscribePlantillaDeTexto(prog, nombre, LeeArchivo(e.path()), &error), 1) << error;
        // The result is 2 when the template exists, and its contents stay. The text given here has
        // no courses, so had it replaced the template, the NIVCUR check below would fail.
        EXPECT_EQ(EscribePlantillaDeTexto(prog, nombre, "[Asignaturas]\nX|X|X|1\n", &error), 2);
        AbrePlantilla(M(), prog, nombre);
        const std::vector<std::string> abrevs = Columna(M().TablaNomAsgPl, "ABREV");
        const std::set<std::string> nombres(abrevs.begin(), abrevs.end());
        EXPECT_EQ(nombres.size(), abrevs.size()) << "repeated subject names";
        EXPECT_FALSE(Columna(M().TablaNivCurPl, "NIVCUR").empty());
        plat::Tabla& a = M().TablaAsigCurPl;
        // Stops here on an empty table, since the loop below would then pass without checking a
        // row.
        ASSERT_GT(a.FilasVisibles(), 0);
        for (a.Primero(); !a.Eof(); a.Siguiente()) {
            const std::string abrev = a("ABREV").ComoTexto();
            const std::string donde = a("NIVCUR").ComoTexto() + " " + abrev;
            EXPECT_TRUE(nombres.count(abrev)) << donde;
            EXPECT_TRUE(M().TablaNivCurPlList.BuscaClave({a("NIVCUR").ComoTexto()})) << donde;
            int suma = 0;
            const std::string sesiones = a("SESIONES").ComoTexto();
            // The loop ends at the first 0 returned. Values from 1 to 39 count as durations; '('
            // is 40, so it and higher codes are left out, as are negative ones where char is
            // signed. Values of 2, 40 and 3 would add up to 5.
            for (int n = 0; char d = LeeDuracionSesion(sesiones.c_str(), n); ++n)
                if (d > 0 && d < '(') suma += d;
            // The sessions must add up to the subject's hours, with LeeHoras turning the stored
            // text into the same unit as the durations.
            EXPECT_EQ(suma, LeeHoras(a("NHORAS").ComoTexto().c_str())) << donde;
        }
    }
    // Without this the test would pass on a folder that holds no text templates.
    EXPECT_GE(plantillas, 1);
}

TEST_F(Plantillas, UnTextoDeSerieDefectuosoNoEscribeNada)
{
    std::string error;
    EXPECT_EQ(EscribePlantillaDeTexto(prog, "mala", "[Asignaturas]\nMAT|M|Matem\xC3\xA1ticas|9\n", &error),
              0);
    EXPECT_NE(error.find("l\xEDnea 2"), std::string::npos) << error;
    // Not even an empty folder may remain, because any visible folder here is listed as a
    // template.
    EXPECT_FALSE(fs::exists(Carpeta() / "mala"));
}

} // namespace
