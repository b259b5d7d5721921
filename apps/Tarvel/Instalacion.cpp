// Tarvel's wiring, as main() installs it and the application tests run it.
#include "apps/Tarvel/Instalacion.h"

#include "apps/Tarvel/EdicionSesiones.h"
#include "apps/Tarvel/VentanasSolucion.h"
#include "dataentry/Modulo.h"
#include "dataentry/ReglasModulo.h"
#include "dataentry/ui/FormAnadir.h"
#include "dataentry/ui/FormParaGen.h"
#include "dataentry/ui/MarcoPlanti.h"
#include "dataentry/ui/ResumenPrefPagina.h"
#include "dataentry/ui/TablaCruzada.h"
#include "model/ui/FormGenerar.h"
#include "model/ui/FormIncidencias.h"
#include "platform/ErrorSistema.h"
#include "printing/ui/Cuadros.h"
#include "printing/ui/Impresion.h"
#include "shell/ui/Traduccion.h"
#include "shell/ui/VentanasTarvel.h"
#include "solution/ui/FormInfoSesion.h"
#include "solution/ui/MarcoSoluc.h"

#include <string>

using namespace entrada;
using namespace modelo;

// Every factory and service the program's windows call: one left out would
// otherwise show as a button that does nothing or a window that never opens.
void InstalacionTarvel::Comprueba()
{
    // Gathers the names and throws only at the end, so one message lists every gap instead of the
    // first.
    std::string faltan;
    // The separator goes in only before the second name and later ones: with Imprime and
    // Generacion missing, faltan ends as "Fabricas().Imprime, Fabricas().Generacion".
    const auto exige = [&faltan](bool hay, const char* nombre) {
        if (!hay) faltan += std::string(faltan.empty() ? "" : ", ") + nombre;
    };
    const FabricasVentanas& f = Fabricas();
    exige(bool(f.MarcoDatos), "Fabricas().MarcoDatos");
    exige(bool(f.MarcoSoluc), "Fabricas().MarcoSoluc");
    exige(bool(f.ParametrosGenerales), "Fabricas().ParametrosGenerales");
    exige(bool(f.ConfigurarPlantillas), "Fabricas().ConfigurarPlantillas");
    exige(bool(f.Imprime), "Fabricas().Imprime");
    exige(bool(f.CambioTextosImpresion), "Fabricas().CambioTextosImpresion");
    exige(bool(f.Generacion), "Fabricas().Generacion");
    exige(bool(f.IncidenciasActivas), "Fabricas().IncidenciasActivas");
    const ServiciosMarcoDatos& m = ServiciosDelMarco();
    exige(bool(m.OrdenaSolucion), "ServiciosDelMarco().OrdenaSolucion");
    exige(bool(m.AnadirDesdePlantilla), "ServiciosDelMarco().AnadirDesdePlantilla");
    exige(bool(m.Traduce), "ServiciosDelMarco().Traduce");
    exige(bool(m.ActualizaTitulo), "ServiciosDelMarco().ActualizaTitulo");
    exige(bool(m.SincronizaSolucion), "ServiciosDelMarco().SincronizaSolucion");
    exige(bool(m.PanelInfo), "ServiciosDelMarco().PanelInfo");
    exige(bool(m.PanelLateral), "ServiciosDelMarco().PanelLateral");
    exige(bool(m.Comandos), "ServiciosDelMarco().Comandos");
    exige(bool(m.ActualizaResumen), "ServiciosDelMarco().ActualizaResumen");
    const ServiciosVentanasImpresion& i = VentanasImpresion();
    exige(bool(i.Traduce), "VentanasImpresion().Traduce");
    exige(bool(i.LeeCuadroPGA), "VentanasImpresion().LeeCuadroPGA");
    exige(bool(i.LeeResumenPref), "VentanasImpresion().LeeResumenPref");
    exige(bool(ServiciosFormInforme().VerCambios), "ServiciosFormInforme().VerCambios");
    exige(bool(ServiciosFormInforme().SalvarEstado), "ServiciosFormInforme().SalvarEstado");
    exige(bool(TFormInfoSesion::Traductor()), "TFormInfoSesion::Traductor()");
    // Those installed by swapping: put back at once what was read.
    const inf::PreparaVentana prepara = inf::InstalaPreparaVistaPrevia({});
    // prepara is const, so handing it back cannot empty it and the test that follows still sees
    // what was installed. Without this call the check itself would leave the preview with no
    // translator.
    inf::InstalaPreparaVistaPrevia(prepara);
    exige(bool(prepara), "inf::InstalaPreparaVistaPrevia");
    const inf::EjecutorInforme ejecutor = inf::InstalaEjecutorInforme({});
    inf::InstalaEjecutorInforme(ejecutor);
    exige(bool(ejecutor), "inf::InstalaEjecutorInforme");
    // This door is a plain pointer, so nullptr stands for nothing installed and the test compares
    // with it instead of asking a function object whether it is empty.
    InterfazEdicion* edicion = InstalaInterfazEdicion(nullptr);
    InstalaInterfazEdicion(edicion);
    exige(edicion != nullptr, "InstalaInterfazEdicion");
    const ElectorAula elector = InstalaElectorAula({});
    InstalaElectorAula(elector);
    exige(bool(elector), "InstalaElectorAula");
    if (!faltan.empty()) throw plat::ErrorPrograma("Tarvel se instal\xF3 sin: " + faltan);
}

