#include "solution/ui/FormSelecAula.h"

#include "platform/qt/TextoQt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* Etiqueta(const char* nombre, const char* texto, QWidget* padre)
{
    auto* l = new QLabel(plat::AQString(texto), padre);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

} // namespace

TFormSelecAula::TFormSelecAula(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormSelecAula"));
    setWindowTitle(QStringLiteral("Seleccionar aula"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    auto* raiz = new QVBoxLayout(this);
    raiz->setSizeConstraint(QLayout::SetFixedSize);
    actual_ = Etiqueta("labAulaActual", "", this);
    disponibles_ = Etiqueta("labAulasDisp", "", this);
    disponibles_->setWordWrap(true);
    disponibles_->setMinimumWidth(320);
    escriba_ = Etiqueta("LEscriba", "Escriba un aula de la lista anterior", this);
    aula_ = Etiqueta("LAula", "Aula:", this);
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

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("BOK"));
    ok_->setDefault(true);
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar_->setObjectName(QStringLiteral("BCancelar"));
    botones->addWidget(ok_);
    botones->addWidget(cancelar_);
    raiz->addLayout(botones);
    connect(ok_, &QPushButton::clicked, this, [this] { done(1); });
    connect(cancelar_, &QPushButton::clicked, this, [this] { done(2); });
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
    if (!p.HayAulas) cancelar_->setDefault(true);
}

std::string TFormSelecAula::Texto() const
{
    return plat::DeQString(edit_->text());
}

ElectorAula ElectorAulaDialogo(QWidget* owner, std::function<void(QWidget*)> traduce)
{
    return [owner, traduce](const PeticionAula& p) -> std::optional<std::string> {
        TFormSelecAula f(owner);
        if (traduce) traduce(&f);
        f.Muestra(p);
        if (f.exec() != 1) return std::nullopt;
        return f.Texto();
    };
}
