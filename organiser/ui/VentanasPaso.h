#pragma once
// The windows of the wizard's steps come from one factory table, one entry
// per kind of step window, which the program fills at start
// (apps/Grupos/FabricasPaso.h): the step windows use the wizard, and the
// wizard reaches them only through the table. A step whose window is still to
// be built opens an empty window with its caption, so the wizard walks every
// step from the start.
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
// The placeholder of a step whose entry is empty: an empty window (a dialog
// for a modal step) named and captioned as the step's.
QWidget* VentanaProvisional(const organizador::DefPaso& d, QWidget* duenio);
