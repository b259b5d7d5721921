// The editing side of a solution window on the small hand-editing school:
// drags with the mouse on its grids, the double click, the cell a click
// selects, the popup's enabling and the summary of two floating windows.
#include "common/Compilacion.h"
#include "common/EdicionManual.h"
#include "common/ModalPrueba.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/FormatoCelda.h"
#include "solution/Seleccion.h"
#include "solution/ui/FormInfoSesion.h"
#include "solution/ui/MarcoSoluc.h"
#include "solution/ui/RejillaDibujo.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>

using namespace escuela;
using namespace solucion;
using namespace modelo;

namespace {

class MarcoEdicion : public tvtest::EdicionManual
{
  public:
    void SetUp() override
    {
        EdicionManual::SetUp();
        FormatosCeldaPorDefecto();
        std::strcpy(Escuela().Profes[t].Nombre, "Ana Ruiz");
        std::strcpy(Escuela().Profes[t2].Nombre, "Luis Gil");
        doble = Nueva(mat, g, t, r, 2);
        ASSERT_TRUE(Pon(doble, Celda(0, 0)));
        otra = Nueva(len, g2, t2, r2);
        ASSERT_TRUE(Pon(otra, Celda(1, 1)));
        Escuela().HaySolucion = 1;
        // The timetable built here is the one to edit: no regeneration on activation.
        Escuela().SistemaReorganizado = 1;
    }
    void TearDown() override
    {
        ventanas.clear();
        panelSesion.reset();
        Escuela().HaySolucion = 0;
        Escuela().HayErrores = 0;
        Escuela().SistemaReorganizado = 0;
        RellenaFilasVista({}, 0);
        EdicionManual::TearDown();
    }
    TMarcoSoluc& Ventana(int slot = 0)
    {
        ServiciosMarcoSoluc s;
        s.EditaSesion = [this](QWidget*, TTipoEntidades, int, int dia, int hueco) {
            editor.push_back(dia * 100 + hueco);
        };
        // The session panel, made on first use, as the main window docks it.
        s.PanelSesion = [this](bool) -> QWidget* {
            if (!panelSesion) panelSesion = std::make_unique<TFormInfoSesion>();
            return panelSesion.get();
        };
        // The open windows, as the main window lists them.
        s.VentanaDeSlot = [this](int n) -> QWidget* {
            for (const auto& v : ventanas)
                if (v->Slot() == n) return v.get();
            return nullptr;
        };
        ventanas.push_back(std::make_unique<TMarcoSoluc>(nullptr, slot, s));
        TMarcoSoluc& w = *ventanas.back();
        w.resize(900, 600);
        w.show();
        QApplication::processEvents();
        return w;
    }
    static QPoint Centro(TRejillaDibujo& r, int c, int f, int dy = 0)
    {
        const TRect R = r.Geometria().RectCelda(c, f);
        return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2 + dy};
    }
    static void Raton(TRejillaDibujo& r, QEvent::Type tipo, QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        const Qt::MouseButtons botones =
            tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b);
        QMouseEvent e(tipo, p, r.viewport()->mapToGlobal(p), b, botones, Qt::NoModifier);
        QApplication::sendEvent(r.viewport(), &e);
    }
    // Press at one cell, move to another and release there.
    static void Arrastra(TRejillaDibujo& r, QPoint desde, QPoint hasta)
    {
        Raton(r, QEvent::MouseButtonPress, desde);
        Raton(r, QEvent::MouseMove, hasta);
        Raton(r, QEvent::MouseButtonRelease, hasta);
    }

    std::vector<std::unique_ptr<TMarcoSoluc>> ventanas;
    std::unique_ptr<TFormInfoSesion> panelSesion;
    std::vector<int> editor;
    int doble = 0, otra = 0;
};

