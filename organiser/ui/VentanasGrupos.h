#pragma once
// The door to the one owner of Grupos's windows. The program creates the
// owner at start (it makes the wizard, and the wizard the step windows and
// their dialogs) and installs it here; a window that needs another reaches
// it through this door, never through a pointer a window sets on itself.
// Without an owner installed every answer is "none", so a window built
// alone (a test, a benchmark) runs as it would with the wizard gone.
#include "organiser/Pasos.h"

class QWidget;
class TControlaForm;

class InterfazVentanasGrupos
{
  public:
    virtual ~InterfazVentanasGrupos() = default;

    // The wizard, while it exists.
    virtual TControlaForm* Asistente() { return nullptr; }
    // The window of a step of kind `v` while the wizard has it open (a modal
    // step's dialog while it runs); null otherwise.
    QWidget* Ventana(organizador::VentanaPaso v);
};

// The owner installed, or one that knows no window; never null.
InterfazVentanasGrupos& VentanasGrupos();
// Puts `v` in place (null: none); returns the one it replaces.
InterfazVentanasGrupos* InstalaVentanasGrupos(InterfazVentanasGrupos* v);
