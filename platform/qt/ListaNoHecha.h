#pragma once
// A list a window could not read (its table kept by another program, a disk
// that fails) is never shown as if it were whole: part of it, or none of it,
// would pass for all there is. A label stands in its place and says why,
// until the list is read again.
#include <QLabel>

#include <string>

namespace plat {

// The label, hidden until a list cannot be read (component name
// "labListaNoHecha").
QLabel* CreaAvisoLista(QWidget* padre);

// With `texto` empty the list is read: `lista` shown, `aviso` hidden. Else
// `aviso` shows `texto` (Windows-1252) and `lista` is hidden; a null `lista`
// stays as it is (a box the user may also type into, emptied by its window).
void MuestraListaOAviso(QWidget* lista, QLabel& aviso, const std::string& texto);

} // namespace plat
