// "Añadir grupo" as a user drives it on the stock template: a level and
// course, the letter typed, optional subjects moved, two groups created, one
// loaded again from the created-groups grid and deleted with the navigator.
// Also the department lookup of the teachers' bulk-add grid.
#include "dataentry/ui/FormAnadirGrupo.h"

#include "common/EscuelaPrueba.h"
#include "common/MarcoPrueba.h"
#include "common/ModalPrueba.h"
#include "common/ModuloPrueba.h"
#include "common/ProgramaConIdioma.h"
#include "dataentry/Plantillas.h"
#include "dataentry/ui/ControlesDatos.h"
#include "dataentry/ui/FormAnadir.h"
#include "model/Escuela.h"
#include "model/FormatoCelda.h"
#include "platform/Mensajes.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/Tabla.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace entrada;
using namespace modelo;

namespace fs = std::filesystem;

namespace {

// Checks the group dialog from its controls down to the group and subject-line tables, then the
// department lookup of the teachers' grid and the frame's own route to the group dialog. SetUp
// writes the stock template from the source tree, since the counts and subject codes expected
// below come from it. Tests on this fixture call the dialogs directly, while the last one goes
// through the frame's button and also checks the model the frame reads afterwards. Template
// changes in general.txt can therefore alter the expected numbers here.
class FormAnadirGrupoPrueba : public tvtest::ConModulo
{
  protected:
    // Copied into a string when the fixture is constructed, before SetUp clears the buffer, so
    // that TearDown can put the name back.
    std::string nombreAntes = PresentacionActual().NombrePlantilla;

