// The session search dialog and the room choice dialog, built offscreen over
// the data module's list tables, filled, accepted and cancelled.
#include "common/Compilacion.h"
#include "common/ModuloPrueba.h"
#include "model/PruebaCeldaManual.h"
#include "model/ServiciosSolucion.h"
#include "platform/qt/TextoQt.h"
#include "solution/ui/ComboBusqueda.h"
#include "solution/ui/FormBuscarSesion.h"
#include "solution/ui/FormSelecAula.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

using namespace tvtest;
using namespace entrada;
using namespace modelo;

namespace {

// Drives the session search dialog and the room choice dialog through their widgets, and checks
// the result code (1 for OK, 2 for cancel) and the texts handed back. The search fixture adds its
// rows to the list tables before the dialog is built, as the combos are filled from them.
// CopiaDescripcion then carries the typed texts into the shared TextosEditados, which the fixture
// empties before and after. The room dialog needs no tables: a PeticionAula reaches it through
// Muestra or through the chooser function, whose modal run is answered from a timer.
void Captura(QWidget& w, const char* nombre)
{
    const std::filesystem::path dir = tvtest::CarpetaCapturas();
    std::filesystem::create_directories(dir);
    w.adjustSize();
    const QString ruta = QString::fromStdString((dir / nombre).string());
    EXPECT_TRUE(w.grab().save(ruta)) << nombre;
}

class BuscarSesionVentana : public ConModulo
{
  protected:
    void SetUp() override
    {
        // An ASSERT that fails in the base SetUp only leaves that function; this wrapper makes the
        // failure stop here too, before the tables are touched.
        ASSERT_NO_FATAL_FAILURE(ConModulo::SetUp());
        // Table texts are single-byte: \xE1 is the letter á, which the checks on the window
        // convert with plat::AQString.
        Fila(M().TablaNomAsgList, {{"ABREV", "MAT"}, {"NOMBRE", "Matem\xE1ticas"}});
        Fila(M().TablaNomAsgList, {{"ABREV", "LEN"}, {"NOMBRE", "Lengua"}});
        Fila(M().TablaProfList, {{"ABREV", "P1"}, {"NOMBRE", "Ana Ruiz"}});
        Fila(M().TablaGrupList, {{"ABREV", "1A"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "A"}});
        Fila(M().TablaAulaList, {{"ABREV", "A1"}, {"NOMBRE", "Aula uno"}});
        EstadoEditor().TextosEditados = TTextosSesion{};
    }
    void TearDown() override
    {
        EstadoEditor().TextosEditados = TTextosSesion{};
        ConModulo::TearDown();
    }
    // Adds one row from column and value pairs, opening the table if no earlier row did.
    static void Fila(plat::Tabla& t, std::initializer_list<std::pair<const char*, const char*>> campos)
    {
        if (!t.Activa()) t.Abre();
        // The guard lives until the function returns, so it covers the append, the field writes
        // and Publica alike.
        TDataMod::SinEventosAmbito sin(*DataMod);
        t.Anade();
        for (const auto& [campo, valor] : campos)
            t(campo).FijaTexto(valor);
        t.Publica();
    }
};

TEST_F(BuscarSesionVentana, ListasRellenasYDescripcionCopiada)
{
    TFormBuscarSesion f;
    EXPECT_EQ(f.objectName(), "FormBuscarSesion");
    EXPECT_EQ(f.windowTitle(), "Buscar sesion");
    EXPECT_EQ(f.ComboAsig()->TituloLista(), "Lista de nombres de asignaturas");
    EXPECT_EQ(f.ComboGrupo()->TituloLista(), "Lista de grupos");
    ASSERT_EQ(f.ComboAsig()->count(), 2);
    // Looked up by the row's data, which is the bare key; the visible text of the row also carries
    // the name.
    const int mat = f.ComboAsig()->findData("MAT");
    ASSERT_GE(mat, 0);
    EXPECT_TRUE(f.ComboAsig()->itemText(mat).contains(plat::AQString("Matem\xE1ticas")));
    EXPECT_EQ(f.ComboGrupo()->count(), 1);
    EXPECT_TRUE(f.ComboGrupo()->itemText(0).startsWith("1A"));
    EXPECT_EQ(f.ComboTipo()->findText("G") >= 0 && f.ComboTipo()->findText("B") >= 0, true);

    // Choosing a row puts its key in the edit; typed texts stay as typed.
    f.ComboAsig()->setCurrentIndex(mat);
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the test emits it to
    // have the row's text replaced by its key.
    emit f.ComboAsig()->activated(mat);
    EXPECT_EQ(f.ComboAsig()->currentText(), "MAT");
    // Texts to be tidied by the copy: the spaces around P1 go, and "1AXYZ" is cut to its first
    // four characters, "1AXY".
    f.ComboProf()->setEditText("  P1 ");
    f.ComboGrupo()->setEditText("1AXYZ");
    f.ComboAula()->setEditText("");
    f.show();
    f.EdSesion()->setFocus();
    for (const char* tecla : {"2", "\""}) {
        // The key code is 0, so the field can go only by the text of the event: a typed double
        // quote becomes the half sign.
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(tecla));
        QApplication::sendEvent(f.EdSesion(), &e);
    }
    EXPECT_EQ(f.EdSesion()->text(), QString::fromUtf8("2\u00BD"));
    f.ComboTipo()->setCurrentText("G");
    Captura(f, "FormBuscarSesion.png");

