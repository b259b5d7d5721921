#pragma once
// What the engine asks of the solution editor's selection (the session and the
// free text a click chose and the ones the session panel shows), which the
// solution subsystem keeps: a reset of the solution forgets it, a regeneration
// that fails puts it back, a run places or moves the edited session. The
// engine holds none of it; it reads and writes the selection installed here.
namespace modelo {

// The four indices of a selection; -1 none.
struct EstadoSeleccion
{
    int SesionEditada = -1;
    int SesionSeleccionada = -1;
    int TextoLibreEditado = -1;
    int TextoLibreSeleccionado = -1;
};

// The selection as the engine sees it. The default (nothing installed) has
// nothing selected and ignores what it is given.
class InterfazSeleccion
{
  public:
    virtual ~InterfazSeleccion() = default;
    virtual EstadoSeleccion Lee() const { return {}; }
    virtual void Fija(const EstadoSeleccion&) {}
};

// Installs the selection the engine reaches (nullptr: the default); returns the
// one installed before.
InterfazSeleccion* InstalaInterfazSeleccion(InterfazSeleccion* s);
InterfazSeleccion& SeleccionActual();

} // namespace modelo
