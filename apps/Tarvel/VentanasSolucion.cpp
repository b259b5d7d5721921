// The solution windows as Tarvel installs them: the factory the main window
// calls and the services a solution window uses of the main window.
#include "apps/Tarvel/VentanasSolucion.h"

#include "model/Estado.h"
#include "printing/ui/FormSelecClip.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Traduccion.h"
#include "solution/ui/FormEditarSesion.h"
#include "solution/ui/FormInfoSesion.h"
#include "solution/ui/MarcoSoluc.h"

#include <QLayout>

using entrada::PanelAcoplado;
using namespace solucion;
using namespace modelo;
using namespace impresion;

// Most of these lambdas hold w by reference, so the services must not be called once that main
// window is gone. Those that capture nothing take the window they work on as an argument.
ServiciosMarcoSoluc ServiciosSolucionDe(TMainForm& w)
{
    ServiciosMarcoSoluc s;
    s.Activado = [&w](int slot) { w.MarcoSolucActivado(slot); };
    s.FijaBotones = [&w](bool vista, bool editar, bool imprimir) { w.BotonesSoluc(vista, editar, imprimir); };
    s.ActualizarTitulo = [&w] { w.ActualizarTitulo(); };
    s.OcultarBusqueda = [&w] { w.OcultarBusqueda(); };
    s.Traduce = [](QWidget* v) { TraduceFormulario(v); };
    // Tells the caller whether there was a data window to go back to: false leaves the focus where
    // it was.
    s.VuelveADatos = [&w] {
        QWidget* datos = w.VentanaDatos();
        if (!datos) return false;
        datos->setFocus();
        w.PuertaDatos().PageControlEnter();
        return true;
    };
    s.SeleccionClip = [](QWidget* dueno, const QString& pagina, bool vistaEntera, TOpcionesClip& o) {
        return SeleccionaClip(dueno, pagina, vistaEntera, o);
    };
    // The session panel shows the summary in its labHoras once it exists.
    s.MuestraResumen = [&w](const QString& texto) {
        // Until the panel has been made the cast gives null and the text is dropped.
        if (auto* panel = qobject_cast<TFormInfoSesion*>(w.PanelLateral(PanelAcoplado::InfoSesion).data()))
            panel->MuestraResumen(texto);
    };
    s.PanelSesion = [&w](bool mostrar) -> QWidget* {
        // The other three side panels are hidden in both cases, even when the session panel is
        // itself about to be hidden.
        for (PanelAcoplado p : {PanelAcoplado::DistriConex, PanelAcoplado::ColorNomAsg, PanelAcoplado::Pref})
            if (QPointer<QWidget>& panel = w.PanelLateral(p)) panel->hide();
        // A reference to the main window's own pointer, so the panel made below is stored there
        // and found again on the next call.
        QPointer<QWidget>& sesion = w.PanelLateral(PanelAcoplado::InfoSesion);
        if (!mostrar) {
            // A panel never made is not made just to be hidden; the result is then null.
            if (sesion) sesion->hide();
            return sesion;
        }
        // True the first time and again after the panel was freed, since the guarded pointer turns
        // null by itself. The information panel is the new panel's parent and so frees it.
        if (!sesion) {
            QWidget* info = w.PanelDeInformacion();
            sesion = new TFormInfoSesion(info);
            if (info->layout()) info->layout()->addWidget(sesion);
        }
        // Done on every showing, not only when the panel is made, so a reused panel is translated
        // again; its lists have a step of their own.
        TraduceFormulario(sesion);
        if (auto* panel = qobject_cast<TFormInfoSesion*>(sesion.data())) panel->TraduceListas();
        sesion->show();
        return sesion;
    };
    s.OcultaPanel = [&w](entrada::PanelAcoplado panel) {
        // Hides the panel if it exists; a panel not yet made stays unmade.
        if (QPointer<QWidget>& p = w.PanelLateral(panel)) p->hide();
    };
    s.EditaSesion = [](QWidget* dueno, TTipoEntidades tipo, int entidad, int dia, int hueco) {
        EjecutaEditorSesion(dueno, tipo, entidad, dia, hueco, TraduceFormulario);
    };
    s.AsistenteGenerar = [&w](int etiqueta) { w.MAsistenteGenerarClick(etiqueta); };
    s.Cerrado = [&w](int slot) { w.SolucCerrada(slot); };
    s.VentanaDeSlot = [&w](int slot) { return w.VentanaSolucDeSlot(slot); };
    s.VentanaActual = [&w] { return w.VentanaSoluc(); };
    return s;
}

void InstalaVentanasSolucion()
{
    TFormInfoSesion::Traductor() = TraduceFormulario;
    // The services are built for each new window from the main window passed in, so the factory
    // itself holds no window between calls.
    Fabricas().MarcoSoluc = [](TMainForm& w, QWidget* panel, int slot) -> MarcoDe<InterfazMarcoSoluc> {
        return new TMarcoSoluc(panel, slot, ServiciosSolucionDe(w));
    };
}
