#pragma once
// A solution window: the timetable by teacher, group and room, one or all of
// each kind, plus the pages of the report lists and comments. Up to ten are
// open; the main window keeps them in ListaMarcoSoluc and reaches their
// operations through InterfazMarcoSoluc.
#include "platform/Tabla.h"
#include "solution/EdicionCeldas.h"
#include "solution/InterfazMarcoSoluc.h"
#include "solution/ListasSoluc.h"
#include "solution/VistaSoluc.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string>

class QTabWidget;
class QLabel;
class QMenu;
class QAction;
class QLineEdit;
class QPlainTextEdit;
class TRejillaDibujo;
class TModeloLista;
namespace impresion {
struct TOpcionesClip;
}
namespace plat {
class RejillaTabla;
}

// What a solution window needs of the main window; installed by the program
// at start. A missing entry is simply not called.
struct ServiciosMarcoSoluc
{
    // The window in `slot` became the current one: the main window shows its
    // tool panels and menu for solutions and enables the editing commands.
    std::function<void(int slot)> Activado;
    // Visibility of the eleven editing buttons, of "Editar"/"Copiar", and
    // enabling of printing, after the page shown.
    std::function<void(bool botonesVista, bool editarCopiar, bool imprimir)> FijaBotones;
    std::function<void()> ActualizarTitulo;
    std::function<void()> OcultarBusqueda;
    // Translates a window of this subsystem (its own section of the language file).
    std::function<void(QWidget*)> Traduce;
    // While the error table lists errors: sends the focus to the data frame.
    // True when it did (there is a data frame to go to).
    std::function<bool()> VuelveADatos;
    // The cell-layout dialog, modal, for a layout record; empty: the stock one.
    std::function<void(QWidget* dueno, modelo::TFormatoCelda& formato, int vista)> ConfiguraCelda;
    // The window closed: its slot is free from now on.
    std::function<void(int slot)> Cerrado;
    // The clipboard selection dialog for the page shown (its object name);
    // true with the options when confirmed. Missing: nothing is copied.
    std::function<bool(QWidget* dueno, const QString& pagina, bool vistaEntera,
                       impresion::TOpcionesClip& opciones)>
        SeleccionClip;
    // The summary of the teacher, group or room shown, for the session
    // panel's label.
    std::function<void(const QString& texto)> MuestraResumen;
    // The session editor, modal, for a cell of the window's view. Missing:
    // "Editar" and the double click open nothing.
    std::function<void(QWidget* dueno, modelo::TTipoEntidades tipo, int entidad, int dia, int hueco)>
        EditaSesion;
    // The session panel: with `mostrar` created when missing (the main
    // window owns it), docked in the main window's side panel and shown;
    // without, hidden. The data-entry side panels are hidden either way.
    // The panel, or null when there is none.
    std::function<QWidget*(bool mostrar)> PanelSesion;
    // The main window's generation wizard; the tag says what the caller
    // offers (2 put the selected session, 3 move).
    std::function<void(int etiqueta)> AsistenteGenerar;
    // The solution window open in `slot` (0..9), null when none; the main
    // window keeps them. Missing: a window knows only itself.
    std::function<QWidget*(int slot)> VentanaDeSlot;
    // The current solution window: the one activated or made last, null
    // when none. Missing: only the active window counts as current.
    std::function<QWidget*()> VentanaActual;
};

class TMarcoSoluc : public QWidget, public solucion::InterfazMarcoSoluc
{
    Q_OBJECT
  public:
    TMarcoSoluc(QWidget* padre, int slot, ServiciosMarcoSoluc servicios = {});
    ~TMarcoSoluc() override;

    int Slot() const { return slot_; }
    const ServiciosMarcoSoluc& Servicios() const { return servicios_; }
    int Vista() const override { return vista_; }
    int Entidad() const { return entidad_; }
    std::string AbrevActual() const override;
    bool PaginaVista() const override;
    TRejillaDibujo* Rejilla() const { return rejilla_; }
    TRejillaDibujo* RejillaDeVista(int vista) const;
    // The state the grid of the shown view draws.
    solucion::TEstadoVista EstadoVista() const;
    QTabWidget* PageControl = nullptr;

