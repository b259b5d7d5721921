#include "shell/ui/Asistentes.h"

#include "platform/qt/TextoQt.h"

#include <QLinearGradient>
#include <QPalette>
#include <QPushButton>

QWidget* PanelAsistente(QWidget* padre, const char* nombre)
{
    auto* p = new QWidget(padre);
    p->setObjectName(QString::fromLatin1(nombre));
    QLinearGradient degradado(0, 0, 0, 1);
    degradado.setCoordinateMode(QGradient::ObjectMode);
    degradado.setColorAt(0, QColor(0xE8, 0xEE, 0xF8));
    degradado.setColorAt(1, QColor(0x9C, 0xB4, 0xD8));
    QPalette pal = p->palette();
    pal.setBrush(QPalette::Window, QBrush(degradado));
    p->setPalette(pal);
    p->setAutoFillBackground(true);
    return p;
}

QPushButton* BotonAsistente(QWidget* padre, const char* nombre, const char* titulo)
{
    auto* b = new QPushButton(plat::AQString(titulo), padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setAutoDefault(false);
    b->setFixedWidth(64);
    return b;
}

QPoint AjustaAPantalla(QPoint destino, QSize tam, QSize pantalla)
{
    int x = destino.x(), y = destino.y();
    if (y < 0) y = 0;
    if (x < 0) x = 0;
    if (x + tam.width() > pantalla.width()) x = pantalla.width() - tam.width();
    if (y + tam.height() > pantalla.height()) y = pantalla.height() - tam.height();
    return {x, y};
}
