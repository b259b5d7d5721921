// The import and the export as a user meets them: "Importar datos" in the
// data dialog with its folder-name box and questions, and the export dialog
// of step 7.
#include "common/CarpetaGrupos.h"
#include "common/ControlDeVentana.h"
#include "common/FotoCarpeta.h"
#include "common/ModalPrueba.h"
#include "common/ProgramaGrupos.h"
#include "common/TablasExternas.h"
#include "organiser/Avisos.h"
#include "organiser/Carpetas.h"
#include "organiser/Importacion.h"
#include "organiser/ui/ControlaForm.h"
#include "organiser/ui/DatosForm.h"
#include "organiser/ui/ExportarForm.h"
#include "organiser/ui/FormOrganizar.h"
#include "organiser/ui/PideCarpeta.h"
#include "organiser/ui/SelecDatosForm.h"
#include "organiser/ui/TiposForm.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

namespace fs = std::filesystem;
using tvtest::TablaExterna;

using tvtest::AlAparecerModal;
using tvtest::Captura;
using tvtest::Control;

namespace {

// Gives null when the window has no button of that name, and the callers use the result without a
// check.
QPushButton* Boton(QWidget* w, const char* nombre)
{
    return w->findChild<QPushButton*>(QString::fromLatin1(nombre));
}

// A small school in the exchange folder.
std::vector<TablaExterna> Escuela()
{
    // Three students, E1 to E3, of the same course and all with MAT. GRUPT and AULAT are left out,
    // and the import still ends well without them. The order of the list counts: one test takes
    // element 0 as AsigNomt.
    TablaExterna alumnos{"ALUMNOST.DBF", tvtest::CamposAlumnosExternos(), {}};
    for (const char* e : {"E1", "E2", "E3"})
        alumnos.filas.push_back(
            tvtest::FilaAlumnoExterna({e, e, "", "D", "ESO", "1", "", "F", ""}, {"MAT"}, {}));
    return {{"AsigNomt.DBF", tvtest::kExternaAsigNomt, {{"MAT", "Matem\xE1ticas", "MATEMAT", "F"}}},
            {"CURSOSt.DBF", tvtest::kExternaCursos, {{"1A", "D", "ESO", "1", ""}}},
            {"ASIGCURt.DBF", tvtest::kExternaAsigCur, {{"ESO", "1", "MAT", "4", "F"}}},
            {"PROFT.DBF", tvtest::kExternaProf, {{"PGA", "Pilar", "Matem\xE1ticas", ""}}},
            alumnos};
}

// Drives the wizard through its menu, with a temporary program folder and an exchange folder
// inside it that QTEMP points to. The dialogs are modal, so whatever acts on one is registered
// before the click that opens it. Message boxes end in `cajas`, where answers can also be queued
// beforehand.
class Intercambio : public tvtest::ConGrupos
{
  protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function; this stops the rest
        // here as well.
        ASSERT_NO_FATAL_FAILURE(ConGrupos::SetUp());
        dirAnterior_ = plat::DirPrograma();
        plat::FijaDirPrograma(programa.Ruta());
        // Copied into a string at once, because the pointer from getenv need not survive the
        // setenv that follows. An empty optional records that the variable was not set, which
        // differs from being set to "".
        if (const char* q = std::getenv("QTEMP")) qtempAnterior_ = q;
        setenv("QTEMP", qtemp.c_str(), 1);
        fs::create_directories(qtemp);
    }
    void TearDown() override
    {
        ConGrupos::TearDown();
        // The installed answer holds `this`, so it has to go before the fixture does.
        InstalaRespuestaNombreCarpeta({});
        if (qtempAnterior_)
            setenv("QTEMP", qtempAnterior_->c_str(), 1);
        else
            unsetenv("QTEMP");
        // The program folder is global to the process, as QTEMP is, so both are put back for the
        // tests that follow.
        plat::FijaDirPrograma(dirAnterior_);
        plat::OlvidaIndicesRegistrados();
    }

    // Called by each test after its files are ready. `w` is a plain pointer that does not own the
    // wizard, so it has to be set again when a test starts a second one.
    void Crea() { w = &AbreAsistente(); }

