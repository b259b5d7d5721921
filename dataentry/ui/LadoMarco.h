#pragma once
// The doors by which the pieces the data frame owns (its pages, filter bar,
// side panels, searches and row commands) and its grids' models reach the
// frame: one small door per kind of piece, each piece given only its own.
// The frame implements them all, privately; what no piece asks for stays
// its own. The pages make the grids' models and lookups, so their door
// carries the grids' one to hand on.
#include "dataentry/ComandosDatos.h"
#include "dataentry/InterfazMarco.h"

#include "platform/tablas/Tabla.h"

#include <initializer_list>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QWidget;
class TablaCruzada;
namespace modelo {
struct TEntidad;
}
namespace plat {
class RejillaTabla;
class Tabla;
} // namespace plat

// What every piece sees: the frame as a widget, the page, table and grid
// shown, their models read again, and the commands switched.
class LadoMarco
{
  public:
    virtual ~LadoMarco() = default;
    // The parent of the pieces' controls and dialogs.
    virtual QWidget* Ventana() = 0;
    virtual entrada::PaginaMarco PaginaActiva() const = 0;
    virtual plat::Tabla* TablaActual() const = 0;
    // The data grid that last had the focus (null before any).
    virtual plat::RejillaTabla* RejillaActual() const = 0;
    // The grids over table `t` (every grid for null) read it again.
    virtual void RecargaModelos(const plat::Tabla* t) = 0;
    // The frame's own items for those commands and the main window's.
    virtual void ActivaComandos(std::initializer_list<entrada::ComandoDatos> comandos, bool activos,
                                entrada::ControlComando controles = entrada::ControlComando::Ambos) = 0;
};

// What the grids' models and the subject-line lookups see.
class LadoRejillasMarco
{
  public:
    virtual ~LadoRejillasMarco() = default;
    // Whether a row of a grid is among its selected ones (the line commands' rows).
    virtual bool FilaSeleccionada(const plat::RejillaTabla* r, int fila) const = 0;
    // The entity number beside the abbreviation just chosen in a lookup box
    // of the subject-line grids (column GRUP, PROF or AULA).
    virtual void SalidaBusqueda(const std::string& campo) = 0;
};

// What the pages see: they say which table, grid and entities are current,
// make the grids (with their pop-ups and title clicks) and the error list.
class LadoPaginasMarco : public virtual LadoMarco, public LadoRejillasMarco
{
  public:
    virtual void FijaTablaActual(plat::Tabla* t) = 0;
    virtual void FijaRejillaActual(plat::RejillaTabla* r) = 0;
    // The entity page's own table (teachers, groups or rooms; null elsewhere).
    virtual void FijaTablaMaestra(plat::Tabla* t) = 0;
    // The entities of the entity page shown (null when none is).
    virtual modelo::TEntidad* EntidadesTab() const = 0;
    virtual void FijaEntidadesTab(modelo::TEntidad* e) = 0;
    // The edit commands of the frame and of the main window are disabled.
    virtual void DesactivaEdicion() = 0;
    // A grid lets go of its selected rows.
    virtual void LimpiaSeleccion(plat::RejillaTabla* r) = 0;
    // The grids' pop-up of row commands, and the cross table's of cell commands.
    virtual QMenu* MenuRejillas() const = 0;
    virtual QMenu* MenuPGA() const = 0;
    // A click on a grid's column title orders its table by that column.
    virtual void ClickTitulo(plat::RejillaTabla* r, int columna) = 0;
    // From the error list's current row to the page, row and column it is about.
    virtual void SaltaError() = 0;
    // Splitter between the pages and the error list, after a change.
    virtual void AjustaPanelErrores() = 0;
    // A page's check is under way (its moves show nothing).
    virtual bool Validando() const = 0;
    // The frame has been translated by the language file once.
    virtual bool Traducido() const = 0;
    // Pages still to be built in the idle time after the frame painted.
    virtual bool Calentando() const = 0;
};

// What the filter bar and dialog see.
class LadoFiltroMarco : public virtual LadoMarco
{
  public:
    // The work done when the shown page is left (a box of the bar changed).
    virtual void ValidaPagina() = 0;
    // The grid of a page's table, its page built when it was not yet.
    virtual plat::RejillaTabla* Rejilla(const char* nombre) const = 0;
};

// What the side panels see.
class LadoPanelesMarco : public virtual LadoMarco
{
  public:
    // The cross table, null while its page is not built.
    virtual TablaCruzada* CuadroPGA() const = 0;
    // The grid of that name when its page has been built (never builds).
    virtual plat::RejillaTabla* RejillaHecha(const char* nombre) const = 0;
    // Every grid built paints again.
    virtual void RepintaRejillas() = 0;
    // The connection page's grid of lines shows those of the current connection.
    virtual void MuestraLineasDeConex() = 0;
    // The connection page's label that names a flexible connection.
    virtual QLabel* EtiquetaFlexible() const = 0;
};

// What the searches see.
class LadoBuscarMarco : public virtual LadoMarco
{
  public:
    // The focus on the number edit of the teacher ('P'), group ('G') or room
    // ('A') page, when that page is built.
    virtual void EnfocaNumeroEntidad(char tipo) = 0;
};

// What the row commands see: the grid's selection they act on, and the
// table the user sees again when the frame was left.
class LadoComandosMarco : public virtual LadoMarco
{
  public:
    // The cross table, null while its page is not built.
    virtual TablaCruzada* CuadroPGA() const = 0;
    // The grid of that name when its page has been built (never builds).
    virtual plat::RejillaTabla* RejillaHecha(const char* nombre) const = 0;
    // A grid's selected rows, which the row commands act on and update.
    virtual std::vector<plat::Marcador>& SeleccionDe(plat::RejillaTabla* r) = 0;
    // A grid lets go of its selected rows.
    virtual void LimpiaSeleccion(plat::RejillaTabla* r) = 0;
    // The commands that follow a grid's selection are switched after it.
    virtual void ComandosSeleccion(plat::RejillaTabla* r) = 0;
    // The table of the grid the shown page holds becomes the current one
    // again; false when the page shows no grid.
    virtual bool VuelveATablaMostrada() = 0;
    // The edit commands of the frame and of the main window are disabled.
    virtual void DesactivaEdicion() = 0;
};
