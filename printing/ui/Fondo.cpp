#include "printing/ui/Fondo.h"

#include <QLinearGradient>
#include <QVBoxLayout>
#include <QWidget>

QWidget* PanelDegradado(QWidget* padre)
{
    auto* marco = new QVBoxLayout(padre);
    marco->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(padre);
    panel->setObjectName(QStringLiteral("Draw3D1"));
    QLinearGradient degradado(0, 0, 0, 1);
    degradado.setCoordinateMode(QGradient::ObjectMode);
    degradado.setColorAt(0, QColor(0xE8, 0xEE, 0xF8));
    degradado.setColorAt(1, QColor(0x9C, 0xB4, 0xD8));
    QPalette pal = panel->palette();
    pal.setBrush(QPalette::Window, QBrush(degradado));
    panel->setPalette(pal);
    panel->setAutoFillBackground(true);
    marco->addWidget(panel);
    return panel;
}