    // The folder-name box answers `nombre` (or is cancelled); the data
    // dialog's "Importar datos" is pressed.
    void ImportaComo(const char* nombre)
    {
        // A null `nombre` means the box was cancelled, while "" means it was accepted with nothing
        // written. `porDefecto_` is filled in only when the box is really asked for, which lets a
        // test prove that it was not.
        InstalaRespuestaNombreCarpeta([nombre, this](const QString& porDefecto, QString& texto) {
            porDefecto_ = porDefecto;
            if (!nombre) return false;
            texto = QString::fromUtf8(nombre);
            return true;
        });
        // Registered before the menu click below, since that click stays inside the modal dialog
        // until it closes.
        AlAparecerModal([](QWidget* m) { Boton(m, "BImportar")->click(); });
        w->MenuPasoClick(organizador::MenuPasos()[0]); // "1 - Abrir o importar datos"
    }

    // The texts in the order the boxes appeared, so that one comparison covers their number, order
    // and wording.
    std::vector<std::string> Textos() const
    {
        std::vector<std::string> v;
        for (const plat::CajaMensaje& c : cajas.Cajas())
            v.push_back(c.texto);
        return v;
    }

    // Must be declared before `qtemp`, whose initial value uses it: members are initialised in
    // order of declaration.
    tvtest::CarpetaTemporal programa;
    // Lies inside the program folder, so a picture taken of that folder covers the exchange tables
    // too.
    fs::path qtemp = programa / "QTEMP";
    plat::Contestador cajas;
    // Null until Crea is called.
    TControlaForm* w = nullptr;
    QString porDefecto_;

  private:
    fs::path dirAnterior_;
    std::optional<std::string> qtempAnterior_;
};

} // namespace

TEST_F(Intercambio, ImportarDatosCreaLaCarpetaYSigueAlPaso2)
{
    tvtest::EscribeTablasExternas(qtemp, Escuela());
    // The helper's fatal failures do not stop the test that calls it, so they are looked for here.
    ASSERT_FALSE(HasFatalFailure());
    Crea();
    ImportaComo("Curso 2025");
    EXPECT_EQ(porDefecto_, QStringLiteral("Nueva Carpeta"));
    // The closing message is the only box: with a new folder name nothing is asked.
    EXPECT_EQ(Textos(), std::vector<std::string>{"Proceso terminado"});
    EXPECT_EQ(w->Estado().CarpetaDatos, programa / "Curso 2025");
    EXPECT_TRUE(w->Database().Abierta());
    EXPECT_EQ(2, w->Estado().Paso);
    EXPECT_EQ(QStringLiteral("CursosForm"), w->VentanaPaso()->objectName());
}

// Covers a cancelled box, an empty name and two names that are not plain folder names. The wizard
// must end without a folder in use in all of them.
TEST_F(Intercambio, ImportarDatosCanceladoOConNombreInvalidoNoHaceNada)
{
    tvtest::EscribeTablasExternas(qtemp, Escuela());
    ASSERT_FALSE(HasFatalFailure());
    Crea();
    ImportaComo(nullptr);
    EXPECT_TRUE(cajas.Cajas().empty());
    EXPECT_FALSE(fs::exists(programa / "Nueva Carpeta"));
    EXPECT_FALSE(w->Estado().HayCarpeta());
    // Without a folder in use the wizard stays on step 1.
    EXPECT_EQ(1, w->Estado().Paso);

    // The empty name is dropped in silence, as a cancel is; the other two bring up one box that
    // says the name is not valid.
    for (const char* nombre : {"", "../fuera", "a/b"}) {
        SCOPED_TRACE(nombre);
        cajas.Limpia();
        ImportaComo(nombre);
        EXPECT_FALSE(w->Estado().HayCarpeta());
        // Where "../fuera" would lead: beside the program folder, not inside it.
        EXPECT_FALSE(fs::exists(programa.Ruta().parent_path() / "fuera"));
        EXPECT_FALSE(fs::exists(programa / "a"));
        // False for "" alone, whose first character is the terminator.
        if (*nombre) {
            ASSERT_EQ(1u, cajas.Cajas().size());
            EXPECT_NE(cajas.Cajas()[0].texto.find("no es v\xE1lido"), std::string::npos);
        } else {
            EXPECT_TRUE(cajas.Cajas().empty());
        }
    }
}

