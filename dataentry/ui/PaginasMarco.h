#pragma once
// The data frame's pages, owned by the frame: every page's controls, grids,
// models, edits and navigators (made when the page is first needed), the
// show handler of each page, the cross table's page, the entity pages' sort
// and bulk-add buttons, the captions from the language file and the layout
// the data-entry options give the frame. They reach the frame only by
// their door, LadoPaginasMarco, which also carries the grids' door to the
// models and lookups they make; which table, grid and entities are current
// stays the frame's.
#include "dataentry/InterfazMarco.h"
#include "platform/tablas/Tabla.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class BuscarMarco;
class EditCampo;
class FiltroMarco;
class LadoPaginasMarco;
class NavegadorTabla;
class PaginaResumenPref;
class PanelesMarco;
class QLabel;
class QLineEdit;
class QPushButton;
class QListWidget;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QWidget;
class TablaCruzada;
namespace entrada {
class TDataMod;
}
namespace plat {
class Campo;
class ModeloTabla;
class RejillaTabla;
struct ColumnaRejilla;
} // namespace plat

class PaginasMarco
{
  public:
    // The pages reach their frame only as `marco`; the side panels, the
    // filter bar and the searches they call are the frame's pieces.
    PaginasMarco(entrada::TDataMod& modulo, LadoPaginasMarco& marco, PanelesMarco& paneles,
                 FiltroMarco& filtro, BuscarMarco& buscar);
    ~PaginasMarco();
    PaginasMarco(const PaginasMarco&) = delete;
    PaginasMarco& operator=(const PaginasMarco&) = delete;

    // Every tab in the frame's `paginas`, the first page and the comment
    // page built, the error list in `split` under them, the tables heard.
    void CreaPaginas(QTabWidget* paginas, QSplitter* split);
    // The tables no longer heard and the controls forgotten, before the
    // frame deletes them.
    void Suelta();

    // ---- pages and their order ----
    // The controls of a page, made once: before anything reaches them.
    void ConstruyePagina(entrada::PaginaMarco p);
    // Every page built now.
    void ConstruyePaginas();
    bool PaginaConstruida(entrada::PaginaMarco p) const;
    entrada::PaginaMarco PaginaDeIndice(int indice) const;
    // The tab index of a page, -1 for none.
    int IndiceDePagina(entrada::PaginaMarco p) const;
    entrada::PaginaMarco PaginaActiva() const;
    void MuestraPagina(entrada::PaginaMarco p);
    // The pages by tab index, and which of them are built (by index too).
    const std::vector<std::pair<QWidget*, entrada::PaginaMarco>>& PaginasPorIndice() const
    {
        return paginasPorIndice_;
    }
    const std::vector<bool>& Construidas() const { return construidas_; }
    // The frame translated again for the pages made since it was.
    void TraducePendiente();

    // ---- show handlers ----
    void MuestraPaginaActual(bool forzar);
    void TabNomAsgShow();
    // The entity or connection page's grid of lines shows those of the
    // current master row, numbered from 1.
    // `paneles`: the preference panel and the teacher's subject list follow.
    void MuestraLineasDeEntidad(bool paneles = true);
    void MuestraLineasDeConex();
    void RenumeraLineasMostradas();
    // The teacher page's list of the subjects the current teacher may give.
    void ListaAsigProf();
    // The focus entered or left a data grid.
    void EntraSaleRejilla(plat::RejillaTabla* r, bool entra);

    // ---- the entity pages' buttons ----
    // "Ordenar por:": tipo 'P', 'G', 'A'; tag as the buttons carry it (1 = number ...).
    void OrdenaEntidades(char tipo, int tag);
    // The bulk-add buttons ('P', 'A', 'G').
    void AnadeDesdePlantilla(char tipo);
    // The focus on the number of the teacher ('P'), group ('G') or room ('A')
    // shown, once its page is built.
    void EnfocaNumero(char tipo);

    // ---- the cross table ----
    TablaCruzada* TablaPGA() const;
    // The preference summary, once its page was shown (null before).
    PaginaResumenPref* ResumenPref() const { return resumen_; }
    // Null while its page is not built.
    TablaCruzada* CuadroPGA() const { return pga_; }
    int LeeCeldaPGA(int fila, int columna) const;
    char FilasPGA() const;
    char ColumnasPGA() const;

    // ---- grids, edits and texts ----
    plat::RejillaTabla* Rejilla(const char* nombre) const;
    plat::RejillaTabla* RejillaHecha(const char* nombre) const;
    const std::map<std::string, plat::RejillaTabla*>& Rejillas() const { return rejillas_; }
    const std::vector<EditCampo*>& Edits() const { return edits_; }
    plat::RejillaTabla* Errores() const { return errores_; }
    QLabel* EtiquetaFlexible() const { return lflex_; }
    void RecargaModelos(const plat::Tabla* t = nullptr);
    void RepintaRejillas();
    // The active page's order (an index name), nullptr for pages without one.
    std::string* OrdenPagina();
    void TraduceTextos();
    std::string TextoLFlex() const;
    // The comment page's text into the data set (marked changed when it is).
    void GuardaComentario();
    bool TextoComentario(std::string& texto) const;

