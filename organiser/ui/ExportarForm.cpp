/*
 * Asks for confirmation and then copies the working data folder's tables to the exchange folder.
 * The constructor builds the window on a gradient panel and shows the destination in its text; the
 * OK button runs BOKClick and then accepts, while Cancel leaves without exporting. The state is
 * borrowed from the owning TControlaForm, which must outlive the dialog.
 */
#include "organiser/ui/ExportarForm.h"

#include "organiser/Avisos.h"
#include "organiser/Exportacion.h"
#include "organiser/ui/ControlaForm.h"
#include "organiser/ui/Fondo.h"
#include "platform/Archivos.h"
#include "platform/EjecutaOrden.h"
#include "platform/Win1252.h"
#include "platform/qt/TextoQt.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>

TExportarForm::TExportarForm(TControlaForm* owner) : QDialog(owner), controla_(owner)
{
    setObjectName(QStringLiteral("ExportarForm"));
    setWindowTitle(QStringLiteral("Exportar"));
    setFixedSize(388, 174);

    // The panel fills the whole dialog and is the parent of the text and both buttons, so its
    // gradient lies under them all.
    Draw3D1 = new PanelDegradado(this);
    Draw3D1->setObjectName(QStringLiteral("Draw3D1"));
    Draw3D1->setGeometry(0, 0, 388, 174);

    // The exchange folder is named as it is on this system.
    const QString carpeta = plat::AQString(plat::RutaMostrable(plat::CarpetaIntercambio()));
    Explicacion = TextoExplicativo(
        Draw3D1, QRect(8, 8, 372, 118),
        QStringLiteral("Cuando pulse OK, se efectuará una exportación a la carpeta '%1'.\n"
                       "Los datos de esa carpeta podrán ser utilizados por el Generador de Horarios "
                       "para construir la estructura básica del horario,\n"
                       "y por la Gestión de Centros para asignar automáticamente "
                       "los alumnos a los grupos.")
            .arg(carpeta));
    Explicacion->setStyleSheet(QStringLiteral("QTextEdit { background: rgb(255, 255, 128); }"));

    BOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&Exportar"),
                          Draw3D1);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setGeometry(96, 136, 90, 28);
    BOK->setDefault(true);
    // accept() does not depend on the outcome: the dialog also closes after an export that
    // reported a failure.
    connect(BOK, &QPushButton::clicked, this, [this] {
        BOKClick();
        accept();
    });
    BCancelar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                QStringLiteral("&Cancelar"), Draw3D1);
    BCancelar->setObjectName(QStringLiteral("BCancelar"));
    BCancelar->setGeometry(202, 136, 90, 28);
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TExportarForm::BOKClick()
{
    plat::EjecutaOrden(
        [this] {
            // Read at the moment of the click, so the export uses the data folder in force then,
            // not the one from when the dialog was built.
            const organizador::EstadoOrganizador& e = controla_->Estado();
            QApplication::setOverrideCursor(Qt::WaitCursor);
            std::string error;
            std::vector<std::string> omitidas;
            const bool hecho = organizador::ExportaDatos(organizador::kBaseDatos, e.CarpetaDatos,
                                                         plat::CarpetaIntercambio(), &error, &omitidas);
            QApplication::restoreOverrideCursor();
            // Two separate outcomes are reported: a failed export shows its own error text, and a
            // completed one still shows a message when tables were left out. An empty message
            // means there is nothing to tell, and the dialog ends silently.
            if (!hecho)
                plat::MuestraMensaje(plat::TipoMensaje::Error, organizador::kAtencion, error);
            else if (const std::string m =
                         organizador::MensajeTablasOmitidas(plat::CarpetaIntercambio(), omitidas);
                     !m.empty())
                plat::MuestraMensaje(plat::TipoMensaje::Error, organizador::kAtencion, m);
        },
        organizador::kAtencion);
}
