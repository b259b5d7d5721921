/*
 * Small helpers that paint the shared gradient and build labels, buttons and texts already named,
 * placed and coloured; the widgets they return belong to the parent passed in.
 */
#include "organiser/ui/Fondo.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>

void PintaDegradado(QWidget& w)
{
    // A painter on a widget works only inside its paintEvent, so call this from there.
    QPainter p(&w);
    // The gradient spans the current height, so both end colours stay at the edges whatever the
    // size.
    QLinearGradient g(0, 0, 0, w.height());
    g.setColorAt(0, QColor(128, 128, 255));
    g.setColorAt(1, QColor(192, 220, 192));
    p.fillRect(w.rect(), g);
}

void PanelDegradado::paintEvent(QPaintEvent*)
{
    PintaDegradado(*this);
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

QPushButton* BotonEn(QWidget* padre, const char* nombre, const QString& texto, const QRect& r)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setGeometry(r);
    return b;
}

void FondoDeColor(QWidget& w, const QColor& color)
{
    // Without this a plain child widget would leave its palette's Window colour unpainted.
    w.setAutoFillBackground(true);
    // palette() gives a read-only reference, hence the copy that is changed and set back.
    QPalette p = w.palette();
    p.setColor(QPalette::Window, color);
    w.setPalette(p);
}

QLabel* EtiquetaAzul(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    l->setPalette(p);
    return l;
}