  private:
    plat::RejillaTabla* CreaRejilla(QWidget* pagina, const char* nombre, plat::Tabla& tabla,
                                    std::vector<plat::ColumnaRejilla> columnas);
    QWidget* CreaPaginaEntidad(QWidget* pagina, char tipo);
    QWidget* CreaDatosEntidad(QWidget* padre, char tipo, plat::Tabla& t);
    QWidget* CreaColumnaEntidad(QWidget* padre, char tipo, plat::Tabla& t);
    QWidget* CreaCabeceraConex(QWidget* pagina);
    void CreaPaginaPGA(QWidget* pagina);
    void CreaPaginaResumen(QWidget* pagina);
    // The controls of a page just made take their place in the Tab order.
    void OrdenTabPagina(QWidget* pagina);
    void PreparaRejillaLineas(plat::RejillaTabla* r);
    // A grid's titles and option-dependent columns, as TraduceTextos gives them.
    void TextosRejilla(const std::string& nombre, plat::RejillaTabla* r);
    // The controls the data-entry options enable, disable or hide.
    void OpcionesControles();
    // The edits of a table written by hand mark the data set changed.
    void SuscribeTabla(plat::Tabla& tabla);
    void TabEntidadShow(entrada::PaginaMarco p, bool forzar);
    void TabAsigShow();
    void TabAsigProfShow();
    void TabConexShow();
    void TabComentShow();
    void TabPGAShow();
    void TabResPrefShow();
    void RefrescaPanelesEntidad();
    // The user moved to a row of the page's teacher, group or room table:
    // when it is another record than last time, the lower grid lets go of
    // its selection and the side panels and the navigator show the record.
    void CambioRegistroEntidad(entrada::PaginaMarco pagina);
    // The current cell of a data grid moved.
    void CeldaCambiada(plat::RejillaTabla* r);
    // A field of a subject name changed (the activity guard).
    void CambioNomAsg(plat::Campo* campo);
    // An entity edit posted its row (department list, change flags, model).
    void EntidadPublicada(char tipo);

    // An entity page's controls that others act on: its number and
    // abbreviation edits and its bulk-add button.
    struct ControlesEntidad
    {
        QLineEdit* numero = nullptr;
        QLineEdit* abrev = nullptr;
        QPushButton* anadir = nullptr;
    };
    ControlesEntidad& Entidad(char tipo);

    entrada::TDataMod& m_;
    LadoPaginasMarco& marco_;
    PanelesMarco& paneles_;
    FiltroMarco& filtro_;
    BuscarMarco& buscar_;
    QTabWidget* paginas_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QLabel* lflex_ = nullptr;
    std::array<ControlesEntidad, 3> entidades_{}; // teachers, groups, rooms
    QListWidget* lbAsigProf_ = nullptr;
    plat::RejillaTabla* errores_ = nullptr;
    std::vector<std::pair<QWidget*, entrada::PaginaMarco>> paginasPorIndice_;
    std::vector<bool> construidas_; // by index, as paginasPorIndice_
    std::vector<const plat::Tabla*> tablasOidas_;
    bool porTraducir_ = false;
    std::vector<std::unique_ptr<plat::ModeloTabla>> modelos_;
    std::map<std::string, plat::RejillaTabla*> rejillas_;
    std::vector<EditCampo*> edits_;
    std::vector<NavegadorTabla*> navegadores_;
    TablaCruzada* pga_ = nullptr;
    PaginaResumenPref* resumen_ = nullptr;
    int suscripcionNomAsg_ = 0;
    std::vector<std::pair<plat::Tabla*, int>> suscripciones_;
    // A row of an existing record the user is editing, as things stood when
    // its first field was typed: the file's version, the record's ID and
    // the data set's marks of a change.
    struct EdicionFila
    {
        uint64_t version = 0;
        int id = -1;
        uint8_t datosModificados = 0;
        int tablasModificadas = 0, cambiosPendientes = 0;
    };
    std::map<const plat::Tabla*, EdicionFila> edicionesFila_;
    // Told of each change of a table whose rows the user edits: what a field
    // typed did at once (the marks raised, a subject name or line read into
    // the model) stays only when the table writes the row; an edit that ends
    // with nothing written (a post another program's lock refused, an edit
    // given up) leaves the model and the marks as the file has them.
    void SigueEdicionFila(plat::Tabla& t, plat::Campo* c);
    bool filtrando_ = false;
    bool guardaActividad_ = false;
};
