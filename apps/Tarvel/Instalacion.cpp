// Tarvel's wiring, as main() installs it and the application tests run it.
#include "apps/Tarvel/Instalacion.h"

#include "apps/Tarvel/EdicionSesiones.h"
#include "apps/Tarvel/VentanasSolucion.h"
#include "dataentry/ui/FormAnadir.h"
#include "dataentry/ui/FormParaGen.h"
#include "dataentry/ui/MarcoPlanti.h"
#include "dataentry/ui/ResumenPrefPagina.h"
#include "dataentry/ui/TablaCruzada.h"
#include "model/ui/FormGenerar.h"
#include "model/ui/FormIncidencias.h"
#include "printing/ui/Cuadros.h"
#include "printing/ui/Impresion.h"
#include "shell/ui/Traduccion.h"
#include "shell/ui/VentanasTarvel.h"
#include "solution/ui/FormInfoSesion.h"
#include "solution/ui/MarcoSoluc.h"

using namespace entrada;
using namespace modelo;

InstalacionTarvel::InstalacionTarvel()
    : traductorSesion_(TFormInfoSesion::Traductor()), vistaPrevia_(inf::InstalaPreparaVistaPrevia({})),
      ejecutor_(inf::InstalaEjecutorInforme({})), edicion_(InstalaInterfazEdicion(nullptr)),
      electorAula_(InstalaElectorAula({}))
{
    // Printing: the main window reaches the reports and their dialogs through
    // these; they are translated like every window.
    // The data frame, docked in the main window's data panel.
    Fabricas().MarcoDatos = [](TMainForm&, QWidget* panel, int modo) -> MarcoDe<InterfazMarcoDatos> {
        TMarcoDatos* marco = CreaMarcoDatos(panel, modo);
        if (marco) TraduceFormulario(marco);
        return marco;
    };
    // The general parameters and the templates window, modal side dialogs.
    Fabricas().ParametrosGenerales = [](TMainForm& w) {
        return EjecutaParametrosGenerales(&w, [](QWidget* f) { TraduceFormulario(f); });
    };
    Fabricas().ConfigurarPlantillas = [](TMainForm& w) {
        EjecutaConfigurarPlantillas(&w, [](QWidget* f) { TraduceFormulario(f); });
    };
    // What the frame asks of the other windows: the solution window's own
    // tables follow the frame's sort buttons; windows are translated alike.
    ServiciosDelMarco().Traduce = TraduceFormulario;
    ServiciosDelMarco().OrdenaSolucion = [](char tipo, const std::string& indice) {
        if (auto* s = qobject_cast<TMarcoSoluc*>(VentanaDeLaPrincipal(&TMainForm::MarcoSoluc)))
            s->OrdenaTabla(tipo == 'P'   ? TTipoEntidades::Profes
                           : tipo == 'G' ? TTipoEntidades::Grupos
                                         : TTipoEntidades::Aulas,
                           indice);
    };
    ServiciosDelMarco().AnadirDesdePlantilla = [](QWidget* marco, char tipo) {
        EjecutaAnadirEntidades(marco, tipo, TraduceFormulario);
    };
    ServiciosDelMarco().ActualizaTitulo = [] {
        if (TMainForm* w = VentanasTarvel().Principal()) w->ActualizarTitulo();
    };
    ServiciosDelMarco().SincronizaSolucion = [] {
        if (TMainForm* w = VentanasTarvel().Principal()) w->SincronizarDatosSoluc();
    };
    // The side panels dock in the main window's information panel, which owns them.
    ServiciosDelMarco().PanelInfo = []() -> QWidget* {
        TMainForm* w = VentanasTarvel().Principal();
        return w ? w->PanelInfo : nullptr;
    };
    ServiciosDelMarco().PanelLateral = [](PanelAcoplado panel) -> QPointer<QWidget>* {
        TMainForm* w = VentanasTarvel().Principal();
        return w ? &w->PanelLateral(panel) : nullptr;
    };
    // The frame's commands switch the main window's menu items and tool buttons.
    ServiciosDelMarco().Comandos = []() -> InterfazComandosDatos* { return VentanasTarvel().Principal(); };
    ServiciosDelMarco().ActualizaResumen = [] { PuertaSoluc().ActualizaResumen(); };
    Fabricas().Imprime = ImprimeEleccion;
    Fabricas().CambioTextosImpresion = CambioTextosImpHorarios;
    VentanasImpresion().Traduce = TraduceFormulario;
    // The cross table and the preference summary print what the data frame holds.
    VentanasImpresion().LeeCuadroPGA = []() -> std::unique_ptr<impresion::LectorCuadroPGA> {
        auto* marco = qobject_cast<TMarcoDatos*>(VentanaDeLaPrincipal(&TMainForm::MarcoDatos));
        if (!marco || !marco->TablaPGA()) return nullptr;
        return LectorDeCuadro(marco->TablaPGA()->Cuadro());
    };
    VentanasImpresion().LeeResumenPref = []() -> std::unique_ptr<impresion::LectorRejilla> {
        QWidget* marco = VentanaDeLaPrincipal(&TMainForm::MarcoDatos);
        auto* pagina = marco ? marco->findChild<PaginaResumenPref*>() : nullptr;
        if (!pagina || !pagina->Rejilla()) return nullptr;
        return LectorDeRejilla(*pagina->Rejilla());
    };
    inf::InstalaPreparaVistaPrevia(TraduceFormulario);
    inf::InstalaEjecutorInforme(inf::VistaPreviaInforme);
    // The generation dialog, over the main window's services.
    Fabricas().Generacion = [](TModoGeneracion modo, QWidget* dueno, const ServiciosRun& servicios) {
        GeneraHorarioVentana(modo, dueno, {servicios, TraduceFormulario});
    };
    Fabricas().IncidenciasActivas = IncidenciasActivas;
    InstalaVentanasSolucion();
    InstalaEdicionSesiones();
}

InstalacionTarvel::~InstalacionTarvel()
{
    InstalaElectorAula(electorAula_);
    InstalaInterfazEdicion(edicion_);
    inf::InstalaPreparaVistaPrevia(vistaPrevia_);
    inf::InstalaEjecutorInforme(ejecutor_);
    TFormInfoSesion::Traductor() = traductorSesion_;
    ServiciosFormInforme() = informe_;
    VentanasImpresion() = impresion_;
    ServiciosDelMarco() = marco_;
    Fabricas() = fabricas_;
}
