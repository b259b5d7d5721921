// The draw grid as a widget: the order in which its hooks see the mouse and
// the keys, and a small timetable painted offscreen.
#include "common/Compilacion.h"
#include "common/HorarioDibujo.h"
#include "model/Escuela.h"
#include "solution/ui/PintaVista.h"
#include "solution/ui/RejillaDibujo.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace solucion;
using namespace modelo;

namespace {

// 6 columns x 10 rows: title column 40, title row 20, cells 80 x 30, in a
// viewport of about 300 x 200.
struct Rejilla
{
    // The geometry is edited directly, so Actualiza() follows to let the widget take it up. The
    // hooks capture `this`, so a Rejilla must stay where it was built and can't be copied or
    // moved.
    Rejilla()
    {
        r.resize(320, 220);
        TGeometriaRejilla& g = r.Geometria();
        g.FijaDimensiones(6, 10);
        g.FijaAnchoDefecto(80);
        g.FijaAltoDefecto(30);
        g.FijaAnchoColumna(0, 40);
        g.FijaAltoFila(0, 20);
        r.Actualiza();
        r.show();
        r.AlPulsar([this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
            Anota(b == Qt::LeftButton ? "pulsa" : "pulsa-der");
        });
        r.AlSoltar([this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { Anota("suelta"); });
        r.AlDobleClic([this] { Anota("doble"); });
        r.AlPulsarTecla([this](int& t, Qt::KeyboardModifiers) {
            Anota("tecla");
            // The key comes by reference: setting it to 0 in the hook takes it away from the
            // grid's own step.
            if (t == Qt::Key_Left && bloqueaIzquierda) t = 0;
        });
        r.AlSoltarTecla([this](int, Qt::KeyboardModifiers) { Anota("suelta-tecla"); });
    }
    // Records a hook with the grid's current cell at that moment.
    void Anota(const std::string& que)
    {
        // Column first, then row: "pulsa@2,3" is a press seen while column 2, row 3 was current.
        log.push_back(que + "@" + std::to_string(r.Columna()) + "," + std::to_string(r.Fila()));
    }
    QPoint Centro(int c, int f) const
    {
        const TRect R = r.Geometria().RectCelda(c, f);
        return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    }
    // As in Qt, `boton` is the button that caused the event and `botones` those held after it: a
    // release passes NoButton as the second, a move passes NoButton as the first. The viewport is
    // the target because a scroll area gets its mouse events there. sendEvent returns after
    // delivery, so the log can be read at once.
    void Raton(QEvent::Type tipo, QPoint p, Qt::MouseButton boton, Qt::MouseButtons botones)
    {
        QMouseEvent e(tipo, p, r.viewport()->mapToGlobal(p), boton, botones, Qt::NoModifier);
        QApplication::sendEvent(r.viewport(), &e);
    }
    // Keys go to the grid itself, not to its viewport.
    void Tecla(QEvent::Type tipo, int tecla, bool repeticion = false)
    {
        QKeyEvent e(tipo, tecla, Qt::NoModifier, QString(), repeticion);
        QApplication::sendEvent(&r, &e);
    }

    TRejillaDibujo r;
    std::vector<std::string> log;
    bool bloqueaIzquierda = false;
};

using V = std::vector<std::string>;

TEST(RejillaDibujo, PulsacionIzquierdaMueveElActualAntesDelGancho)
{
    Rejilla t;
    t.Raton(QEvent::MouseButtonPress, t.Centro(2, 3), Qt::LeftButton, Qt::LeftButton);
    t.Raton(QEvent::MouseButtonRelease, t.Centro(2, 3), Qt::LeftButton, Qt::NoButton);
    t.Raton(QEvent::MouseButtonPress, t.Centro(3, 1), Qt::RightButton, Qt::RightButton);
    t.Raton(QEvent::MouseButtonRelease, t.Centro(3, 1), Qt::RightButton, Qt::NoButton);
    // A press on a title leaves the current cell alone.
    t.Raton(QEvent::MouseButtonPress, t.Centro(0, 1), Qt::LeftButton, Qt::LeftButton);
    // The left press already logs 2,3, so the cell moved before the hook ran. The right press at
    // 3,1 still logs 2,3: that button doesn't move the cell. The title press reaches the hook too,
    // with the cell unchanged.
    EXPECT_EQ(t.log, (V{"pulsa@2,3", "suelta@2,3", "pulsa-der@2,3", "suelta@2,3", "pulsa@2,3"}));
}

TEST(RejillaDibujo, ArrastrarConElBotonPulsadoMueveElActual)
{
    Rejilla t;
    t.Raton(QEvent::MouseButtonPress, t.Centro(1, 1), Qt::LeftButton, Qt::LeftButton);
    t.Raton(QEvent::MouseMove, t.Centro(2, 2), Qt::NoButton, Qt::LeftButton);
    t.Raton(QEvent::MouseMove, t.Centro(3, 2), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(t.r.Columna(), 3);
    EXPECT_EQ(t.r.Fila(), 2);
    t.Raton(QEvent::MouseButtonRelease, t.Centro(3, 2), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(t.log, (V{"pulsa@1,1", "suelta@3,2"})) << "the drop target is the current cell";
    // Without the button held the pointer moves nothing.
    t.Raton(QEvent::MouseMove, t.Centro(1, 1), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(t.r.Columna(), 3);

    // The cell hook may refuse a cell.
    t.r.AlSeleccionarCelda([](int c, int) { return c != 1; });
    // Column 1 is refused, and the refusal covers the whole move: the row stays at 2 and does not
    // go to 4.
    t.Raton(QEvent::MouseButtonPress, t.Centro(1, 4), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(t.r.Columna(), 3);
    EXPECT_EQ(t.r.Fila(), 2);
}

TEST(RejillaDibujo, DobleClicSeguidoDeSuPulsacion)
{
    Rejilla t;
    const QPoint p = t.Centro(2, 2);
    t.Raton(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    t.Raton(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    // Qt sends this event in place of the second press, so the grid has to call both hooks from
    // it, "doble" first and "pulsa" after.
    t.Raton(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
    t.Raton(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(t.log, (V{"pulsa@2,2", "suelta@2,2", "doble@2,2", "pulsa@2,2", "suelta@2,2"}));
}

TEST(RejillaDibujo, GanchosDeTeclaAlrededorDelPasoDeLaRejilla)
{
    Rejilla t;
    t.r.FijaActual(2, 2);
    t.Tecla(QEvent::KeyPress, Qt::Key_Down);
    t.Tecla(QEvent::KeyPress, Qt::Key_Down, true);
    t.Tecla(QEvent::KeyRelease, Qt::Key_Down, true); // auto-repeat: no key-up
    t.Tecla(QEvent::KeyRelease, Qt::Key_Down);
    // The hook runs before the step: the first press logs row 2 and moves to 3, the repeated one
    // logs 3 and moves to 4, and the real release finds row 4.
    EXPECT_EQ(t.log, (V{"tecla@2,2", "tecla@2,3", "suelta-tecla@2,4"}));

    // The key-down hook can keep the grid from stepping.
    t.log.clear();
    t.bloqueaIzquierda = true;
    t.Tecla(QEvent::KeyPress, Qt::Key_Left);
    EXPECT_EQ(t.r.Columna(), 2);

    // Stepping past the bottom of the view scrolls to keep the cell whole.
    for (int i = 0; i < 8; ++i)
        t.Tecla(QEvent::KeyPress, Qt::Key_Down);
    // From row 4, eight steps would reach 12; the grid stops at 9, the last of its ten rows.
    EXPECT_EQ(t.r.Fila(), 9);
    EXPECT_GT(t.r.Geometria().PrimeraFila(), 1);
    EXPECT_TRUE(t.r.Geometria().CompletamenteVisible(t.r.Columna(), t.r.Fila()));
    // The bar counts rows, not pixels: its value is the index of the first row shown.
    EXPECT_EQ(t.r.verticalScrollBar()->value(), t.r.Geometria().PrimeraFila());
}

TEST(RejillaDibujo, LaBarraDesplazaLasCeldasMientrasSeArrastra)
{
    Rejilla t;
    // With the slider held down, setSliderPosition acts as a drag. The first row is checked before
    // the slider is let go, so the grid must follow during the drag.
    t.r.verticalScrollBar()->setSliderDown(true);
    t.r.verticalScrollBar()->setSliderPosition(4);
    EXPECT_EQ(t.r.Geometria().PrimeraFila(), 4);
    t.r.verticalScrollBar()->setSliderDown(false);
    int c, f;
    // The point 50,25 lies just past the title column (40) and the title row (20), so it hits the
    // first scrolled cell, now row 4 instead of row 1.
    ASSERT_TRUE(t.r.Geometria().CeldaEn(50, 25, c, f));
    EXPECT_EQ(f, 4);
}

// A two-day, three-hour week of one teacher drawn by the real view code.
TEST(RejillaDibujo, HorarioPintadoFueraDePantalla)
{
    tvtest::HorarioDibujo h;
    h.Prepara(2, 3);
    const int p = tvtest::HorarioDibujo::Profe("P1");
    const int g = tvtest::HorarioDibujo::Grupo("1A", "A");
    const int a = tvtest::HorarioDibujo::Aula("A1");
    const int m = tvtest::HorarioDibujo::Asignatura("MAT");
    const int l = tvtest::HorarioDibujo::Linea(m, g, p, a);
    const int fija = h.Anillo(l, 1);
    tvtest::HorarioDibujo::Pon(fija, 0, 0);
    Escuela().Sesiones[fija].Marcas = MarcaFija;
    const int sel = h.Anillo(tvtest::HorarioDibujo::Linea(m, g, p, tvtest::HorarioDibujo::Aula("A2")), 2);
    // Day and hour count from 0, while column 0 and row 0 of the grid are titles: 1,1 is cell 2,2,
    // and the ring's second hour falls in cell 2,3.
    tvtest::HorarioDibujo::Pon(sel, 1, 1);

    TFormatoCelda f;
    ConfigCeldaPorDefecto(f);
    f.HoraHasta = 3;
    f.EnColor = 0;
    CopiaCampo(f.Items[1], ".");
    f.RectItems[0] = {4, 4, 44, 20};
    f.RectItems[2] = {48, 4, 88, 20};
    f.EntidadActual = p;
    f.DiaActual = 1;
    f.HuecoActual = 2;
    f.SesionActual = sel;
    TEstadoVista e;
    e.Vista = 1;
    e.Entidades = TTipoEntidades::Profes;
    e.Entidad = p;
    e.PeriodosVista = 3;
    e.Formato = &f;

    TRejillaDibujo r;
    r.resize(320, 220);
    // The lambda refers to `e`, and `e` points to `f`, so both must live as long as the grid can
    // paint. They are declared before `r` and therefore destroyed after it.
    InstalaDibujoVista(r, [&] { return e; });
    ConfiguraRejillaVista(r, e);
    r.show();
    // Grabbing the viewport instead of the whole widget leaves out the frame, so RectCelda's
    // coordinates serve directly as image coordinates.
    const QImage img = r.viewport()->grab().toImage();
    ASSERT_FALSE(img.isNull());

    const TGeometriaRejilla& geo = r.Geometria();
    // Offsets from 0 up count from the left or top edge, negative ones back from the right or
    // bottom: -5,-5 is near the lower right corner, below the item rectangles.
    auto pixel = [&](int c, int fila, int dx, int dy) {
        const TRect R = geo.RectCelda(c, fila);
        return QColor(img.pixel(dx >= 0 ? R.Left + dx : R.Right + dx, dy >= 0 ? R.Top + dy : R.Bottom + dy));
    };
    EXPECT_EQ(pixel(1, 1, -3, -3), QColor(192, 192, 192)) << "fixed: silver";
    EXPECT_EQ(pixel(2, 2, -5, -5), QColor(0, 0, 0)) << "selected ring: black";
    EXPECT_EQ(pixel(2, 3, -5, -5), QColor(0, 0, 0)) << "its second hour too";
    EXPECT_EQ(pixel(1, 3, -5, -5), QColor(255, 255, 255)) << "a free cell";
    EXPECT_EQ(pixel(0, 0, 2, 2), QColor(181, 211, 221)) << "the title colour";
    // The items are written on the state's colour: some white text in the black cell.
    bool blanco = false;
    // The box takes in the end of the first item's rectangle (up to 44) and the start of the
    // other's (from 48). On black, only light text can pass 200 of 255; the threshold leaves room
    // for smoothed edges.
    const TRect R = geo.RectCelda(2, 2);
    for (int y = R.Top + 4; y < R.Top + 20; ++y)
        for (int x = R.Left + 24; x < R.Left + 64; ++x)
            blanco = blanco || QColor(img.pixel(x, y)).lightness() > 200;
    EXPECT_TRUE(blanco);

    const QString carpeta = QString::fromStdString(tvtest::CarpetaCapturas().string());
    // Saving doesn't create folders, so the path is made first; mkpath also succeeds when it
    // already exists.
    QDir().mkpath(carpeta);
    EXPECT_TRUE(r.grab().save(carpeta + QStringLiteral("/rejilla-horario.png")));
}

} // namespace
