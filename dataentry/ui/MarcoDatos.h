#pragma once
// The data frame: the school's data in pages of grids and edits over the data
// module's work tables, with the error list under them. The main window docks
// it in its data panel through its factory. Mode 0 writes the model into the
// tables; any other mode reads the model from the tables (an import). It
// stands for the data frame the data module's rules and transfers ask about
// while it is open.
#include "dataentry/ComandosDatos.h"
#include "dataentry/InterfazMarco.h"
#include "dataentry/InterfazMarcoDatos.h"
#include "dataentry/PasosPagina.h"
#include "dataentry/ui/BuscarMarco.h"
#include "dataentry/ui/ComandosMarco.h"
#include "dataentry/ui/FiltroMarco.h"
#include "dataentry/ui/LadoMarco.h"
#include "dataentry/ui/PanelesMarco.h"
#include "dataentry/ui/ServiciosMarcoDatos.h"
#include "platform/Tabla.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractItemView;
class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;
namespace entrada {
class TDataMod;
}
class TablaCruzada;
class PaginaResumenPref;
class TFormColorNomAsg;
class TFormDistriConex;
namespace modelo {
struct TEntidad;
}
class EditCampo;
class NavegadorTabla;
class ModeloMarco;
namespace plat {
class ModeloTabla;
class RejillaTabla;
struct ColumnaRejilla;
} // namespace plat

