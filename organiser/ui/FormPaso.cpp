#include "organiser/ui/FormPaso.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

void ColocaBajoBarra(QWidget* ventana)
{
    QScreen* pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    const int alto = pantalla ? pantalla->geometry().height() : 768;
    const int ancho = ventana->width() > 0 ? ventana->width() : 640;
    ventana->setGeometry(0, 60, ancho, alto - 85);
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
