#include "shell/ui/Generacion.h"

#include "dataentry/InterfazMarcoDatos.h"
#include "model/ModoGeneracion.h"
#include "model/ServiciosRun.h"
#include "shell/ArchivoDatos.h"
#include "shell/Respaldo.h"
#include "shell/ui/AsistenteGenerar.h"
#include "shell/ui/Fabricas.h"
#include "shell/ui/LadoPrincipal.h"
#include "solution/InterfazMarcoSoluc.h"

#include <QAction>

#include <string>

using namespace entorno;
using namespace modelo;

namespace {

// What a run asks of the main window and its frames. Without a main window
// (a headless caller) the run does without them.
ServiciosRun ServiciosDeLaVentana(LadoPrincipal* w)
{
    ServiciosRun s;
    // The end-of-run copy: its own kind of write, so the new timetable is still
    // offered for saving.
    s.GuardaRespaldo = [] {
        return ::SalvarArchivoDatos(RutaRespaldo().string(), TipoEscritura::FinGeneracion);
    };
    if (!w) return s;
    // The data frame, when open, holds edits the model has not seen yet.
    // It also writes the subject lines back and shows the subject names.
    s.LeeTablas = [w] { w->PuertaDatos().PreparaGeneracion(); };
    s.SalvaDatos = [w] { w->MSalvarDatosClick(); };
    s.AbreMarcoDatos = [w] { w->AbrirMarcoDatos(0); };
    s.ActualizaTitulo = [w] { w->ActualizarTitulo(); };
    s.AbreMarcoSolucSiNoHay = [w] {
        if (!w->HayMarcoSoluc()) w->AbrirMarcoSoluc();
    };
    s.ActualizaResumen = [w] { w->PuertaSoluc().ActualizaResumen(); };
    // "Salvar estado actual" acts once its window is wired to the menu.
    s.SalvaEstado = [w] {
        QAction& a = w->Item(ItemMenu::MSalvarestadoactual);
        if (a.isEnabled()) a.trigger();
    };
    // While the generation wizard is shown, its second page sets the
    // strength; the wizard steps aside for the run.
    s.Asistente = [w](OpcionesAsistente& o) {
        TFormAsistenteGenerar* asistente = w->AsistenteGenerar();
        if (!asistente) return false;
        o = asistente->Opciones();
        return true;
    };
    s.OcultaAsistente = [w] {
        if (TFormAsistenteGenerar* asistente = w->AsistenteGenerar()) asistente->hide();
    };
    return s;
}

} // namespace

void ComandosGeneracion::Genera(TModoGeneracion modo) const
{
    Genera(lado_, modo);
}

void ComandosGeneracion::GeneraSinVentana(TModoGeneracion modo)
{
    Genera(nullptr, modo);
}

void ComandosGeneracion::Genera(LadoPrincipal* lado, TModoGeneracion modo)
{
    // Ninguno reaches the factory too, which runs nothing for it.
    if (Fabricas().Generacion)
        Fabricas().Generacion(modo, lado ? &lado->Ventana() : nullptr, ServiciosDeLaVentana(lado));
}
