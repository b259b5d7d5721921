// The generation commands of the main window (GeneraHorario, declared in
// MainForm.h): what a run needs of the window, handed to the generation
// dialog through the factory the program installs.
#include "model/ModoGeneracion.h"
#include "model/ServiciosRun.h"
#include "shell/ArchivoDatos.h"
#include "shell/Respaldo.h"
#include "shell/ui/AsistenteGenerar.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/VentanasTarvel.h"

#include <QAction>

#include <string>

using namespace entorno;
using namespace modelo;

namespace {

// What a run asks of the main window and its frames. Without a main window
// (a headless caller) the run does without them.
ServiciosRun ServiciosDeLaVentana(TMainForm* w)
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
    s.LeeTablas = [] { PuertaDatos().PreparaGeneracion(); };
    s.SalvaDatos = [w] { w->MSalvarDatosClick(); };
    s.AbreMarcoDatos = [w] { w->AbrirMarcoDatos(0); };
    s.ActualizaTitulo = [w] { w->ActualizarTitulo(); };
    s.AbreMarcoSolucSiNoHay = [w] {
        for (int i = 0; i < 10; ++i)
            if (w->SlotSolucAbierto[i]) return;
        w->AbrirMarcoSoluc();
    };
    s.ActualizaResumen = [] { PuertaSoluc().ActualizaResumen(); };
    // "Salvar estado actual" acts once its window is wired to the menu.
    s.SalvaEstado = [w] {
        QAction& a = w->Item(ItemMenu::MSalvarestadoactual);
        if (a.isEnabled()) a.trigger();
    };
    // While the generation wizard is shown, its second page sets the
    // strength; the wizard steps aside for the run.
    s.Asistente = [w](OpcionesAsistente& o) {
        auto* asistente = w->findChild<TFormAsistenteGenerar*>();
        if (!w->AsistenteActivo || !asistente) return false;
        o = asistente->Opciones();
        return true;
    };
    s.OcultaAsistente = [w] {
        if (auto* asistente = w->findChild<TFormAsistenteGenerar*>()) asistente->hide();
    };
    return s;
}

} // namespace

void GeneraHorario(const char* modo)
{
    // The menu names its mode; a name that is none of the seven runs nothing.
    TMainForm* w = VentanasTarvel().Principal();
    if (Fabricas().Generacion)
        Fabricas().Generacion(ModoPorNombre(modo ? modo : ""), w, ServiciosDeLaVentana(w));
}

void TMainForm::GeneraModo(const char* modo)
{
    GeneraHorario(modo);
}
