/*
 * Shows a small fixed-size box centred on the primary screen while a long task runs, with
 * EsperaEnCurso tying its life to a scope: the constructor shows it, the destructor closes it.
 */
#include "organiser/ui/EsperaForm.h"

#include "organiser/ui/Fondo.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TEsperaForm::TEsperaForm(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("EsperaForm"));
    setWindowTitle(QStringLiteral("Un momento, por favor"));
    setFixedSize(237, 51);
    Texto = new QLabel(this);
    Texto->setObjectName(QStringLiteral("Texto"));
    Texto->setGeometry(10, 9, 217, 33);
    Texto->setAlignment(Qt::AlignCenter);
    Texto->setAttribute(Qt::WA_TranslucentBackground);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    Texto->setFont(f);
    QPalette p = Texto->palette();
    p.setColor(QPalette::WindowText, QColor(128, 0, 0));
    Texto->setPalette(p);
    // Centre minus half the box: on a 1920x1080 screen at the origin, (959,539) - (118,25) puts
    // the corner at (841,514).
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

void TEsperaForm::Muestra(const QString& texto)
{
    Texto->setText(texto);
    show();
    repaint();
}

void TEsperaForm::paintEvent(QPaintEvent*)
{
    PintaDegradado(*this);
}

EsperaEnCurso::EsperaEnCurso(QWidget* owner, const QString& texto)
{
    caja_ = new TEsperaForm(owner);
    caja_->Muestra(texto);
}

EsperaEnCurso::~EsperaEnCurso()
{
    if (TEsperaForm* w = caja_.data()) {
        // Cleared first, so Caja() already answers null while close() runs its handlers.
        caja_.clear();
        w->close();
        delete w;
    }
}