TEST_F(Intercambio, ImportarEnUnaCarpetaQueExisteLoPregunta)
{
    tvtest::EscribeTablasExternas(qtemp, Escuela());
    ASSERT_FALSE(HasFatalFailure());
    const fs::path carpeta = programa / "Existente";
    fs::create_directories(carpeta);
    // A file the import knows nothing of, to show at the end that accepting adds the tables
    // without emptying the folder.
    plat::EscribeArchivoAtomico(carpeta / "notas.txt", "mias", plat::Enlace::Reemplaza);
    Crea();

    // Queued beforehand, because the question comes up and is answered while ImportaComo is still
    // running.
    cajas.Encola(plat::Respuesta::Cancelar);
    ImportaComo("Existente");
    EXPECT_EQ(Textos(), std::vector<std::string>{organizador::kPreguntaCarpetaExiste});
    EXPECT_EQ(cajas.Cajas()[0].botones, plat::Botones::AceptarCancelar);
    EXPECT_FALSE(w->Estado().HayCarpeta());
    // `alum.dbf` serves as the sign that an import wrote to the folder: absent after Cancel,
    // present after Accept.
    EXPECT_FALSE(fs::exists(carpeta / "alum.dbf"));

    // Clears the first round's box, so that Textos() holds only the second round: the question
    // again, then the end message.
    cajas.Limpia();
    cajas.Encola(plat::Respuesta::Aceptar);
    ImportaComo("Existente");
    EXPECT_EQ(Textos(), (std::vector<std::string>{organizador::kPreguntaCarpetaExiste, "Proceso terminado"}));
    EXPECT_EQ(w->Estado().CarpetaDatos, carpeta);
    EXPECT_TRUE(fs::exists(carpeta / "alum.dbf"));
    EXPECT_TRUE(fs::exists(carpeta / "notas.txt"));
}

TEST_F(Intercambio, UnaImportacionQueNoPuedeHacerseLoDiceYNoCambiaNada)
{
    // With AsigNomt present there is something to import, so the folder name is asked for and the
    // import then stops at the missing CURSOSt.
    tvtest::EscribeTablasExternas(qtemp, {Escuela()[0]}); // AsigNomt alone
    ASSERT_FALSE(HasFatalFailure());
    Crea();
    ImportaComo("Curso 2025");
    ASSERT_EQ(1u, cajas.Cajas().size());
    // rfind with position 0 can match only at the start, so this checks how the message begins and
    // leaves its ending free.
    EXPECT_EQ(cajas.Cajas()[0].texto.rfind("Falta la tabla CURSOSt", 0), 0u) << cajas.Cajas()[0].texto;
    // The failed import must not leave the new folder behind.
    EXPECT_FALSE(fs::exists(programa / "Curso 2025"));
    EXPECT_FALSE(w->Estado().HayCarpeta());
}

// "Importar datos" with the exchange folder missing, or holding none of the
// tables the import reads: said before a folder is named, and the data
// folder in use stays in use, byte for byte, even when named as the target.
TEST_F(Intercambio, ImportarSinNadaQueImportarLoDiceAntesYNoCambiaNada)
{
    const fs::path datos = programa / "Curso";
    tvtest::CreaCarpetaActual(datos);
    tvtest::AnadeFilas(
        datos, "cursos",
        {{{"N", "1"}, {"ABREV", "1A"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"TNC", "DESO1"}}});
    plat::EscribeArchivoAtomico(datos / "notas.txt", "mias", plat::Enlace::Reemplaza);
    Crea();
    // Puts a folder in use first, so that there is something to lose if the import went too far.
    ASSERT_TRUE(organizador::SeleccionaCarpeta(w->Estado(), w->Database(), datos));
    const std::string q = qtemp.string();
    // The flag says whether the exchange folder exists. When it does, it holds one text file and
    // none of the tables, which calls for a different message.
    const std::pair<bool, std::string> casos[] = {
        {false,
         "No existe la carpeta de intercambio " + q +
             ", donde se buscan las tablas que se importan (AsigNomt, CURSOSt, ASIGCURt, GRUPT, PROFT, "
             "AULAT, ALUMNOST)."},
        {true, "La carpeta de intercambio " + q +
                   " no contiene ninguna de las tablas que se importan (AsigNomt, CURSOSt, ASIGCURt, GRUPT, "
                   "PROFT, AULAT, ALUMNOST)."}};
    for (const auto& [hayCarpeta, mensaje] : casos) {
        SCOPED_TRACE(mensaje);
        fs::remove_all(qtemp);
        if (hayCarpeta) {
            fs::create_directories(qtemp);
            plat::EscribeArchivoAtomico(qtemp / "notas.txt", "del usuario", plat::Enlace::Reemplaza);
        }
        // Taken once the exchange folder is ready, because that folder is within the area being
        // compared.
        const tvtest::FotoCarpeta antes = tvtest::Fotografia(programa.Ruta());
        cajas.Limpia();
        // Emptied on each round, so that any text found later means the name box was opened.
        porDefecto_.clear();
        ImportaComo("Curso");
        EXPECT_EQ(Textos(), std::vector<std::string>{mensaje});
        EXPECT_EQ(cajas.Cajas()[0].tipo, plat::TipoMensaje::Error);
        EXPECT_TRUE(porDefecto_.isEmpty()) << "a folder name was asked for";
        EXPECT_EQ(w->Estado().CarpetaDatos, datos);
        EXPECT_TRUE(w->Database().Abierta());
        EXPECT_EQ(tvtest::Fotografia(programa.Ruta()), antes);
    }
}

