#pragma once
// The timetable generator's main window: the two main menus, the tool bar
// with its four button panels, the panels that host the data frame, the
// docked solution window and the side windows, the status bar, and the state
// the whole program shares through it (paths of the data file and of the
// program folder, child-window slots).
#include "dataentry/ComandosDatos.h"
#include "dataentry/InterfazMarcoDatos.h"
#include "model/ServiciosImpresion.h"
#include "printing/Impresion.h"
#include "shell/ArchivoDatos.h"
#include "shell/Respaldo.h"
#include "shell/ui/GuiaDatos.h"
#include "shell/ui/ItemsPrincipal.h"
#include "solution/InterfazMarcoSoluc.h"

#include <QMainWindow>
#include <QPointer>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QFontComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QSplitter;
class QStackedWidget;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
namespace modelo {
class ServiciosDatos;
enum class TModoGeneracion;
struct ServiciosRun;
struct TIncidencia;
} // namespace modelo

// ---- paths and names (Windows-1252 / file-system bytes) ----
extern std::string DirPrograma;           // the program folder
extern std::string RutaArchivoDatos;      // the current data file, empty until one is created or opened
extern std::string UnidadArchivoDatos;    // "C:" or empty
extern std::string CarpetaArchivoDatos;   // with its trailing separator
extern std::string NombreArchivoDatos;    // without extension
extern std::string ExtensionArchivoDatos; // with its point
extern std::string UltimoDirDatos;        // folder of the current data file, no trailing separator
extern std::string NombreCentro;          // the school's name, an installation setting

// Splits `ruta` (either separator, optional drive) into its four parts.
void PartesRuta(const std::string& ruta, std::string& unidad, std::string& carpeta, std::string& nombre,
                std::string& extension);

class TMainForm;

// A frame as its factory hands it over: a widget that implements the door
// the main window calls it through (InterfazMarcoDatos, InterfazMarcoSoluc).
// A frame class without its door cannot be handed over by mistake; a
// stand-in widget without operations is handed over as such (SinPuerta), and
// its callers get the door's harmless defaults.
template <class Puerta> class MarcoDe
{
  public:
    MarcoDe() = default;
    MarcoDe(std::nullptr_t) {}
    template <class T> MarcoDe(T* marco) : ventana_(marco)
    {
        static_assert(std::is_base_of_v<Puerta, T>, "a frame is handed over with its door");
    }
    static MarcoDe SinPuerta(QWidget* w)
    {
        MarcoDe m;
        m.ventana_ = w;
        return m;
    }
    QWidget* Ventana() const { return ventana_; }

  private:
    QWidget* ventana_ = nullptr;
};

// The door of the data frame, of the current solution window (of the main
// window the program's owner names, shell/ui/VentanasTarvel.h) and of the
// solution window `marco`: while the frame is missing, or is a stand-in
// without operations, a door whose every operation is harmless.
entrada::InterfazMarcoDatos& PuertaDatos();
solucion::InterfazMarcoSoluc& PuertaSoluc();
solucion::InterfazMarcoSoluc& PuertaSoluc(QWidget* marco);