// In "Grupo" (one group's week: a column per day, a row per hour).
TEST_F(MarcoEdicion, ArrastrarLaSegundaHoraMueveElAnilloDesdeSuPrimeraCelda)
{
    TMarcoSoluc& w = Ventana();
    w.MuestraVista(2);
    TRejillaDibujo& r = *w.Rejilla();
    Arrastra(r, Centro(r, 1, 2), Centro(r, 3, 4));
    EXPECT_EQ(Escuela().Sesiones[doble].Posicion, Celda(2, 3));
    EXPECT_EQ(Escuela().Sesiones[doble + 1].Posicion, Celda(2, 4));
    EXPECT_EQ(Escuela().Grupos[g].Ocupacion[Celda(0, 0)], -1);

    const QString capturas = QString::fromStdString(tvtest::CarpetaCapturas().string());
    QDir().mkpath(capturas);
    EXPECT_TRUE(w.grab().save(capturas + QStringLiteral("/marco_soluc_arrastre.png")));

    // Released on the press cell: nothing moves.
    const auto antes = Estado();
    Arrastra(r, Centro(r, 3, 4), Centro(r, 3, 4));
    EXPECT_EQ(Estado(), antes);
    EXPECT_TRUE(ui.informes.empty());
}

// The session panel follows the session dragged to its new day and hour.
TEST_F(MarcoEdicion, TrasArrastrarElPanelDeSesionMuestraDondeQuedo)
{
    TMarcoSoluc& w = Ventana();
    w.MuestraVista(2);
    TRejillaDibujo& r = *w.Rejilla();
    Arrastra(r, Centro(r, 1, 2), Centro(r, 3, 4));
    ASSERT_EQ(Escuela().Sesiones[doble + 1].Posicion, Celda(2, 4));
    ASSERT_NE(panelSesion, nullptr);
    const int dia = panelSesion->Estado().DiaActual, hueco = panelSesion->Estado().HuecoActual;
    // What a click on that cell shows.
    Raton(r, QEvent::MouseButtonPress, Centro(r, 3, 4));
    Raton(r, QEvent::MouseButtonRelease, Centro(r, 3, 4));
    EXPECT_EQ(panelSesion->Estado().DiaActual, dia);
    EXPECT_EQ(panelSesion->Estado().HuecoActual, hueco)
        << "the cell released on, where the hour grabbed now stands";
}

// In "Grupos" (all groups, a row each): another group's row at the same day
// and hour is the same day and slot, so nothing moves.
TEST_F(MarcoEdicion, SoltarEnOtraFilaALaMismaHoraNoMueve)
{
    TMarcoSoluc& w = Ventana();
    w.MuestraVista(5);
    TRejillaDibujo& r = *w.Rejilla();
    int c, f;
    TCeldaVista celda{0, 0, g};
    ASSERT_TRUE(ColumnaFilaDeVista(w.EstadoVista(), celda, c, f));
    const int otraFila = f == 1 ? 2 : 1;
    const auto antes = Estado();
    Arrastra(r, Centro(r, c, f), Centro(r, c, otraFila));
    EXPECT_EQ(Estado(), antes);
    // Onto the next hour of the same row it moves.
    Arrastra(r, Centro(r, c, f), Centro(r, c + 3, f));
    EXPECT_EQ(Escuela().Sesiones[doble].Posicion, Celda(0, 3));
}

TEST_F(MarcoEdicion, DobleClicAbreElEditorYLaSueltaNoMueve)
{
    TMarcoSoluc& w = Ventana();
    w.MuestraVista(2);
    TRejillaDibujo& r = *w.Rejilla();
    const QPoint p = Centro(r, 1, 1);
    Raton(r, QEvent::MouseButtonPress, p);
    Raton(r, QEvent::MouseButtonRelease, p);
    Raton(r, QEvent::MouseButtonDblClick, p);
    EXPECT_EQ(editor, std::vector<int>{0});
    EXPECT_EQ(SeleccionEdicion().SesionEditada, doble);
    const auto antes = Estado();
    Raton(r, QEvent::MouseMove, Centro(r, 4, 5));
    Raton(r, QEvent::MouseButtonRelease, Centro(r, 4, 5));
    EXPECT_EQ(Estado(), antes);
    EXPECT_TRUE(r.isEnabled());
}