// Step 7 from the menu: the dialog, a capture of it, Cancel that changes
// nothing, and the export itself.
TEST_F(Intercambio, ElDialogoDeExportar)
{
    const fs::path datos = programa / "Curso";
    tvtest::CreaCarpetaActual(datos);
    tvtest::AnadeFilas(
        datos, "cursos",
        {{{"N", "1"}, {"ABREV", "1A"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"TNC", "DESO1"}}});
    tvtest::AnadeFilas(datos, "tipgrup",
                       {{{"N", "1"}, {"TNC", "DESO1"}, {"TNCG", "DESO1A"}, {"GRUPO", "A"}}});
    // A marker row: it has to survive Cancel and be gone after a real export.
    tvtest::AnadeFilas(datos, "grupos", {{{"N", "5"}, {"ABREV", "OLD"}}});
    tvtest::EscribeTablasExternas(
        qtemp, {{"GRUPOST.DBF", tvtest::kExternaGrupos, {{"ZZ", "D", "ESO", "9", "Z", ""}}}});
    ASSERT_FALSE(HasFatalFailure());
    Crea();
    ASSERT_TRUE(organizador::SeleccionaCarpeta(w->Estado(), w->Database(), datos));
    w->Estado().TncActual = w->Estado().CursoActual = "DESO1";
    // Returns ABREV of all the rows, not just a search for one, so that a leftover row would show
    // in the comparison.
    auto grupos = [&] {
        plat::Tabla t("Grupos", "grupos");
        t.Abre();
        std::vector<std::string> v;
        for (t.Primero(); !t.Eof(); t.Siguiente())
            v.push_back(t("ABREV").ComoTexto());
        return v;
    };
    // The action gets null if the modal window is not the export dialog. It has to close the
    // dialog, since the menu click returns only then.
    auto abre = [&](std::function<void(TExportarForm*)> accion) {
        AlAparecerModal([accion](QWidget* m) { accion(qobject_cast<TExportarForm*>(m)); });
        w->MenuPasoClick(organizador::MenuPasos()[5]); // "6 - Exportar"
    };

    abre([this](TExportarForm* f) {
        ASSERT_NE(nullptr, f);
        EXPECT_EQ(QStringLiteral("Exportar"), f->windowTitle());
        EXPECT_EQ(QSize(388, 174), f->size());
        EXPECT_EQ(QStringLiteral("&Exportar"), Control<QPushButton>(*f, "BOK").text());
        EXPECT_EQ(QStringLiteral("&Cancelar"), Control<QPushButton>(*f, "BCancelar").text());
        const QString explicacion = Control<QTextEdit>(*f, "RichEdit1").toPlainText();
        EXPECT_TRUE(explicacion.startsWith(
            QStringLiteral("Cuando pulse OK, se efectuará una exportación a la carpeta '")));
        EXPECT_TRUE(explicacion.contains(QFile::decodeName(qtemp.c_str())));
        Captura(f, "exportar.png");
        Control<QPushButton>(*f, "BCancelar").click();
    });
    // Cancel: nothing exported, the groups as they were; back to step 6.
    EXPECT_EQ(grupos(), std::vector<std::string>{"OLD"});
    // TIPGRUP.DBF is written by the export itself, so its absence shows that Cancel came before
    // any writing.
    EXPECT_FALSE(fs::exists(qtemp / "TIPGRUP.DBF"));
    EXPECT_EQ(6, w->Estado().Paso);

    // Only GRUPOST is there: which tables a folder holds is the converter's
    // choice, so the export says nothing of the others.
    abre([](TExportarForm* f) { Control<QPushButton>(*f, "BOK").click(); });
    EXPECT_TRUE(cajas.Cajas().empty());
    // The new name joins the course's ABREV "1A" and the group "A" from `tipgrup`; the old row has
    // been replaced.
    EXPECT_EQ(grupos(), std::vector<std::string>{"1AA"});
    EXPECT_TRUE(fs::exists(qtemp / "TIPGRUP.DBF"));
    EXPECT_EQ(6, w->Estado().Paso);

    // An exchange folder without any table: no table was updated, and the
    // user is told so, each named.
    fs::remove(qtemp / "GRUPOST.DBF");
    // TIPGRUP.DBF from the export before is still in the folder, yet it does not count as one of
    // the tables to update.
    abre([](TExportarForm* f) { Control<QPushButton>(*f, "BOK").click(); });
    ASSERT_EQ(1u, cajas.Cajas().size());
    EXPECT_EQ(plat::TipoMensaje::Error, cajas.Cajas()[0].tipo);
    EXPECT_EQ(cajas.Cajas()[0].texto.rfind("No se ha actualizado ninguna tabla de intercambio", 0), 0u)
        << cajas.Cajas()[0].texto;
    // The line break, the dash and the bracket around each name make sure it is found as an item
    // of the list and not elsewhere in the text.
    for (const char* t : {"AsigNomt", "CURSOSt", "ASIGCURt", "GRUPOST", "PROFT", "AULAT", "ALUMNOST"})
        EXPECT_NE(cajas.Cajas()[0].texto.find(std::string("\n- ") + t + " ("), std::string::npos) << t;
    EXPECT_EQ(6, w->Estado().Paso);

    // Every table there: success says nothing.
    cajas.Limpia();
    // Escuela gives five of the seven tables named above and the next call the other two. Those
    // have no rows: it is enough that they exist.
    tvtest::EscribeTablasExternas(qtemp, Escuela());
    tvtest::EscribeTablasExternas(
        qtemp, {{"AULAT.DBF", tvtest::kExternaAulas, {}}, {"GRUPOST.DBF", tvtest::kExternaGrupos, {}}});
    abre([](TExportarForm* f) { Control<QPushButton>(*f, "BOK").click(); });
    EXPECT_TRUE(cajas.Cajas().empty());
    cajas.Limpia();

    // Every table but GRUPOST: the others are updated, but the groups would
    // never reach Tarvel, and the user is told so.
    fs::remove(qtemp / "GRUPOST.DBF");
    // Compare with the first export, where GRUPOST was the only table and nothing was said: this
    // is the one table whose absence gets a warning of its own.
    abre([](TExportarForm* f) { Control<QPushButton>(*f, "BOK").click(); });
    ASSERT_EQ(1u, cajas.Cajas().size());
    EXPECT_EQ(cajas.Cajas()[0].texto,
              "No se han exportado los grupos: falta la tabla GRUPOST en la carpeta de "
              "intercambio " +
                  qtemp.string() + ", de la que Tarvel los importa.");
    cajas.Limpia();

    // Without the exchange folder the user is told where it was looked for.
    fs::remove_all(qtemp);
    abre([](TExportarForm* f) { Control<QPushButton>(*f, "BOK").click(); });
    ASSERT_EQ(1u, cajas.Cajas().size());
    EXPECT_EQ(cajas.Cajas()[0].texto, "No existe la carpeta de intercambio " + qtemp.string() + ".");
    EXPECT_EQ(cajas.Cajas()[0].titulo, organizador::kAtencion);
}

