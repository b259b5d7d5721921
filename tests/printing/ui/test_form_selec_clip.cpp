// The clipboard selection dialog: its boxes, the caption per page, the
// department box for teachers, and the options it hands to the copy.
#include "common/Compilacion.h"
#include "common/ControlDeVentana.h"
#include "common/ModalPrueba.h"
#include "common/Restaura.h"
#include "printing/ui/FormSelecClip.h"
#include "printing/ui/Impresion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace impresion;

namespace {

// Compares the four boxes with the exact state expected: a false asks for a box that is off, not
// for one that does not matter.
bool Marcadas(const TFormSelecClip& d, bool marcas, bool ident, bool dias, bool horas)
{
    auto marcada = [&](const char* nombre) { return tvtest::Control<QCheckBox>(d, nombre).isChecked(); };
    return marcada("CBMarcas") == marcas && marcada("CBIdent") == ident && marcada("CBDias") == dias &&
           marcada("CBHoras") == horas;
}

} // namespace

// The rule works in one direction and at one moment. Turning CBMarcas on clears the other three,
// but they can be checked again afterwards, so having the four on together is a valid state.
TEST(FormSelecClip, EncenderMarcadoresApagaLosOtrosTresQueSePuedenVolverAMarcar)
{
    TFormSelecClip d(QStringLiteral("TabProfe"));
    d.show();
    EXPECT_TRUE(Marcadas(d, true, false, false, false));
    // These are clicks and not setChecked, since in Qt only a click emits the clicked signal; a
    // handler tied to that signal would not run otherwise.
    for (const char* c : {"CBIdent", "CBDias", "CBHoras"})
        tvtest::Control<QCheckBox>(d, c).click();
    EXPECT_TRUE(Marcadas(d, true, true, true, true));
    tvtest::Control<QCheckBox>(d, "CBMarcas").click(); // off: the others stay
    EXPECT_TRUE(Marcadas(d, false, true, true, true));
    tvtest::Control<QCheckBox>(d, "CBMarcas").click(); // on: the others go
    EXPECT_TRUE(Marcadas(d, true, false, false, false));
    for (const char* c : {"CBIdent", "CBDias", "CBHoras"})
        tvtest::Control<QCheckBox>(d, c).click();
    EXPECT_TRUE(Marcadas(d, true, true, true, true));
    // The next showing starts from the defaults.
    tvtest::Control<QLineEdit>(d, "EdDesde").setText(QStringLiteral("2"));
    // Built while the first dialog is still alive with its boxes changed, so a state shared
    // between the two would show here.
    TFormSelecClip otro(QStringLiteral("TabProfe"));
    EXPECT_TRUE(Marcadas(otro, true, false, false, false));
    EXPECT_TRUE(tvtest::Control<QLineEdit>(otro, "EdDesde").text().isEmpty());
    EXPECT_FALSE(tvtest::Control<QCheckBox>(otro, "CBHorActual").isChecked());
}

TEST(FormSelecClip, TituloYDepartamentoSiguenLaPagina)
{
    // The single-teacher page and the whole view of teachers are the two that offer the
    // department. A page with no caption of its own gets the plain "Selección".
    const struct
    {
        const char* pagina;
        QString titulo;
        bool departamento;
    } casos[] = {{"TabProfe", QStringLiteral("Selección de profesores"), true},
                 {"TabGrupo", QStringLiteral("Selección de grupos"), false},
                 {"TabAula", QStringLiteral("Selección de horarios de aulas"), false},
                 {"TabProfes", QStringLiteral("Selección de horarios de profesores"), true},
                 {"TabGrupos", QStringLiteral("Selección de horarios de grupos"), false},
                 {"TabAulas", QStringLiteral("Selección de horarios de aulas"), false},
                 {"TabSinColocar", QStringLiteral("Selección"), false}};
    for (const auto& c : casos) {
        TFormSelecClip d(QString::fromLatin1(c.pagina));
        EXPECT_EQ(d.windowTitle(), c.titulo) << c.pagina;
        // The dialog is never shown, so isVisible would be false for any control; isHidden tells
        // whether this one was hidden on purpose.
        EXPECT_EQ(!tvtest::Control<QComboBox>(d, "EdDepart").isHidden(), c.departamento) << c.pagina;
        EXPECT_EQ(!tvtest::Control<QLabel>(d, "LDepart").isHidden(), c.departamento) << c.pagina;
    }
}