// What the later windows plug in. A factory creates its window on the panel it
// is given (null for a floating solution window) and returns it; while a
// factory is missing the main window keeps its menus and panels but shows no
// frame.
struct FabricasVentanas
{
    // modo: 0 = the model is written into the work tables, 1 = the tables are read into the model.
    std::function<MarcoDe<entrada::InterfazMarcoDatos>(TMainForm&, QWidget* panel, int modo)> MarcoDatos;
    std::function<MarcoDe<solucion::InterfazMarcoSoluc>(TMainForm&, QWidget* panel, int slot)> MarcoSoluc;
    // File dialogs: the chosen path, empty when cancelled.
    std::function<std::string(TMainForm&, const std::string& carpeta, const std::string& filtro)>
        DialogoAbrir;
    std::function<std::string(TMainForm&, const std::string& carpeta, const std::string& archivo,
                              const std::string& filtro)>
        DialogoSalvar;
    // The general-parameters dialog: its result (1 OK, 2 cancel, 3 shown again).
    std::function<int(TMainForm&)> ParametrosGenerales;
    // The templates window, modal.
    std::function<void(TMainForm&)> ConfigurarPlantillas;
    // Opens `url` in the desktop's browser; false when none could.
    std::function<bool(const std::string& url)> AbreNavegador;
    // Runs one of the main window's modal dialogs (language editor, backup
    // settings) and returns its result; empty: the dialog's own exec().
    std::function<int(QDialog&)> EjecutaDialogo;
    // Printing: builds, previews and frees the report the print command chose
    // for what the snapshot shows; the printed-texts dialog, modal.
    std::function<void(const impresion::EleccionInforme&, const impresion::InstantaneaImpresion&)> Imprime;
    std::function<void(QWidget* owner)> CambioTextosImpresion;
    // The generation dialog: runs `modo` over the main window `dueno` (null
    // without one) with what the run needs of it; empty: nothing runs.
    std::function<void(modelo::TModoGeneracion modo, QWidget* dueno, const modelo::ServiciosRun& servicios)>
        Generacion;
    // The incidents window's rows when it is the active window, for printing.
    std::function<bool(std::vector<modelo::TIncidencia>& filas)> IncidenciasActivas;
};
FabricasVentanas& Fabricas();

// The generation commands of the main window all come through here with the
// name of their mode ("PonerTodas", "PonerNoColocadas", "PonerEditada",
// "MoverNoCondic", "MoverMarcadas", "MoverEditada", and the two modes the
// solution window starts); shell/ui/Generacion.cpp runs them through the
// generation factory.
void GeneraHorario(const char* modo);

// Shows a key sequence in an item's caption without claiming it: pop-up items
// that repeat a main-menu shortcut use this, so each key fires one action.
void MuestraAtajoSinReclamar(QAction* accion, const QKeySequence& atajo);

class TMainForm : public QMainWindow, public entrada::InterfazComandosDatos, public InterfazGuiaDatos
{
    Q_OBJECT
  public:
    explicit TMainForm(QWidget* owner = nullptr);
    ~TMainForm() override;

    // Component lookup by name (menu items, buttons, panels), for tests.
    QAction* Accion(const QString& nombre) const;
    QToolButton* Boton(const QString& nombre) const;
    // The menu items and tool buttons the code reaches (shell/ui/ItemsPrincipal.h).
    QAction& Item(ItemMenu item) const;
    QToolButton& Boton(BotonBarra boton) const;
    // The data frame's commands: its menu items and tool button.
    void ActivaComando(entrada::ComandoDatos comando, entrada::ControlComando controles,
                       bool activo) override;

    // ---- services ----
    void AbrirMarcoDatos(int modo);
    // The focus entered the data frame: the main window shows the data's
    // commands and the frame refreshes its page.
    void ActivaMarcoDatos();
    void AbrirMarcoSoluc();
    void CerrarVentanasHijas();
    // Closes and frees the solution window of `slot` (0..9), if open.
    void CierraMarcoSoluc(int slot);
    void VaciarErrores();
    void OcultarBusqueda();
    void ActualizarTitulo() override;
    void AjustarPanelSol();
    void CreaTablasTrabajo();
    // Writes the data set to `ruta` (the current data file when empty); 1 on success.
    int SalvarArchivoDatos(const std::string& ruta = {});
    void SincronizarDatosSoluc();
    void AplicarFuente();
    // A solution window became the current one: the solution tool panels,
    // the data menu and the editing commands.
    void MarcoSolucActivado(int slot);
    // The editing buttons follow the page a solution window shows.
    void BotonesSoluc(bool botonesVista, bool editarCopiar, bool imprimir);
    void ConfigurarceldaClick();
    void SpeedButtonCopiaClipClick();
    // A current solution window exists and is open.
    bool SolucActualAbierta() const;
    // The question asked before the data set is replaced or the program ends.
    // true: go on (saved, or not wanted); false: the user cancelled.
    bool PreguntaSalvar(bool siFallaNoSigue);
    // The data frame's pending typing written, then whether the data set has
    // changes the file lacks.
    bool DatosSinSalvar();
    // The same, or the timetable changed since it was saved.
    bool CambiosSinSalvar();
    // Before the data set is replaced (new, open, recent file, restore,
    // merge, import): the save question when data or timetable changed.
    // true: go on; false: the user cancelled.
    bool PreguntaAntesDeSustituir();
    // The open data set gives way to an empty anonymous one ("anonimo.dat" in
    // the last data folder): child windows closed, work tables recreated,
    // model and solution emptied. New data and the import start with it.
    void VaciaParaDatosNuevos();

