#pragma once
// What the main window's pieces (its menus and tool bar, printing,
// generation, the engine's services, the exchange and solution commands)
// reach of the window that owns them. The window implements it privately;
// the pieces name nothing of the window's class, so their code never links
// back into it.
#include "shell/ui/ItemsPrincipal.h"

#include <string>

class QAction;
class QLabel;
class QProgressBar;
class QString;
class QWidget;
class TFormAsistenteGenerar;
namespace entrada {
class InterfazMarcoDatos;
}
namespace solucion {
class InterfazMarcoSoluc;
}

// The commands the menus and the tool bar run: each item and button names
// one, and the window runs it (a command without its case does not compile).
enum class OrdenPrincipal {
    DatosNuevos,
    AbrirDatos,
    Historia1, // the recent files, 1 to 5
    Historia2,
    Historia3,
    Historia4,
    Historia5,
    SalvarDatos,
    SalvarDatosComo,
    Salir,
    AsistenteEntrarDatosNuevos, // new data, then the data-entry guide
    AsistenteEntrarDatos,       // the guide on the open data set
    AsistenteFundir,            // the merge wizard from the start menu
    AsistenteCombinarHorarios,  // the same after the save question
    Imprimir,
    CambioTextosImpresion,
    ImportarDatos,
    Exportar,
    NuevaSolucion,
    SalvarEstado,
    RecuperarEstados,
    Fuente,
    CopiaSeguridad,
    CambioIdioma,
    ConfigurarPlantillas,
    Contenidos,
    ComoUsarAyuda,
    AcercaDe,
    ParametrosGenerales,
    MarcoDatos,
    AsistenteGenerar,
    PonerTodas,
    PonerNoColocadas,
    PonerEditada,
    MoverNoCondic,
    MoverMarcadas,
    MoverEditada,
    ReorganizarSistema,
    ReorganizarAutomat,
    MarcoSoluciones,
    Sincro,
    VerDatosYSolucion, // the three layouts
    VerSoloDatos,
    VerSoloSolucion,
    ConfigurarCelda,
    CopiaPortapapeles,
    CasillaSincro, // the tool bar's "Sincro" box
    FuenteElegida, // the tool bar's font box
    TamanoElegido  // and its size box
};

class LadoPrincipal
{
  public:
    virtual ~LadoPrincipal() = default;
    // The window itself, owner of the pieces' dialogs.
    virtual QWidget& Ventana() = 0;
    virtual void Ejecuta(OrdenPrincipal orden) = 0;

    // ---- its frames ----
    // The data frame and the current solution window (null while missing).
    virtual QWidget* VentanaDatos() const = 0;
    virtual QWidget* VentanaSoluc() const = 0;
    virtual entrada::InterfazMarcoDatos& PuertaDatos() const = 0;
    virtual solucion::InterfazMarcoSoluc& PuertaSoluc() const = 0;
    // A current solution window exists and is open; any is open.
    virtual bool SolucActualAbierta() const = 0;
    virtual bool HayMarcoSoluc() const = 0;
    // Which frame is in front: the one whose tool-bar group shows.
    virtual bool DatosAlFrente() const = 0;
    virtual bool SolucAlFrente() const = 0;
    virtual void AbrirMarcoDatos(int modo) = 0;
    virtual void AbrirMarcoSoluc() = 0;
    // Closes and frees every solution window (the data frame stays).
    virtual void CerrarMarcosSoluc() = 0;
    virtual void CerrarVentanasHijas() = 0;
    virtual void AjustarPanelSol() = 0;
    virtual void AplicarFuente() = 0;
    virtual void VaciarErrores() = 0;

    // ---- the data set ----
    virtual void ActualizarTitulo() = 0;
    // Writes the data set to `ruta` (the current data file when empty); 1 on success.
    virtual int SalvarArchivoDatos(const std::string& ruta) = 0;
    // The command "Salvar datos" (a data set without a name asks for one).
    virtual void MSalvarDatosClick() = 0;
    // What is typed in the frames and not yet left reaches the model: the
    // data frame's edit, the comments of every open solution window.
    virtual void TerminaEdiciones() = 0;
    virtual bool CambiosSinSalvar() = 0;
    virtual bool PreguntaAntesDeSustituir() = 0;
    virtual void VaciaParaDatosNuevos() = 0;
    // A command that closed the frames and made the work tables afresh did
    // not replace the data set: the one still in the model comes back in its
    // frames when there was one (`habiaDatos`), else the start menu.
    virtual void VuelveDatosAbiertos(bool habiaDatos) = 0;
    // The work tables made afresh (the data module's closed first).
    virtual void CreaTablasTrabajo() = 0;
    // The general-parameters dialog, shown again while it asks to be.
    virtual void PideParametrosGenerales() = 0;
    // The open and save dialogs of a data or solution file ("description|pattern"):
    // the chosen path, empty when cancelled.
    virtual std::string DialogoAbrir(const std::string& carpeta, const std::string& filtro) = 0;
    virtual std::string DialogoSalvar(const std::string& carpeta, const std::string& archivo,
                                      const std::string& filtro) = 0;

    // ---- menus, panels and status bar ----
    virtual QAction& Item(ItemMenu item) const = 0;
    // One of the three layouts, by its button's name ("SBLayout1" .. "SBLayout3").
    virtual void LayoutClick(const QString& boton) = 0;
    // No data set: the start menu and the opening tool group alone.
    virtual void MuestraInicio() = 0;
    virtual QLabel* PanelDeEstado(int i) const = 0;
    virtual QProgressBar* Medidor() const = 0;
    // The generation wizard while it leads (its page sets the strength of a
    // run); null otherwise.
    virtual TFormAsistenteGenerar* AsistenteGenerar() const = 0;
};