// A floating window that is not the active one is activated by the window
// manager only after the press that picked the cell: the double click that
// follows still edits the cell under the mouse.
TEST_F(MarcoEdicion, DobleClicEnUnaVentanaQueSeActivaTrasLaPulsacion)
{
    TMarcoSoluc& w1 = Ventana(1);
    TMarcoSoluc& w2 = Ventana(2);
    for (TMarcoSoluc* w : {&w1, &w2})
        w->MuestraVista(2);
    QApplication::setActiveWindow(&w1);
    TRejillaDibujo& r = *w2.Rejilla();
    const QPoint p = Centro(r, 5, 5);
    Raton(r, QEvent::MouseButtonPress, p);
    Raton(r, QEvent::MouseButtonRelease, p);
    QApplication::setActiveWindow(&w2);
    Raton(r, QEvent::MouseButtonDblClick, p);
    EXPECT_EQ(
        editor,
        std::vector<int>{4 * 100 + 2 * (5 + PresentacionActual().FormatosCelda[FormatoGrupo].HoraDesde - 2)});
    EXPECT_EQ(SeleccionEdicion().SesionEditada, -1) << "the first cell's session";
    EXPECT_EQ(r.Columna(), 5);
    EXPECT_EQ(r.Fila(), 5);
    QApplication::setActiveWindow(nullptr);
}

TEST_F(MarcoEdicion, ClicEnLaMitadInferiorYCeldaCortada)
{
    tvtest::Restaura medias(Escuela().MediasHoras, 1);
    TMarcoSoluc& w = Ventana();
    w.MuestraVista(2);
    TRejillaDibujo& r = *w.Rejilla();
    const TRect R = r.Geometria().RectCelda(2, 3);
    Raton(r, QEvent::MouseButtonPress, Centro(r, 2, 3, R.Alto() / 4));
    Raton(r, QEvent::MouseButtonRelease, Centro(r, 2, 3, R.Alto() / 4));
    const TFormatoCelda& f = PresentacionActual().FormatosCelda[FormatoGrupo];
    EXPECT_EQ(f.DiaActual, 1);
    EXPECT_EQ(f.HuecoActual, 4);
    EXPECT_EQ(f.MediaActual, 1);
    int dia, hueco, entidad;
    ASSERT_TRUE(w.CeldaActual(dia, hueco, entidad));
    EXPECT_EQ(hueco, 5);

    // Narrow the window until the last day is cut by the right edge.
    w.resize(r.Geometria().RectCelda(5, 1).Left + 30, 600);
    QApplication::processEvents();
    int c = 5;
    while (c > 1 && r.Geometria().RectCelda(c, 1).Vacio())
        --c;
    ASSERT_FALSE(r.Geometria().CompletamenteVisible(c, 1));
    const TRect cortada = r.Geometria().RectCelda(c, 1);
    const QPoint p{cortada.Left + 5, (cortada.Top + cortada.Bottom) / 2};
    Raton(r, QEvent::MouseButtonPress, p);
    Raton(r, QEvent::MouseButtonRelease, p);
    EXPECT_EQ(f.DiaActual, 1) << "nothing selected";
    EXPECT_EQ(r.Columna(), 2);
}

