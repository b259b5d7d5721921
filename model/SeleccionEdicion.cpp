/*
 * Holds one pointer to the installed selection; while it is null, SeleccionActual() answers with a
 * shared default object, so callers need no null test.
 */
#include "model/SeleccionEdicion.h"

#include <utility>

namespace modelo {

namespace {

InterfazSeleccion*& Instalada()
{
    static InterfazSeleccion* s = nullptr;
    return s;
}

} // namespace

InterfazSeleccion* InstalaInterfazSeleccion(InterfazSeleccion* s)
{
    return std::exchange(Instalada(), s);
}

InterfazSeleccion& SeleccionActual()
{
    static InterfazSeleccion ninguna;
    return Instalada() ? *Instalada() : ninguna;
}

} // namespace modelo