// What was installed before is taken before the body changes anything: the four service tables are
// copied by the members' default initialisers, the other five pieces here. The session translator
// is only copied, but the four swaps also leave their places empty, so Comprueba would notice if
// the body failed to fill one of them. Restaura needs all nine saved values.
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
        // A null frame skips the translation and goes back to the caller as null.
        if (marco) TraduceFormulario(marco);
        return marco;
    };
    // The general parameters and the templates window, modal side dialogs.
    Fabricas().ParametrosGenerales = [](TMainForm& w) {
        // The dialog gets the main window as its first argument and the translator as a callback,
        // and its result passes straight back to the caller.
        return EjecutaParametrosGenerales(&w, [](QWidget* f) { TraduceFormulario(f); });
    };
    Fabricas().ConfigurarPlantillas = [](TMainForm& w) {
        EjecutaConfigurarPlantillas(&w, [](QWidget* f) { TraduceFormulario(f); });
    };
    // What the frame asks of the other windows: the solution window's own
    // tables follow the frame's sort buttons; windows are translated alike.
    ServiciosDelMarco().Traduce = TraduceFormulario;
    // The letter picks the table: 'P' sorts Profes, 'G' sorts Grupos, and any other letter falls
    // through to Aulas. With no current solution window, or one of another class, the cast gives
    // null and nothing is sorted.
    ServiciosDelMarco().OrdenaSolucion = [](char tipo, const std::string& indice) {
        if (auto* s = qobject_cast<TMarcoSoluc*>(VentanaDeLaPrincipal(&TMainForm::VentanaSoluc)))
            s->OrdenaTabla(tipo == 'P'   ? TTipoEntidades::Profes
                           : tipo == 'G' ? TTipoEntidades::Grupos
                                         : TTipoEntidades::Aulas,
                           indice);
    };
    ServiciosDelMarco().AnadirDesdePlantilla = [](QWidget* marco, char tipo) {
        EjecutaAnadirEntidades(marco, tipo, TraduceFormulario);
    };
    // The main window is looked up on each call and not captured, because these services are
    // installed before it is made and outlive it. Without a window the call does nothing.
    ServiciosDelMarco().ActualizaTitulo = [] {
        if (TMainForm* w = VentanasTarvel().Principal()) w->ActualizarTitulo();
    };
    ServiciosDelMarco().SincronizaSolucion = [] {
        if (TMainForm* w = VentanasTarvel().Principal()) w->SincronizarDatosSoluc();
    };
    // The side panels dock in the main window's information panel, which owns them.
    ServiciosDelMarco().PanelInfo = []() -> QWidget* {
        TMainForm* w = VentanasTarvel().Principal();
        return w ? w->PanelDeInformacion() : nullptr;
    };
    // Hands out the address of the main window's own pointer to the panel, not a copy, so the
    // caller can also store a new panel there. It is null without a main window and must not be
    // kept beyond that window's life.
    ServiciosDelMarco().PanelLateral = [](PanelAcoplado panel) -> QPointer<QWidget>* {
        TMainForm* w = VentanasTarvel().Principal();
        return w ? &w->PanelLateral(panel) : nullptr;
    };
    // The frame's commands switch the main window's menu items and tool buttons.
    ServiciosDelMarco().Comandos = []() -> InterfazComandosDatos* { return VentanasTarvel().Principal(); };
    // PuertaSoluc() is asked when the service is called, not now, so it reaches whatever answers
    // at that moment.
    ServiciosDelMarco().ActualizaResumen = [] { PuertaSoluc().ActualizaResumen(); };
    Fabricas().Imprime = ImprimeEleccion;
    Fabricas().CambioTextosImpresion = CambioTextosImpHorarios;
    VentanasImpresion().Traduce = TraduceFormulario;
    // The cross table and the preference summary print what the data frame holds.
    VentanasImpresion().LeeCuadroPGA = []() -> std::unique_ptr<impresion::LectorCuadroPGA> {
        // The cast gives null both when there is no data window and when it is of another class;
        // then, or when the frame has no cross table, the reader is null.
        auto* marco = qobject_cast<TMarcoDatos*>(VentanaDeLaPrincipal(&TMainForm::VentanaDatos));
        if (!marco || !marco->TablaPGA()) return nullptr;
        return LectorDeCuadro(marco->TablaPGA()->Cuadro());
    };
    // Three things must exist before there is a grid to read: the data frame, its summary page and
    // that page's grid. If one is absent the reader is null.
    VentanasImpresion().LeeResumenPref = []() -> std::unique_ptr<impresion::LectorRejilla> {
        auto* marco = qobject_cast<TMarcoDatos*>(VentanaDeLaPrincipal(&TMainForm::VentanaDatos));
        PaginaResumenPref* pagina = marco ? marco->ResumenPref() : nullptr;
        if (!pagina || !pagina->Rejilla()) return nullptr;
        return LectorDeRejilla(*pagina->Rejilla());
    };
    // The results of these two calls are dropped on purpose: the previous values were saved in the
    // initialiser list, and what comes back here is only the empty one left there.
    inf::InstalaPreparaVistaPrevia(TraduceFormulario);
    inf::InstalaEjecutorInforme(inf::VistaPreviaInforme);
    // The generation dialog, over the main window's services.
    Fabricas().Generacion = [](TModoGeneracion modo, QWidget* dueno, const ServiciosRun& servicios) {
        GeneraHorarioVentana(modo, dueno, {servicios, TraduceFormulario});
    };
    Fabricas().IncidenciasActivas = IncidenciasActivas;
    // This call sets Fabricas().MarcoSoluc and the session panel's translator; the next one sets
    // the edit interface, the report's two services and the room chooser. Comprueba asks for all
    // of them, so both must run before it.
    InstalaVentanasSolucion();
    InstalaEdicionSesiones();
    try {
        Comprueba();
    } catch (...) {
        // A constructor that throws never reaches its destructor, so the old wiring is put back by
        // hand while the saved members still exist.
        Restaura();
        throw;
    }
}

