/*
 * Asks for a room and returns it as text, or nothing when the user backs out. ElectorAulaDialogo
 * wraps the dialog in a callable, which for each request builds a new window, translates it, fills
 * it through Muestra and runs it modally.
 */
#include "solution/ui/FormSelecAula.h"

#include "platform/qt/TextoQt.h"
#include "solution/ui/ControlesDialogo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace modelo;

TFormSelecAula::TFormSelecAula(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormSelecAula"));
    setWindowTitle(QStringLiteral("Seleccionar aula"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    auto* raiz = new QVBoxLayout(this);
    // The window follows its layout's size, so it shrinks when Muestra hides the edit row.
    raiz->setSizeConstraint(QLayout::SetFixedSize);
    actual_ = EtiquetaDialogo("labAulaActual", "", this);
    disponibles_ = EtiquetaDialogo("labAulasDisp", "", this);
    disponibles_->setWordWrap(true);
    disponibles_->setMinimumWidth(320);
    escriba_ = EtiquetaDialogo("LEscriba", "Escriba un aula de la lista anterior", this);
    aula_ = EtiquetaDialogo("LAula", "Aula:", this);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("EditAula"));
    edit_->setMaxLength(4);
    raiz->addWidget(actual_);
    raiz->addWidget(disponibles_);
    raiz->addWidget(escriba_);
    auto* fila = new QHBoxLayout;
    fila->addWidget(aula_);
    fila->addWidget(edit_);
    fila->addStretch();
    raiz->addLayout(fila);

    BotonesOKCancelar(this, raiz, ok_, cancelar_);
}

TFormSelecAula::~TFormSelecAula() = default;

void TFormSelecAula::Muestra(const PeticionAula& p)
{
    actual_->setText(plat::AQString(p.PrimeraLinea).trimmed());
    disponibles_->setText(plat::AQString(p.Lista));
    edit_->setText(plat::AQString(p.Propuesta));
    for (QWidget* w : {static_cast<QWidget*>(escriba_), static_cast<QWidget*>(aula_),
                       static_cast<QWidget*>(edit_), static_cast<QWidget*>(ok_)})
        w->setVisible(p.HayAulas);
    // With no rooms the OK button is hidden, so Enter has to go to "Cancelar".
    if (!p.HayAulas) cancelar_->setDefault(true);
}

std::string TFormSelecAula::Texto() const
{
    return plat::DeQString(edit_->text());
}

ElectorAula ElectorAulaDialogo(QWidget* owner, std::function<void(QWidget*)> traduce)
{
    // The callable keeps `owner` as a plain pointer, so that widget must outlive it.
    return [owner, traduce](const PeticionAula& p) -> std::optional<std::string> {
        TFormSelecAula f(owner);
        if (traduce) traduce(&f);
        f.Muestra(p);
        // Any result but 1 gives nullopt, which differs from an empty string: that one means OK
        // with nothing typed.
        if (f.exec() != 1) return std::nullopt;
        return f.Texto();
    };
}
