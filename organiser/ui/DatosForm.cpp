/*
 * Builds the small dialog of the data step and carries out its two choices: working on an existing
 * data folder or filling one by import. Both handlers act on the state and database owned by the
 * TControlaForm passed in, so the dialog holds no folder or course of its own. A choice goes
 * through checks and questions first, and a refused or cancelled one returns before state or
 * tables are touched. The caption is then rebuilt from the shared state.
 */
#include "organiser/ui/DatosForm.h"

#include "organiser/Avisos.h"
#include "organiser/Carpetas.h"
#include "organiser/Importacion.h"
#include "organiser/ui/ControlaForm.h"
#include "organiser/ui/Fondo.h"
#include "organiser/ui/PideCarpeta.h"
#include "organiser/ui/SelecDatosForm.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/ErrorTabla.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>

// The owner is both the Qt parent and the source of the state and database; it must not be null,
// since showing the dialog already reads controla_->Estado().
TDatosForm::TDatosForm(TControlaForm* owner) : QDialog(owner), controla_(owner)
{
    setObjectName(QStringLiteral("DatosForm"));
    setWindowTitle(QStringLiteral("Datos"));
    setFixedSize(315, 183);

    Draw3D1 = new PanelDegradado(this);
    Draw3D1->setObjectName(QStringLiteral("Draw3D1"));
    Draw3D1->setGeometry(0, 0, 315, 183);

    Explicacion = TextoExplicativo(
        Draw3D1, QRect(6, 6, 303, 108),
        QStringLiteral("Debe seleccionar una carpeta de datos pulsando \"Seleccionar datos\".\n"
                       "Si quiere trabajar con un conjunto de datos nuevo, pulse \"Importar datos\".\n"
                       "Cuando haya usado una de las dos opciones, en la barra del "
                       "título aparecerá el nombre de la carpeta actual."));

    BSelec = BotonEn(Draw3D1, "BSelec", QStringLiteral("&Seleccionar datos"), QRect(8, 118, 146, 26));
    BSelec->setDefault(true);
    // accept() runs whatever the handler did, so cancelling the folder list or failing an import
    // also ends this dialog as accepted. Only "Cancelar" gives reject.
    connect(BSelec, &QPushButton::clicked, this, [this] {
        BSelecClick();
        accept();
    });
    // The two upper buttons share the 315 pixel width: 8 + 146 ends at 154, a gap of 7 leads to
    // 161, and 161 + 146 = 307 leaves 8 at the right.
    BImportar = BotonEn(Draw3D1, "BImportar", QStringLiteral("&Importar datos"), QRect(161, 118, 146, 26));
    connect(BImportar, &QPushButton::clicked, this, [this] {
        BImportarClick();
        accept();
    });
    BSalir = BotonEn(Draw3D1, "BSalir", QStringLiteral("&Cancelar"), QRect(110, 150, 95, 26));
    connect(BSalir, &QPushButton::clicked, this, &QDialog::reject);
}

bool TDatosForm::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) FormActivate();
    return QDialog::event(e);
}

void TDatosForm::showEvent(QShowEvent* e)
{
    FormActivate();
    QDialog::showEvent(e);
}

void TDatosForm::FormActivate()
{
    // Every activation comes through here, so a dialog the user has dragged away returns to this
    // position when it is activated again.
    move(50, 100);
    ActualizaTitulo();
}

void TDatosForm::ActualizaTitulo()
{
    const organizador::EstadoOrganizador& e = controla_->Estado();
    setWindowTitle(QStringLiteral("Datos [") + plat::AQString(plat::RutaMostrable(e.CarpetaActual)) +
                   QStringLiteral("] ") + plat::AQString(e.TncActual));
}

void TDatosForm::BSelecClick()
{
    // A program folder that cannot be read is said so, never shown as one
    // without courses.
    std::vector<std::string> carpetas;
    try {
        carpetas = organizador::ListaCarpetas(controla_->Estado().CarpetaPrograma);
    } catch (const plat::ErrorTabla& e) {
        plat::MuestraMensaje(plat::TipoMensaje::Error, organizador::kAtencion, e.what());
        return;
    }
    auto* lista = new TSelecDatosForm(this, carpetas);
    // An accepted list with no selection counts as a cancel; joining an empty name would give the
    // program folder itself instead of one of its data folders.
    if (lista->exec() == QDialog::Accepted && !lista->Seleccion().empty()) {
        organizador::EstadoOrganizador& e = controla_->Estado();
        if (organizador::SeleccionaCarpeta(e, controla_->Database(), e.CarpetaPrograma / lista->Seleccion()))
            ActualizaTitulo();
    }
    // The list is a child of this dialog and would otherwise stay allocated until the dialog goes,
    // one more for each click.
    delete lista;
}

void TDatosForm::BImportarClick()
{
    namespace fs = std::filesystem;
    // An exchange folder with nothing to import (missing, empty, a bad table)
    // is said before a folder is named or a question asked.
    if (const std::string p = organizador::CompruebaImportacion(plat::CarpetaIntercambio()); !p.empty()) {
        plat::MuestraMensaje(plat::TipoMensaje::Error, organizador::kAtencion, p);
        return;
    }
    QString texto;
    // Cancelling the box imports nothing, as does an empty name.
    if (!PideNombreCarpeta(this, QString::fromLatin1(organizador::kCarpetaImportacion), texto)) return;
    // The name is converted to the bytes used for file names before it is validated, so the check
    // sees the same text that is joined to the program folder below.
    const std::string nombre = QFile::encodeName(texto).toStdString();
    if (nombre.empty()) return;
    // The import deletes tables in that folder: it must be one folder of the
    // program folder, never a path elsewhere.
    std::string mensaje;
    if (!organizador::NombreCarpetaValido(nombre, &mensaje)) {
        organizador::Aviso(mensaje);
        return;
    }
    organizador::EstadoOrganizador& e = controla_->Estado();
    const fs::path carpeta = e.CarpetaPrograma / nombre;
    // A folder that cannot be looked at is asked about as one that is there:
    // the import would replace what it holds.
    if (const plat::Mirada m = plat::Mira(carpeta); !m) {
        // When the look itself fails, its error is shown and the import ends here. The question
        // below is reached only by a look that worked and found something; a name with nothing
        // there goes on unasked.
        plat::MuestraMensaje(plat::TipoMensaje::Error, organizador::kAtencion,
                             plat::TextoNoSeVe(carpeta, m.error));
        return;
    } else if (m.presencia != plat::Presencia::Nada &&
               !organizador::PreguntaAceptar(organizador::kPreguntaCarpetaExiste)) {
        return;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string error;
    const bool hecho =
        organizador::ImportaDatos(e, controla_->Database(), carpeta, plat::CarpetaIntercambio(), &error);
    // The wait cursor is an application-wide override, one restore for each set, and it is taken
    // off before either closing message so that the user answers it with the normal pointer.
    QApplication::restoreOverrideCursor();
    ActualizaTitulo();
    if (hecho)
        organizador::Aviso(organizador::kMensajeProcesoTerminado);
    else
        plat::MuestraMensaje(plat::TipoMensaje::Error, organizador::kAtencion, error);
}
