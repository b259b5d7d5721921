#include "organiser/ui/FormPaso.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

void ColocaBajoBarra(QWidget* ventana)
{
    QScreen* pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    const int alto = pantalla ? pantalla->geometry().height() : 768;
    const int ancho = ventana->width() > 0 ? ventana->width() : 640;
    // The bar stays on top of every window: under a window manager its title
    // bar makes it taller than its own 61 pixels, and a step window's title
    // bar and first rows would lie under it. Frames, not contents, are
    // placed one below the other.
    const QWidget* barra = ventana->parentWidget() ? ventana->parentWidget()->window() : nullptr;
    const int arriba = barra && barra->isVisible() ? barra->frameGeometry().bottom() + 1 : 60;
    // The window's own title bar and borders: known once the window exists
    // on the screen (under a window manager, once framed, which the
    // activation that follows the first showing places again).
    if (!ventana->windowHandle()) ventana->winId();
    const int marco = ventana->frameGeometry().height() - ventana->height();
    ventana->resize(ancho, std::max(100, alto - 25 - arriba - marco));
    ventana->move(0, arriba);
}

TFormPaso::TFormPaso(QWidget* duenio) : QWidget(duenio, Qt::Window)
{
    QScreen* pantalla = QGuiApplication::primaryScreen();
    resize(pantalla ? pantalla->geometry().width() : 1024, 400);
    ColocaBajoBarra(this);
}

bool TFormPaso::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) ColocaBajoBarra(this);
    return QWidget::event(e);
}