TEST(FormSelecClip, LasOpcionesSeLeenDeSusCasillas)
{
    TFormSelecClip d(QStringLiteral("TabProfes"));
    tvtest::Control<QCheckBox>(d, "CBHorActual").setChecked(true);
    // The number ends at the x, so this reads as 3 and the range with 5 is valid.
    tvtest::Control<QLineEdit>(d, "EdDesde").setText(QStringLiteral(" 3x"));
    tvtest::Control<QLineEdit>(d, "EdHasta").setText(QStringLiteral("5"));
    // The blank after the comma is kept and the two at the end are cut, which gives ",P1, P2,".
    tvtest::Control<QLineEdit>(d, "EdAbrevHorarios").setText(QStringLiteral("P1, P2  "));
    tvtest::Control<QComboBox>(d, "EdDepart").setEditText(QStringLiteral("Música"));
    tvtest::Control<QCheckBox>(d, "CBHoras").setChecked(true);
    TOpcionesClip o = d.Opciones();
    EXPECT_TRUE(o.SoloActual);
    EXPECT_TRUE(o.ConRango());
    EXPECT_EQ(o.Desde, 3);
    EXPECT_EQ(o.Hasta, 5);
    EXPECT_EQ(o.Lista, ",P1, P2,");
    // The box holds Unicode and the options carry one byte per letter, so the accented u is
    // expected as the single byte FA.
    EXPECT_EQ(o.Depart, "M\xFAsica");
    EXPECT_TRUE(o.Marcas && o.Horas);
    EXPECT_FALSE(o.Ident || o.Dias);
    // Whole views: no markers, no identifier, whatever the boxes hold.
    tvtest::Control<QCheckBox>(d, "CBIdent").setChecked(true);
    tvtest::Control<QCheckBox>(d, "CBMarcas").setChecked(true);
    // Called after both boxes are checked. Hiding them has to switch their options off too, or a
    // box the user cannot see would still affect the copy.
    d.OcultaMarcas();
    EXPECT_TRUE(tvtest::Control<QCheckBox>(d, "CBMarcas").isHidden() &&
                tvtest::Control<QCheckBox>(d, "CBIdent").isHidden());
    o = d.Opciones();
    EXPECT_FALSE(o.Marcas || o.Ident);
    // Only one end of the range: none.
    tvtest::Control<QLineEdit>(d, "EdHasta").clear();
    EXPECT_FALSE(d.Opciones().ConRango());
    // The department is not a filter for groups or rooms.
    TFormSelecClip g(QStringLiteral("TabGrupo"));
    // The box is hidden on this page but still accepts text, so the page has to decide that it is
    // ignored.
    tvtest::Control<QComboBox>(g, "EdDepart").setEditText(QStringLiteral("Lengua"));
    EXPECT_EQ(g.Opciones().Depart, "");
}

TEST(FormSelecClip, ElPasoRespondeAceptarOCancelarConElDialogoTraducido)
{
    // Puts the services back on leaving the test, including when a check ends it early. The
    // functions installed below refer to locals and must not outlive them.
    tvtest::Restaura<ServiciosVentanasImpresion> guarda(VentanasImpresion());
    int traducidas = 0;
    bool captura = false;
    // Read by the function below when it runs, so changing it later makes the same script press
    // Cancel.
    bool confirma = true;
    VentanasImpresion().Traduce = [&](QWidget* w) {
        traducidas += qobject_cast<TFormSelecClip*>(w) != nullptr;
    };
    VentanasImpresion().Ejecuta = [&](QDialog& d) {
        auto& f = static_cast<TFormSelecClip&>(d);
        EXPECT_EQ(tvtest::VentanaViva<TFormSelecClip>("FormSelecClip"), &f);
        f.show();
        QApplication::processEvents();
        // The script runs once for each call of SeleccionaClip, and one picture is enough.
        if (!captura) {
            const QString carpeta = QString::fromStdString(tvtest::CarpetaCapturas().string());
            QDir().mkpath(carpeta);
            captura = f.grab().save(carpeta + QStringLiteral("/selec-clip.png"));
        }
        tvtest::Control<QLineEdit>(f, "EdAbrevHorarios").setText(QStringLiteral("1A"));
        // Pressing the real button covers its connection to the dialog's result, which is then
        // returned as the modal loop would do.
        tvtest::Control<QPushButton>(f, confirma ? "BOK" : "BCancelar").click();
        return f.result();
    };
    TOpcionesClip o;
    // With true the marker boxes are hidden, so Marcas comes back false although a new dialog has
    // it checked.
    EXPECT_TRUE(SeleccionaClip(nullptr, QStringLiteral("TabGrupos"), true, o));
    EXPECT_EQ(o.Lista, ",1A,");
    EXPECT_FALSE(o.Marcas);
    confirma = false;
    EXPECT_FALSE(SeleccionaClip(nullptr, QStringLiteral("TabGrupo"), false, o));
    // Once for each of the two calls, the cancelled one included.
    EXPECT_EQ(traducidas, 2);
    EXPECT_TRUE(captura);
    EXPECT_EQ(tvtest::VentanaViva("FormSelecClip"), nullptr);
}
