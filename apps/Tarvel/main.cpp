// Entry point of Tarvel.
#include "platform/Archivos.h"
#include "platform/qt/PlataformaQt.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    plat::FijaDirPrograma();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tarvel"));
    plat::InstalaPlataformaQt();

    QMainWindow ventana;
    ventana.setObjectName(QStringLiteral("Tarvel"));
    ventana.setWindowTitle(QStringLiteral("Tarvel"));
    ventana.resize(800, 600);
    ventana.show();
    plat::CierreAutomatico(&ventana);
    return app.exec();
}
