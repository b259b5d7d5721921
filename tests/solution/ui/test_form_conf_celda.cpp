// The cell-layout dialog driven through its buttons, the blue band and the
// handle widget that moves and resizes its items.
#include "common/CarpetaTemporal.h"
#include "common/Compilacion.h"
#include "common/HorarioDibujo.h"
#include "shell/Configuracion.h"
#include "solution/VistaSoluc.h"
#include "solution/ui/ControlTamano.h"
#include "solution/ui/FormConfCelda.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace solucion;
using namespace entorno;
using namespace modelo;

namespace {

// Opens the cell-layout dialog on a TFormatoCelda of the shared presentation state, works it
// through its named buttons, spin boxes and synthetic mouse events, and reads the format back. A
// layout button leaves an item pending until a press on the band places it; otherwise a press
// selects a label or the band for the handle, and a drag moves or resizes it. Sizes and positions
// reach the format with OK, whereas deleting and restoring defaults write at once and survive a
// cancel. The formats outlive the dialogs, so the fixture resets them before each test.
std::string Codigo(const TFormatoCelda& f, int i)
{
    // A code may fill its array with no terminator, so the length is bounded by LongItemCelda.
    return std::string(f.Items[i], strnlen(f.Items[i], LongItemCelda));
}

// Sends one event straight to the widget, the point being in the widget's own coordinates.
void Raton(QWidget* w, QEvent::Type tipo, QPoint p, Qt::MouseButtons botones)
{
    // As in Qt's own events, a move names no button as its cause; the buttons held down go in the
    // separate mask, which is empty on a release because the button is already up.
    QMouseEvent e(tipo, p, w->mapToGlobal(p), tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  botones, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Drags from a point of a widget by (dx, dy).
void Arrastra(QWidget* w, QPoint desde, QPoint d)
{
    // A single move covers the whole distance.
    Raton(w, QEvent::MouseButtonPress, desde, Qt::LeftButton);
    Raton(w, QEvent::MouseMove, desde + d, Qt::LeftButton);
    Raton(w, QEvent::MouseButtonRelease, desde + d, Qt::NoButton);
}

class ConfCelda : public ::testing::Test
{
  protected:
    tvtest::HorarioDibujo h;
    void SetUp() override
    {
        // Five days of eight periods; the 8 comes back as the maximum of SpinHasta.
        h.Prepara(5, 8);
        FormatosCeldaPorDefecto();
    }
    static QPushButton* Boton(QWidget& d, const char* n)
    {
        return d.findChild<QPushButton*>(QString::fromLatin1(n));
    }
    // The item labels of the band by slot, the band and its handle.
    static QLabel* Elemento(const QWidget& d, int i)
    {
        return d.findChild<QLabel*>(QStringLiteral("labElemento%1").arg(i));
    }
    static QFrame* Banda(const QWidget& d) { return d.findChild<QFrame*>(QStringLiteral("PanelCelda")); }
    static TControlTamano* Tirador(const QWidget& d)
    {
        return d.findChild<TControlTamano*>(QStringLiteral("SizeControl1"));
    }
    // Counts the labels not explicitly hidden. With isVisible the count would also depend on the
    // dialog being on screen.
    static int Visibles(const TFormConfCelda& d)
    {
        int n = 0;
        for (int i = 0; i < NumItemsCelda; ++i)
            n += !Elemento(d, i)->isHidden();
        return n;
    }
};

TEST_F(ConfCelda, LosElementosSeColocanEnLaBandaHastaDiez)
{
    TFormatoCelda& f = PresentacionActual().FormatosCelda[FormatoAula];
    TFormConfCelda d(f, 3);
    d.show();
    ASSERT_EQ(Visibles(d), 3);
    EXPECT_EQ(Elemento(d, 0)->text(), QStringLiteral("ASIG"));
    EXPECT_EQ(Elemento(d, 1)->geometry(), QRect(48, 4, 40, 16));
    for (int i = 3; i < NumItemsCelda; ++i) {
        // The click takes the next free slot, 3 on the first pass, and keeps it pending until the
        // band is pressed.
        Boton(d, "BNumAlum")->click();
        EXPECT_EQ(d.ElementoPendiente(), i);
        EXPECT_EQ(Banda(d)->property("Tag").toInt(), 0) << "the band cannot be selected meanwhile";
        // The point changes with the slot, so each label can be told by its place: slot 9 lands at
        // x = 2 + 9 = 11, the Left read back after OK.
        Raton(Banda(d), QEvent::MouseButtonPress, QPoint(2 + i, 3), Qt::LeftButton);
        EXPECT_EQ(d.ElementoPendiente(), -1);
        // The tag stays 19 while the slot goes from 3 to 9, so it goes with the kind of item and
        // not with its slot.
        EXPECT_EQ(d.TagSeleccionado(), 19);
        EXPECT_EQ(Elemento(d, i)->pos(), QPoint(2 + i, 3));
    }
    ASSERT_EQ(Visibles(d), 10);
    // An eleventh only cancels what was pending.
    Boton(d, "BNombreAula")->click();
    EXPECT_EQ(d.ElementoPendiente(), -1);
    EXPECT_FALSE(Boton(d, "BNombreAula")->isChecked());
    EXPECT_EQ(Visibles(d), 10);
    Boton(d, "BOK")->click();
    EXPECT_EQ(Codigo(f, 9), "NAI");
    EXPECT_EQ(f.RectItems[9].Left, 11);
}

TEST_F(ConfCelda, ElTiradorMueveYRedimensionaLosElementosYLaBanda)
{
    TFormatoCelda& f = PresentacionActual().FormatosCelda[FormatoGrupo];
    TFormConfCelda d(f, 2);
    d.show();
    QLabel* l = Elemento(d, 0);
    EXPECT_FALSE(Boton(d, "BBorrar")->isEnabled());
    // The label starts at (4, 4), 40 by 16, so the drag by (6, 2) leaves it at (10, 6) with its
    // size unchanged.
    Arrastra(l, QPoint(10, 8), QPoint(6, 2)); // from inside: moves
    EXPECT_EQ(Tirador(d)->Objetivo(), l);
    EXPECT_TRUE(Boton(d, "BBorrar")->isEnabled());
    EXPECT_EQ(d.TagSeleccionado(), 2);
    EXPECT_EQ(l->geometry(), QRect(10, 6, 40, 16));
    // The press at (38, 14) is 2 pixels from the far corner of a 40 by 16 label; the size becomes
    // 40 + 10 by 16 + 4 and the position stays.
    Arrastra(l, QPoint(38, 14), QPoint(10, 4)); // the bottom-right corner: resizes
    EXPECT_EQ(l->geometry(), QRect(10, 6, 50, 20));
    // The band is only resized, never moved.
    const QPoint esquina(Banda(d)->width() - 2, Banda(d)->height() - 2);
    // The band goes from 92 by 24 to 112 by 30, the figures OK later writes as AnchoCelda and
    // AltoLinea.
    Arrastra(Banda(d), esquina, QPoint(20, 6));
    EXPECT_EQ(Banda(d)->geometry(), QRect(2, 2, 112, 30));
    EXPECT_FALSE(Boton(d, "BBorrar")->isEnabled()) << "the band is selected";
    // A press well inside the band, which would move a label, must leave the band at (2, 2).
    Arrastra(Banda(d), QPoint(50, 10), QPoint(20, 6));
    EXPECT_EQ(Banda(d)->pos(), QPoint(2, 2));
    const QString capturas = QString::fromStdString(tvtest::CarpetaCapturas().string());
    QDir().mkpath(capturas);
    EXPECT_TRUE(d.grab().save(capturas + QStringLiteral("/conf-celda.png")));
    Boton(d, "BOK")->click();
    EXPECT_EQ(f.AnchoCelda, 112);
    EXPECT_EQ(f.AltoLinea, 30);
    EXPECT_EQ(f.RectItems[0].Left, 10);
    // Right and Bottom are position plus size, 10 + 50 and 6 + 20, one more than QRect::right()
    // and bottom() would give.
    EXPECT_EQ(f.RectItems[0].Right, 60);
    EXPECT_EQ(f.RectItems[0].Bottom, 26);
}

TEST_F(ConfCelda, QuitarLaPrimeraDeTresCompactaLasRanuras)
{
    TFormatoCelda& f = PresentacionActual().FormatosCelda[FormatoAulas];
    TFormConfCelda d(f, 6);
    d.show();
    // Selects the label through the handle, with no mouse event, so that BBorrar has something to
    // act on.
    ASSERT_TRUE(Tirador(d)->FijaObjetivo(Elemento(d, 0)));
    Boton(d, "BBorrar")->click();
    // A dot stands for an empty slot. Until OK the other items keep their slots; then they close
    // up, "Pr4" into slot 0 and "Gr" into slot 1.
    EXPECT_EQ(Codigo(f, 0), ".") << "written at once";
    Boton(d, "BOK")->click();
    EXPECT_EQ(Codigo(f, 0), "Pr4");
    EXPECT_EQ(Codigo(f, 1), "Gr");
    for (int i = 2; i < NumItemsCelda; ++i)
        EXPECT_EQ(Codigo(f, i), ".") << i;
    // The rectangles travel with their codes, so the first item no longer starts at the left of
    // the band.
    EXPECT_EQ(f.RectItems[0].Left, 48);
    EXPECT_EQ(f.RectItems[1].Left, 92);
}

TEST_F(ConfCelda, CancelarConservaLoQueEscribieronBorrarYDefectos)
{
    TFormatoCelda& f = PresentacionActual().FormatosCelda[FormatoProfe];
    {
        TFormConfCelda d(f, 1);
        Tirador(d)->FijaObjetivo(Elemento(d, 0));
        Boton(d, "BBorrar")->click();
        Boton(d, "BCancelar")->click();
    }
    // Cancel does not bring back the deleted code.
    EXPECT_EQ(Codigo(f, 0), ".");
    // Values unlike the defaults, so that 92 and 2 at the end can only come from BDefecto. The dot
    // left in slot 0 serves the same end for "As4".
    f.AnchoCelda = 300;
    f.NumLineas = 5;
    {
        TFormConfCelda d(f, 1);
        Boton(d, "BDefecto")->click();
        EXPECT_EQ(d.findChild<QSpinBox*>(QStringLiteral("SpinNLin"))->value(), 2);
        Boton(d, "BCancelar")->click();
    }
    EXPECT_EQ(Codigo(f, 0), "As4");
    EXPECT_EQ(f.AnchoCelda, 92);
    EXPECT_EQ(f.NumLineas, 2);
}

TEST_F(ConfCelda, LasVistasDifierenEnSusDefectosYOpciones)
{
    for (int vista = 1; vista <= NumVistas; ++vista) {
        TFormatoCelda& f = PresentacionActual().FormatosCelda[FormatoDeVista(vista)];
        // Rectangles and sizes are spoiled first, so the checks after BDefecto cannot pass on what
        // the fixture had set.
        for (TRectItem& r : f.RectItems)
            r = TRectItem{};
        f.AnchoCelda = 5; // too narrow to show: the band takes 150 x 25
        f.AltoLinea = 3;
        TFormConfCelda d(f, vista);
        EXPECT_EQ(Banda(d)->size(), QSize(150, 25)) << vista;
        auto* acumular = d.findChild<QCheckBox*>(QStringLiteral("CBAcumularGrupos"));
        // Views 1 and 4 alone offer this box. The dialog is not shown here, so isVisible would be
        // false in every view.
        EXPECT_EQ(!acumular->isHidden(), vista == 1 || vista == 4) << vista;
        EXPECT_TRUE(d.findChild<QCheckBox*>(QStringLiteral("CBListaProf"))->isHidden());
        d.TituloVista();
        EXPECT_TRUE(d.windowTitle().startsWith(QStringLiteral("Configuraci\u00f3n de celda de "))) << vista;
        d.TituloVista(); // once more: the noun is not added twice
        // One " de " stands before "celda" and one before the noun; a noun added again would raise
        // the count.
        EXPECT_EQ(d.windowTitle().count(QStringLiteral(" de ")), 2);
        Boton(d, "BDefecto")->click();
        EXPECT_EQ(f.RectItems[0].Right, vista == 5 ? 42 : 44) << vista;
        EXPECT_EQ(f.AnchoCelda, vista == 3 || vista == 6 ? 136 : 92) << vista;
    }
}

TEST_F(ConfCelda, LaPrimeraHoraMostradaNuncaPasaDeLaUltima)
{
    TFormatoCelda& f = PresentacionActual().FormatosCelda[FormatoGrupos];
    TFormConfCelda d(f, 5);
    auto* desde = d.findChild<QSpinBox*>(QStringLiteral("SpinDesde"));
    auto* hasta = d.findChild<QSpinBox*>(QStringLiteral("SpinHasta"));
    EXPECT_EQ(hasta->maximum(), 8);
    hasta->setValue(3);
    // A first hour beyond the last is brought back to it, 6 to 3; below, a last hour of 1 under a
    // first hour of 2 becomes 2.
    desde->setValue(6);
    EXPECT_EQ(desde->value(), 3);
    desde->setValue(2);
    hasta->setValue(1);
    EXPECT_EQ(hasta->value(), 2);
    Boton(d, "BOK")->click();
    EXPECT_EQ(f.HoraDesde, 2);
    EXPECT_EQ(f.HoraHasta, 2);
}

TEST_F(ConfCelda, LoQueGuardaAceptarSobreviveEnElArchivoDeConfiguracion)
{
    tvtest::CarpetaTemporal dir;
    TEntornoConfiguracion e;
    // The temporary folder acts as the program folder for both the saving and the reading.
    e.DirPrograma = dir.Ruta();
    TFormatoCelda& f = PresentacionActual().FormatosCelda[FormatoProfes];
    {
        TFormConfCelda d(f, 4);
        // Takes the place of the font dialog: it changes the font it is given and returns true as
        // an accepted choice.
        d.FijaDialogoFuente([](QFont& q) {
            q.setPointSize(14);
            return true;
        });
        // The selection must come before BFuente: the size 14 goes to the selected item, which is
        // why it is looked for in FuentesItems[2].
        Tirador(d)->FijaObjetivo(Elemento(d, 2));
        Boton(d, "BFuente")->click();
        d.findChild<QSpinBox*>(QStringLiteral("SpinNLin"))->setValue(3);
        d.findChild<QCheckBox*>(QStringLiteral("CBAcumularGrupos"))->setChecked(true);
        Boton(d, "BAbrevAula")->click();
        Raton(Banda(d), QEvent::MouseButtonPress, QPoint(60, 2), Qt::LeftButton);
        Boton(d, "BOK")->click();
    }
    // A copy, because f refers to the shared state that the next calls overwrite. Going back to
    // the defaults between saving and reading leaves the file as the only source of the values
    // checked.
    const TFormatoCelda guardado = f;
    ASSERT_EQ(SalvarConfiguracion(ModoGlobal, e), 1);
    FormatosCeldaPorDefecto();
    ASSERT_EQ(LeerConfiguracion(ModoGlobal, e), 1);
    EXPECT_EQ(f.NumLineas, 3);
    EXPECT_EQ(f.AcumularGrupos, 1);
    // The new item took the free label 1, between the two of the defaults.
    EXPECT_EQ(Codigo(f, 1), "Au4");
    EXPECT_EQ(Codigo(f, 2), "Gr");
    EXPECT_EQ(f.FuentesItems[2].Tamano, 14);
    for (int i = 0; i < NumItemsCelda; ++i) {
        EXPECT_EQ(Codigo(f, i), Codigo(guardado, i));
        EXPECT_EQ(f.RectItems[i].Left, guardado.RectItems[i].Left);
        EXPECT_EQ(f.RectItems[i].Right, guardado.RectItems[i].Right);
    }
}

} // namespace
