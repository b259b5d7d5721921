#pragma once
// A control built with its component name: the language files, the tests
// and the other windows find it by that name.
#include <QString>

#include <utility>

namespace plat {

template <class W, class... A> W* Nombrado(const char* nombre, A&&... argumentos)
{
    auto* w = new W(std::forward<A>(argumentos)...);
    w->setObjectName(QString::fromLatin1(nombre));
    return w;
}

} // namespace plat
