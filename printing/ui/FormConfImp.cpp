#include "printing/ui/FormConfImp.h"

#include "printing/ui/Fondo.h"
#include "printing/ui/Impresion.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TFormConfImp* FormConfImp = nullptr;

namespace {

// A sheet of paper with a few lines of print, upright or lying.
QPixmap Hoja(bool apaisada)
{
    const QSize t = apaisada ? QSize(40, 28) : QSize(28, 40);
    QPixmap p(t);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(60, 60, 60));
    g.setBrush(Qt::white);
    g.drawRect(0, 0, t.width() - 1, t.height() - 1);
    g.setPen(QColor(120, 120, 120));
    for (int y = 6; y < t.height() - 4; y += 5)
        g.drawLine(5, y, t.width() - 6, y);
    return p;
}

QGroupBox* Grupo(QWidget* padre, const char* nombre, const QString& titulo, QButtonGroup*& botones,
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

} // namespace

TFormConfImp::TFormConfImp(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormConfImp"));
    setWindowTitle(QStringLiteral("Imprimir en "));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setFixedSize(250, 210);

    Draw3D1 = PanelDegradado(this);

    auto* columna = new QVBoxLayout(Draw3D1);
    RGPapel = Grupo(Draw3D1, "RGPapel", QStringLiteral("Tamaño de hoja"), papel_, {"A4", "A3"});
    RGOrienta = Grupo(Draw3D1, "RGOrienta", QStringLiteral("Orientación"), orienta_, {"", ""});
    // The pictures stand beside their items and choose them too.
    auto* filaOrienta = static_cast<QHBoxLayout*>(RGOrienta->layout());
    for (int i = 0; i < 2; ++i) {
        auto* b = new QToolButton(RGOrienta);
        b->setObjectName(i == 0 ? QStringLiteral("fcImageBtn1") : QStringLiteral("fcImageBtn2"));
        b->setIcon(Hoja(i == 1));
        b->setIconSize(QSize(40, 40));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, i] { FijaOrientacion(i); });
        filaOrienta->insertWidget(i == 0 ? 1 : 3, b);
        (i == 0 ? fcImageBtn1 : fcImageBtn2) = b;
    }
    columna->addWidget(RGPapel);
    columna->addWidget(RGOrienta);
    auto* botones = new QHBoxLayout;
    BOK = new QPushButton(QStringLiteral("OK"), Draw3D1);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setDefault(true);
    BitBtn1 = new QPushButton(QStringLiteral("Cancelar"), Draw3D1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    botones->addStretch(1);
    botones->addWidget(BOK);
    botones->addWidget(BitBtn1);
    columna->addLayout(botones);
    FijaPapel(0);
    FijaOrientacion(0);
}

int TFormConfImp::Papel() const
{
    return papel_->checkedId() < 0 ? 0 : papel_->checkedId();
}

int TFormConfImp::Orientacion() const
{
    return orienta_->checkedId() < 0 ? 0 : orienta_->checkedId();
}

void TFormConfImp::FijaPapel(int item)
{
    if (QAbstractButton* b = papel_->button(item)) b->setChecked(true);
}

void TFormConfImp::FijaOrientacion(int item)
{
    if (QAbstractButton* b = orienta_->button(item)) b->setChecked(true);
}

int PasoConfImp(inf::PaginaInforme& pagina, QWidget* owner)
{
    TFormConfImp dialogo(owner);
    FormConfImp = &dialogo;
    TraduceVentanaImpresion(&dialogo);
    dialogo.FijaOrientacion(0);
    dialogo.FijaPapel(0);
    const int tag = EjecutaDialogoImpresion(dialogo) == QDialog::Accepted ? 1 : 0;
    pagina.orientacion =
        dialogo.Orientacion() == 1 ? inf::Orientacion::Horizontal : inf::Orientacion::Vertical;
    pagina.papel = dialogo.Papel() == 1 ? inf::Papel::A3 : inf::Papel::A4;
    FormConfImp = nullptr;
    return tag;
}