    f.BotonOK()->click();
    EXPECT_EQ(f.result(), 1);
    f.CopiaDescripcion();
    EXPECT_EQ(EstadoEditor().TextosEditados.Asig, "MAT");
    EXPECT_EQ(EstadoEditor().TextosEditados.Prof, "P1");
    EXPECT_EQ(EstadoEditor().TextosEditados.Grupo, "1AXY");
    EXPECT_EQ(EstadoEditor().TextosEditados.Aula, "");
    // The half sign is U+00BD in the edit and the single byte \xBD in the editor state.
    EXPECT_EQ(EstadoEditor().TextosEditados.Sesiones, "2\xBD");
    EXPECT_EQ(EstadoEditor().TextosEditados.Tipo, "G");

    // The dialog accepted above is now cancelled, and its result goes from 1 to 2.
    f.BotonCancelar()->click();
    EXPECT_EQ(f.result(), 2);
}

TEST(SelecAulaVentana, ConAulasYSinEllas)
{
    PeticionAula p;
    // The line break and the space at the end must not reach the label.
    p.PrimeraLinea = "La asignatura MAT no tiene aula: \n";
    p.Lista = "Puede intentar poner MAT en una de las siguientes: \nA1, A2, ";
    p.HayAulas = true;
    p.Propuesta = "A1";
    {
        TFormSelecAula f;
        EXPECT_EQ(f.windowTitle(), "Seleccionar aula");
        f.Muestra(p);
        f.show();
        EXPECT_EQ(f.LabAulaActual()->text(), "La asignatura MAT no tiene aula:");
        EXPECT_TRUE(f.LabAulasDisp()->wordWrap());
        EXPECT_EQ(f.EditAula()->text(), "A1");
        EXPECT_TRUE(f.BotonOK()->isVisible());
        f.EditAula()->setText("A2");
        Captura(f, "FormSelecAula.png");
        f.BotonOK()->click();
        EXPECT_EQ(f.result(), 1);
        EXPECT_EQ(f.Texto(), "A2");
    }
    // Propuesta still holds "A1", so what hides the edit and the OK button is HayAulas, not an
    // empty proposal.
    p.HayAulas = false;
    p.PrimeraLinea = "El aula A1 est\xE1 ocupada.";
    p.Lista = "A esa hora, no hay aula disponible para la asignatura MAT";
    {
        TFormSelecAula f;
        f.Muestra(p);
        f.show();
        EXPECT_FALSE(f.EditAula()->isVisible());
        EXPECT_FALSE(f.BotonOK()->isVisible());
        EXPECT_TRUE(f.BotonCancelar()->isVisible());
        EXPECT_EQ(f.LabAulaActual()->text(), plat::AQString("El aula A1 est\xE1 ocupada."));
        Captura(f, "FormSelecAulaSinAulas.png");
        f.BotonCancelar()->click();
        EXPECT_EQ(f.result(), 2);
    }
}

// The installed chooser answers with the dialog: typed text on OK, nothing on
// cancel; the translation runs before it shows.
TEST(SelecAulaVentana, ElectorDelDialogo)
{
    int traducidas = 0;
    ElectorAula elector = ElectorAulaDialogo(nullptr, [&](QWidget* w) {
        ++traducidas;
        EXPECT_EQ(w->objectName(), "FormSelecAula");
    });
    PeticionAula p;
    p.HayAulas = true;
    p.Propuesta = "A1";
    // Queues the answer before the chooser is called: elector(p) blocks in the dialog's event
    // loop, and the zero timer fires there, with the dialog as the active modal window. Queued
    // after the call, it would come too late.
    auto responde = [](bool aceptar) {
        QTimer::singleShot(0, [aceptar] {
            auto* f = qobject_cast<TFormSelecAula*>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            f->EditAula()->setText("A3");
            (aceptar ? f->BotonOK() : f->BotonCancelar())->click();
        });
    };
    responde(true);
    EXPECT_EQ(elector(p), std::optional<std::string>("A3"));
    responde(false);
    // "A3" is typed in this run too, so the empty answer comes from the button and not from the
    // text.
    EXPECT_EQ(elector(p), std::nullopt);
    EXPECT_EQ(traducidas, 2);
}

} // namespace