    void SetUp() override
    {
        // A fatal failure inside the base SetUp only leaves that function; the wrapper makes this
        // one stop too.
        ASSERT_NO_FATAL_FAILURE(ConModulo::SetUp());
        std::memset(PresentacionActual().NombrePlantilla, 0, sizeof PresentacionActual().NombrePlantilla);
        std::ifstream f(fs::path(TV_SOURCE_DIR) / "resources" / "plantillas" / "general.txt",
                        std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        std::string error;
        ASSERT_EQ(EscribePlantillaDeTexto(prog, "general", s.str(), &error), 1) << error;
        EscribeModelo();
    }
    void TearDown() override
    {
        // Copies at most one byte less than the buffer holds, relying on the zero that SetUp left
        // in the last byte to end a name of full length.
        std::strncpy(PresentacionActual().NombrePlantilla, nombreAntes.c_str(),
                     sizeof PresentacionActual().NombrePlantilla - 1);
        ConModulo::TearDown();
    }
    // Types `texto` at the end of an edit, key by key, as the user does.
    static void Teclea(QLineEdit* e, const QString& texto)
    {
        // The cursor goes to the end with nothing selected, so typing appends and an edit that
        // must be replaced has to be cleared first. The events carry a character but no key code,
        // which is enough for QLineEdit to insert it, and sendEvent handles each one before the
        // next.
        e->setFocus();
        e->end(false);
        for (QChar c : texto) {
            QKeyEvent p(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e, &p);
        }
    }
    static std::vector<std::string> Columna(const char* tabla, const char* campo, const char* indice = "")
    {
        return tvtest::ColumnaTabla(tabla, campo, indice);
    }
    // A cell that was never filled has no item and reads as an empty string, the same as a cell
    // with empty text.
    static QString Celda(QTableWidget* t, int fila, int col)
    {
        return t->item(fila, col) ? t->item(fila, col)->text() : QString();
    }
};

TEST_F(FormAnadirGrupoPrueba, GruposCompuestosCreadosReleidosYBorrados)
{
    // Lives for the whole test and gathers every message box, so the counts further down are
    // running totals.
    plat::Contestador caja;
    TFormAnadirGrupo d(M(), prog, nullptr);
    EXPECT_EQ(tvtest::VentanaViva<TFormAnadirGrupo>("FormAnadirGrupo"), &d);
    auto* plantillas = d.findChild<QComboBox*>(QStringLiteral("cbPlantillas"));
    auto* nivcur = d.findChild<QComboBox*>(QStringLiteral("wwDBLookupComboNivCur"));
    auto* abrev = d.findChild<QLineEdit*>(QStringLiteral("EdAbrev"));
    auto* optativas = d.findChild<QTableWidget*>(QStringLiteral("SGOptativas"));
    auto* lista = d.findChild<plat::RejillaTabla*>(QStringLiteral("DBGridAsigGrup"));
    auto* grupos = d.findChild<plat::RejillaTabla*>(QStringLiteral("wwDBGridGrupos"));
    ASSERT_TRUE(plantillas && nivcur && abrev && optativas && lista && grupos);

    // The first level and course with its abbreviation; both lists empty.
    EXPECT_EQ(plantillas->currentText(), QStringLiteral("general"));
    ASSERT_EQ(nivcur->count(), 6);
    EXPECT_EQ(nivcur->currentText(), QStringLiteral("BACH1"));
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lnivelcur"))->text(), QStringLiteral("BACH 1"));
    EXPECT_EQ(abrev->text(), QStringLiteral("B1"));
    EXPECT_EQ(lista->model()->rowCount(), 0);
    EXPECT_EQ(Celda(optativas, 0, 0), QString());

    nivcur->setCurrentIndex(nivcur->findText(QStringLiteral("ESO1")));
    Teclea(d.findChild<QLineEdit*>(QStringLiteral("EdGrupo")), QStringLiteral("A"));
    // The abbreviation is built as the user types: "E1" for the course and "A" for the letter.
    // With a turn, as in the second group, "T" goes in front and gives "TE1B".
    EXPECT_EQ(abrev->text(), QStringLiteral("E1A"));
    EXPECT_EQ(lista->model()->rowCount(), 9);
    // The codes of three rows joined, FR, REL and AE, so one comparison checks both content and
    // order.
    EXPECT_EQ(Celda(optativas, 0, 0) + Celda(optativas, 1, 0) + Celda(optativas, 2, 0),
              QStringLiteral("FRRELAE"));
    EXPECT_EQ(Celda(optativas, 0, 1), QStringLiteral("Segunda Lengua Extranjera: Franc\u00E9s"));
    // Row 1 is REL. Moving it takes the list from nine lines to ten and brings AE up into its row.
    optativas->setCurrentCell(1, 0);
    d.findChild<QToolButton*>(QStringLiteral("SBDer"))->click();
    EXPECT_EQ(lista->model()->rowCount(), 10);
    EXPECT_EQ(Celda(optativas, 1, 0), QStringLiteral("AE"));
    d.resize(1100, 560);
    tvtest::Captura(&d, "FormAnadirGrupo.png");
    d.findChild<QPushButton*>(QStringLiteral("BCrearGrupo"))->click();
    EXPECT_EQ(grupos->model()->rowCount(), 1);
    EXPECT_EQ(Columna("asig.dbf", "GRUP").size(), 10u);

    // A second group with every optional subject, and a turn.
    Teclea(d.findChild<QLineEdit*>(QStringLiteral("EdTurno")), QStringLiteral("T"));
    auto* grupo = d.findChild<QLineEdit*>(QStringLiteral("EdGrupo"));
    // Without clearing, the typed "B" would be appended and the group would become "AB".
    grupo->clear();
    Teclea(grupo, QStringLiteral("B"));
    EXPECT_EQ(abrev->text(), QStringLiteral("TE1B"));
    d.findChild<QToolButton*>(QStringLiteral("SBDerTodo"))->click();
    // The nine lines of the course plus its three optional subjects.
    EXPECT_EQ(lista->model()->rowCount(), 12);
    d.findChild<QPushButton*>(QStringLiteral("BCrearGrupo"))->click();
    EXPECT_EQ(Columna("grup.DBF", "ABREV", "N"), (std::vector<std::string>{"E1A", "TE1B"}));
    // Ten lines of E1A and twelve of TE1B.
    EXPECT_EQ(Columna("asig.dbf", "GRUP").size(), 22u);
    EXPECT_TRUE(caja.Cajas().empty());

    // The first group picked in the grid: its lines, and what it lacks offered.
    grupos->setCurrentIndex(grupos->model()->index(0, 0));
    EXPECT_EQ(abrev->text(), QStringLiteral("E1A"));
    EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("EdTurno"))->text(), QString());
    EXPECT_EQ(lista->model()->rowCount(), 10);
    // E1A was created with REL only, so FR and AE are the ones still on offer.
    EXPECT_EQ(Celda(optativas, 0, 0) + Celda(optativas, 1, 0), QStringLiteral("FRAE"));
    d.findChild<QToolButton*>(QStringLiteral("SIzqTodo"))->click();
    EXPECT_EQ(lista->model()->rowCount(), 0);
    // All twelve subjects are now on the optional side, in rows 0 to 11, with TUT and REL last.
    EXPECT_EQ(Celda(optativas, 10, 0) + Celda(optativas, 11, 0), QStringLiteral("TUTREL"));

