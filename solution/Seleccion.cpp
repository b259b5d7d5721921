/*
 * Copies the selection to and from a plain state record and hands out the single shared instance.
 */
#include "solution/Seleccion.h"

namespace solucion {

modelo::EstadoSeleccion Seleccion::Lee() const
{
    return {SesionEditada, SesionSeleccionada, TextoLibreEditado, TextoLibreSeleccionado};
}

void Seleccion::Fija(const modelo::EstadoSeleccion& e)
{
    SesionEditada = e.SesionEditada;
    SesionSeleccionada = e.SesionSeleccionada;
    TextoLibreEditado = e.TextoLibreEditado;
    TextoLibreSeleccionado = e.TextoLibreSeleccionado;
}

Seleccion& SeleccionEdicion()
{
    // The initializer runs once, so the instance is installed before any caller receives it.
    static Seleccion& s = []() -> Seleccion& {
        static Seleccion propia;
        modelo::InstalaInterfazSeleccion(&propia);
        return propia;
    }();
    return s;
}

} // namespace solucion
