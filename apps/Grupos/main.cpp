// Entry point of Grupos: the group organiser starts with its step wizard.
#include "apps/Grupos/DuenoVentanas.h"
#include "apps/Grupos/Instalacion.h"
#include "organiser/Avisos.h"
#include "organiser/ui/ControlaForm.h"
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
    plat::AplicacionQt app(argc, argv, organizador::kAtencion);
    app.setApplicationName(QStringLiteral("Grupos"));
    plat::InstalaPlataformaQt();

    // A failure shown to the user still ends the program with a failure.
    return plat::EjecutaOInforma(
        [&] {
            InstalacionGrupos instalacion;
            TDuenoGrupos ventanas;
            TControlaForm& asistente = ventanas.AbreAsistente();
            asistente.show();
            plat::CierreAutomatico(&asistente);
            return app.exec();
        },
        organizador::kAtencion);
}
