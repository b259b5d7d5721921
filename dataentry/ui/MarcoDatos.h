#pragma once
// The data frame: the school's data in pages of grids over the data module's
// work tables, with the error list under them. The main window docks it in its
// data panel through its factory. Mode 0 writes the model into the tables;
// any other mode reads the model from the tables (an import). It stands for
// the data frame the data module's rules and transfers ask about while it is
// open.
#include "dataentry/InterfazMarco.h"

#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QTabWidget;
class QSplitter;
class QPlainTextEdit;
class TDataMod;
namespace plat {
class ModeloTabla;
class RejillaTabla;
struct ColumnaRejilla;
class Tabla;
} // namespace plat

class TMarcoDatos : public QWidget, public InterfazMarco
{
    Q_OBJECT

  public:
    TMarcoDatos(TDataMod& modulo, int modo, QWidget* padre = nullptr);
    ~TMarcoDatos() override;

    // ---- reached by name from the main window ----
  public slots:
    // Every data check; returns HayErrores.
    int CompruebaDatos();
    // The work done when the shown page is left.
    void ValidaPagina();
    // The focus entered the frame from outside / left it for the main
    // window's other panels.
    void FormActivate();
    void FormDeactivate();
    void TraduceTextos();
    void OcultaBuscar() {}
    // Every table and the data comment into the model.
    void LeeTablas();
    // A click on a grid's column title orders its table by that column.
    void ClickTitulo(plat::RejillaTabla* rejilla, int columna);
    // From the error list's current row to the page, row and column it is about.
    void SaltaError();

  public:
    // The grid of a page's table (nullptr for pages without one).
    plat::RejillaTabla* Rejilla(const char* nombre) const;
    PaginaMarco PaginaDeIndice(int indice) const;
    void MuestraPagina(PaginaMarco p);

    // ---- InterfazMarco ----
    PaginaMarco PaginaActiva() const override;
    plat::Tabla* TablaActual() const override { return tablaActual_; }
    void FijaTablaActual(plat::Tabla* t) override { tablaActual_ = t; }
    bool TextoComentario(std::string& texto) const override;
    void TablaReescrita(plat::Tabla& t) override;

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    void FormCreate(int modo);
    plat::RejillaTabla* CreaRejilla(QWidget* pagina, const char* nombre, plat::Tabla& tabla,
                                    std::vector<plat::ColumnaRejilla> columnas);
    void CreaPaginas();
    void CambioPagina(int indice);
    // The entity page's grid of lines shows those of the current entity.
    void MuestraLineasDeEntidad();
    // The active page's order (an index name), nullptr for pages without one.
    std::string* OrdenPagina();

    TDataMod& m_;
    QSplitter* split_ = nullptr;
    QTabWidget* paginas_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    plat::RejillaTabla* errores_ = nullptr;
    std::vector<std::pair<QWidget*, PaginaMarco>> paginasPorIndice_;
    std::vector<std::unique_ptr<plat::ModeloTabla>> modelos_;
    std::map<std::string, plat::RejillaTabla*> rejillas_;
    plat::Tabla* tablaActual_ = nullptr;
    int paginaAnterior_ = 0;
    bool validando_ = false;
};

// The main window's factory for the frame (installed by the application).
QWidget* CreaMarcoDatos(QWidget* panel, int modo);
