// Entry point of Velmora: the launcher's window, after its version check.
#include "apps/Velmora/DuenoVentanas.h"
#include "launcher/ui/FormQInter.h"
#include "platform/Archivos.h"
#include "platform/EjecutaOrden.h"
#include "platform/Memoria.h"
#include "platform/qt/PlataformaQt.h"

#include <QApplication>

#include <exception>

int main(int argc, char** argv)
{
    plat::PreparaMemoria();
    plat::FijaDirPrograma();
    plat::PreparaEntornoQt();
    plat::AplicacionQt app(argc, argv, "Atenci\xF3n");
    app.setApplicationName(QStringLiteral("Velmora"));
    plat::InstalaPlataformaQt();

    // A failure shown to the user still ends the program with a failure.
    return plat::EjecutaOInforma(
        [&] {
            TDuenoVelmora ventanas;
            TFormQInter& ventana = ventanas.AbreVentana();
            ventana.show();
            plat::CierreAutomatico(&ventana);
            return app.exec();
        },
        "Atenci\xF3n");
}