TEST_F(MarcoEdicion, PopupConErroresSoloCopiarYAsistente)
{
    TMarcoSoluc& w = Ventana();
    struct Caso
    {
        int errores;
        bool editables;
    };
    for (const Caso c : {Caso{0, true}, Caso{3, false}}) {
        Escuela().HayErrores = c.errores;
        w.PopupMenuSolPopup();
        for (QAction* a : w.findChild<QMenu*>(QStringLiteral("PopupMenuSol"))->actions()) {
            const bool siempre = a->objectName() == QStringLiteral("MCopiar") ||
                                 a->objectName() == QStringLiteral("MAsistenteMoverGenerar2");
            EXPECT_EQ(a->isEnabled(), siempre || c.editables) << a->objectName().toStdString();
        }
    }
    // Keys the main menu holds are only shown in the docked window.
    ASSERT_NE(w.AccionPopup(ItemPopupSol::MFijar), nullptr);
    EXPECT_TRUE(w.AccionPopup(ItemPopupSol::MFijar)->shortcut().isEmpty());
    EXPECT_TRUE(w.AccionPopup(ItemPopupSol::MFijar)->text().endsWith(QStringLiteral("Ctrl+F")));
    EXPECT_EQ(w.AccionPopup(ItemPopupSol::MMarcar)->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
    EXPECT_EQ(w.findChild<QMenu*>(QStringLiteral("PopupMenuSol"))->actions().size(), 14);
}

TEST_F(MarcoEdicion, ComandosDelPopupSobreLaCeldaActual)
{
    TMarcoSoluc& w = Ventana();
    w.MuestraVista(2);
    TRejillaDibujo& r = *w.Rejilla();
    r.FijaActual(1, 2);
    w.AccionPopup(ItemPopupSol::MFijar)->trigger();
    EXPECT_EQ(Escuela().Sesiones[doble].Marcas & MarcaFija, MarcaFija);
    EXPECT_EQ(Escuela().Sesiones[doble + 1].Marcas & MarcaFija, MarcaFija);
    // A right press moves the layout's cell, not the grid's: the command
    // still acts on the grid's current cell.
    Raton(r, QEvent::MouseButtonPress, Centro(r, 4, 4), Qt::RightButton);
    Raton(r, QEvent::MouseButtonRelease, Centro(r, 4, 4), Qt::RightButton);
    EXPECT_EQ(PresentacionActual().FormatosCelda[FormatoGrupo].DiaActual, 3);
    w.AccionPopup(ItemPopupSol::MMarcar)->trigger();
    EXPECT_EQ(Escuela().Sesiones[doble].Marcas & MarcaMarcada, MarcaMarcada);
    // Ctrl+X reaches the grid when no main menu takes it: the cut runs once.
    QKeyEvent ctrlX(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier);
    QApplication::sendEvent(&r, &ctrlX);
    EXPECT_EQ(Escuela().Sesiones[doble].Posicion, -1);
    EXPECT_EQ(r.Columna(), 1);
    r.FijaActual(5, 5);
    w.AccionPopup(ItemPopupSol::MPoner)->trigger();
    EXPECT_EQ(Escuela().Sesiones[doble].Posicion, Celda(4, 4));
}

// The swap dialog as the user fills it: Monday and Tuesday trade places for
// the group shown (its filter), another group's session stays.
TEST_F(MarcoEdicion, IntercambiarTomaLosDiasTecleados)
{
    TMarcoSoluc& w = Ventana();
    w.MuestraVista(2);
    w.Rejilla()->FijaActual(1, 2);
    tvtest::AlAparecerModal([](QWidget* d) {
        const std::pair<const char*, int> valores[] = {
            {"EdDia1", 1}, {"EdHora1", 0}, {"EdDia2", 2}, {"EdHora2", 0}};
        for (const auto& [nombre, valor] : valores)
            d->findChild<QSpinBox*>(QString::fromLatin1(nombre))->setValue(valor);
        d->findChild<QPushButton*>(QStringLiteral("BitBtnOK"))->click();
    });
    w.MIntercambiarClick();
    EXPECT_EQ(Escuela().Sesiones[doble].Posicion, Celda(1, 0));
    EXPECT_EQ(Escuela().Sesiones[otra].Posicion, Celda(1, 1)) << "another group's";
}

TEST_F(MarcoEdicion, ElResumenDescribeLaUltimaVentanaFlotanteActiva)
{
    TMarcoSoluc& docked = Ventana(0);
    TMarcoSoluc& w1 = Ventana(1);
    TMarcoSoluc& w2 = Ventana(2);
    for (TMarcoSoluc* w : {&docked, &w1, &w2})
        w->MuestraVista(1);
    // The second floating window shows the other teacher.
    w2.PosicionaEn(TTipoEntidades::Profes, "P2");
    QApplication::setActiveWindow(&w2);
    w1.ActualizaResumen();
    EXPECT_TRUE(TMarcoSoluc::UltimoResumen().startsWith(QStringLiteral("Profesor: Luis Gil\n")))
        << TMarcoSoluc::UltimoResumen().toStdString();
    // With no floating one active, the docked one.
    QApplication::setActiveWindow(nullptr);
    w2.ActualizaResumen();
    EXPECT_TRUE(TMarcoSoluc::UltimoResumen().startsWith(QStringLiteral("Profesor: Ana Ruiz\n")))
        << TMarcoSoluc::UltimoResumen().toStdString();
}

} // namespace