    // Deleted with the navigator: its lines go with it.
    d.findChild<NavegadorTabla*>(QStringLiteral("wwDBNavigator2"))->Pulsa(NavegadorTabla::Borrar);
    EXPECT_EQ(Columna("grup.DBF", "ABREV", "N"), (std::vector<std::string>{"TE1B"}));
    // Of the 22 lines the ten of E1A are gone, and each of the twelve left belongs to TE1B.
    EXPECT_EQ(Columna("asig.dbf", "GRUP"), std::vector<std::string>(12, "TE1B"));

    // No group without an abbreviation.
    abrev->clear();
    d.findChild<QPushButton*>(QStringLiteral("BCrearGrupo"))->click();
    ASSERT_EQ(caja.Cajas().size(), 2u); // the delete's confirmation, then the warning
    EXPECT_EQ(Columna("grup.DBF", "ABREV").size(), 1u);

    // A name being typed opens no template: the lists stay.
    plantillas->setEditText(QStringLiteral("gen"));
    EXPECT_EQ(nivcur->currentText(), QStringLiteral("ESO1"));
    EXPECT_EQ(lista->model()->rowCount(), 12); // TE1B's, shown once E1A went
}

TEST_F(FormAnadirGrupoPrueba, ElBotonDelMarcoAbreElDialogoDeGruposTraducido)
{
    const std::string idioma = IdiomaActual().NombreIdioma;
    tvtest::ProgramaConIdioma programa(prog, idioma.c_str());
    // Set only inside the callback, so the test fails if the dialog never opens.
    bool abierto = false;
    // The language file's caption of the level and course label is no choice.
    const auto traduce = [](QWidget* w) {
        w->findChild<QLabel*>(QStringLiteral("lnivelcur"))->setText("----");
    };
    EjecutaAnadirEntidades(nullptr, 'G', traduce, [&](QDialog& d) {
        abierto = d.objectName() == QStringLiteral("FormAnadirGrupo");
        // The callback sees the course and not the "----" that traduce wrote, so the dialog must
        // fill this label after the translation has run.
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lnivelcur"))->text(), QStringLiteral("BACH 1"));
        return 0;
    });
    EXPECT_TRUE(abierto);
    EXPECT_EQ(tvtest::VentanaViva("FormAnadirGrupo"), nullptr);
}