// The caller owns the module. Its table rules are installed before it is handed over, so nobody
// receives one without them. Nothing of the installation is kept in it, but the windows that use
// it need the wiring alive.
std::unique_ptr<TDataMod> InstalacionTarvel::NuevoModulo(const std::filesystem::path& dirPrograma) const
{
    auto modulo = std::make_unique<TDataMod>(dirPrograma);
    InstalaReglasModulo(*modulo);
    return modulo;
}

InstalacionTarvel::~InstalacionTarvel()
{
    Restaura();
}

// Shared by the destructor and the constructor's failure path. The saved values are copied back,
// not moved, so the members stay intact.
void InstalacionTarvel::Restaura()
{
    InstalaElectorAula(electorAula_);
    InstalaInterfazEdicion(edicion_);
    inf::InstalaPreparaVistaPrevia(vistaPrevia_);
    inf::InstalaEjecutorInforme(ejecutor_);
    TFormInfoSesion::Traductor() = traductorSesion_;
    // Whole tables are assigned from here on, which also undoes the entries that
    // InstalaVentanasSolucion and InstalaEdicionSesiones filled. A new service added to one of
    // these tables needs no line here, but a new one installed by its own function needs a saved
    // member and a call.
    ServiciosFormInforme() = informe_;
    VentanasImpresion() = impresion_;
    ServiciosDelMarco() = marco_;
    Fabricas() = fabricas_;
}
