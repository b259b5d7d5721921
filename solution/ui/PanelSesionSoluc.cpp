// The solution window's side of the session panel: the selected session and
// free text shown in it. Apart from the window's own unit, as the panel
// reaches the window.
#include "model/Modelo.h"
#include "model/ServiciosSolucion.h"
#include "solution/Seleccion.h"
#include "solution/ui/FormInfoSesion.h"
#include "solution/ui/MarcoSoluc.h"

#include <QTabWidget>

using namespace solucion;
using namespace modelo;

void TMarcoSoluc::MuestraPanelSesion()
{
    MuestraPanelSesion(SeleccionEdicion().SesionSeleccionada, SeleccionEdicion().TextoLibreSeleccionado);
}

void TMarcoSoluc::MuestraPanelSesion(int sesion, int texto)
{
    const QString otro =
        pageControlOtros_->currentWidget() ? pageControlOtros_->currentWidget()->objectName() : "";
    const bool oculto = PageControl->currentWidget() == tabComent_ ||
                        (PageControl->currentWidget() == tabOtros_ &&
                         (otro == QStringLiteral("TabInfHorProf") || otro == QStringLiteral("TabProfDisp")));
    QWidget* p = servicios_.PanelSesion ? servicios_.PanelSesion(!oculto) : nullptr;
    SeleccionEdicion().TextoLibreSeleccionado = texto;
    SeleccionEdicion().SesionSeleccionada = sesion;
    if (auto* panel = qobject_cast<TFormInfoSesion*>(p)) {
        panel->Marco = this;
        if (vista_ >= 1 && vista_ <= NumVistas) panel->Entidades = EntidadesDeVista(vista_);
        int dia, hueco, entidad;
        if (CeldaActual(dia, hueco, entidad)) {
            panel->EntidadActual = entidad;
            panel->DiaActual = dia;
            panel->HuecoActual = hueco;
        }
        panel->MuestraInfo();
    }
    ActualizaResumen();
}
