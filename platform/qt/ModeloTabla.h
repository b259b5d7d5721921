#pragma once
// A grid's view of a table object: a QAbstractTableModel over a plat::Tabla.
// Rows are the table's shown rows in its current order, range and filter
// (plus the row being inserted, at its place); they are read without moving
// the table's cursor, and only when the view asks for them, so a view shows
// thousands of rows by reading the few it paints. Columns are described by
// field, width in characters, title ("~" = second line) and visibility; the
// model shows the visible ones in order.
//
// An edit moves the table's cursor to the row and goes through Edita, the
// field's write and Publica, so the table's own events (new-record rules,
// before-post, change handlers) fire as for any program write; a silent abort
// cancels it quietly, a table error is shown. The model follows the table
// through Suscribe: while the table's controls are disabled it hears nothing
// and the view keeps what it painted; the last ActivaControles brings one
// refresh. It knows no table's meaning.
#include "platform/tablas/Tabla.h"

#include <QAbstractTableModel>

#include <string>
#include <vector>

namespace plat {

struct ColumnaRejilla
{
    std::string campo;  // field name
    int ancho = 10;     // width in characters
    std::string titulo; // Windows-1252; "~" breaks the line; "" = the field name
    bool visible = true;
    bool soloLectura = false;
};

class ModeloTabla : public QAbstractTableModel
{
    Q_OBJECT

  public:
    explicit ModeloTabla(Tabla& tabla, std::vector<ColumnaRejilla> columnas = {}, QObject* padre = nullptr);
    ~ModeloTabla() override;

    Tabla& TablaBase() const { return tabla_; }

    // ---- columns ----
    void FijaColumnas(std::vector<ColumnaRejilla> columnas);
    const std::vector<ColumnaRejilla>& Columnas() const { return columnas_; }
    // By field name (case ignored); false when no column shows that field.
    bool FijaVisible(const std::string& campo, bool visible);
    bool FijaTitulo(const std::string& campo, const std::string& titulo);
    // The model column showing a field, or -1 (hidden or absent).
    int ColumnaDeCampo(const std::string& campo) const;
    // The description behind a model column (nullptr out of range).
    const ColumnaRejilla* Columna(int columnaModelo) const;
    // The most lines a visible title has.
    int LineasTitulos() const;
    // The title of the field the table is ordered by shows in red.
    void FijaTituloOrdenRojo(bool si);
    // A table error as the grid's user reads it: a value a field cannot take
    // names the field by its column's title as shown, not by the field's name.
    std::string TextoError(const ErrorTabla& e) const;
    void FijaSoloLectura(bool si) { soloLectura_ = si; }

    // ---- rows and cursor ----
    int FilaActual() const; // the table's current row as a model row; -1 none
    // Moves the table's cursor to a model row (an edit of another row is
    // posted first); false when the row is gone.
    bool MueveAFila(int fila);
    // True while the model tells the view that rows went, came or moved: the
    // view's current cell moves with them then, not the table's cursor.
    bool Reordenando() const { return reordenando_; }
    // Re-reads everything (after the table was closed and opened again, or
    // changed with its controls held); rows keep their records, so the
    // current cell and an open editor stay where they were.
    void Recarga();

    // Rows read from the table since the model was made (for tests and
    // benchmarks: a view must read only what it shows).
    long long LecturasCeldas() const { return lecturas_; }

    // ---- QAbstractTableModel ----
    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int rol = Qt::EditRole) override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

    // Roles: the column's width in characters (int), its field's name
    // (QString), the longest text the field holds (int; 0 for non-text fields).
    static constexpr int RolAncho = Qt::UserRole + 1;
    static constexpr int RolCampo = Qt::UserRole + 2;
    static constexpr int RolLongitud = Qt::UserRole + 3;

  signals:
    // The table's cursor is on another row (or the rows changed under it).
    void filaActualCambiada(int fila);

  private:
    void Notificado(Campo* campo);
    // Tells the view which rows went, came and moved since it was last told,
    // by their records: the current cell, the selection and an open editor
    // stay on their record, wherever its row went.
    void SigueRegistros();
    void UnaPasada(); // one telling; SigueRegistros repeats it while the table speaks
    std::vector<int64_t> RegistrosMostrados() const;
    int IndiceFisico(const ColumnaRejilla& c) const;
    void RehaceVisibles();

    Tabla& tabla_;
    std::vector<ColumnaRejilla> columnas_;
    std::vector<int> visibles_; // model column -> index in columnas_
    int suscripcion_ = 0;
    int filas_ = 0;
    // The record each row stands for, as the view was last told (-1: the
    // row being inserted).
    std::vector<int64_t> registros_;
    uint64_t version_ = 0;
    int filaActual_ = -1;
    bool soloLectura_ = false;
    bool escribiendo_ = false;
    bool reordenando_ = false;
    bool oidoAlReordenar_ = false; // the table spoke while the view was being told
    bool tituloOrdenRojo_ = false;
    std::string campoOrden_; // first field of the table's order when last heard
    mutable long long lecturas_ = 0;
    // Field index each column had when last looked up (-1 none).
    mutable std::vector<int> fisicos_;
};

} // namespace plat
