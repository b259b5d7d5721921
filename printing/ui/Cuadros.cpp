/*
 * Prints two on-screen tables, a cross table and a preference summary, as list reports that have
 * no database table behind them. Small readers wrap the screen objects, and each form builds its
 * layout in its constructor. While printing, the report drives a FuenteCeldas whose callbacks move
 * the form's fila_ and fetch the cell asked for. Columns are tied to cells by field names: Campo
 * writes "C<n>" and FuenteCeldas::Valor reads it back.
 */
#include "printing/ui/Cuadros.h"

#include "dataentry/CuadroPGA.h"
#include "model/Idioma.h"
#include "platform/qt/TextoQt.h"

#include <QPointer>
#include <QTableWidget>

#include <cstdlib>
#include <functional>

using namespace entrada;
using namespace modelo;
using namespace impresion;

namespace {

// The rows a report asks for one by one: `siguiente` says whether another
// follows; the field "F" is the row's heading and "C<n>" its n-th cell.
class FuenteCeldas : public inf::FuenteDatos
{
  public:
    FuenteCeldas(std::function<void()> inicia, std::function<bool()> siguiente,
                 std::function<std::string(int columna)> celda)
        : inicia_(std::move(inicia)), siguiente_(std::move(siguiente)), celda_(std::move(celda))
    {
    }
    void Inicia() override { inicia_(); }
    bool Siguiente() override { return siguiente_(); }
    // Answers for the row Siguiente last moved to. "C12" asks the callback for column 12 and "F"
    // asks for column -1, the heading; other names, a lone "C" included, return false. Values are
    // always given as text, never as numbers.
    bool Valor(std::string_view campo, std::string& texto, bool& esNumero) const override
    {
        esNumero = false;
        if (campo == "F") {
            texto = celda_(-1);
            return true;
        }
        if (campo.size() < 2 || campo[0] != 'C') return false;
        texto = celda_(std::atoi(std::string(campo.substr(1)).c_str()));
        return true;
    }

  private:
    std::function<void()> inicia_;
    std::function<bool()> siguiente_;
    std::function<std::string(int)> celda_;
};

// Column 7 gives "C7"; the prefix and numbering must stay in step with FuenteCeldas::Valor.
std::string Campo(int columna)
{
    std::string r = std::to_string(columna);
    r.insert(r.begin(), 'C');
    return r;
}

class LectorCuadro : public LectorCuadroPGA
{
  public:
    explicit LectorCuadro(const CuadroPGA& c) : c_(c) {}
    char FilasPGA() const override { return c_.Filas(); }
    char ColumnasPGA() const override { return c_.Columnas(); }
    std::vector<int> ListaPGA(char tipo) const override { return c_.Lista(tipo); }
    int LeeCeldaPGA(int fila, int columna) const override { return c_.LeeCelda(fila, columna); }

  private:
    // A plain reference: the cross table must outlive this reader and the form that holds it.
    const CuadroPGA& c_;
};

class LectorTabla : public LectorRejilla
{
  public:
    explicit LectorTabla(const QTableWidget& t) : t_(&t) {}
    int NumFilas() const override { return t_ ? t_->rowCount() : 0; }
    int NumColumnas() const override { return t_ ? t_->columnCount() : 0; }
    std::string Texto(int fila, int columna) const override
    {
        // Cells that were never given an item come back from Qt as null and read as empty text.
        const QTableWidgetItem* i = t_ ? t_->item(fila, columna) : nullptr;
        return i ? plat::DeQString(i->text()) : std::string();
    }
    int AnchoColumna(int columna) const override
    {
        // A width of 0 stands for a hidden column, a column out of range or a grid that is gone.
        if (!t_ || columna < 0 || columna >= t_->columnCount() || t_->isColumnHidden(columna)) return 0;
        return t_->columnWidth(columna);
    }

  private:
    // QPointer turns null when the widget is destroyed, which is why each method tests it first.
    QPointer<const QTableWidget> t_;
};

} // namespace

std::unique_ptr<LectorCuadroPGA> LectorDeCuadro(const CuadroPGA& cuadro)
{
    return std::make_unique<LectorCuadro>(cuadro);
}

