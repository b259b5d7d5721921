// Entry point of Tarvel: the application, its data module and its main window.
#include "apps/Tarvel/DuenoVentanas.h"
#include "apps/Tarvel/Instalacion.h"
#include "dataentry/Modulo.h"
#include "platform/Archivos.h"
#include "platform/Memoria.h"
#include "platform/Mensajes.h"
#include "platform/qt/PlataformaQt.h"
#include "shell/ui/MainForm.h"

#include <QApplication>
#include <QScreen>

#include <exception>
#include <memory>

using entrada::TDataMod;

int main(int argc, char** argv)
{
    plat::PreparaMemoria();
    plat::FijaDirPrograma();
    plat::PreparaEntornoQt();
    plat::AplicacionQt app(argc, argv, "Atenci\xF3n");
    app.setApplicationName(QStringLiteral("Velmora. Generador de horarios "));
    plat::InstalaPlataformaQt();

    // A failure shown to the user still ends the program with a failure.
    return plat::EjecutaOInforma(
        [&] {
            // The wiring outlives every window; a piece of it left out stops
            // the start here, naming it.
            InstalacionTarvel instalacion;
            // The data module outlives the main window: the window's end still
            // closes tables through it.
            const std::unique_ptr<TDataMod> dataMod = instalacion.NuevoModulo();
            TDuenoTarvel ventanas;
            TMainForm& ventana = ventanas.AbrePrincipal();
            // Without a window manager (a bare X server) "maximised" means
            // nothing: start with the screen's size so the window still fills it.
            if (QScreen* pantalla = QGuiApplication::primaryScreen())
                ventana.setGeometry(pantalla->availableGeometry());
            ventana.showMaximized();
            plat::CierreAutomatico(&ventana);
            return app.exec();
        },
        "Atenci\xF3n");
}
