#pragma once
// TFormCambioIdioma: the texts printed on timetables. Four words (timetable,
// teacher, group, room) and the seven day names, kept in the language file,
// and the forty hour rows (text, start, minutes), kept with the
// configuration. The grids edit the globals in place: an edit holds as soon
// as the cell is left, whatever button closes the dialog; the four words are
// stored, and words and day names written, only by OK.
#include <QAbstractTableModel>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The day names (TIdioma::NombresDias) as a grid: number and name (at most 20).
class ModeloDias : public QAbstractTableModel
{
  public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& = {}) const override { return 7; }
    int columnCount(const QModelIndex& = {}) const override { return 2; }
    QVariant data(const QModelIndex& i, int rol) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int rol) override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
};

// The hour rows (TPresentacion::TextosHoras): number, text (15), start (5), minutes (3).
class ModeloHoras : public QAbstractTableModel
{
  public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return 4; }
    QVariant data(const QModelIndex& i, int rol) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int rol) override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
};

class TFormCambioIdioma : public QDialog
{
    Q_OBJECT
  public:
    explicit TFormCambioIdioma(QWidget* owner = nullptr);

    void BOKClick();

  private:
    void FormCreate();

    QLineEdit* EdHorario = nullptr;
    QLineEdit* EdProf = nullptr;
    QLineEdit* EdGrup = nullptr;
    QLineEdit* EdAula = nullptr;
    QTableView* OvcTableDias = nullptr;
    QTableView* OvcTableHoras = nullptr;
    QPushButton* BOK = nullptr;
};

// The dialog while it is shown, else null.
