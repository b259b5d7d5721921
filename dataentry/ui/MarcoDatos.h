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
#include "dataentry/ui/PaginasMarco.h"
#include "dataentry/ui/PanelesMarco.h"
#include "dataentry/ui/ServiciosMarcoDatos.h"
#include "platform/tablas/Tabla.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;
namespace entrada {
class TDataMod;
}
class TablaCruzada;
class TFormColorNomAsg;
class TFormDistriConex;
namespace modelo {
struct TEntidad;
}
namespace plat {
class RejillaTabla;
}

// The frame owns its pages, filter bar, side panels, searches and row
// commands (PaginasMarco, FiltroMarco, PanelesMarco, BuscarMarco,
// ComandosMarco), each of which reaches it only by its own door
// (LadoMarco.h); the grids' models by theirs, through the pages.
class TMarcoDatos : public QWidget,
                    public entrada::InterfazMarco,
                    public entrada::InterfazMarcoDatos,
                    private LadoPaginasMarco,
                    private LadoFiltroMarco,
                    private LadoPanelesMarco,
                    private LadoBuscarMarco,
                    private LadoComandosMarco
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
    void TraduceTextos() override { paginasMarco_.TraduceTextos(); }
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
    void RenumeraLineasMostradas() override { paginasMarco_.RenumeraLineasMostradas(); }
    // A click on a grid's column title orders its table by that column.
    void ClickTitulo(plat::RejillaTabla* rejilla, int columna) override;
    // From the error list's current row to the page, row and column it is about.
    void SaltaError() override;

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
    void ListaAsigProf() { paginasMarco_.ListaAsigProf(); }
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
    TablaCruzada* TablaPGA() const { return paginasMarco_.TablaPGA(); }
    PaginaResumenPref* ResumenPref() const { return paginasMarco_.ResumenPref(); }
    // The line held by a cell, 29999 when empty; a cell outside the table is not stored.
    int LeeCeldaPGA(int fila, int columna) const { return paginasMarco_.LeeCeldaPGA(fila, columna); }
    char FilasPGA() const { return paginasMarco_.FilasPGA(); }
    char ColumnasPGA() const { return paginasMarco_.ColumnasPGA(); }

    // The grid of a page's table (nullptr for pages without one), its page
    // built when it was not yet.
    plat::RejillaTabla* Rejilla(const char* nombre) const override { return paginasMarco_.Rejilla(nombre); }
    // Every page built now (only the page shown is built with the frame; the
    // others while the program waits for the user, or when first needed).
    void ConstruyePaginas() { paginasMarco_.ConstruyePaginas(); }
    bool PaginaConstruida(entrada::PaginaMarco p) const { return paginasMarco_.PaginaConstruida(p); }
    // Pages still to be built in the idle time after the frame painted.
    bool Calentando() const override { return calentando_; }
    entrada::PaginaMarco PaginaDeIndice(int indice) const { return paginasMarco_.PaginaDeIndice(indice); }
    void MuestraPagina(entrada::PaginaMarco p) override { paginasMarco_.MuestraPagina(p); }
    bool PestanaVisible(entrada::PaginaMarco p) const override;
    void FijaPestanaVisible(entrada::PaginaMarco p, bool visible) override;
    plat::Tabla* TablaMaestra() const { return tablaMaestra_; }
    modelo::TEntidad* EntidadesTab() const override { return entidadesTab_; }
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

    // The lookup boxes of the subject-line grids: the entity number of the
    // abbreviation just chosen in column GRUP, PROF or AULA of the current row.
    void SalidaBusqueda(const std::string& campo) override;
    // Splitter between the pages and the error list, after a resize.
    void AjustaPanelErrores() override;
    // The error list on its first row, scrolled to the top.
    void MuestraPrimerError();

    // ---- InterfazMarco ----
    entrada::PaginaMarco PaginaActiva() const override { return paginasMarco_.PaginaActiva(); }
    bool FocoEnErrores() const override;
    plat::Tabla* TablaActual() const override { return tablaActual_; }
    void FijaTablaActual(plat::Tabla* t) override { tablaActual_ = t; }
    std::string TextoLFlex() const override { return paginasMarco_.TextoLFlex(); }
    bool TextoComentario(std::string& texto) const override { return paginasMarco_.TextoComentario(texto); }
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
    // ---- the pieces' doors (LadoMarco.h): what they reach of the frame ----
    QWidget* Ventana() override { return this; }
    plat::RejillaTabla* RejillaActual() const override { return rejillaActual_; }
    void FijaRejillaActual(plat::RejillaTabla* r) override { rejillaActual_ = r; }
    void FijaTablaMaestra(plat::Tabla* t) override { tablaMaestra_ = t; }
    void FijaEntidadesTab(modelo::TEntidad* e) override { entidadesTab_ = e; }
    TablaCruzada* CuadroPGA() const override { return paginasMarco_.CuadroPGA(); }
    std::vector<plat::Marcador>& SeleccionDe(plat::RejillaTabla* r) override { return seleccion_[r]; }
    QLabel* EtiquetaFlexible() const override { return paginasMarco_.EtiquetaFlexible(); }
    void EnfocaNumeroEntidad(char tipo) override { paginasMarco_.EnfocaNumero(tipo); }
    void RepintaRejillas() override { paginasMarco_.RepintaRejillas(); }
    QMenu* MenuRejillas() const override { return popup_; }
    QMenu* MenuPGA() const override { return popupPGA_; }
    bool Validando() const override { return validando_; }
    bool Traducido() const override { return traducido_; }

    void FormCreate(int modo);
    // What the frame hooked into others (the module, the application's
    // events, the tables' listeners, the side panels) let go: at its end, and
    // when its making fails.
    void Desengancha();
    // The controls of a page, made once: before anything reaches them.
    void ConstruyePagina(entrada::PaginaMarco p) { paginasMarco_.ConstruyePagina(p); }
    // The grid of that name when its page has been built (never builds).
    plat::RejillaTabla* RejillaHecha(const char* nombre) const override
    {
        return paginasMarco_.RejillaHecha(nombre);
    }
    // One page built in the idle time, then the next one.
    void CalientaPagina();
    void CreaMenu();
    // The cross table's popup of cell commands, made with the frame (the
    // table, made with its page, pops it up).
    void CreaMenuPGA();
    void CambioPagina(int indice);
    void MuestraLineasDeConex() override { paginasMarco_.MuestraLineasDeConex(); }
    // The edit commands of the frame and of the main window.
    void DesactivaEdicion() override;
    // The frame's own pop-up items for those commands and, through the main
    // window's door, its menu items and tool buttons.
    void ActivaComandos(std::initializer_list<entrada::ComandoDatos> comandos, bool activos,
                        entrada::ControlComando controles = entrada::ControlComando::Ambos) override;
    void ComandosSeleccion(plat::RejillaTabla* r) override;
    void RecargaModelos(const plat::Tabla* t = nullptr) override { paginasMarco_.RecargaModelos(t); }
    // The table of the grid the shown page holds becomes the current one
    // again: a command reached while the frame was left (a menu taken by
    // the keyboard) acts on the row the user sees. False when the page shows
    // no grid.
    bool VuelveATablaMostrada() override;
    // The work table a page step names.
    plat::Tabla* TablaDePaso(entrada::TablaPaso t);

    entrada::TDataMod& m_;
    QSplitter* split_ = nullptr;
    // The tabs, which the pages fill.
    QTabWidget* paginas_ = nullptr;
    QMenu* popup_ = nullptr;
    // popup_'s items by command, and its insert item.
    std::array<QAction*, std::size(entrada::TodosLosComandosDatos)> itemsPropios_{};
    QAction* itemInsertar_ = nullptr;
    QMenu* popupPGA_ = nullptr; // PopupMenu2
    bool calentando_ = false, calentamientoPedido_ = false;
    // The grid whose cell editor has just handed the focus back to it.
    QPointer<plat::RejillaTabla> vueltaDeEditor_;
    // One page a turn of the event loop: the user's input is served between.
    QTimer* calentador_ = nullptr;
    std::map<plat::RejillaTabla*, std::vector<plat::Marcador>> seleccion_;
    plat::Tabla* tablaActual_ = nullptr;
    plat::Tabla* tablaMaestra_ = nullptr;
    plat::RejillaTabla* rejillaActual_ = nullptr;
    modelo::TEntidad* entidadesTab_ = nullptr;
    int paginaAnterior_ = 0;
    // What the keys were made from when leaving the page assigned them, in
    // the page change under way.
    uint64_t huellaClaves_ = 0;
    bool clavesVigentes_ = false;
    // The lines as the cross table's page showed them, asig.dbf having them.
    std::optional<uint64_t> huellaPGA_;
    bool validando_ = false;
    bool traducido_ = false;
    FiltroMarco filtro_{m_, *this};
    PanelesMarco paneles_{m_, *this};
    BuscarMarco buscar_{m_, *this};
    ComandosMarco comandos_{m_, *this, paneles_};
    PaginasMarco paginasMarco_{m_, *this, paneles_, filtro_, buscar_};
};

// The main window's factory for the frame (installed by the application).
TMarcoDatos* CreaMarcoDatos(QWidget* panel, int modo);