    // ---- commands ----
    void FileNew();
    void FileOpen();
    void MHistClick(int indice);
    void MSalvarDatosClick();
    void MSalvarDatosComoClick();
    void FileExit();
    void MFuenteClick();
    void MParametrosGeneralesClick();
    void MConfigurarplantillas0Click();
    void OvcFontComboBoxChange();
    void OvcComboSizeFontBoxChange();
    void MCopiaSeguridadClick();
    void MCambioIdiomaClick();
    // The print command: what is in front is taken once, the report chosen
    // from that and printed; nothing when no report belongs to it.
    void FilePrint();
    void MCambioTextosImpHorariosClick();
    impresion::InstantaneaImpresion TomaInstantaneaImpresion() const;
    void HelpContents();
    void HelpHowToUse();
    void HelpAbout();
    void LayoutClick(const QString& boton);
    void MMarcoDatosClick();
    void MReorganizarSistemaClick();
    void MReorganizarAutomatClick();
    void MMarcoSolucionesClick();
    void MSincroClick();
    void CBSincroClick();
    void MPonerTodasClick();
    void MPonerNoColocadasClick();
    void MPonerEditadaClick();
    void MMoverNoCondicClick();
    void MMoverMarcadasClick();
    void MMoverEditadaClick();
    // The wizards: data entry (after new data from the start menu, or on the
    // open data set), generation (etiqueta 1 from the menu, 2 to place and 3
    // to move the solution window's session), and the merge of two files
    // (from the data menu after the save question).
    void MAsistenteEntrarDatos1Click();
    void AbrirAsistenteEntrarDatos();
    // The data-entry guide, when open, goes.
    void CierraAsistenteEntrarDatos();
    void MAsistenteGenerarClick(int etiqueta = 1);
    void AbrirAsistenteFundir();
    void MAsistenteCombinarHorarios2Click();
    // Shows `menu` as the main menu (MenuInicio or MenuDatos).
    void MuestraMenu(QMenuBar* menu);

    // ---- the windows it made (null while the window does not exist) ----
    QPointer<QWidget> MarcoDatos;
    QPointer<QWidget> ListaMarcoSoluc[10];
    QPointer<QWidget> MarcoSoluc; // the current solution window
    // The side panels docked in PanelInfo.
    QPointer<QWidget> FormPref;
    QPointer<QWidget> FormColorNomAsg;
    QPointer<QWidget> FormDistriConex;
    QPointer<QWidget> FormInfoSesion;
    // The pointer through which this window owns that side panel.
    QPointer<QWidget>& PanelLateral(entrada::PanelAcoplado panel);
    // The doors of this window's data frame and current solution window.
    entrada::InterfazMarcoDatos& PuertaDatos() const;
    solucion::InterfazMarcoSoluc& PuertaSoluc() const;
    static solucion::InterfazMarcoSoluc& PuertaSoluc(QWidget* marco);

