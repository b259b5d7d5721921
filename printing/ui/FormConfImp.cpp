/*
 * Asks for the paper size and orientation of a report. The constructor builds two radio groups
 * whose button ids are the item numbers, and Papel and Orientacion read them back as 0 or 1.
 * PasoConfImp runs the whole step: it creates the dialog, shows it modally and turns the items
 * into the page's enums.
 */
#include "printing/ui/FormConfImp.h"

#include "printing/ui/Fondo.h"
#include "printing/ui/VentanasImpresion.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TFormConfImp::TFormConfImp(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormConfImp"));
    setWindowTitle(QStringLiteral("Imprimir en "));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setFixedSize(250, 210);

    Draw3D1 = PanelDegradado(this);

    auto* columna = new QVBoxLayout(Draw3D1);
    RGPapel = GrupoRadios(Draw3D1, "RGPapel", QStringLiteral("Tamaño de hoja"), papel_, {"A4", "A3"});
    // The captions are empty because the pictures stand for them. This call also creates orienta_,
    // which PonHojasOrientacion needs next.
    RGOrienta = GrupoRadios(Draw3D1, "RGOrienta", QStringLiteral("Orientación"), orienta_, {"", ""});
    // The pictures stand beside their items and choose them too.
    const auto hojas = PonHojasOrientacion(RGOrienta, orienta_, "fcImageBtn1", "fcImageBtn2");
    fcImageBtn1 = hojas[0];
    fcImageBtn2 = hojas[1];
    columna->addWidget(RGPapel);
    columna->addWidget(RGOrienta);
    auto* botones = new QHBoxLayout;
    BOK = new QPushButton(QStringLiteral("OK"), Draw3D1);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setDefault(true);
    BotonCancelar = new QPushButton(QStringLiteral("Cancelar"), Draw3D1);
    BotonCancelar->setObjectName(QStringLiteral("BitBtn1"));
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BotonCancelar, &QPushButton::clicked, this, &QDialog::reject);
    botones->addStretch(1);
    botones->addWidget(BOK);
    botones->addWidget(BotonCancelar);
    columna->addLayout(botones);
    // Needs both button groups. It leaves one item checked in each from the start.
    FijaPapel(0);
    FijaOrientacion(0);
}

// checkedId is -1 while nothing is checked; that counts as item 0, A4.
int TFormConfImp::Papel() const
{
    return papel_->checkedId() < 0 ? 0 : papel_->checkedId();
}

int TFormConfImp::Orientacion() const
{
    return orienta_->checkedId() < 0 ? 0 : orienta_->checkedId();
}

// An item without a button, such as 2, leaves the choice as it was.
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
    TraduceVentanaImpresion(&dialogo);
    dialogo.FijaOrientacion(0);
    dialogo.FijaPapel(0);
    const int tag = EjecutaDialogoImpresion(dialogo) == QDialog::Accepted ? 1 : 0;
    // Read whatever the tag is, so the caller must go by the value returned to know whether to
    // print.
    pagina.orientacion =
        dialogo.Orientacion() == 1 ? inf::Orientacion::Horizontal : inf::Orientacion::Vertical;
    pagina.papel = dialogo.Papel() == 1 ? inf::Papel::A3 : inf::Papel::A4;
    return tag;
}
