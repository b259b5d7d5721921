#pragma once
// Cell editors of the grids over table objects (ModeloTabla): text edits with
// a length, an input mask and a key-filter hook ('"' -> '½'), the
// one-character edit, a combo of fixed items, a lookup over a list table and
// a check box. Values travel as the model's texts (Unicode at the window, the
// model turns them into Windows-1252 for the table).
#include "platform/tablas/Tabla.h"

#include <QDialog>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace plat {

// Maps a typed character to what is stored (a null QChar drops the key).
using FiltroTeclas = std::function<QChar(QChar)>;
// The hours and sessions editors' filter: a double quote is the half sign.
QChar ComillaAMedio(QChar c);

class DelegadoTexto : public QStyledItemDelegate
{
    Q_OBJECT

  public:
    explicit DelegadoTexto(QObject* padre = nullptr);
    // Longest text (0 = what the model's field holds; no limit when it says 0).
    void FijaLongitud(int n) { longitud_ = n; }
    // QLineEdit input mask ("" = none).
    void FijaMascara(const QString& m) { mascara_ = m; }
    void FijaFiltroTeclas(FiltroTeclas f) { filtro_ = std::move(f); }

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion,
                          const QModelIndex& indice) const override;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    int longitud_ = 0;
    QString mascara_;
    FiltroTeclas filtro_;
};

// A one-character field (TIPO, EDIFICIO, TURNO...).
class DelegadoUnCaracter : public DelegadoTexto
{
    Q_OBJECT

  public:
    explicit DelegadoUnCaracter(QObject* padre = nullptr) : DelegadoTexto(padre) { FijaLongitud(1); }
};

// A combo of fixed items; `editable` lets the user type other texts.
class DelegadoCombo : public QStyledItemDelegate
{
    Q_OBJECT

  public:
    DelegadoCombo(QStringList elementos, bool editable, QObject* padre = nullptr);
    const QStringList& Elementos() const { return elementos_; }

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion,
                          const QModelIndex& indice) const override;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override;
    bool editorEvent(QEvent* evento, QAbstractItemModel* modelo, const QStyleOptionViewItem& opcion,
                     const QModelIndex& indice) override;

  protected:
    virtual QStringList ElementosActuales() const { return elementos_; }
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    QStringList elementos_;
    bool editable_;
    // The editor about to open was asked for by F2 or a double click: its
    // text is edited; otherwise what is typed replaces it.
    mutable bool editarTexto_ = false;
};

// A lookup over a list table: the values of one field of its shown rows in
// its current order (read without moving its cursor), with a second field
// shown beside each value when given. The user may type a value that is not
// in the list (the checks report it).
class DelegadoBusqueda : public DelegadoCombo
{
    Q_OBJECT

  public:
    DelegadoBusqueda(Tabla& lista, std::string campo, std::string campoDescripcion = {},
                     QObject* padre = nullptr);

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion,
                          const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override;

  protected:
    QStringList ElementosActuales() const override;

  private:
    Tabla& lista_;
    std::string campo_, descripcion_;
};

// The dialog of a lookup: the values with their descriptions, a box that
// finds the first value beginning with what is typed (letter case aside),
// OK and Cancel; a double click or Enter on a value is OK.
class DialogoBusqueda : public QDialog
{
    Q_OBJECT

  public:
    // `valores`: value and description, in list order.
    DialogoBusqueda(const std::vector<std::pair<QString, QString>>& valores, const QString& actual,
                    QWidget* padre = nullptr);
    // The value chosen ("" when none is).
    QString Elegido() const;

  private:
    void Localiza(const QString& texto);

    QLineEdit* buscar_ = nullptr;
    QTableWidget* lista_ = nullptr;
    QPushButton* bok_ = nullptr;
    QPushButton* bcancelar_ = nullptr;
};

// A lookup through a dialog, for cells where a list in the cell would be too
// small: the cell is edited as text (as long as the field), and its button,
// Alt+Down or F4 open the DialogoBusqueda named `nombreDialogo` over the
// values of `campo` in the list table's shown rows (read without moving its
// cursor), each with its description. OK puts the chosen value in the cell
// and ends the edit; Cancel leaves the cell as it was.
class DelegadoBusquedaDialogo : public DelegadoTexto
{
    Q_OBJECT

  public:
    using Descripcion = std::function<QString(const QString& valor)>;
    DelegadoBusquedaDialogo(Tabla& lista, std::string campo, QString nombreDialogo, QString titulo,
                            Descripcion descripcion = {}, QObject* padre = nullptr);

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion,
                          const QModelIndex& indice) const override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    // Runs the dialog over the cell's editor; on OK the editor takes the value
    // and the edit ends.
    void Abre(QLineEdit* editor) const;

    Tabla& lista_;
    std::string campo_;
    QString nombreDialogo_, titulo_;
    Descripcion descripcion_;
};

// A check box over a field whose "yes" and "no" are texts ("T"/"F", "1"/"0").
// A click or the space bar toggles it; no editor opens.
class DelegadoCasilla : public QStyledItemDelegate
{
    Q_OBJECT

  public:
    DelegadoCasilla(QString si, QString no, QObject* padre = nullptr);
    bool Marcada(const QModelIndex& indice) const;

    void paint(QPainter* pintor, const QStyleOptionViewItem& opcion,
               const QModelIndex& indice) const override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return nullptr;
    }
    bool editorEvent(QEvent* evento, QAbstractItemModel* modelo, const QStyleOptionViewItem& opcion,
                     const QModelIndex& indice) override;

  private:
    QString si_, no_;
};

} // namespace plat