namespace {

// Thirty students of course DESO1 in two groups: all take LEN, one of FRA
// and ALE (block 1) and one of REL and ETI (block 2), each subject in two
// divisions, so that the organisation ties divisions together.
void CursoPorOrganizar(const fs::path& datos)
{
    using tvtest::AnadeFilas;
    tvtest::CreaCarpetaActual(datos);
    AnadeFilas(datos, "NomAsg",
               {{{"N", "1"}, {"ABREV", "LEN"}},
                {{"N", "2"}, {"ABREV", "FRA"}},
                {{"N", "3"}, {"ABREV", "ALE"}},
                {{"N", "4"}, {"ABREV", "REL"}},
                {{"N", "5"}, {"ABREV", "ETI"}}});
    AnadeFilas(datos, "cursos",
               {{{"N", "1"},
                 {"ABREV", "1A"},
                 {"TURNO", "D"},
                 {"NIVEL", "ESO"},
                 {"CURSO", "1"},
                 {"TNC", "DESO1"},
                 {"NGRUP", "2"},
                 {"MAXALUM", "30"}}});
    // The optional subjects differ only in type, hours and block. All have 2 divisions of 20
    // places, room for 40, so the 30 students fit.
    auto asig = [](const char* a, const char* tipo, const char* horas, const char* bloque) {
        return tvtest::Fila{{"TNC", "DESO1"},  {"ASIG", a},     {"TIPO", tipo},    {"HORAS", horas},
                            {"CUENTA", "T"},   {"NDIV", "2"},   {"MAXALUM", "20"}, {"NPROF", "2"},
                            {"BLOPT", bloque}, {"NASALUM", "1"}};
    };
    // LEN carries no divisions or block, as it is not an optional subject.
    AnadeFilas(datos, "asigcur",
               {{{"TNC", "DESO1"}, {"ASIG", "LEN"}, {"TIPO", "2"}, {"HORAS", "4"}},
                asig("FRA", "1", "3", "1"),
                asig("ALE", "1", "3", "1"),
                asig("REL", "1", "1", "2"),
                asig("ETI", "1", "1", "2")});
    std::vector<tvtest::Fila> alumnos;
    // How many students take each combination: 10 + 8 + 7 + 5 = 30. They are written one by one to
    // `alum`, because here the program has to work out the types itself.
    const std::vector<std::pair<int, std::vector<const char*>>> tipos = {{10, {"LEN", "FRA", "REL"}},
                                                                         {8, {"LEN", "ALE", "REL"}},
                                                                         {7, {"LEN", "FRA", "ETI"}},
                                                                         {5, {"LEN", "ALE", "ETI"}}};
    for (const auto& [n, asigs] : tipos)
        for (int i = 0; i < n; ++i) {
            // Taken from the size of the list, so the numbers run on from one combination to the
            // next: 1 to 10, 11 to 18, 19 to 25 and 26 to 30.
            const std::string num = std::to_string(alumnos.size() + 1);
            tvtest::Fila f = {
                {"N", num}, {"EXPED", "E" + num}, {"NOMBRE", "Alumno " + num}, {"TNC", "DESO1"}};
            for (size_t j = 0; j < asigs.size(); ++j)
                f.push_back({"ASIG" + std::to_string(j + 1), asigs[j]});
            alumnos.push_back(f);
        }
    AnadeFilas(datos, "alum", alumnos);
}

} // namespace

