#pragma once
// The timetable generator's main window: the two main menus, the tool bar
// with its four button panels, the panels that host the data frame, the
// docked solution window and the side windows, the status bar, and the state
// the whole program shares through it (paths of the data file and of the
// program folder, child-window slots).
#include "dataentry/ComandosDatos.h"
#include "dataentry/InterfazMarcoDatos.h"
#include "model/ModoGeneracion.h"
#include "model/ServiciosImpresion.h"
#include "printing/Impresion.h"
#include "shell/ArchivoDatos.h"
#include "shell/Respaldo.h"
#include "shell/ui/Fabricas.h"
#include "shell/ui/GuiaDatos.h"
#include "shell/ui/ItemsPrincipal.h"
#include "shell/ui/LadoPrincipal.h"
#include "shell/ui/Menus.h"
#include "shell/ui/RutasDatos.h"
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

// The door of the data frame, of the current solution window (of the main
// window the program's owner names, shell/ui/VentanasTarvel.h) and of the
// solution window `marco`: while the frame is missing, or is a stand-in
// without operations, a door whose every operation is harmless.
entrada::InterfazMarcoDatos& PuertaDatos();
solucion::InterfazMarcoSoluc& PuertaSoluc();
solucion::InterfazMarcoSoluc& PuertaSoluc(QWidget* marco);

// The generation commands of the main window all come through here with
// their mode (the six of the menu, and the two the solution window starts);
// the main window's ComandosGeneracion (shell/ui/Generacion.h) runs them
// through the generation factory. Ninguno runs nothing.
void GeneraHorario(modelo::TModoGeneracion modo);

class ComandosGeneracion;
class TFormAsistenteGenerar;
class ComandosImpresion;
struct VentanaPrincipal;

