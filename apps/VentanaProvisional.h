#pragma once
// The start of a program whose own main window is still to come: the program
// folder, the Qt platform layer and an empty main window under its name.
#include "platform/Archivos.h"
#include "platform/qt/PlataformaQt.h"

#include <QApplication>
#include <QMainWindow>
#include <QString>

// `argc` is a reference: Qt keeps it for the life of the application.
inline int EjecutaVentanaProvisional(int& argc, char** argv, const QString& nombre)
{
    plat::FijaDirPrograma();
    plat::PreparaEntornoQt();
    QApplication app(argc, argv);
    app.setApplicationName(nombre);
    plat::InstalaPlataformaQt();

    QMainWindow ventana;
    ventana.setObjectName(nombre);
    ventana.setWindowTitle(nombre);
    ventana.resize(800, 600);
    ventana.show();
    plat::CierreAutomatico(&ventana);
    return app.exec();
}
