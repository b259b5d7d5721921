/*
 * Asks how many students a move takes and, for a move into a group, which one, and hands the
 * answer back as a value. PreguntaTrasladar runs the whole exchange: it builds the dialog, lets
 * Prepara load the offer, runs it and reads the answer with Eleccion. Prepara has to come before
 * the dialog runs, because it sets the tag and the maximum that BOKClick checks against. BOKClick
 * and Eleccion both read the fields themselves, in the same way, so the answer returned is the one
 * that passed the check.
 */
#include "organiser/ui/TrasladarForm.h"

#include "organiser/Avisos.h"
#include "organiser/ui/Fondo.h"
#include "platform/qt/TextoQt.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The spin edit lets any count be typed: the check on OK is what holds the
// number to the one offered, with its message.
constexpr int kTopeEdicion = 99999;

// Tints the field's background; the palette is copied first because the widget only lends it
// read-only.
void Amarillo(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 164));
    w->setPalette(p);
}

} // namespace

TTrasladarForm::TTrasladarForm(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TrasladarForm"));
    setWindowTitle(QStringLiteral("Trasladar alumnos"));
    setFixedSize(492, 136);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(8, 6, 8, 6);
    capa->setSpacing(4);

    LabTipo = EtiquetaAzul(this, "LabTipo", QString());
    // The window has a fixed size, so a long text has to wrap inside this height instead of
    // widening the dialog.
    LabTipo->setWordWrap(true);
    LabTipo->setFixedHeight(39);
    QFont terminal = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    terminal.setBold(true);
    LabTipo->setFont(terminal);
    FondoDeColor(*LabTipo, QColor(240, 251, 255));
    capa->addWidget(LabTipo);

    auto* rejilla = new QGridLayout;
    PreguntaCuantos =
        EtiquetaAzul(this, "Label1", QStringLiteral("¿Cuantos alumnos de este tipo quiere trasladar?"));
    SENumero = new QSpinBox(this);
    SENumero->setObjectName(QStringLiteral("SENumero"));
    SENumero->setFixedWidth(60);
    SENumero->setRange(0, kTopeEdicion);
    Amarillo(SENumero);
    LabGrupo = EtiquetaAzul(this, "LabGrupo", QStringLiteral("¿A qué grupo?"));
    EdGrupo = new QLineEdit(this);
    EdGrupo->setObjectName(QStringLiteral("EdGrupo"));
    EdGrupo->setFixedWidth(49);
    EdGrupo->setMaxLength(2); // a second character gets its own message
    Amarillo(EdGrupo);
    rejilla->addWidget(PreguntaCuantos, 0, 0);
    rejilla->addWidget(SENumero, 0, 1);
    rejilla->addWidget(LabGrupo, 1, 0, Qt::AlignRight);
    rejilla->addWidget(EdGrupo, 1, 1);
    rejilla->setColumnStretch(2, 1);
    capa->addLayout(rejilla);

    auto* botones = new QHBoxLayout;
    BOK = new QPushButton(QStringLiteral("&OK"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setDefault(true);
    BCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BCancelar->setObjectName(QStringLiteral("BCancelar"));
    botones->addStretch(1);
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);
    capa->addLayout(botones);

    setTabOrder(SENumero, EdGrupo);
    setTabOrder(EdGrupo, BOK);
    setTabOrder(BOK, BCancelar);
    connect(BOK, &QPushButton::clicked, this, &TTrasladarForm::BOKClick);
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Subtracting half the dialog's own size centres it: on a 1920 by 1080 screen at the origin,
    // (959, 539) less (245, 67) puts the corner at (714, 472). Without a screen the dialog stays
    // where Qt places it.
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

TTrasladarForm::~TTrasladarForm() = default;

// The offered maximum is both the number suggested and the limit kept for the check, so pressing
// OK at once asks for everything on offer.
void TTrasladarForm::Prepara(int tag, const organizador::OfertaTraslado& oferta)
{
    tag_ = tag;
    maximo_ = oferta.Maximo;
    setWindowTitle(plat::AQString(oferta.Titulo));
    LabTipo->setText(plat::AQString(oferta.Texto));
    SENumero->setValue(oferta.Maximo);
    LabGrupo->setVisible(tag == kAGrupo);
    EdGrupo->setVisible(tag == kAGrupo);
    EdGrupo->clear();
    SENumero->setFocus();
    // With the number selected, the first digit typed replaces it instead of being added to it.
    SENumero->selectAll();
}

void TTrasladarForm::BOKClick()
{
    // What is typed counts even before the spin edit takes it; a text that
    // is no number counts as 0.
    bool bien = false;
    // The text is read rather than value(), so an emptied field reaches the check as 0 and not as
    // the last number the spin box held.
    const int numero = SENumero->cleanText().toInt(&bien);
    const std::string grupo = plat::DeQString(EdGrupo->text());
    using organizador::ComprobacionTraslado;
    switch (organizador::CompruebaTraslado(bien ? numero : 0, maximo_, tag_ == kAGrupo, grupo)) {
    case ComprobacionTraslado::NumeroIncorrecto:
        // The accented letter is a single byte, not UTF-8; the escape ends at the "m", which is no
        // hexadecimal digit.
        organizador::Aviso("N\xFAmero de alumnos incorrecto");
        return;
    case ComprobacionTraslado::GrupoIncorrecto:
        organizador::Aviso("El grupo debe ser una letra o una cifra");
        EdGrupo->setFocus();
        return;
    // Leaving the group out is allowed once confirmed. Declining closes the dialog as cancelled,
    // while the two cases above keep it open for correction.
    case ComprobacionTraslado::SinGrupo:
        if (!organizador::PreguntaAceptar("No se ha especificado grupo")) {
            reject();
            return;
        }
        break;
    case ComprobacionTraslado::Bien:
        break;
    }
    accept();
}

// The group is returned empty unless the move goes into a group, whatever the hidden field holds.
// It can be called after the dialog has closed, since the fields live as long as the object.
organizador::EleccionTraslado TTrasladarForm::Eleccion() const
{
    bool bien = false;
    const int numero = SENumero->cleanText().toInt(&bien);
    return {bien ? numero : 0, tag_ == kAGrupo ? plat::DeQString(EdGrupo->text()) : std::string()};
}

void TTrasladarForm::paintEvent(QPaintEvent*)
{
    PintaDegradado(*this);
}

std::optional<organizador::EleccionTraslado> PreguntaTrasladar(QWidget* owner, int tag,
                                                               const organizador::OfertaTraslado& oferta)
{
    TTrasladarForm d(owner);
    d.Prepara(tag, oferta);
    const int r = d.exec();
    // Cancel, Escape and a declined "no group" question all end here, so the caller sees no
    // difference between them.
    if (r != QDialog::Accepted) return std::nullopt;
    return d.Eleccion();
}
