/*
 * Shows the general parameters in a dialog and applies them on OK, reporting the outcome as a
 * result code. ValoresParaGen carries the data both ways: Carga puts it into the widgets and
 * Valores reads it back. EjecutaParametrosGenerales is the entry point that builds, fills,
 * translates, centres and runs the dialog. When the outcome is ParaGenRepetir it keeps the typed
 * values in a static variable, and the next call starts from them.
 */
#include "dataentry/ui/FormParaGen.h"

#include "dataentry/ParametrosGenerales.h"
#include "platform/qt/TextoQt.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include <optional>

using namespace entrada;

namespace {

// The range also binds values set by code: QSpinBox moves one outside it to the nearest limit, so
// 0 given to EdDias shows as 1.
QSpinBox* Giro(QWidget* padre, const char* nombre, int desde, int hasta)
{
    auto* s = new QSpinBox(padre);
    s->setObjectName(QString::fromLatin1(nombre));
    s->setRange(desde, hasta);
    return s;
}

// The companion must exist already, which is why the spin boxes are created before their labels.
// An ampersand in the text gives the focus to it.
QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto, QWidget* companero)
{
    auto* l = new QLabel(plat::AQString(texto), padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setBuddy(companero);
    return l;
}

} // namespace

TFormParaGen::TFormParaGen(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormParaGen"));
    setWindowTitle(plat::AQString("Par\xE1metros generales"));
    auto* todo = new QVBoxLayout(this);
    auto* rejilla = new QGridLayout;
    todo->addLayout(rejilla);

    EdDias = Giro(this, "EdDias", 1, 7);
    EdHoras = Giro(this, "EdHoras", 1, 20);
    rejilla->addWidget(Etiqueta(this, "LDias", "N\xFAmero de &dias (1..7):", EdDias), 0, 0);
    rejilla->addWidget(EdDias, 0, 1, Qt::AlignLeft);
    rejilla->addWidget(Etiqueta(this, "LHoras", "N\xFAmero de &horas (1..20):", EdHoras), 1, 0);
    rejilla->addWidget(EdHoras, 1, 1, Qt::AlignLeft);
    auto* cortes = new QHBoxLayout;
    // Creates the boxes named EdCorte1 to EdCorte6, for indices 0 to 5.
    for (int i = 0; i < 6; ++i) {
        const std::string nombre = "EdCorte" + std::to_string(i + 1);
        EdCortes[i] = Giro(this, nombre.c_str(), 0, 20);
        cortes->addWidget(EdCortes[i]);
    }
    cortes->addStretch();
    // The label's shortcut leads to the first of the six boxes.
    rejilla->addWidget(Etiqueta(this, "LCortes", "Co&rtes (0..20):", EdCortes[0]), 2, 0);
    rejilla->addLayout(cortes, 2, 1);
    EdMaxHoras = Giro(this, "EdMaxHoras", 0, 20);
    EdMinHoras = Giro(this, "EdMinHoras", 0, 20);
    // The literal is split after \xED because a hexadecimal escape takes in as many hex digits as
    // follow, and the "a" of "día" would become part of it. The next label is split for the same
    // reason.
    rejilla->addWidget(Etiqueta(this, "LMaxHoras",
                                "N\xFAmero &m\xE1ximo de horas por profesor y d\xED"
                                "a (0..20):",
                                EdMaxHoras),
                       3, 0);
    rejilla->addWidget(EdMaxHoras, 3, 1, Qt::AlignLeft);
    rejilla->addWidget(Etiqueta(this, "LMinHoras",
                                "N\xFAmero m\xED&nimo de horas por profesor y d\xED"
                                "a (0..20):",
                                EdMinHoras),
                       4, 0);
    rejilla->addWidget(EdMinHoras, 4, 1, Qt::AlignLeft);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("PanelOpciones"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* opciones = new QVBoxLayout(panel);
    LTarvelFacil = new QLabel(QStringLiteral("TARVEL facil"), panel);
    LTarvelFacil->setObjectName(QStringLiteral("LTarvelFacil"));
    QFont negrita = LTarvelFacil->font();
    negrita.setBold(true);
    LTarvelFacil->setFont(negrita);
    opciones->addWidget(LTarvelFacil);
    // Adds each box to the panel's layout as it is created, so the order of the calls is the order
    // on screen.
    auto casilla = [&](const char* nombre, const char* texto) {
        auto* c = new QCheckBox(plat::AQString(texto), panel);
        c->setObjectName(QString::fromLatin1(nombre));
        opciones->addWidget(c);
        return c;
    };
    CBMediasHoras = casilla("CBMediasHoras", "Usar medias horas");
    CBPrGrAs = casilla("CBPrGrAs", "Usar Vista Pr/Gr/As");
    CBProfIndet = casilla("CBProfIndet", "Usar profesor indeterminado");
    CBAulaIndet = casilla("CBAulaIndet", "Usar aula indeterminada");
    CBConexFlex = casilla("CBConexFlex", "Usar Conexiones flexibles");
    CBMacrosPref = casilla("CBMacrosPref", "Usar macros para definir preferencias");
    CBNoNuevosNomasgProfGrupAula =
        casilla("CBNoNuevosNomasgProfGrupAula", "Impedir cambiar nombres de asigs, profes, grupos y aulas.");
    todo->addWidget(panel);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    BOK = new QPushButton(QStringLiteral("&OK"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setDefault(true);
    BCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BCancelar->setObjectName(QStringLiteral("BCancelar"));
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);
    todo->addLayout(botones);
    // OK does not go straight to accept(), since the result code depends on applying the values.
    // Cancel likewise ends with its own code.
    connect(BOK, &QPushButton::clicked, this, &TFormParaGen::BOKClick);
    connect(BCancelar, &QPushButton::clicked, this, [this] { done(ParaGenCancelado); });
    // Must come last, as it writes to the spin boxes and check boxes created above.
    FormCreate();
}

void TFormParaGen::FormCreate()
{
    Carga(ValoresParaGenActuales());
}

// Overwrites whatever the widgets show; a number outside a spin box's range is brought to its
// nearest limit. A parameter added here needs its counterpart in Valores, or what the user enters
// for it is lost.
void TFormParaGen::Carga(const ValoresParaGen& v)
{
    EdDias->setValue(v.Dias);
    EdHoras->setValue(v.Horas);
    for (int i = 0; i < 6; ++i)
        EdCortes[i]->setValue(v.Cortes[i]);
    EdMaxHoras->setValue(v.MaxHoras);
    EdMinHoras->setValue(v.MinHoras);
    CBMediasHoras->setChecked(v.MediasHoras);
    CBPrGrAs->setChecked(v.VistaPrGrAs);
    CBProfIndet->setChecked(v.ProfIndeterminado);
    CBAulaIndet->setChecked(v.AulaIndeterminada);
    CBConexFlex->setChecked(v.ConexionesFlexibles);
    CBMacrosPref->setChecked(v.MacrosPref);
    CBNoNuevosNomasgProfGrupAula->setChecked(v.ImpedirCambiarNombres);
}

ValoresParaGen TFormParaGen::Valores() const
{
    ValoresParaGen v;
    v.Dias = EdDias->value();
    v.Horas = EdHoras->value();
    for (int i = 0; i < 6; ++i)
        v.Cortes[i] = EdCortes[i]->value();
    v.MaxHoras = EdMaxHoras->value();
    v.MinHoras = EdMinHoras->value();
    v.MediasHoras = CBMediasHoras->isChecked();
    v.VistaPrGrAs = CBPrGrAs->isChecked();
    v.ProfIndeterminado = CBProfIndet->isChecked();
    v.AulaIndeterminada = CBAulaIndet->isChecked();
    v.ConexionesFlexibles = CBConexFlex->isChecked();
    v.MacrosPref = CBMacrosPref->isChecked();
    v.ImpedirCambiarNombres = CBNoNuevosNomasgProfGrupAula->isChecked();
    return v;
}

void TFormParaGen::BOKClick()
{
    // A spin box still being typed in gives its value only when interpreted.
    for (QSpinBox* s : findChildren<QSpinBox*>())
        s->interpretText();
    // The code returned by applying the values becomes the result of exec(). The dialog closes
    // whatever that code is, and a repeat is left to the next run.
    done(AplicaParametrosGenerales(Valores()));
}

// Runs the dialog once and returns ParaGenAceptado, ParaGenRepetir or ParaGenCancelado. The
// function does not loop: on ParaGenRepetir the caller has to call again. `traduce` may be empty,
// and `ejecuta`, when given, takes the place of exec().
int EjecutaParametrosGenerales(QWidget* owner, const std::function<void(QWidget*)>& traduce,
                               const std::function<int(QDialog&)>& ejecuta)
{
    // A refused dialog comes back with what was typed in it, as if it had
    // never closed.
    static std::optional<ValoresParaGen> tecleados;
    TFormParaGen dialogo(owner);
    // The constructor has already loaded the current parameters, and these replace them. If the
    // user typed 6 days and the run ended in ParaGenRepetir, the next dialog shows 6 and not the
    // stored number.
    if (tecleados) dialogo.Carga(*tecleados);
    // The typed values serve for one run. Without the reset, cancelling the repeated dialog would
    // leave them to reappear the next time it is opened.
    tecleados.reset();
    // Translated before the size is adjusted, because the new texts may need a different width,
    // and the centring below depends on the final size.
    if (traduce) traduce(&dialogo);
    dialogo.adjustSize();
    // Without a primary screen the dialog is left where Qt places it.
    if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
        QRect r = dialogo.frameGeometry();
        r.moveCenter(pantalla->availableGeometry().center());
        dialogo.move(r.topLeft());
    }
    const int r = ejecuta ? ejecuta(dialogo) : dialogo.exec();
    // Closing has only hidden the dialog; it is a local object, so its widgets can still be read
    // here.
    if (r == ParaGenRepetir) tecleados = dialogo.Valores();
    // Closing the window by its frame is a cancel.
    return r == ParaGenAceptado || r == ParaGenRepetir ? r : ParaGenCancelado;
}
