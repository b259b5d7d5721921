// Entry point of Velmora: the launcher's window, after its version check.
#include "apps/Velmora/DuenoVentanas.h"
#include "launcher/ui/FormQInter.h"
#include "platform/Archivos.h"
#include "platform/Memoria.h"
#include "platform/Mensajes.h"
#include "platform/qt/PlataformaQt.h"

#include <QApplication>

#include <exception>

int main(int argc, char** argv)
{
    plat::PreparaMemoria();
    plat::FijaDirPrograma();
    plat::PreparaEntornoQt();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Velmora"));
    plat::InstalaPlataformaQt();

    try {
        TDuenoVelmora ventanas;
        TFormQInter& ventana = ventanas.AbreVentana();
        ventana.show();
        plat::CierreAutomatico(&ventana);
        app.exec();
    } catch (const std::exception& e) {
        plat::MuestraMensaje(plat::TipoMensaje::Error, "Atenci\xF3n", e.what());
    }
    return 0;
}