// A course organised in one session and exported in the next: selecting the
// folder again empties step 5's connections, yet the export carries the
// connections of the placed types, the same as right after organising, and
// every label of a type is found in them as the timetable generator looks it up.
TEST_F(Intercambio, LasConexionesSeExportanTrasVolverAAbrirLaCarpeta)
{
    const fs::path datos = programa / "Curso";
    CursoPorOrganizar(datos);
    // Selects the folder as a user would, through two dialogs, one inside the other. The handler
    // for the inner one is registered from the outer one, just before the click that opens it. `w`
    // is read on each call, so the same lambda serves the second wizard.
    auto selecciona = [&] {
        AlAparecerModal([](QWidget* m) {
            auto* dialogo = qobject_cast<TDatosForm*>(m);
            ASSERT_NE(nullptr, dialogo);
            AlAparecerModal([](QWidget* m2) {
                auto* lista = qobject_cast<TSelecDatosForm*>(m2);
                ASSERT_NE(nullptr, lista);
                const auto linea = Control<QListWidget>(*lista, "ListBox1")
                                       .findItems(QStringLiteral("Curso"), Qt::MatchExactly);
                // Exactly one match is required before element 0 is used.
                ASSERT_EQ(1, linea.size());
                linea[0]->setSelected(true);
                Control<QPushButton>(*lista, "BOK").click();
            });
            Control<QPushButton>(*dialogo, "BSelec").click();
        });
        w->MenuPasoClick(organizador::MenuPasos()[0]); // "1 - Abrir o importar datos"
        ASSERT_EQ(datos, w->Estado().CarpetaDatos);
    };
    auto exporta = [&] {
        // Removes the files of an earlier export, so that the rows read below can only come from
        // this one.
        for (const char* f : {"TIPGRUP.DBF", "CONEX.DBF"})
            fs::remove(qtemp / f);
        AlAparecerModal([](QWidget* m) { Control<QPushButton>(*m, "BOK").click(); });
        w->MenuPasoClick(organizador::MenuPasos()[5]); // "6 - Exportar"
        EXPECT_TRUE(cajas.Cajas().empty());
        return tvtest::LeeFilas(qtemp, "CONEX.DBF", {"TNC", "TNCCON", "CON", "GRUPO", "ASIGDIV", "NALUM1"});
    };
    // Counts the connections kept in the data folder, as opposed to those in the exported
    // CONEX.DBF.
    auto conexDeLaCarpeta = [&] { return tvtest::LeeFilas(datos, "conex", {"TNCCON"}).size(); };
    // GRUPOST alone, even without rows, is enough for the export to finish without a message,
    // which `exporta` checks.
    tvtest::EscribeTablasExternas(qtemp, {{"GRUPOST.DBF", tvtest::kExternaGrupos, {}}});
    ASSERT_FALSE(HasFatalFailure());

    Crea();
    selecciona();
    // The course is put straight into the state, in place of choosing it in a window.
    w->Estado().TurnoActual = "D";
    w->Estado().NivelActual = "ESO";
    w->Estado().CursoActual = "1";
    w->Estado().TncActual = "DESO1";
    w->MenuPasoClick(organizador::MenuPasos()[4]); // "5 - Organizar los grupos"
    auto* tipos = qobject_cast<TTiposForm*>(w->VentanaPaso());
    ASSERT_NE(nullptr, tipos);
    // Goes before the organisation, which has no types to place until they are worked out from the
    // students.
    Control<QPushButton>(*tipos, "BCalcularTipos").click();
    // Runs while "BOrgAuto" is being clicked. The first click returns with the run finished, and
    // closing the dialog is what writes the result.
    AlAparecerModal([](QWidget* m) {
        auto* f = qobject_cast<TFormOrganizar*>(m);
        ASSERT_NE(nullptr, f);
        Control<QPushButton>(*f, "BOrganizarTodos").click();
        Control<QPushButton>(*f, "BSalir").click();
    });
    Control<QPushButton>(*tipos, "BOrgAuto").click();
    const size_t enElPaso = conexDeLaCarpeta();
    // Without connections the comparisons that follow would hold for two empty lists and prove
    // nothing.
    ASSERT_GT(enElPaso, 0u);
    const tvtest::FilasTexto recienOrganizado = exporta();
    EXPECT_EQ(enElPaso, recienOrganizado.size());

    // Grupos started again, the folder selected, and straight to the export.
    dueno.reset();
    // Forgotten along with the first wizard, so that the second session does not lean on indexes
    // registered by the first.
    plat::OlvidaIndicesRegistrados();
    Crea();
    selecciona();
    // The folder's own table is empty by now, so the rows exported next cannot have been copied
    // from it.
    EXPECT_EQ(0u, conexDeLaCarpeta());
    const tvtest::FilasTexto otraSesion = exporta();
    EXPECT_EQ(recienOrganizado, otraSesion);

    plat::Tabla conex(qtemp.string(), "CONEX");
    // BuscaClave searches by this index, whose key joins the course and the label in one text.
    conex.FijaIndice("TNCCON");
    conex.Abre();
    int etiquetas = 0;
    // A placed type has up to three labels, and empty ones are skipped. Each is looked up with its
    // TNC in front, so a label X of this course is searched for as "DESO1X".
    for (const auto& t : tvtest::LeeFilas(qtemp, "TIPGRUP.DBF", {"TNC", "CON1", "CON2", "CON3"}))
        for (const char* c : {"CON1", "CON2", "CON3"})
            if (!t.at(c).empty()) {
                EXPECT_TRUE(conex.BuscaClave({t.at("TNC") + t.at(c)})) << t.at(c);
                ++etiquetas;
            }
    // At least one label must have been looked up; otherwise the loop would pass without checking
    // anything.
    EXPECT_GT(etiquetas, 0);
}