    // Shows the page of a view (1..6).
    void MuestraVista(int vista);
    // Lays the grid of the current view out again after its layout.
    void ConfiguraRejilla(TRejillaDibujo& rejilla, const modelo::TFormatoCelda& formato);
    // After a change of the timetable: every window's grid shows it.
    static void RepintaVentanas();
    // The window's own table of a kind (prof.dbf, grup.DBF, aula.DBF).
    plat::Tabla& TablaDe(modelo::TTipoEntidades tipo);
    // Orders the window's table of a kind on an index of it and shows the
    // new order in the all-entity view.
    void OrdenaTabla(modelo::TTipoEntidades tipo, const std::string& indice);
    // Moves the window's table of a kind to the row of an abbreviation (the
    // data frame's synchronisation); false when no row has it.
    bool PosicionaEn(modelo::TTipoEntidades tipo, const std::string& abrev) override;
    // The current row of the window's table of a kind changed.
    void CambioTabla(modelo::TTipoEntidades tipo);

  public slots:
    void ConfiguraCelda() override;
    void PageControlChange();
    void PageControlEnter();
    void FormActivate();
    // Refreshes the summary of the window it describes (the last active
    // floating one, else the docked one).
    void ActualizaResumen() override;
    // Selects a session and free text, shows them in the session panel (hidden
    // on the comments page and the two teacher lists) and refreshes the
    // summary; without arguments the selection stays.
    void MuestraPanelSesion();
    void MuestraPanelSesion(int sesion, int texto);
    // Captions and visible columns of every report list (after a language
    // or parameter change), in every solution window.
    void TraduceTextos() override;
    // The interface font reaches the session list grids only.
    void AplicaFuenteListas() override;
    // Copies the timetables of the last view shown to the clipboard, after
    // the selection dialog (solution/ui/Portapapeles.h).
    void CopiaPortapapeles() override;

    // The commands of the timetable's popup menu, also run by the main
    // window's tool buttons and menu items on the current window.
    void MCopiarClick() override;
    void MQuitarClick() override;
    void MPonerClick() override;
    void MEditarClick() override;
    void MFijarClick() override;
    void MFijartodoClick() override;
    void MFijarhorarioClick() override;
    void MMarcarClick() override;
    void MMarcartodoClick() override;
    void MPermutarClick() override;
    void MIntercambiarClick() override;
    void MMoverGenerarClick() override;
    void MAsistenteMoverGenerarClick();
    // Enables the editing items after the state of the solution and the errors.
    void PopupMenuSolPopup();

    // ---- report lists (ListasSoluc.cpp) ----
    // Each page refills its list from the model when it is shown.
    void TabSinColocarShow();
    void TabColocadasShow();
    void TabFijasShow();
    void TabMarcadasShow();
    void TabLibresShow();
    void TabNoProhibShow();
    void TabNoPreferShow();
    void TabNoAlterShow();
    void TabInfHorProfShow();
    void TabProfDispShow();
    // The row commands on the session of the current row of the list shown.
    void MEditar2Click() override;
    void MCopiar1Click() override;
    void MPonerGenerarClick() override;
    void MAsistentePonerGenerarClick();
    void PopupMenuSinColocarPopup();
    void PopupMenuOtrosInformesPopup();
    // The session of the current row shown in the session panel.
    void SesionDeInforme();

    // ---- comments page (ComentariosSoluc.cpp) ----
    void TabComentShow();
    void TabComentExit();
    // Stores what the comments page holds when it was edited (before a save).
    void GuardaComentarios() override;

  public:
    // The cell the commands act on: the grid's current cell of the view shown.
    bool CeldaActual(int& dia, int& hueco, int& entidad) const;
    const modelo::TEntidad* Entidades() const;
    QMenu* PopupMenuSol = nullptr;
    QAction* AccionPopup(const char* nombre) const;
    // The last summary text written by any window.
    static QString UltimoResumen();

