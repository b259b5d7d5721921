/*
 * Builds the common pieces of the printing dialogs. PanelDegradado gives the surface, GrupoRadios
 * puts a group of radio buttons on it, and PonHojasOrientacion then adds the pictures drawn by
 * HojaPapel to a group already built. The ids GrupoRadios gives its buttons are the item numbers
 * that a click on a picture looks up.
 */
#include "printing/ui/Fondo.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

QWidget* PanelDegradado(QWidget* padre)
{
    auto* marco = new QVBoxLayout(padre);
    marco->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(padre);
    panel->setObjectName(QStringLiteral("Draw3D1"));
    QLinearGradient degradado(0, 0, 0, 1);
    // In this mode the coordinates are fractions of the panel, so the gradient runs from its top
    // (0) to its bottom (1) at any size.
    degradado.setCoordinateMode(QGradient::ObjectMode);
    degradado.setColorAt(0, QColor(0xE8, 0xEE, 0xF8));
    degradado.setColorAt(1, QColor(0x9C, 0xB4, 0xD8));
    QPalette pal = panel->palette();
    pal.setBrush(QPalette::Window, QBrush(degradado));
    panel->setPalette(pal);
    // A child widget does not paint its Window brush unless this is set.
    panel->setAutoFillBackground(true);
    marco->addWidget(panel);
    return panel;
}

QGroupBox* GrupoRadios(QWidget* padre, const char* nombre, const QString& titulo, QButtonGroup*& botones,
                       const QStringList& items)
{
    auto* g = new QGroupBox(titulo, padre);
    g->setObjectName(QString::fromLatin1(nombre));
    auto* fila = new QHBoxLayout(g);
    botones = new QButtonGroup(g);
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items[i], g);
        botones->addButton(r, i);
        fila->addWidget(r, 1);
    }
    return g;
}

QPixmap HojaPapel(bool apaisada)
{
    const QSize t = apaisada ? QSize(40, 28) : QSize(28, 40);
    QPixmap p(t);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(60, 60, 60));
    g.setBrush(Qt::white);
    g.drawRect(0, 0, t.width() - 1, t.height() - 1);
    g.setPen(QColor(120, 120, 120));
    // Upright, the lines lie at y = 6, 11, 16, 21, 26 and 31; lying, at 6, 11, 16 and 21.
    for (int y = 6; y < t.height() - 4; y += 5)
        g.drawLine(5, y, t.width() - 6, y);
    return p;
}

std::array<QToolButton*, 2> PonHojasOrientacion(QGroupBox* grupo, QButtonGroup* botones, const char* nombre1,
                                                const char* nombre2)
{
    // The cast needs a group whose layout is a QHBoxLayout, as GrupoRadios makes it.
    auto* fila = static_cast<QHBoxLayout*>(grupo->layout());
    std::array<QToolButton*, 2> hojas{};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QToolButton(grupo);
        b->setObjectName(QString::fromLatin1(i == 0 ? nombre1 : nombre2));
        b->setIcon(HojaPapel(i == 1));
        b->setIconSize(QSize(40, 40));
        b->setAutoRaise(true);
        QObject::connect(b, &QToolButton::clicked, grupo, [botones, i] {
            if (QAbstractButton* r = botones->button(i)) r->setChecked(true);
        });
        // The row starts as item 0, item 1. Inserting at 1 gives item 0, picture 0, item 1, so the
        // second picture goes to place 3, the end.
        fila->insertWidget(i == 0 ? 1 : 3, b);
        hojas[static_cast<size_t>(i)] = b;
    }
    return hojas;
}
