// Entry point of Tarvel: the application, its data module and its main window.
#include "apps/Tarvel/DuenoVentanas.h"
#include "apps/Tarvel/EdicionSesiones.h"
#include "apps/Tarvel/VentanasSolucion.h"
#include "dataentry/Modulo.h"
#include "dataentry/ReglasModulo.h"
#include "dataentry/ui/FormAnadir.h"
#include "dataentry/ui/FormParaGen.h"
#include "dataentry/ui/MarcoDatos.h"
#include "dataentry/ui/MarcoPlanti.h"
#include "dataentry/ui/ResumenPrefPagina.h"
#include "dataentry/ui/TablaCruzada.h"
#include "model/ui/FormGenerar.h"
#include "model/ui/FormIncidencias.h"
#include "platform/Archivos.h"
#include "platform/Memoria.h"
#include "platform/Mensajes.h"
#include "platform/qt/PlataformaQt.h"
#include "printing/informe/Render.h"
#include "printing/informe/VistaPrevia.h"
#include "printing/ui/Cuadros.h"
#include "printing/ui/Impresion.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Traduccion.h"
#include "shell/ui/VentanasTarvel.h"
#include "solution/ui/MarcoSoluc.h"

#include <QApplication>
#include <QScreen>

#include <exception>

using namespace entrada;
using namespace modelo;

int main(int argc, char** argv)
{
    plat::PreparaMemoria();
    plat::FijaDirPrograma();
    plat::PreparaEntornoQt();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Velmora. Generador de horarios "));
    plat::InstalaPlataformaQt();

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
    ServiciosDelMarco().PanelLateral = [](const char* nombre) -> QPointer<QWidget>* {
        TMainForm* w = VentanasTarvel().Principal();
        return w ? w->PanelLateral(nombre) : nullptr;
    };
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

    // A failure shown to the user still ends the program with a failure.
    return plat::EjecutaOInforma(
        [&] {
            // The data module outlives the main window: the window's end still
            // closes tables through it.
            TDataMod dataMod;
            InstalaReglasModulo(dataMod);
            InstalaVentanasSolucion();
            InstalaEdicionSesiones();
            TDuenoTarvel ventanas;
            TMainForm& ventana = ventanas.AbrePrincipal();
            // Without a window manager (a bare X server) "maximised" means
            // nothing: start with the screen's size so the window still fills it.
            if (QScreen* pantalla = QGuiApplication::primaryScreen())
                ventana.setGeometry(pantalla->availableGeometry());
            ventana.showMaximized();
            plat::CierreAutomatico(&ventana);
            return app.exec();
        },
        "Atenci\xF3n");
}
