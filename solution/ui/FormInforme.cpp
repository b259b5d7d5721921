#include "solution/ui/FormInforme.h"

#include "model/ServiciosSolucion.h"
#include "platform/qt/TextoQt.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace modelo;

ServiciosInforme& ServiciosFormInforme()
{
    static ServiciosInforme s;
    return s;
}

TFormInforme::TFormInforme(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormInforme"));
    setWindowTitle(QStringLiteral("Informe"));
    setProperty("HelpContext", 1065);
    resize(760, 320);

    auto* raiz = new QHBoxLayout(this);
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    // Session descriptions are laid out in fixed columns.
    ListBox->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    raiz->addWidget(ListBox, 1);

    auto* botones = new QVBoxLayout;
    raiz->addLayout(botones);
    auto boton = [&](const char* nombre, const char* texto) {
        auto* b = new QPushButton(plat::AQString(texto), this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        botones->addWidget(b);
        return b;
    };
    BPoner = boton("BPoner", "&Poner");
    BNoPoner = boton("BNoPoner", "&No poner");
    BVerCambios = boton("BVerCambios", "&Ver cambios");
    BPonerDesplazadas = boton("BPonerDesplazadas", "Poner desplazadas (&Generar)");
    BSalvarEstado = boton("BSalvarEstado", "Salvar &estado actual");
    botones->addStretch(1);
    BPoner->setDefault(true);

    connect(BPoner, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BNoPoner, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(BVerCambios, &QPushButton::clicked, this, &TFormInforme::BVerCambiosClick);
    connect(BPonerDesplazadas, &QPushButton::clicked, this, [this] {
        BPonerDesplazadasClick();
        done(mrYes);
    });
    connect(BSalvarEstado, &QPushButton::clicked, this, &TFormInforme::BSalvarEstadoClick);
}

TFormInforme::~TFormInforme() = default;

void TFormInforme::FormActivate()
{
    ListBox->clear();
    for (const std::string& linea : Informe.Lineas)
        ListBox->addItem(plat::AQString(linea));
    const bool posible = Informe.Imposible == 0;
    BPoner->setEnabled(posible);
    BVerCambios->setEnabled(posible && ServiciosFormInforme().VerCambios != nullptr);
    BPonerDesplazadas->setEnabled(posible);
    BSalvarEstado->setEnabled(ServiciosFormInforme().SalvarEstado != nullptr);
    RegistraDesplazadas();
    if (EstadoEditor().AsigDesplazadas[0] == -1) BPonerDesplazadas->setEnabled(false);
    if (!posible) {
        BPoner->setDefault(false);
        BNoPoner->setDefault(true);
    }
}

void TFormInforme::BVerCambiosClick()
{
    const auto& ver = ServiciosFormInforme().VerCambios;
    if (!ver) return;
    done(ver(this));
}

void TFormInforme::BSalvarEstadoClick()
{
    if (const auto& salvar = ServiciosFormInforme().SalvarEstado) salvar();
}

void TFormInforme::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(pantalla->availableGeometry().center());
        move(r.topLeft());
    }
    FormActivate();
}

void TFormInforme::reject()
{
    done(mrCancel);
}

int MuestraFormInforme(QWidget* dueno, const TInformeColocacion& informe,
                       const std::function<void(QWidget*)>& traduce)
{
    TFormInforme f(dueno);
    if (traduce) traduce(&f);
    f.Informe = informe;
    return f.exec();
}
