#include "organiser/ui/Fondo.h"

#include <QLinearGradient>
#include <QPainter>

void PanelDegradado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(128, 128, 255));
    g.setColorAt(1, QColor(192, 220, 192));
    p.fillRect(rect(), g);
}

QFont TextoPequeno()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    return f;
}