// The main window owns its pieces, each a class of its own that reaches it
// only as LadoPrincipal: the menus and tool bar (MenusPrincipal), printing
// (ComandosImpresion), generation (ComandosGeneracion) and what the engine
// shows through it (TServiciosVentana); the exchange and solution commands
// run over the same door.
class TMainForm : public QMainWindow,
                  public entrada::InterfazComandosDatos,
                  public InterfazGuiaDatos,
                  public ControlesMenus,
                  private LadoPrincipal
{
    Q_OBJECT
  public:
    explicit TMainForm(QWidget* owner = nullptr);
    ~TMainForm() override;

    // The menu items and tool buttons the code reaches (shell/ui/ItemsPrincipal.h).
    QAction& Item(ItemMenu item) const override;
    QToolButton& Boton(BotonBarra boton) const;
    // The data frame's commands: its menu items and tool button.
    void ActivaComando(entrada::ComandoDatos comando, entrada::ControlComando controles,
                       bool activo) override;
    void MuestraFuentes(bool visibles) override;

    // ---- services ----
    void AbrirMarcoDatos(int modo) override;
    // The focus entered the data frame: the main window shows the data's
    // commands and the frame refreshes its page.
    void ActivaMarcoDatos();
    void AbrirMarcoSoluc() override;
    void CerrarVentanasHijas() override;
    // Closes and frees the solution window of `slot` (0..9), if open.
    void CierraMarcoSoluc(int slot);
    void VaciarErrores() override;
    void OcultarBusqueda();
    void ActualizarTitulo() override;
    void AjustarPanelSol() override;
    void CreaTablasTrabajo();
    // Writes the data set to `ruta` (the current data file when empty); 1 on success.
    int SalvarArchivoDatos(const std::string& ruta = {}) override;
    void SincronizarDatosSoluc();
    void AplicarFuente() override;
    // A solution window became the current one: the solution tool panels,
    // the data menu and the editing commands.
    void MarcoSolucActivado(int slot);
    // The editing buttons follow the page a solution window shows.
    void BotonesSoluc(bool botonesVista, bool editarCopiar, bool imprimir);
    void ConfigurarceldaClick();
    void SpeedButtonCopiaClipClick();
    // A current solution window exists and is open.
    bool SolucActualAbierta() const override;
    // The data frame's pending typing written, then whether the data set has
    // changes the file lacks.
    bool DatosSinSalvar();
    // The same, or the timetable changed since it was saved.
    bool CambiosSinSalvar() override;
    // Before the data set is replaced (new, open, recent file, restore,
    // merge, import): the save question when data or timetable changed
    // (shell/ui/PreguntaSalvar.h). true: go on; false: cancelled, or the
    // save the user asked for failed.
    bool PreguntaAntesDeSustituir() override;
    // The open data set gives way to an empty anonymous one ("anonimo.dat" in
    // the last data folder): child windows closed, work tables recreated,
    // model and solution emptied. New data and the import start with it.
    void VaciaParaDatosNuevos() override;

    // ---- commands ----
    // New data; false when the save question stopped it.
    bool FileNew();
    void FileOpen();
    void MHistClick(int indice);
    void MSalvarDatosClick() override;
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
    impresion::InstantaneaImpresion TomaInstantaneaImpresion() const;
    void HelpContents();
    void HelpAbout();
    void LayoutClick(const QString& boton) override;
    void MReorganizarSistemaClick();
    void MReorganizarAutomatClick();
    void MSincroClick();
    // Runs the generation mode of that name with this window's services.
    void GeneraModo(modelo::TModoGeneracion modo);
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
    entrada::InterfazMarcoDatos& PuertaDatos() const override;
    solucion::InterfazMarcoSoluc& PuertaSoluc() const override;
    static solucion::InterfazMarcoSoluc& PuertaSoluc(QWidget* marco);

    // ---- state ----
    entorno::TRelojIdle RelojIdle; // idle clock of the timed backup
    int SlotSolucAbierto[10] = {};

    // ---- components (with those of the menus and tool bar, ControlesMenus) ----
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
    // ---- LadoPrincipal: what the pieces reach of this window ----
    QWidget& Ventana() override;
    void Ejecuta(OrdenPrincipal orden) override;
    QWidget* VentanaDatos() const override;
    QWidget* VentanaSoluc() const override;
    bool HayMarcoSoluc() const override;
    bool DatosAlFrente() const override;
    bool SolucAlFrente() const override;
    void CerrarMarcosSoluc() override;
    void PideParametrosGenerales() override;
    std::string DialogoAbrirSolucion(const std::string& carpeta, const std::string& filtro) override;
    void MuestraInicio() override;
    QLabel* PanelDeEstado(int i) const override;
    QProgressBar* Medidor() const override;
    TFormAsistenteGenerar* AsistenteGenerar() const override;
    friend VentanaPrincipal ServiciosDe(TMainForm& w);

    void FormCreate();
    void FormActivate();
    void FormDestroy();
    void EnInactividad();
    void CreaMenus();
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
    void AbreTrasLectura();
    void InstalaServicios();
    std::string DialogoAbrirQt(const std::string& filtro);
    std::string DialogoSalvarQt(const std::string& filtro);

    QTimer* relojIdle_ = nullptr;
    std::unique_ptr<MenusPrincipal> menus_;
    std::unique_ptr<ComandosImpresion> impresion_;
    std::unique_ptr<ComandosGeneracion> generacion_;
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
    TFormAsistenteGenerar* asistenteGenerar_ = nullptr;
};

// The door of the solution and state commands (shell/ui/ComandosSolucion.h)
// over the main window `w`.
VentanaPrincipal ServiciosDe(TMainForm& w);

// One of the windows of the main window the program's owner names
// (shell/ui/VentanasTarvel.h), say VentanaDeLaPrincipal(&TMainForm::MarcoDatos):
// null without a main window or while that window is missing.
QWidget* VentanaDeLaPrincipal(QPointer<QWidget> TMainForm::*ventana);