std::unique_ptr<LectorRejilla> LectorDeRejilla(const QTableWidget& rejilla)
{
    return std::make_unique<LectorTabla>(rejilla);
}

// ---------------------------------------------------------------------------

TFormListasc::TFormListasc(std::unique_ptr<LectorCuadroPGA> lector, const TOpcionesListado& op)
    : filas_(std::move(lector))
{
    QR.pagina = op.pagina;
    QR.titulo = filas_.Titulo();
    MarcoListado m = PreparaMarcoListado(QR, QR.titulo, op.nombreCentro, op.fuente);
    m.detalle->lineaAbajo = true;
    // QRBeforePrint and QRNeedData: the rows from the first on every pass.
    QR.datos = QR.Posee(std::make_unique<FuenteCeldas>(
        [this] { fila_ = -1; },
        [this] {
            // With three rows fila_ runs 0, 1, 2 and then stops; with none, -1 already meets the
            // limit and nothing prints.
            if (fila_ >= filas_.NumFilas() - 1) return false;
            ++fila_;
            return true;
        },
        [this](int c) { return c < 0 ? filas_.TituloFila(fila_) : filas_.Celda(fila_, c); }));

    // The row headings 4 characters wide, one character free, then the
    // columns 4 characters wide side by side.
    inf::Elemento cabeza;
    cabeza.tipo = inf::TipoElemento::TextoDato;
    cabeza.texto = "F";
    cabeza.fuente = QR.fuente;
    cabeza.x = 0, cabeza.y = 2, cabeza.ancho = 4 * m.W, cabeza.alto = m.H;
    m.detalle->Anade(cabeza);
    std::vector<ColumnaPlan> plan;
    for (int i = 0; i < filas_.NumColumnas(); ++i)
        plan.push_back({Campo(i), filas_.TituloColumna(i), 4});
    columnas_ = ColumnasEnMarco(QR, m, plan, m.W, 5 * m.W, ColumnasFuera::Cortadas, TitulosLargos::Ensanchan);
    // The row heading was added by hand and is not in the plan, so its empty title is put in front
    // of the column titles here.
    QR.exportacion.titulos.insert(QR.exportacion.titulos.begin(), std::string());
}

TFormListasb::TFormListasb(std::unique_ptr<LectorRejilla> rejilla, const TOpcionesListado& op)
    : rejilla_(std::move(rejilla))
{
    QR.pagina = op.pagina;
    QR.titulo = TraduceTexto("SRecPref", "Recuento de preferencias");
    MarcoListado m = PreparaMarcoListado(QR, QR.titulo, op.nombreCentro, op.fuente);
    // Counted once, at construction. Cell texts are read afresh while printing, but rows filled in
    // below this one later are not printed.
    ultima_ = UltimaFilaConTexto(*rejilla_);
    // Row 0 holds the captions; the rows after it print up to the last one
    // whose first cell is filled, the grid read again on every pass.
    QR.datos = QR.Posee(std::make_unique<FuenteCeldas>(
        [this] { fila_ = 0; },
        [this] {
            // With ultima_ at 5, rows 1 to 5 print; at 0 or below there is nothing but captions.
            if (fila_ >= ultima_) return false;
            ++fila_;
            return true;
        },
        [this](int c) { return c < 0 ? std::string() : rejilla_->Texto(fila_, c); }));
    std::vector<ColumnaPlan> plan;
    // Grid columns beyond MaxColumnasCuadro are left out of the plan.
    const int columnas = std::min(rejilla_->NumColumnas(), MaxColumnasCuadro);
    // A column hidden on screen stays hidden on paper; the others are at
    // least 3 pixels wide.
    for (int c = 0; c < columnas; ++c) {
        // The unit passed to ColumnasEnMarco is 1, so these pixel widths are used as they are: 80
        // stays 80, 1 becomes 3, and a hidden column keeps 0 instead of being raised to 3.
        const int ancho = rejilla_->AnchoColumna(c);
        plan.push_back({Campo(c), rejilla_->Texto(0, c), ancho > 0 ? std::max(ancho, 3) : 0});
    }
    ColumnasEnMarco(QR, m, plan, 1, 5, ColumnasFuera::Encogidas);
}
