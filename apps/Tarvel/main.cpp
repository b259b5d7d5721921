// Entry point of Tarvel: the application, its data module and its main window.
#include "apps/Tarvel/DuenoVentanas.h"
#include "apps/Tarvel/Instalacion.h"
#include "dataentry/Modulo.h"
#include "platform/Archivos.h"
#include "platform/CerrojoCarpeta.h"
#include "platform/EjecutaOrden.h"
#include "platform/Memoria.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/qt/PlataformaQt.h"
#include "shell/ui/MainForm.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>
#include <exception>
#include <memory>

using entrada::TDataMod;

int main(int argc, char** argv)
{
    plat::PreparaMemoria();
    plat::FijaDirPrograma();
    // Held for the whole run, and taken before anything in the folder is
    // touched: a second Tarvel there would make the work tables again under
    // this one.
    const plat::CerrojoCarpeta carpeta(plat::DirPrograma());
    using Estado = plat::CerrojoCarpeta::Estado;
    // Said on the standard error too, for whoever started it from a terminal
    // (before Qt, which may not find a display).
    const std::string aviso = carpeta.Resultado() == Estado::EnUso        ? carpeta.TextoEnUso("Tarvel")
                              : carpeta.Resultado() == Estado::SinCerrojo ? carpeta.TextoSinCerrojo("Tarvel")
                                                                          : std::string();
    if (!aviso.empty()) std::fprintf(stderr, "%s\n", plat::Cp1252AUtf8(aviso).c_str());
    plat::PreparaEntornoQt();
    plat::AplicacionQt app(argc, argv, "Atenci\xF3n");
    app.setApplicationName(QStringLiteral("Velmora. Generador de horarios "));
    plat::InstalaPlataformaQt();
    // Where the folder cannot be held at all, nobody can tell whether another
    // Tarvel uses it: it starts as it always did, having said so.
    if (carpeta.Resultado() == Estado::EnUso) {
        plat::CierreAutomaticoCajas();
        plat::MuestraMensaje(plat::TipoMensaje::Error, "Atenci\xF3n", aviso);
        return 1;
    }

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
