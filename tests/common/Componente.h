#pragma once
// A window's control found by its component name (its objectName), for the
// tests that drive a window whose controls are its own. A control that is
// missing, or of another class, fails the test instead of crashing it.
#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>

namespace tvtest {

template <class T> T* Componente(const QObject& ventana, const char* nombre)
{
    T* c = ventana.findChild<T*>(QString::fromLatin1(nombre));
    if (!c)
        throw std::runtime_error(ventana.objectName().toStdString() + " has no component " + nombre +
                                 " of the class asked for");
    return c;
}

} // namespace tvtest
