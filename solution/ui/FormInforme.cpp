/*
 * Runs the placement report as a modal dialog whose result code tells the caller what was chosen.
 * MuestraFormInforme builds the window, translates it, stores the report and calls exec; showEvent
 * then centres it and has FormActivate fill the list and set the buttons. Other windows are
 * reached through the one ServiciosInforme object, whose entries may be empty.
 */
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
    listBox_ = new QListWidget(this);
    listBox_->setObjectName(QStringLiteral("ListBox"));
    // Session descriptions are laid out in fixed columns.
    listBox_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    listBox_->setSelectionMode(QAbstractItemView::SingleSelection);
    raiz->addWidget(listBox_, 1);

    auto* botones = new QVBoxLayout;
    raiz->addLayout(botones);
    // With autoDefault off, a focused button does not take over the default role, so Enter goes to
    // the button marked default below.
    auto boton = [&](const char* nombre, const char* texto) {
        auto* b = new QPushButton(plat::AQString(texto), this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        botones->addWidget(b);
        return b;
    };
    bPoner_ = boton("BPoner", "&Poner");
    bNoPoner_ = boton("BNoPoner", "&No poner");
    bVerCambios_ = boton("BVerCambios", "&Ver cambios");
    bPonerDesplazadas_ = boton("BPonerDesplazadas", "Poner desplazadas (&Generar)");
    bSalvarEstado_ = boton("BSalvarEstado", "Salvar &estado actual");
    botones->addStretch(1);
    bPoner_->setDefault(true);

    connect(bPoner_, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(bNoPoner_, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(bVerCambios_, &QPushButton::clicked, this, &TFormInforme::BVerCambiosClick);
    connect(bPonerDesplazadas_, &QPushButton::clicked, this, [this] {
        BPonerDesplazadasClick();
        done(mrYes);
    });
    connect(bSalvarEstado_, &QPushButton::clicked, this, &TFormInforme::BSalvarEstadoClick);
}

TFormInforme::~TFormInforme() = default;

void TFormInforme::FormActivate()
{
    listBox_->clear();
    for (const std::string& linea : informe_.Lineas)
        listBox_->addItem(plat::AQString(linea));
    // One impossibility rules out both ways of placing and the change viewer. Leaving and saving
    // the state stay open.
    const bool posible = informe_.Imposible == 0;
    bPoner_->setEnabled(posible);
    bVerCambios_->setEnabled(posible && ServiciosFormInforme().VerCambios != nullptr);
    bPonerDesplazadas_->setEnabled(posible);
    bSalvarEstado_->setEnabled(ServiciosFormInforme().SalvarEstado != nullptr);
    RegistraDesplazadas();
    // Read after RegistraDesplazadas; -1 in the first slot leaves nothing for this button to work
    // on, even when placing is possible.
    if (EstadoEditor().AsigDesplazadas[0] == -1) bPonerDesplazadas_->setEnabled(false);
    // Enter must not point at a disabled button, so the default moves to the one that closes with
    // mrCancel.
    if (!posible) {
        bPoner_->setDefault(false);
        bNoPoner_->setDefault(true);
    }
}

void TFormInforme::BVerCambiosClick()
{
    const auto& ver = ServiciosFormInforme().VerCambios;
    if (!ver) return;
    // The viewer's own result closes the report too, so a choice made there reaches the caller as
    // if made here.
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
        // Centres the frame, title bar included: a 760x320 frame in an available area of 1920x1040
        // at the origin lands at (580, 360).
        r.moveCenter(pantalla->availableGeometry().center());
        move(r.topLeft());
    }
    FormActivate();
}

void TFormInforme::reject()
{
    // Esc and the window's close box come through here, so they give the same result as "&No
    // poner".
    done(mrCancel);
}

int MuestraFormInforme(QWidget* dueno, const TInformeColocacion& informe,
                       const std::function<void(QWidget*)>& traduce)
{
    TFormInforme f(dueno);
    // Translated before exec, while the list is still empty, so the report's lines are not among
    // the texts translated.
    if (traduce) traduce(&f);
    f.FijaInforme(informe);
    return f.exec();
}
