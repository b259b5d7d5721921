#pragma once
// The windows of the wizard's steps come from one factory table, one entry
// per kind of step window. A step whose window is still to be built opens an
// empty window with its caption, so the wizard walks every step from the start.
#include "organiser/Pasos.h"

#include <QWidget>

#include <functional>

class TControlaForm;

// Creates (does not show) a step's window, owned by the wizard. Modal steps
// (data, export, listings) must give a QDialog, which the wizard runs.
using FabricaVentanaPaso = std::function<QWidget*(TControlaForm* duenio)>;

// The entry of a kind of step window; empty gives the placeholder.
FabricaVentanaPaso& FabricaDe(organizador::VentanaPaso v);
// The component name of a step's window ("CursosForm", ...).
const char* NombreVentanaPaso(organizador::VentanaPaso v);

// The window of step `d`, from its factory or a placeholder.
QWidget* CreaVentanaPaso(const organizador::DefPaso& d, TControlaForm* duenio);

// Step windows work under the wizard's bar: top 60, left 0, as tall as the
// screen less 85 pixels.
void ColocaBajoBarra(QWidget* ventana);

// A modeless step window: a window of its own, owned by the wizard, that
// places itself under the bar every time it is activated.
class TFormPaso : public QWidget
{
    Q_OBJECT
  public:
    explicit TFormPaso(QWidget* duenio);

  protected:
    bool event(QEvent* e) override;
};
