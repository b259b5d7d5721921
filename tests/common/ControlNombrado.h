#pragma once
// A window's control reached as the language file and the user's scripts
// reach it: by its component name (its objectName), since the window keeps
// its members to itself.
//     tvtest::Control<QCheckBox>(dialogo, "CBColor")->setChecked(false);
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace tvtest {

// The control of type T named `nombre` among the children of `ventana`; a
// failure naming it, and null, when there is none.
template <class T> T* Control(const QWidget& ventana, const char* nombre)
{
    T* c = ventana.findChild<T*>(QString::fromLatin1(nombre));
    if (!c) ADD_FAILURE() << ventana.objectName().toStdString() << " has no control " << nombre;
    return c;
}

} // namespace tvtest