    // ---- state ----
    entorno::TRelojIdle RelojIdle; // idle clock of the timed backup
    int SlotSolucAbierto[10] = {};
    int AsistenteActivo = 0;

    // ---- components ----
    QStackedWidget* ContenedorMenus = nullptr;
    QMenuBar* MenuInicio = nullptr;
    QMenuBar* MenuDatos = nullptr;
    QToolBar* SpeedBarInicio = nullptr;
    QWidget* PanelSBAbrir = nullptr;
    QWidget* PanelSBGuardar = nullptr;
    QWidget* PanelSBDatos = nullptr;
    QWidget* PanelSBSoluc = nullptr;
    QCheckBox* CBSincro = nullptr;
    QFontComboBox* OvcFontComboBox = nullptr;
    QComboBox* OvcComboSizeFontBox = nullptr;
    QWidget* PanelCentral = nullptr;
    QSplitter* SplitVert = nullptr;
    QSplitter* SplitHor = nullptr;
    QWidget* PanelDat = nullptr;
    QWidget* PanelSol = nullptr;
    QWidget* PanelInfo = nullptr;
    QStatusBar* StatusLine = nullptr;
    QLabel* PanelEstado[3] = {};
    QProgressBar* OvcMeter1 = nullptr;

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

  private:
    // The data-entry guide's view of this window.
    void SoloPanelDatos() override;
    void DevuelvePaneles() override;
    void FormCreate();
    void FormActivate();
    void FormDestroy();
    void EnInactividad();
    void CreaMenus();
    void CreaBarra();
    // Binds items_ and botones_ by their names (shell/ui/Menus.cpp).
    void EnlazaItems();
    void EnlazaBotones();
    void CreaPaneles();
    void AplicaTamanosPaneles();
    void AplicaTamanos(int altoSol, int anchoInfo);
    // The widest minimum of the side panels shown in PanelInfo (0 for none).
    int AnchoPanelesLaterales() const;
    // PanelInfo opened to that width when it is narrower.
    void EnsanchaPanelInfo();
    void AplicaFuenteCombos();
    void MuestraSincro();
    void ActualizaHistoria();
    void RotulaHistoria();
    // After a language change: caption, history items and the frames' own texts.
    void Retraduce();
    void AbreAyuda();
    void GeneraModo(const char* modo);
    void AbreTrasLectura();
    void InstalaServicios();
    // Installs servicios_ (shell/ui/ServiciosVentana.cpp).
    void InstalaServiciosVentana();
    std::string DialogoAbrirQt(const std::string& filtro);
    std::string DialogoSalvarQt(const std::string& filtro);

    QTimer* relojIdle_ = nullptr;
    QAction* items_[static_cast<int>(ItemMenu::Cuantos)] = {};
    QToolButton* botones_[static_cast<int>(BotonBarra::Cuantos)] = {};
    // What the engine reports while it works reaches this window through them.
    // What the engine's data works show through this window (TServiciosVentana).
    std::unique_ptr<modelo::ServiciosDatos> servicios_;
    modelo::ServiciosDatos* serviciosAnteriores_ = nullptr;
    entorno::ServiciosArchivo serviciosArchivoAnteriores_;
    std::function<void()> ganchoAnterior_;
    modelo::FuncionImprimir impresionAnterior_;
    bool modeloCreado_ = false;
    // The data's place has been opened for the present data set (with or
    // without a frame from its factory); closing the child windows ends it.
    bool marcoDatosAbierto_ = false;
    // The focus is in the data frame, or went from it only to a side panel.
    bool marcoDatosActivo_ = false;
    bool destruido_ = false;
};

// One of the windows of the main window the program's owner names
// (shell/ui/VentanasTarvel.h), say VentanaDeLaPrincipal(&TMainForm::MarcoDatos):
// null without a main window or while that window is missing.
QWidget* VentanaDeLaPrincipal(QPointer<QWidget> TMainForm::*ventana);
