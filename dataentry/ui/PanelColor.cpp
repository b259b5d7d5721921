/*
 * Builds the subject-name colour panel, two samples above a button, and paints samples from the
 * current row of a table. The painting is a free function, so the connection panel uses it too
 * with its own table and samples.
 */
#include "dataentry/ui/PanelColor.h"

#include "platform/tablas/Tabla.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace entrada;

TFormColorNomAsg::TFormColorNomAsg(plat::Tabla& nomAsg, QWidget* padre) : QWidget(padre), t_(nomAsg)
{
    setObjectName(QStringLiteral("FormColorNomAsg"));
    auto* v = new QVBoxLayout(this);
    auto* h = new QHBoxLayout;
    muestra_ = new MuestraColor(this);
    muestra_->setObjectName(QStringLiteral("ShapeMuestra"));
    solida_ = new MuestraColor(this);
    solida_->setObjectName(QStringLiteral("ShapeMuestraSolido"));
    h->addWidget(muestra_);
    h->addWidget(solida_);
    v->addLayout(h);
    auto* b = new QPushButton(QStringLiteral("Color"), this);
    b->setObjectName(QStringLiteral("BColorAsig"));
    connect(b, &QPushButton::clicked, this, &TFormColorNomAsg::BColorAsigClick);
    v->addWidget(b);
    v->addStretch(1);
}

void TFormColorNomAsg::MuestraRegistro()
{
    PintaMuestrasRegistro(t_, Muestras());
}

void TFormColorNomAsg::BColorAsigClick()
{
    if (EditaColoresRegistro(this, t_, "SColorAsigHor", "Color de la asignatura en el horario", Muestras()) &&
        trasColor_)
        trasColor_();
}

void PintaMuestrasRegistro(plat::Tabla& t, MuestrasColor m)
{
    if (!t.Activa() || t.NumRegistros() == 0) return;
    ValoresColor v;
    // Starting from what the styled sample shows now means that a colour LeeColoresRegistro does
    // not fill in is painted back unchanged.
    if (m.Estilada) v = {m.Estilada->Fondo(), m.Estilada->Letra(), m.Estilada->Estilo()};
    if (LeeColoresRegistro(t, v)) m.Pinta(v);
}