    // The list last filled by this window ("" none).
    std::string ListaActualNombre() const override { return ListaActual; }
    plat::RejillaTabla* RejillaLista(solucion::TListaSolucion l) const;
    // The session of the current row of the session list shown; -1 none.
    int SesionDeFila() const;
    // A click on the title of field `campo` of a list grid: orders the list
    // by that field's index.
    void DBGridSinColocarTitleButtonClick(solucion::TListaSolucion lista, const std::string& campo);
    QMenu* PopupMenuSinColocar = nullptr;
    QMenu* PopupMenuOtrosInformes = nullptr;
    QPlainTextEdit* MemoComent = nullptr;
    QPlainTextEdit* MemoComentIndiv = nullptr;
    QLineEdit* EdAplicar = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    struct PaginaEntidad
    {
        QWidget* pagina = nullptr;
        TRejillaDibujo* rejilla = nullptr;
        QLabel* abrev = nullptr;
        QLabel* nombre = nullptr; // teachers and rooms
        // Groups: TURNO, NIVEL, CURSO, GRUPO.
        std::array<QLabel*, 4> partesGrupo{};
    };
    QWidget* CreaPaginaVista(int vista);
    void AbreTablas();
    // A floating window opens large enough for the whole week of its view,
    // within the screen.
    void TamanoParaLaSemana();
    void RellenaFilas(modelo::TTipoEntidades tipo);
    void MuestraFila(modelo::TTipoEntidades tipo);
    void FijaBotones();
    // The page of a kind that is shown (its single or all-entity view) takes
    // the focus: its grid.
    void EnfocaPagina(modelo::TTipoEntidades tipo);
    solucion::TEstadoVista EstadoDe(int vista) const;
    void CreaPopup();
    void InstalaRaton(int vista);
    void DrawGridMouseDown(int vista, Qt::MouseButton boton, QPoint pos);
    void DrawGridMouseUp(int vista, QPoint pos);
    void DrawGridDblClick();
    void DrawGridKeyDown(int vista, int& tecla);
    void DrawGridKeyUp(int vista);
    // Selects the cell under a point of a view's grid (SeleccionaCelda).
    bool SeleccionaEn(int vista, QPoint pos);
    // Runs a cell command on the current cell, then refreshes.
    void ComandoCelda(void (*orden)(const modelo::TEntidad*, int, int, int));
    // After a command changed what the current cell holds: the session panel
    // and the summary describe the cell again.
    void PanelDeCelda();
    // "Poner (Generar)" and "Mover (Generar)": session `s` becomes the edited
    // one and the generation runs in `modo` ("PonerEditada", "MoverEditada").
    void GeneraConEditada(int s, const char* modo);
    void CreaListas();
    void CreaComentarios();
    // The page of a list became visible: its Show handler.
    void PaginaListaMostrada();
    void RellenaListaMostrada(solucion::TListaSolucion lista);
    solucion::TListaSolucion ListaMostrada() const;
    void RepintaListaActual();

    int slot_;
    ServiciosMarcoSoluc servicios_;
    int vista_ = 0;
    int entidad_ = 0;
    int periodosVista_ = 0;
    modelo::TTipoEntidades entidades_ = modelo::TTipoEntidades::Ninguna;
    // The single views' entity by kind (TTipoEntidades), and where the
    // navigators stand when the work tables are not there.
    std::array<int, 4> entidadTipo_{};
    std::array<int, 4> entidadSinTabla_{};
    TRejillaDibujo* rejilla_ = nullptr;
    std::array<PaginaEntidad, solucion::NumVistas + 1> vistas_{};
    QWidget* tabSinColocar_ = nullptr;
    QWidget* tabColocadas_ = nullptr;
    QWidget* tabOtros_ = nullptr;
    QWidget* tabComent_ = nullptr;
    QTabWidget* pageControlOtros_ = nullptr;
    plat::Tabla tablaProf_{"Tarvel", "prof.dbf"};
    plat::Tabla tablaGrup_{"Tarvel", "grup.DBF"};
    plat::Tabla tablaAula_{"Tarvel", "aula.DBF"};
    bool textosAbiertos_ = false;
    bool mostrada_ = false;
    int enCurso_ = 0; // handlers of this window running: activation does not re-enter
    solucion::TArrastre arrastre_;
    std::string ListaActual;
    std::array<plat::RejillaTabla*, solucion::NumListasSolucion> rejillasListas_{};
    std::array<TModeloLista*, solucion::NumListasSolucion> modelosListas_{};
    bool comentarioPendiente_ = false;
    bool cargandoComentario_ = false;
};
