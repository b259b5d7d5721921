#pragma once
// The report list pages of a solution window (ListasMarcoSoluc, owned by the
// window): their grids over the data module's tables, the fill when a page
// is shown, the title-click order, the row commands and their menus. The
// grids are a read-only view of a list's work table in the lists' colours,
// whose ordered column's title is red in every window while that table is
// the one last ordered by a click. Which rows a list holds is plain code
// (solution/ListasSoluc.h).
#include "platform/qt/ModeloTabla.h"
#include "solution/ListasSoluc.h"

#include <QObject>

#include <array>
#include <string>

class EdicionMarcoSoluc;
class LadoMarcoSoluc;
class QLabel;
class QMenu;
class QTabWidget;
struct ServiciosMarcoSoluc;
namespace plat {
class RejillaTabla;
}

class TModeloLista : public plat::ModeloTabla
{
    Q_OBJECT

  public:
    TModeloLista(solucion::TListaSolucion lista, plat::Tabla& tabla,
                 std::vector<plat::ColumnaRejilla> columnas, QObject* padre = nullptr);
    ~TModeloLista() override;
    solucion::TListaSolucion Lista() const { return lista_; }

    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;

  private:
    solucion::TListaSolucion lista_;
};

// The table's component name and field of the last title click, shared by
// every solution window ("" at start).
const std::string& OrdenListas();
void FijaOrdenListas(const std::string& orden);
// The columns of a list's grid (every field but POSICION) with their widths
// in characters.
std::vector<plat::ColumnaRejilla> ColumnasLista(solucion::TListaSolucion lista);
// Hides the side panels of the data frame and of the session (when they
// exist): the teacher lists and the comments page want the room.
void OcultaPanelesLaterales(const ServiciosMarcoSoluc& servicios);

class ListasMarcoSoluc : public QObject
{
  public:
    // The lists reach their window only as `marco`; the row commands that
    // generate go through the window's editing.
    ListasMarcoSoluc(LadoMarcoSoluc& marco, EdicionMarcoSoluc& edicion);
    ~ListasMarcoSoluc() override;

    // The menus, and a grid in each list's page: "Sin colocar" and
    // "Colocadas" of `paginas`, and the inner pages it adds to `otros`.
    void Crea(QTabWidget* paginas, QWidget* sinColocar, QWidget* colocadas, QWidget* tabOtros,
              QTabWidget* otros);

    // The list of the page shown; Ninguna on any other page.
    solucion::TListaSolucion ListaMostrada() const;
    // The component name of the inner page of "Otros informes" in front,
    // whether or not that page is shown ("" none).
    const char* NombrePaginaOtros() const;
    plat::RejillaTabla* RejillaLista(solucion::TListaSolucion l) const;
    // The list last filled ("" none).
    const std::string& ListaActual() const { return listaActual_; }
    // The session of the current row of the session list shown; -1 none.
    int SesionDeFila() const;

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

    // Captions and visible columns of every report list (after a language
    // or parameter change), in every solution window.
    static void TraduceTextos();
    // The interface font reaches the session list grids only.
    void AplicaFuenteListas();
    // A click on the title of field `campo` of a list grid: orders the list
    // by that field's index.
    void DBGridSinColocarTitleButtonClick(solucion::TListaSolucion lista, const std::string& campo);

    // The row commands on the session of the current row of the list shown.
    void MEditar2Click();
    void MCopiar1Click();
    void MPonerGenerarClick();
    void MAsistentePonerGenerarClick();
    // The editing's commands the "Otros informes" menu offers too.
    void MMoverGenerarClick();
    void MAsistenteMoverGenerarClick();
    void PopupMenuSinColocarPopup();
    void PopupMenuOtrosInformesPopup();
    // The session of the current row shown in the session panel.
    void SesionDeInforme();

    QMenu* PopupMenuSinColocar = nullptr;
    QMenu* PopupMenuOtrosInformes = nullptr;

  private:
    // The page of a list became visible: its Show handler.
    void PaginaListaMostrada();
    void RellenaListaMostrada(solucion::TListaSolucion lista);
    // The page of a list shows its grid, or, when its fill failed
    // (`porQue` the reason), says so in place of the grid.
    void MuestraLista(solucion::TListaSolucion lista, const std::string& porQue);
    void RepintaListaActual();

    LadoMarcoSoluc& marco_;
    EdicionMarcoSoluc& edicion_;
    QTabWidget* paginas_ = nullptr;
    QWidget* tabSinColocar_ = nullptr;
    QWidget* tabColocadas_ = nullptr;
    QWidget* tabOtros_ = nullptr;
    QTabWidget* pageControlOtros_ = nullptr;
    static constexpr size_t NumPaginasOtros = 8;
    std::array<QWidget*, NumPaginasOtros> paginasOtros_{};
    std::string listaActual_;
    std::array<plat::RejillaTabla*, solucion::NumListasSolucion> rejillasListas_{};
    std::array<TModeloLista*, solucion::NumListasSolucion> modelosListas_{};
    std::array<QLabel*, solucion::NumListasSolucion> avisosListas_{};
};