// The frame owns its filter bar, side panels, searches and row commands
// (FiltroMarco, PanelesMarco, BuscarMarco, ComandosMarco), which reach it
// only as LadoMarco.
class TMarcoDatos : public QWidget,
                    public entrada::InterfazMarco,
                    public entrada::InterfazMarcoDatos,
                    private LadoMarco
{
    Q_OBJECT

  public:
    TMarcoDatos(entrada::TDataMod& modulo, int modo, QWidget* padre = nullptr);
    ~TMarcoDatos() override;

    // ---- InterfazMarcoDatos, and the frame's own slots ----
  public slots:
    // Every data check; returns HayErrores.
    int CompruebaDatos() override;
    // The work done when the shown page is left.
    void ValidaPagina() override;
    // The focus entered the frame from outside / left it for the main
    // window's other panels.
    void FormActivate() override;
    void FormDeactivate() override;
    // The solution window hands the focus back while errors are shown.
    void PageControlEnter() override;
    void TraduceTextos() override;
    // Hides the search dialog (a page is left, the frame is left).
    void OcultaBuscar() override { buscar_.OcultaBuscar(); }
    // Every table and the data comment into the model.
    void LeeTablas() override;
    // A generation's first step: the tables into the model, the subject lines
    // written back from it, and the subject names shown.
    void PreparaGeneracion() override;
    // The whole subject-line table was numbered again behind the frame (a
    // solution window's regeneration, which can run while the frame keeps
    // showing a page): the lines of the page's teacher, group, room or
    // connection are numbered from 1 again.
    void RenumeraLineasMostradas() override;
    // A click on a grid's column title orders its table by that column.
    void ClickTitulo(plat::RejillaTabla* rejilla, int columna);
    // From the error list's current row to the page, row and column it is about.
    void SaltaError();

    // Calls into the side panels, line commands, filter and search, filled
    // by the windows that come with them; nothing to do until then.
    void MuestraPanelPref() override { paneles_.MuestraPanelPref(); }
    // The subject-name colour panel on the subject-name page, the
    // connection panel on the connection page; hidden on the other pages.
    void MuestraPanelColor() { paneles_.MuestraPanelColor(); }
    void MuestraPanelConex() { paneles_.MuestraPanelConex(); }
    // The visible preference panel shows the current record (after every
    // change of the current row or cell).
    void ActualizaPanelPref() { paneles_.ActualizaPanelPref(); }
    // The teacher page's list of the subjects the current teacher may give.
    void ListaAsigProf();
    // The row commands of the grids (ComandosMarco.h).
    void CortaLineas() override { comandos_.CortaLineas(); }
    void CopiaLineas() override { comandos_.CopiaLineas(); }
    void PegaLineas() override { comandos_.PegaLineas(); }
    void BorraLineas() override { comandos_.BorraLineas(); }
    void SuprimeLinea() override { comandos_.SuprimeLinea(); }
    void RecuperaLinea() override { comandos_.RecuperaLinea(); }
    // The subject-line filter dialog on the subject-line grid (FiltroMarco.h).
    void Filtra() override { filtro_.Filtra(); }
    // The search dialog on the current grid's current column (BuscarMarco.h).
    void Busca() override { buscar_.Busca(); }
    // The subject-line filter bar and filter commands of the subject-line
    // page (their state follows the subject-line errors and the filter).
    void EstadoFiltro() { filtro_.EstadoFiltro(); }
    // A box of the bar changed: the page is checked, then filtered by the bar.
    void CBFiltroChange() { filtro_.CBFiltroChange(); }
    // Inserts a row before the current one of the current table.
    void InsertaLinea() override;
    // What the user has typed and not yet left goes into the tables and the
    // model: the cell being edited, the edit box with the focus, the
    // comment. The main window asks for it before it saves or asks to save,
    // since its tool buttons take no focus.
    void TerminaEdicion() override;

  public:
    // ---- the cross table of the "Pr/Gr/As" page (TablaCruzada.h) ----
    // Built with its page when first asked for.
    TablaCruzada* TablaPGA() const;
    // The line held by a cell, 29999 when empty; a cell outside the table is not stored.
    int LeeCeldaPGA(int fila, int columna) const;
    char FilasPGA() const;
    char ColumnasPGA() const;

    // The grid of a page's table (nullptr for pages without one), its page
    // built when it was not yet.
    plat::RejillaTabla* Rejilla(const char* nombre) const override;
    // Every page built now (only the page shown is built with the frame; the
    // others while the program waits for the user, or when first needed).
    void ConstruyePaginas();
    bool PaginaConstruida(entrada::PaginaMarco p) const;
    // Pages still to be built in the idle time after the frame painted.
    bool Calentando() const { return calentando_; }
    entrada::PaginaMarco PaginaDeIndice(int indice) const;
    // The tab index of a page, -1 for none.
    int IndiceDePagina(entrada::PaginaMarco p) const;
    void MuestraPagina(entrada::PaginaMarco p);
    plat::Tabla* TablaMaestra() const { return tablaMaestra_; }
    modelo::TEntidad* EntidadesTab() const { return entidadesTab_; }
    // The side panels in the main window's information panel (null until
    // first shown, or without an information panel).
    TFormColorNomAsg* PanelColor() const { return paneles_.PanelColor(); }
    TFormDistriConex* PanelConex() const { return paneles_.PanelConex(); }

    // ---- multi-selection of a grid's rows (the line commands' rows) ----
    bool FilaSeleccionada(const plat::RejillaTabla* r, int fila) const override;
    int NumSeleccionadas(const plat::RejillaTabla* r) const;
    // A press of the left button on a row, with the keys held.
    void PulsaFila(plat::RejillaTabla* r, int fila, Qt::KeyboardModifiers teclas);
    void LimpiaSeleccion(plat::RejillaTabla* r) override;

    // ---- the "Ordenar por:" buttons of the entity pages ----
    // tipo 'P', 'G', 'A'; tag as the buttons carry it (1 = number ...).
    void OrdenaEntidades(char tipo, int tag);
    // The bulk-add buttons ('P', 'A', 'G').
    void AnadeDesdePlantilla(char tipo);

    // The lookup boxes of the subject-line grids: the entity number of the
    // abbreviation just chosen in column GRUP, PROF or AULA of the current row.
    void SalidaBusqueda(const std::string& campo) override;
    // Splitter between the pages and the error list, after a resize.
    void AjustaPanelErrores();
    // The error list on its first row, scrolled to the top.
    void MuestraPrimerError();

    // ---- InterfazMarco ----
    entrada::PaginaMarco PaginaActiva() const override;
    plat::Tabla* TablaActual() const override { return tablaActual_; }
    void FijaTablaActual(plat::Tabla* t) override { tablaActual_ = t; }
    std::string TextoLFlex() const override;
    bool TextoComentario(std::string& texto) const override;
    void TablaReescrita(plat::Tabla& t) override;
    void RefrescaPanelPref() override { ActualizaPanelPref(); }
    std::string TextoFiltro(entrada::CajaFiltro caja) const override { return filtro_.TextoFiltro(caja); }
    void AplicaBarraFiltro() override { filtro_.AplicaBarraFiltro(); }
    void SuspendeFiltroDialogo() override { filtro_.SuspendeFiltroDialogo(); }
    void RestauraFiltroDialogo() override { filtro_.RestauraFiltroDialogo(); }
    // The filter dialog's criteria (empty: it filters nothing).
    const plat::Filtro& CriteriosFiltro() const { return filtro_.CriteriosFiltro(); }
    // As the dialog's OK leaves them: the criteria set and applied.
    void FijaCriteriosFiltro(plat::Filtro criterios) { filtro_.FijaCriteriosFiltro(std::move(criterios)); }

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* e) override;
    bool focusNextPrevChild(bool siguiente) override;

  private:
    // ---- LadoMarco: what the filter bar, side panels and searches reach ----
    QWidget* Ventana() override { return this; }
    plat::RejillaTabla* RejillaActual() const override { return rejillaActual_; }
    TablaCruzada* CuadroPGA() const override { return pga_; }
    std::vector<plat::Marcador>& SeleccionDe(plat::RejillaTabla* r) override { return seleccion_[r]; }
    QLabel* EtiquetaFlexible() const override { return lflex_; }
    void RepintaRejillas() override;

    void FormCreate(int modo);
    // The controls of a page, made once: before anything reaches them.
    void ConstruyePagina(entrada::PaginaMarco p) override;
    // The grid of that name when its page has been built (never builds).
    plat::RejillaTabla* RejillaHecha(const char* nombre) const override;
    // A grid's titles and option-dependent columns, as TraduceTextos gives them.
    void TextosRejilla(const std::string& nombre, plat::RejillaTabla* r);
    // The controls the data-entry options enable, disable or hide.
    void OpcionesControles();
    // The edits of a table written by hand mark the data set changed.
    void SuscribeTabla(plat::Tabla& tabla);
    // One page built in the idle time, then the next one.
    void CalientaPagina();
    // The frame translated again for the pages made since it was.
    void TraducePendiente();
    plat::RejillaTabla* CreaRejilla(QWidget* pagina, const char* nombre, plat::Tabla& tabla,
                                    std::vector<plat::ColumnaRejilla> columnas);
    void CreaPaginas();
    QWidget* CreaPaginaEntidad(QWidget* pagina, char tipo);
    QWidget* CreaDatosEntidad(QWidget* padre, char tipo, plat::Tabla& t);
    QWidget* CreaColumnaEntidad(QWidget* padre, char tipo, plat::Tabla& t);
    QWidget* CreaCabeceraConex(QWidget* pagina);
    void CreaMenu();
    // The cross table's popup of cell commands (made with a null table),
    // then given to the table.
    void CreaMenuPGA(QAbstractItemView* tabla);
    // The controls of a page just made take their place in the Tab order.
    void OrdenTabPagina(QWidget* pagina);
    void PreparaRejillaLineas(plat::RejillaTabla* r);
    void CambioPagina(int indice);
    // The show handlers of the pages.
    void MuestraPaginaActual(bool forzar);
    void TabNomAsgShow();
    void TabEntidadShow(entrada::PaginaMarco p, bool forzar);
    void TabAsigShow();
    void TabAsigProfShow();
    void TabConexShow();
    void TabComentShow();
    // The entity or connection page's grid of lines shows those of the
    // current master row, numbered from 1.
    // `paneles`: the preference panel and the teacher's subject list follow.
    void MuestraLineasDeEntidad(bool paneles = true);
    void RefrescaPanelesEntidad();
    // The user moved to a row of the page's teacher, group or room table:
    // when it is another record than last time, the lower grid lets go of
    // its selection and the side panels and the navigator show the record.
    void CambioRegistroEntidad(entrada::PaginaMarco pagina);
    void MuestraLineasDeConex() override;
    void CreaPaginaPGA(QWidget* pagina);
    void TabPGAShow();
    void CreaPaginaResumen(QWidget* pagina);
    void TabResPrefShow();
    // The edit commands of the frame and of the main window.
    void DesactivaEdicion() override;
    // The frame's own pop-up items for those commands and, through the main
    // window's door, its menu items and tool buttons.
    void ActivaComandos(std::initializer_list<entrada::ComandoDatos> comandos, bool activos,
                        entrada::ControlComando controles = entrada::ControlComando::Ambos) override;
    void ComandosSeleccion(plat::RejillaTabla* r) override;
    // The focus entered or left a data grid.
    void EntraSaleRejilla(plat::RejillaTabla* r, bool entra);
    // The active page's order (an index name), nullptr for pages without one.
    std::string* OrdenPagina();
    void RecargaModelos(const plat::Tabla* t = nullptr) override;
    // The current cell of a data grid moved.
    void CeldaCambiada(plat::RejillaTabla* r);
    // A field of a subject name changed (the activity guard).
    void CambioNomAsg(plat::Campo* campo);
    // An entity edit posted its row (department list, change flags, model).
    void EntidadPublicada(char tipo);
    // The table of the grid the shown page holds becomes the current one
    // again: a command reached while the frame was left (a menu taken by
    // the keyboard) acts on the row the user sees. False when the page shows
    // no grid.
    bool VuelveATablaMostrada() override;
    // The comment page's text into the data set (marked changed when it is).
    void GuardaComentario();
    // The work table a page step names.
    plat::Tabla* TablaDePaso(entrada::TablaPaso t);

    entrada::TDataMod& m_;
    QSplitter* split_ = nullptr;
    QTabWidget* paginas_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QLabel* lflex_ = nullptr;
    QListWidget* lbAsigProf_ = nullptr;
    QMenu* popup_ = nullptr;
    // popup_'s items by command, and its insert item.
    std::array<QAction*, std::size(entrada::TodosLosComandosDatos)> itemsPropios_{};
    QAction* itemInsertar_ = nullptr;
    QMenu* popupPGA_ = nullptr; // PopupMenu2
    plat::RejillaTabla* errores_ = nullptr;
    std::vector<std::pair<QWidget*, entrada::PaginaMarco>> paginasPorIndice_;
    std::vector<bool> construidas_; // by index, as paginasPorIndice_
    std::vector<const plat::Tabla*> tablasOidas_;
    bool calentando_ = false, calentamientoPedido_ = false, porTraducir_ = false;
    // The grid whose cell editor has just handed the focus back to it.
    QPointer<plat::RejillaTabla> vueltaDeEditor_;
    // One page a turn of the event loop: the user's input is served between.
    QTimer* calentador_ = nullptr;
    std::vector<std::unique_ptr<plat::ModeloTabla>> modelos_;
    std::map<std::string, plat::RejillaTabla*> rejillas_;
    std::vector<EditCampo*> edits_;
    std::vector<NavegadorTabla*> navegadores_;
    std::map<plat::RejillaTabla*, std::vector<plat::Marcador>> seleccion_;
    plat::Tabla* tablaActual_ = nullptr;
    plat::Tabla* tablaMaestra_ = nullptr;
    plat::RejillaTabla* rejillaActual_ = nullptr;
    modelo::TEntidad* entidadesTab_ = nullptr;
    TablaCruzada* pga_ = nullptr;
    PaginaResumenPref* resumen_ = nullptr;
    int paginaAnterior_ = 0;
    int suscripcionNomAsg_ = 0;
    std::vector<std::pair<plat::Tabla*, int>> suscripciones_;
    // What the keys were made from when leaving the page assigned them, in
    // the page change under way.
    uint64_t huellaClaves_ = 0;
    bool clavesVigentes_ = false;
    // The lines as the cross table's page showed them, asig.dbf having them.
    std::optional<uint64_t> huellaPGA_;
    bool filtrando_ = false;
    bool validando_ = false;
    bool guardaActividad_ = false;
    bool traducido_ = false;
    FiltroMarco filtro_{m_, *this};
    PanelesMarco paneles_{m_, *this};
    BuscarMarco buscar_{m_, *this};
    ComandosMarco comandos_{m_, *this, paneles_};
};

// The main window's factory for the frame (installed by the application).
TMarcoDatos* CreaMarcoDatos(QWidget* panel, int modo);
