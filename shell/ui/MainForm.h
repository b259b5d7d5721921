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
#include "shell/ui/ComandosArchivo.h"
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
// only as LadoPrincipal: the menus and tool bar (MenusPrincipal), the data
// file's commands (ComandosArchivo), printing (ComandosImpresion), generation
// (ComandosGeneracion) and what the engine shows through it
// (TServiciosVentana); the exchange and solution commands run over the same
// door.
class TMainForm : public QMainWindow,
                  public entrada::InterfazComandosDatos,
                  public InterfazGuiaDatos,
                  private ControlesMenus,
                  private LadoPrincipal
{
    Q_OBJECT
  public:
    explicit TMainForm(QWidget* owner = nullptr);
    ~TMainForm() override;

    // The menu items and tool buttons the code reaches (shell/ui/ItemsPrincipal.h).
    QAction& Item(ItemMenu item) const override;
    QToolButton& Boton(BotonBarra boton) const;
    // The controls the menus and the tool bar are made of (null until they
    // are made), to look at: they stay this window's.
    const ControlesMenus& Controles() const { return *this; }
    // The data frame's commands: its menu items and tool button.
    void ActivaComando(entrada::ComandoDatos comando, entrada::ControlComando controles,
                       bool activo) override;
    void MuestraFuentes(bool visibles) override;

    // The data file's commands: new, open, the recent files, save, save as.
    ComandosArchivo& Archivo() const;

    // ---- the windows it made (null while the window does not exist) ----
    // The data frame and the current solution window.
    QWidget* VentanaDatos() const override;
    QWidget* VentanaSoluc() const override;
    // The solution window of `slot` (0 docked, 1..9 floating), and whether
    // that slot holds an open one.
    QWidget* VentanaSolucDeSlot(int slot) const;
    bool SlotSolucAbierto(int slot) const;
    // The solution window of `slot` closed: the slot is free from now on.
    void SolucCerrada(int slot);
    // The pointer through which this window owns that side panel, and the
    // panel the side panels dock in.
    QPointer<QWidget>& PanelLateral(entrada::PanelAcoplado panel);
    QWidget* PanelDeInformacion() const;
    // The status bar's three panels (0 hints, 1 the meter's, 2 the edit
    // state) and its meter.
    QLabel* PanelDeEstado(int i) const override;
    QProgressBar* Medidor() const override;
    // The doors of this window's data frame and current solution window.
    entrada::InterfazMarcoDatos& PuertaDatos() const override;
    solucion::InterfazMarcoSoluc& PuertaSoluc() const override;
    static solucion::InterfazMarcoSoluc& PuertaSoluc(QWidget* marco);

    // ---- services ----
    void AbrirMarcoDatos(int modo) override;
    // The focus entered the data frame: the main window shows the data's
    // commands and the frame refreshes its page.
    void ActivaMarcoDatos();
    void AbrirMarcoSoluc() override;
    void CerrarVentanasHijas() override;
    void VaciarErrores() override;
    // The work tables made afresh (the data module's closed first).
    void CreaTablasTrabajo() override;
    void OcultarBusqueda();
    void ActualizarTitulo() override;
    void SincronizarDatosSoluc();
    // A solution window became the current one: the solution tool panels,
    // the data menu and the editing commands.
    void MarcoSolucActivado(int slot);
    // The editing buttons follow the page a solution window shows.
    void BotonesSoluc(bool botonesVista, bool editarCopiar, bool imprimir);

    // ---- commands ----
    void OvcComboSizeFontBoxChange();
    // The print command: what is in front is taken once, the report chosen
    // from that and printed; nothing when no report belongs to it.
    void FilePrint();
    impresion::InstantaneaImpresion TomaInstantaneaImpresion() const;
    void HelpContents();
    void HelpAbout();
    // Runs the generation mode of that name with this window's services.
    void GeneraModo(modelo::TModoGeneracion modo);
    // The wizards: data entry on the open data set, generation (etiqueta 1
    // from the menu, 2 to place and 3 to move the solution window's session),
    // and the merge of two files (from the data menu after the save question).
    void AbrirAsistenteEntrarDatos();
    void MAsistenteGenerarClick(int etiqueta = 1);
    void MAsistenteCombinarHorarios2Click();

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
    bool HayMarcoSoluc() const override;
    bool DatosAlFrente() const override;
    bool SolucAlFrente() const override;
    void CerrarMarcosSoluc() override;
    void AjustarPanelSol() override;
    void AplicarFuente() override;
    // A current solution window exists and is open.
    bool SolucActualAbierta() const override;
    int SalvarArchivoDatos(const std::string& ruta) override;
    void MSalvarDatosClick() override;
    void TerminaEdiciones() override;
    // The data frame's pending typing written, then whether the data set has
    // changes the file lacks.
    bool DatosSinSalvar();
    // The same, or the timetable changed since it was saved.
    bool CambiosSinSalvar() override;
    bool PreguntaAntesDeSustituir() override;
    // The open data set gives way to an empty anonymous one ("anonimo.dat" in
    // the last data folder): child windows closed, work tables recreated,
    // model and solution emptied. New data and the import start with it.
    void VaciaParaDatosNuevos() override;
    void VuelveDatosAbiertos(bool habiaDatos) override;
    void PideParametrosGenerales() override;
    std::string DialogoAbrir(const std::string& carpeta, const std::string& filtro) override;
    std::string DialogoSalvar(const std::string& carpeta, const std::string& archivo,
                              const std::string& filtro) override;
    void LayoutClick(const QString& boton) override;
    void MuestraInicio() override;
    TFormAsistenteGenerar* AsistenteGenerar() const override;
    friend VentanaPrincipal ServiciosDe(TMainForm& w);

    // Closes and frees the solution window of `slot` (0..9), if open.
    void CierraMarcoSoluc(int slot);
    void ConfigurarceldaClick();
    void SpeedButtonCopiaClipClick();
    void FileExit();
    void MFuenteClick();
    void MParametrosGeneralesClick();
    void MConfigurarplantillas0Click();
    void OvcFontComboBoxChange();
    void MCopiaSeguridadClick();
    void MCambioIdiomaClick();
    void MReorganizarSistemaClick();
    void MReorganizarAutomatClick();
    void MSincroClick();
    // New data from the start menu, then the data-entry guide.
    void MAsistenteEntrarDatos1Click();
    // The data-entry guide, when open, goes.
    void CierraAsistenteEntrarDatos();
    void AbrirAsistenteFundir();
    // Shows `menu` as the main menu (MenuInicio or MenuDatos).
    void MuestraMenu(QMenuBar* menu);

    void FormCreate();
    void FormActivate();
    void FormDestroy();
    void EnInactividad();
    // The focus went from `antes` to `ahora`: into the docked solution window
    // the data just edited are checked; into or out of the data frame, the
    // frame is activated or left.
    void CambiaFoco(QWidget* antes, QWidget* ahora);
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
    // After a language change: caption, history items and the frames' own texts.
    void Retraduce();
    void AbreAyuda();
    void InstalaServicios();
    // Sizes and places the new floating solution window of `slot`.
    void ColocaFlotante(QWidget& w, int slot);

    // ---- the windows it made (null while the window does not exist) ----
    QPointer<QWidget> MarcoDatos;
    QPointer<QWidget> ListaMarcoSoluc[10];
    QPointer<QWidget> MarcoSoluc; // the current solution window
    // The side panels docked in PanelInfo.
    QPointer<QWidget> FormPref;
    QPointer<QWidget> FormColorNomAsg;
    QPointer<QWidget> FormDistriConex;
    QPointer<QWidget> FormInfoSesion;
    int SlotAbierto[10] = {};
    // The step of its corner each floating solution window was opened at,
    // and the one opened last.
    int PasoFlotante[10] = {};
    int UltimaFlotante = 1;

    // ---- components (with those of the menus and tool bar, its ControlesMenus) ----
    QWidget* PanelCentral = nullptr;
    QSplitter* SplitVert = nullptr;
    QSplitter* SplitHor = nullptr;
    QWidget* PanelDat = nullptr;
    QWidget* PanelSol = nullptr;
    QWidget* PanelInfo = nullptr;
    QStatusBar* StatusLine = nullptr;
    QLabel* PanelEstado[3] = {};
    QProgressBar* OvcMeter1 = nullptr;

    entorno::TRelojIdle RelojIdle; // idle clock of the timed backup
    QTimer* relojIdle_ = nullptr;
    std::unique_ptr<MenusPrincipal> menus_;
    std::unique_ptr<ComandosArchivo> archivo_;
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
// (shell/ui/VentanasTarvel.h), say VentanaDeLaPrincipal(&TMainForm::VentanaDatos):
// null without a main window or while that window is missing.
QWidget* VentanaDeLaPrincipal(QWidget* (TMainForm::*ventana)() const);
