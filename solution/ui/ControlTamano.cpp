/*
 * Lets the user select, move and resize the controls of one area with the mouse, and draws the
 * selection over them. One object is both a transparent overlay on the area and the event filter
 * of the controls given to Vigila. A press goes through FijaObjetivo and picks a drag mode, the
 * moves after it set the control's geometry, and the release ends the drag. The overlay keeps the
 * area's rectangle, so positions mapped to the parent are also its own.
 */
#include "solution/ui/ControlTamano.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

TControlTamano::TControlTamano(QWidget* area) : QWidget(area)
{
    setObjectName(QStringLiteral("SizeControl1"));
    // The overlay covers the whole area; without this attribute it would take the presses meant
    // for the controls below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(area->rect());
    area->installEventFilter(this);
}

void TControlTamano::Vigila(QWidget* control, bool soloTamano)
{
    control->installEventFilter(this);
    control->setProperty("SoloTamano", soloTamano);
    control->setMouseTracking(true);
}

bool TControlTamano::FijaObjetivo(QWidget* control)
{
    // A control without the property reads as 0 and is refused too.
    if (!control || control->property("Tag").toInt() == 0) return false;
    if (objetivo_ != control) {
        objetivo_ = control;
        emit ObjetivoCambiado(control);
    }
    Sigue();
    return true;
}

void TControlTamano::QuitaObjetivo()
{
    if (!objetivo_) return;
    objetivo_ = nullptr;
    modo_ = Nada;
    emit ObjetivoCambiado(nullptr);
    update();
}

void TControlTamano::Sigue()
{
    raise();
    update();
}

bool TControlTamano::eventFilter(QObject* o, QEvent* e)
{
    if (o == parent()) {
        if (e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        return false;
    }
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton || !FijaObjetivo(w)) return false;
        const QPoint p = m->position().toPoint();
        // With Borde at 5, a control 100 wide and 25 high is widened from x = 95 on and heightened
        // from y = 20 on; a press at (97, 22) lies in both zones and gives Esquina.
        const bool der = p.x() >= w->width() - Borde, abajo = p.y() >= w->height() - Borde;
        modo_ = der && abajo ? Esquina : der ? Derecha : abajo ? Abajo : Mueve;
        if (modo_ == Mueve && w->property("SoloTamano").toBool()) modo_ = Nada;
        inicio_ = m->globalPosition().toPoint();
        geometriaInicial_ = w->geometry();
        return modo_ != Nada;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (w != objetivo_ || modo_ == Nada || !(m->buttons() & Qt::LeftButton)) return false;
        // Measured in global coordinates from the press, since the control moves under the pointer
        // and its local ones shift with it. A width of 100 dragged 98 to the left gives max(4, 2)
        // = 4.
        const QPoint d = m->globalPosition().toPoint() - inicio_;
        QRect g = geometriaInicial_;
        if (modo_ == Mueve) g.translate(d);
        if (modo_ == Derecha || modo_ == Esquina) g.setWidth(std::max(Minimo, g.width() + d.x()));
        if (modo_ == Abajo || modo_ == Esquina) g.setHeight(std::max(Minimo, g.height() + d.y()));
        w->setGeometry(g);
        emit Movido(w);
        Sigue();
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (w == objetivo_ && modo_ != Nada) {
            modo_ = Nada;
            return true;
        }
        return false;
    case QEvent::Move:
    case QEvent::Resize:
        if (w == objetivo_) update();
        return false;
    default:
        return false;
    }
}

void TControlTamano::paintEvent(QPaintEvent*)
{
    if (!objetivo_ || !objetivo_->isVisible()) return;
    QPainter p(this);
    const QRect r(objetivo_->mapTo(parentWidget(), QPoint(0, 0)), objetivo_->size());
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(r.adjusted(-1, -1, 0, 0));
    const int m = 3;
    for (QPoint c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(),
                     QPoint(r.center().x(), r.top()), QPoint(r.center().x(), r.bottom()),
                     QPoint(r.left(), r.center().y()), QPoint(r.right(), r.center().y())})
        p.fillRect(QRect(c - QPoint(m, m), QSize(2 * m, 2 * m)), Qt::black);
}
