#pragma once
// The keys the data frame and the main window exchange: the main window's
// commands the frame switches as its pages and selection allow, and the side
// panels the main window owns for the frame. Typed, so a command or panel
// renamed on either side no longer compiles instead of quietly switching
// nothing; the controls keep their component names (objectName), which the
// main window binds once (a test walks every value and finds its control).

namespace entrada {

// A command of the data's edit menu and tool panel. The frame's own pop-up
// items for the same commands follow it too.
enum class ComandoDatos {
    Cortar,
    Copiar,
    Pegar,
    Borrar,
    SuprimirLinea,
    RecuperarLinea,
    Buscar,
    Filtro,
    Imprimir,
    SoloSolucion // the tool button "Ver solo Solución"
};
inline constexpr ComandoDatos TodosLosComandosDatos[] = {
    ComandoDatos::Cortar,        ComandoDatos::Copiar,         ComandoDatos::Pegar,  ComandoDatos::Borrar,
    ComandoDatos::SuprimirLinea, ComandoDatos::RecuperarLinea, ComandoDatos::Buscar, ComandoDatos::Filtro,
    ComandoDatos::Imprimir,      ComandoDatos::SoloSolucion};

// Which of a command's controls a switch reaches: its menu items (the main
// window's and the frame's own), its tool button, or both. A command that
// has no control of a kind leaves that kind alone.
enum class ControlComando { Items = 1, Boton = 2, Ambos = 3 };

// The door the main window opens to the frame for its commands; without a
// main window (a frame on its own) every switch is harmless.
class InterfazComandosDatos
{
  public:
    virtual ~InterfazComandosDatos() = default;
    virtual void ActivaComando(ComandoDatos, ControlComando, bool) {}
    // The font boxes of the main window's tool bar, hidden while a page
    // without a font of its own is in front.
    virtual void MuestraFuentes(bool /*visibles*/) {}
};

// The side panels the main window docks in its information panel and owns,
// one shown at a time.
enum class PanelAcoplado {
    Pref,        // the preferences (component "FormPref")
    ColorNomAsg, // a subject name's colour ("FormColorNomAsg")
    DistriConex, // a connection's distribution ("FormDistriConex")
    InfoSesion   // the solution window's session panel ("FormInfoSesion")
};
inline constexpr PanelAcoplado TodosLosPanelesAcoplados[] = {
    PanelAcoplado::Pref, PanelAcoplado::ColorNomAsg, PanelAcoplado::DistriConex, PanelAcoplado::InfoSesion};

} // namespace entrada
