#pragma once
// A window's control reached by its component name (its objectName), as the
// language file and the user know it: windows keep their controls private.
#include <QObject>
#include <QPushButton>
#include <QString>

#include <stdexcept>
#include <string>

namespace tvtest {

// The control `nombre` of type T (a button unless said) under `ventana`. A
// missing one throws, so the test fails there rather than reading through a
// null pointer.
template <class T = QPushButton> T& Control(const QObject& ventana, const char* nombre)
{
    if (T* c = ventana.findChild<T*>(QString::fromLatin1(nombre))) return *c;
    throw std::logic_error(ventana.objectName().toStdString() + " has no control " + nombre);
}

} // namespace tvtest
