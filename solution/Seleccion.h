#pragma once
// The solution editor's selection: the session or free text a click on a cell
// chose (selected) and the one the session panel and editor show (edited), -1
// none. One for the program, shared by its solution windows (the generation
// wizard places or moves what they chose); the engine reaches it through
// modelo::InterfazSeleccion, as which it installs itself.
#include "model/SeleccionEdicion.h"

namespace solucion {

class Seleccion final : public modelo::InterfazSeleccion
{
  public:
    int SesionEditada = -1;
    int SesionSeleccionada = -1;
    int TextoLibreEditado = -1;
    int TextoLibreSeleccionado = -1;

    modelo::EstadoSeleccion Lee() const override;
    void Fija(const modelo::EstadoSeleccion& e) override;
};

// The solution windows' selection, made and installed as the engine's on first
// use (until then nothing is selected, which is what the engine's default
// answers).
Seleccion& SeleccionEdicion();

} // namespace solucion
