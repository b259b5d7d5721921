#include "organiser/ui/Fondo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTextDocument>
#include <QTextEdit>

void PanelDegradado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(128, 128, 255));
    g.setColorAt(1, QColor(192, 220, 192));
    p.fillRect(rect(), g);
}

QTextEdit* TextoExplicativo(QWidget* padre, const QRect& geometria, const QString& texto)
{
    auto* t = new QTextEdit(padre);
    t->setObjectName(QStringLiteral("RichEdit1"));
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    t->setGeometry(geometria);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    t->setFont(f);
    t->document()->setDocumentMargin(2);
    t->setPlainText(texto);
    return t;
}
