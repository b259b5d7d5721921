#pragma once
// The services a solution window and its editing reach the main window
// through.
#include "dataentry/ComandosDatos.h"
#include "model/FormatoCelda.h"

#include <QString>

#include <functional>

class QWidget;
namespace impresion {
struct TOpcionesClip;
}

// What a solution window needs of the main window; installed by the program
// at start. A missing entry is simply not called.
struct ServiciosMarcoSoluc
{
    // The window in `slot` became the current one: the main window shows its
    // tool panels and menu for solutions and enables the editing commands.
    std::function<void(int slot)> Activado;
    // Visibility of the eleven editing buttons, of "Editar"/"Copiar", and
    // enabling of printing, after the page shown.
    std::function<void(bool botonesVista, bool editarCopiar, bool imprimir)> FijaBotones;
    std::function<void()> ActualizarTitulo;
    std::function<void()> OcultarBusqueda;
    // Translates a window of this subsystem (its own section of the language file).
    std::function<void(QWidget*)> Traduce;
    // While the error table lists errors: sends the focus to the data frame.
    // True when it did (there is a data frame to go to).
    std::function<bool()> VuelveADatos;
    // The cell-layout dialog, modal, for a layout record; empty: the stock one.
    std::function<void(QWidget* dueno, modelo::TFormatoCelda& formato, int vista)> ConfiguraCelda;
    // The window closed: its slot is free from now on.
    std::function<void(int slot)> Cerrado;
    // The clipboard selection dialog for the page shown (its object name);
    // true with the options when confirmed. Missing: nothing is copied.
    std::function<bool(QWidget* dueno, const QString& pagina, bool vistaEntera,
                       impresion::TOpcionesClip& opciones)>
        SeleccionClip;
    // The summary of the teacher, group or room shown, for the session
    // panel's label.
    std::function<void(const QString& texto)> MuestraResumen;
    // The session editor, modal, for a cell of the window's view. Missing:
    // "Editar" and the double click open nothing.
    std::function<void(QWidget* dueno, modelo::TTipoEntidades tipo, int entidad, int dia, int hueco)>
        EditaSesion;
    // The session panel: with `mostrar` created when missing (the main
    // window owns it), docked in the main window's side panel and shown;
    // without, hidden. The data-entry side panels are hidden either way.
    // The panel, or null when there is none.
    std::function<QWidget*(bool mostrar)> PanelSesion;
    // Hides one of the side panels the main window docks, when it exists:
    // the teacher lists and the comments page want the room. Missing:
    // nothing is hidden.
    std::function<void(entrada::PanelAcoplado panel)> OcultaPanel;
    // The main window's generation wizard; the tag says what the caller
    // offers (2 put the selected session, 3 move).
    std::function<void(int etiqueta)> AsistenteGenerar;
    // The solution window open in `slot` (0..9), null when none; the main
    // window keeps them. Missing: a window knows only itself.
    std::function<QWidget*(int slot)> VentanaDeSlot;
    // The current solution window: the one activated or made last, null
    // when none. Missing: only the active window counts as current.
    std::function<QWidget*()> VentanaActual;
};
