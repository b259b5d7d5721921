#pragma once
// The data frame's services: the frame and the pieces it owns reach the
// windows of other subsystems through them.
#include "dataentry/ComandosDatos.h"

#include <QPointer>

#include <functional>
#include <string>

class QWidget;

// What the frame asks of the windows of other subsystems, installed by the
// application at start. Every member may be empty: the frame then does
// without (no solution window ordered, bulk-add buttons disabled).
struct ServiciosMarcoDatos
{
    // Orders the current solution window's own table of a kind ('P' teachers,
    // 'G' groups, 'A' rooms) by an index, when a solution window is open.
    std::function<void(char tipo, const std::string& indice)> OrdenaSolucion;
    // Shows the bulk-add dialog of a kind ('P' teachers, 'A' rooms, 'G' a
    // group from a template) modally, with the frame as owner.
    std::function<void(QWidget* marco, char tipo)> AnadirDesdePlantilla;
    // Translates a window from the language file by its components' names.
    std::function<void(QWidget*)> Traduce;
    // The main window's title after a page change, and the solution window
    // moved to the teacher, group or room of the shown page.
    std::function<void()> ActualizaTitulo, SincronizaSolucion;
    // The main window's information panel, and the pointer through which the
    // main window owns each of its side panels.
    std::function<QWidget*()> PanelInfo;
    std::function<QPointer<QWidget>*(entrada::PanelAcoplado panel)> PanelLateral;
    // The main window's door for the frame's commands (its menu items and
    // tool buttons); null without a main window.
    std::function<entrada::InterfazComandosDatos*()> Comandos;
    // The current solution window and its summary, after a connection was
    // laid out again.
    std::function<void()> ActualizaResumen;
};
ServiciosMarcoDatos& ServiciosDelMarco();
