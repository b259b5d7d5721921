/*
 * A scrollable cell grid whose geometry object holds the scroll position and the current cell.
 * Mouse and keys go through Selecciona, which may be refused by a hook, and accepted moves update
 * the geometry, then the scroll bars, then the screen. Scrolling by the bars goes the other way,
 * from their values into the geometry. What the cells contain is left to the drawing hooks.
 */
#include "solution/ui/RejillaDibujo.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

using namespace solucion;

namespace {

// Ninguna marks a key that does not move the current cell; keyPressEvent then leaves it to the
// base class.
TTecla TeclaDe(int k)
{
    switch (k) {
    case Qt::Key_Up:
        return TTecla::Arriba;
    case Qt::Key_Down:
        return TTecla::Abajo;
    case Qt::Key_Left:
        return TTecla::Izquierda;
    case Qt::Key_Right:
        return TTecla::Derecha;
    case Qt::Key_PageUp:
        return TTecla::RePag;
    case Qt::Key_PageDown:
        return TTecla::AvPag;
    case Qt::Key_Home:
        return TTecla::Inicio;
    case Qt::Key_End:
        return TTecla::Fin;
    default:
        return TTecla::Ninguna;
    }
}

} // namespace

TRejillaDibujo::TRejillaDibujo(QWidget* padre) : QAbstractScrollArea(padre)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    // Qt no longer erases the viewport before a paint, so paintEvent has to fill all of it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The thumb moves the cells while it is dragged.
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    // The bars count columns and rows, not pixels, so one step is one cell.
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
}

void TRejillaDibujo::Actualiza()
{
    // The size goes in first because the scroll limits and last visible cells used by AjustaBarras
    // depend on it.
    g_.FijaVista(viewport()->width(), viewport()->height());
    AjustaBarras();
    viewport()->update();
}

void TRejillaDibujo::AjustaBarras()
{
    // Changing a bar's range or value can call scrollContentsBy at once. The flag stops that call
    // from writing half-updated bar positions back into the geometry.
    ajustando_ = true;
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // Fixed cells never scroll, so with one fixed column the lowest value is 1.
    h->setRange(g_.ColumnasFijas(), g_.MaxPrimeraColumna());
    v->setRange(g_.FilasFijas(), g_.MaxPrimeraFila());
    h->setPageStep(std::max(1, g_.UltimaColumnaVisible() - g_.PrimeraColumna()));
    v->setPageStep(std::max(1, g_.UltimaFilaVisible() - g_.PrimeraFila()));
    h->setValue(g_.PrimeraColumna());
    v->setValue(g_.PrimeraFila());
    ajustando_ = false;
}

// Moves without asking the selection hook. The bars are adjusted last, as making the cell visible
// may change the first column or row.
void TRejillaDibujo::FijaActual(int columna, int fila)
{
    g_.MueveActual(columna, fila);
    g_.HazVisibleActual();
    AjustaBarras();
    viewport()->update();
}

// The distances are ignored: the bars' absolute values are the new first column and row, and the
// whole viewport is repainted.
void TRejillaDibujo::scrollContentsBy(int, int)
{
    if (ajustando_) return;
    g_.Desplaza(horizontalScrollBar()->value(), verticalScrollBar()->value());
    viewport()->update();
}

void TRejillaDibujo::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    Actualiza();
}

void TRejillaDibujo::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Qt::white);
    const QColor linea(192, 192, 192);
    for (const TRect& r : g_.LineasRejilla())
        p.fillRect(QRect(r.Left, r.Top, r.Ancho(), r.Alto()), linea);
    if (!alDibujarCelda_) return;
    // Runs once per paint and before any cell, so the hook can prepare what the cell calls share.
    if (alEmpezarPintura_) alEmpezarPintura_();
    const int ultC = g_.UltimaColumnaVisible(), ultF = g_.UltimaFilaVisible();
    // Paints one row, its fixed columns first and then the scrolled ones in view; cells with an
    // empty rectangle are skipped.
    auto fila = [&](int r) {
        auto celda = [&](int c) {
            const TRect R = g_.RectCelda(c, r);
            if (!R.Vacio()) alDibujarCelda_(p, c, r, QRect(R.Left, R.Top, R.Ancho(), R.Alto()));
        };
        for (int c = 0; c < g_.ColumnasFijas(); ++c)
            celda(c);
        for (int c = g_.PrimeraColumna(); c <= ultC; ++c)
            celda(c);
    };
    for (int r = 0; r < g_.FilasFijas(); ++r)
        fila(r);
    for (int r = g_.PrimeraFila(); r <= ultF; ++r)
        fila(r);
}

// Returns whether the cell is current afterwards. Fixed cells are refused, and the cell already
// current is accepted without calling the hook. The hook runs before the move, so it still finds
// the old cell as current and can keep it by returning false.
bool TRejillaDibujo::Selecciona(int columna, int fila)
{
    if (columna < g_.ColumnasFijas() || fila < g_.FilasFijas()) return false;
    if (columna == g_.Columna() && fila == g_.Fila()) return true;
    if (alSeleccionarCelda_ && !alSeleccionarCelda_(columna, fila)) return false;
    FijaActual(columna, fila);
    return true;
}

void TRejillaDibujo::Pulsa(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = e->position().toPoint();
    if (e->button() == Qt::LeftButton) {
        int c, r;
        // True only while a mouse selection runs; selections from the keyboard leave it false.
        raton_ = true;
        if (g_.CeldaEn(pos.x(), pos.y(), c, r)) Selecciona(c, r);
        raton_ = false;
    }
    // Called after the selection, so the press hook already finds the new current cell, for the
    // left button alone.
    if (alPulsar_) alPulsar_(e->button(), e->modifiers(), pos);
}

void TRejillaDibujo::mousePressEvent(QMouseEvent* e)
{
    Pulsa(e);
}

void TRejillaDibujo::mouseMoveEvent(QMouseEvent* e)
{
    // Dragging with the left button selects the cells it crosses; within one cell Selecciona
    // returns early, so the hook is not called again.
    if (!(e->buttons() & Qt::LeftButton)) return;
    const QPoint pos = e->position().toPoint();
    int c, r;
    raton_ = true;
    if (g_.CeldaEn(pos.x(), pos.y(), c, r)) Selecciona(c, r);
    raton_ = false;
}

void TRejillaDibujo::mouseReleaseEvent(QMouseEvent* e)
{
    if (alSoltar_) alSoltar_(e->button(), e->modifiers(), e->position().toPoint());
}

void TRejillaDibujo::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The double click comes in place of the second press: the hooks see the
    // double click first and then that press, as a drag state machine expects.
    if (alDobleClic_) alDobleClic_();
    Pulsa(e);
}

void TRejillaDibujo::keyPressEvent(QKeyEvent* e)
{
    int tecla = e->key();
    // The hook may change the key. Setting it to 0 swallows it: no movement follows and the base
    // class does not see it.
    if (alPulsarTecla_) alPulsarTecla_(tecla, e->modifiers());
    const TTecla t = TeclaDe(tecla);
    if (t == TTecla::Ninguna) {
        if (tecla != 0) QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    int c, r;
    g_.DestinoTecla(t, e->modifiers() & Qt::ControlModifier, c, r);
    Selecciona(c, r);
}

void TRejillaDibujo::keyReleaseEvent(QKeyEvent* e)
{
    // A key held down sends repeated releases; only the real one reaches the hook.
    if (e->isAutoRepeat()) return;
    if (alSoltarTecla_) alSoltarTecla_(e->key(), e->modifiers());
}
