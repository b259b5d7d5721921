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

using namespace solucion;
using namespace modelo;
using namespace impresion;

ServiciosMarcoSoluc ServiciosSolucionDe(TMainForm& w)
{
    ServiciosMarcoSoluc s;
    s.Activado = [&w](int slot) { w.MarcoSolucActivado(slot); };
    s.FijaBotones = [&w](bool vista, bool editar, bool imprimir) { w.BotonesSoluc(vista, editar, imprimir); };
    s.ActualizarTitulo = [&w] { w.ActualizarTitulo(); };
    s.OcultarBusqueda = [&w] { w.OcultarBusqueda(); };
    s.Traduce = [](QWidget* v) { TraduceFormulario(v); };
    s.VuelveADatos = [&w] {
        if (!w.MarcoDatos) return false;
        w.MarcoDatos->setFocus();
        w.PuertaDatos().PageControlEnter();
        return true;
    };
    s.SeleccionClip = [](QWidget* dueno, const QString& pagina, bool vistaEntera, TOpcionesClip& o) {
        return SeleccionaClip(dueno, pagina, vistaEntera, o);
    };
    // The session panel shows the summary in its labHoras once it exists.
    s.MuestraResumen = [&w](const QString& texto) {
        if (auto* panel = qobject_cast<TFormInfoSesion*>(w.FormInfoSesion.data()))
            panel->MuestraResumen(texto);
    };
    s.PanelSesion = [&w](bool mostrar) -> QWidget* {
        for (QPointer<QWidget>* p : {&w.FormDistriConex, &w.FormColorNomAsg, &w.FormPref})
            if (*p) (*p)->hide();
        if (!mostrar) {
            if (w.FormInfoSesion) w.FormInfoSesion->hide();
            return w.FormInfoSesion;
        }
        if (!w.FormInfoSesion) {
            w.FormInfoSesion = new TFormInfoSesion(w.PanelInfo);
            if (w.PanelInfo->layout()) w.PanelInfo->layout()->addWidget(w.FormInfoSesion);
        }
        TraduceFormulario(w.FormInfoSesion);
        if (auto* panel = qobject_cast<TFormInfoSesion*>(w.FormInfoSesion.data())) panel->TraduceListas();
        w.FormInfoSesion->show();
        return w.FormInfoSesion;
    };
    s.OcultaPanel = [&w](entrada::PanelAcoplado panel) {
        if (QPointer<QWidget>& p = w.PanelLateral(panel)) p->hide();
    };
    s.EditaSesion = [](QWidget* dueno, TTipoEntidades tipo, int entidad, int dia, int hueco) {
        EjecutaEditorSesion(dueno, tipo, entidad, dia, hueco, TraduceFormulario);
    };
    s.AsistenteGenerar = [&w](int etiqueta) { w.MAsistenteGenerarClick(etiqueta); };
    s.Cerrado = [&w](int slot) {
        if (slot >= 0 && slot < 10) w.SlotSolucAbierto[slot] = 0;
    };
    s.VentanaDeSlot = [&w](int slot) -> QWidget* {
        return slot >= 0 && slot < 10 ? w.ListaMarcoSoluc[slot] : nullptr;
    };
    s.VentanaActual = [&w]() -> QWidget* { return w.MarcoSoluc; };
    return s;
}

void InstalaVentanasSolucion()
{
    TFormInfoSesion::Traductor() = TraduceFormulario;
    Fabricas().MarcoSoluc = [](TMainForm& w, QWidget* panel, int slot) -> MarcoDe<InterfazMarcoSoluc> {
        return new TMarcoSoluc(panel, slot, ServiciosSolucionDe(w));
    };
}
