/*
 * Lets the user edit the backup file name and interval on a copy of the two settings.
 * MCopiaSeguridad fills the dialog from the globals NombreRespaldo and IntervaloRespaldo through
 * Muestra, runs it, and reads Archivo and Minutos back once it is accepted. Until then nothing but
 * the widgets changes, so cancelling leaves both settings as they were.
 */
#include "shell/ui/FormRespaldo.h"

#include "model/FormatoCelda.h"
#include "platform/qt/TextoQt.h"
#include "shell/Respaldo.h"
#include "shell/ui/Traduccion.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

using namespace entorno;
using namespace modelo;

// The widgets are children of the dialog, which deletes them with itself, so the class needs no
// destructor.
TFormRespaldo::TFormRespaldo(QWidget* owner) : QDialog(owner)
{
    setObjectName("FormRespaldo");
    setWindowTitle(plat::AQString("Copia de seguridad"));
    auto* rejilla = new QGridLayout(this);
    LArchivo = new QLabel(plat::AQString("Nombre del archivo:"), this);
    LArchivo->setObjectName("LArchivo");
    EdArchivo = new QLineEdit(this);
    EdArchivo->setObjectName("EdArchivo");
    EdArchivo->setMaxLength(255); // what the configuration can hold
    LArchivo->setBuddy(EdArchivo);
    LIntervalo = new QLabel(plat::AQString("Intervalo (minutos):"), this);
    LIntervalo->setObjectName("LIntervalo");
    SpinIntervalo = new QSpinBox(this);
    SpinIntervalo->setObjectName("SpinIntervalo");
    // Minutos relies on this range: whatever is typed, the value stays within 1 to 100.
    SpinIntervalo->setRange(1, 100);
    SpinIntervalo->setSingleStep(1);
    LIntervalo->setBuddy(SpinIntervalo);
    BOK = new QPushButton("OK", this);
    BOK->setObjectName("BOK");
    BOK->setDefault(true);
    BCancelar = new QPushButton("Cancelar", this);
    BCancelar->setObjectName("BCancelar");
    rejilla->addWidget(LArchivo, 0, 0);
    rejilla->addWidget(EdArchivo, 0, 1);
    rejilla->addWidget(LIntervalo, 1, 0);
    rejilla->addWidget(SpinIntervalo, 1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);
    rejilla->addLayout(botones, 2, 0, 1, 2);
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormRespaldo::Muestra(const std::string& archivo, double minutos)
{
    // The spin box holds 1..100; a larger interval from a configuration shows as 100.
    SpinIntervalo->setValue(static_cast<int>(std::lround(std::clamp(minutos, 1.0, 100.0))));
    EdArchivo->setText(plat::AQString(archivo));
}

std::string TFormRespaldo::Archivo() const
{
    return plat::DeQString(EdArchivo->text());
}

int TFormRespaldo::Minutos() const
{
    return SpinIntervalo->value();
}

bool MCopiaSeguridad(QWidget* owner, const EjecutaDialogo& ejecuta)
{
    TFormRespaldo dialogo(owner);
    TraduceFormulario(&dialogo);
    dialogo.Muestra(NombreRespaldo, IntervaloRespaldo);
    // A runner given in place of exec() must return the dialog's result code; anything but
    // Accepted counts as cancelled.
    const int r = ejecuta ? ejecuta(dialogo) : dialogo.exec();
    const bool aceptado = r == QDialog::Accepted;
    if (aceptado) {
        // Accepting stores the interval as shown, even if untouched: a configured 250 comes back
        // as 100.
        IntervaloRespaldo = dialogo.Minutos();
        // Only a file name: the backup always goes to the program folder.
        CopiaCampo(NombreRespaldo, NombreRespaldoSeguro(dialogo.Archivo()).c_str());
    }
    return aceptado;
}
