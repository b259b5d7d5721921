#pragma once
// The windows of the wizard's steps come from one factory table, one entry
// per kind of step window, which the program fills at start
// (apps/Grupos/Instalacion.h): the step windows use the wizard, and the
// wizard reaches them only through the table. The wizard refuses to start
// while a step's entry is empty, naming the window: a step that opened
// nothing would leave the user stranded halfway through the organisation.
#include "organiser/Pasos.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class TControlaForm;

// Creates (does not show) a step's window, owned by the wizard. Modal steps
// (data, export, listings) must give a QDialog, which the wizard runs.
using FabricaVentanaPaso = std::function<QWidget*(TControlaForm* duenio)>;

// The entry of a kind of step window.
FabricaVentanaPaso& FabricaDe(organizador::VentanaPaso v);
// The component name of a step's window ("CursosForm", ...).
const char* NombreVentanaPaso(organizador::VentanaPaso v);
// The component names of the steps' windows whose entry is empty, once each,
// in step order.
std::vector<std::string> VentanasSinFabrica();