TEST_F(FormAnadirGrupoPrueba, LaRejillaDeProfesoresBuscaLosDepartamentos)
{
    for (const char* dep : {"Lengua", "Matem\xE1ticas"}) {
        plat::Tabla t("Tarvel", "Depart.dbf");
        t.Abre();
        t.Anade();
        t("DEP").FijaTexto(dep);
        t.Publica();
    }
    EjecutaAnadirEntidades(nullptr, 'P', {}, [&](QDialog& d) {
        d.show();
        // The block keeps its default size, which must give at least two rows because rows 0 and 1
        // are both edited below.
        d.findChild<QPushButton*>(QStringLiteral("BAnadirBloque"))->click();
        auto* rejilla = d.findChild<plat::RejillaTabla*>(QStringLiteral("DBGridProfes"));
        const QModelIndex celda = rejilla->model()->index(0, 2);
        rejilla->setCurrentIndex(celda);
        rejilla->edit(celda);
        auto* editor = rejilla->findChild<QComboBox*>(QStringLiteral("wwDBLookupDepartProf2"));
        // ASSERT macros return without a value and cannot be used in a callback that returns int,
        // so the failure is added by hand and the callback left before the null editor is used.
        if (!editor) {
            ADD_FAILURE() << "no department lookup";
            return 0;
        }
        EXPECT_EQ(editor->count(), 2);
        EXPECT_EQ(editor->itemText(1), QStringLiteral("Matem\u00E1ticas"));
        editor->setCurrentIndex(1);
        // Ends the edit so that the chosen department reaches row 0 before the next row is written
        // and OK is pressed.
        rejilla->TerminaEdicion();
        // A department typed that the list lacks joins it.
        rejilla->model()->setData(rejilla->model()->index(1, 2), QStringLiteral("Dibujo"));
        d.findChild<QPushButton*>(QStringLiteral("BOK"))->click();
        return 0;
    });
    EXPECT_EQ(Columna("prof.dbf", "DEPART", "ABREV")[0], "Matem\xE1ticas");
    // "Dibujo" is added once, and choosing the existing "Matemáticas" makes no second row.
    EXPECT_EQ(Columna("Depart.dbf", "DEP", "DEP"),
              (std::vector<std::string>{"Dibujo", "Lengua", "Matem\xE1ticas"}));
}

// The frame's button, the dialog and the frame's read afterwards: the new
// group is in the model and its lines are shown under it.
class AnadirGrupoDesdeMarco : public tvtest::ConMarco
{
};

TEST_F(AnadirGrupoDesdeMarco, ElMarcoMuestraElGrupoCreadoConSusLineas)
{
    std::ifstream f(fs::path(TV_SOURCE_DIR) / "resources" / "plantillas" / "general.txt", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    ASSERT_EQ(EscribePlantillaDeTexto(prog, "general", s.str()), 1);
    const std::string idioma = IdiomaActual().NombreIdioma;
    tvtest::ProgramaConIdioma programa(prog, idioma.c_str());
    // The frame's button reaches the dialog through this service. Replacing it runs the real
    // dialog with a callback that creates the group E1C.
    ServiciosDelMarco().AnadirDesdePlantilla = [](QWidget* marco, char tipo) {
        EjecutaAnadirEntidades(marco, tipo, {}, [](QDialog& d) {
            auto* nivcur = d.findChild<QComboBox*>(QStringLiteral("wwDBLookupComboNivCur"));
            nivcur->setCurrentIndex(nivcur->findText(QStringLiteral("ESO1")));
            auto* abrev = d.findChild<QLineEdit*>(QStringLiteral("EdAbrev"));
            abrev->setText(QStringLiteral("E1C"));
            // Called directly because setText does not emit textEdited as typing does. The cast
            // holds only while the button passes the type that opens the group dialog.
            static_cast<TFormAnadirGrupo&>(d).EdAbrevChange();
            d.findChild<QPushButton*>(QStringLiteral("BCrearGrupo"))->click();
            return 0;
        });
    };
    TMarcoDatos& marco = CreaEnPagina(PaginaMarco::Grupos);
    // Taken before the click, since the frame reads the lines again afterwards. No optional
    // subject is moved, so exactly nine are added.
    const int lineas = Escuela().NumLineasAsig;
    marco.findChild<QPushButton*>(QStringLiteral("BAnadirGrupo"))->click();
    EXPECT_EQ(Escuela().NumLineasAsig, lineas + 9);
    // Also places the group table on E1C, whose lines the grid is then expected to show; the new
    // group is the last one in the model.
    ASSERT_TRUE(M().TablaGrup.Localiza(plat::Filtro("ABREV", "E1C")));
    EXPECT_STREQ(Escuela().Grupos[Escuela().NumGrupos - 1].ABREV, "E1C");
    EXPECT_EQ(FilasRejilla("DBGridAsigGrup"), 9);
}

} // namespace
