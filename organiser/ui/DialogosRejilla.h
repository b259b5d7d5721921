#pragma once
// The search, locate and filter dialogs of the organiser's editing grids,
// reached from the line menu of every grid; they act on the grid that last
// had the focus.
//
// - "Buscar": a dialog that stays open beside the grid and moves, at each
//   press, to the next (or previous) row whose value in the grid's current
//   column holds the text (or equals it).
// - "Localizar": the first row, in the grid's order, whose value in a chosen
//   column equals the text, begins with it or holds it.
// - "Filtrar": only the rows whose values hold what is typed for each column
//   stay in the grid, within the rows the window itself shows (a working
//   course stays the working course); "Quitar filtro" shows them all again.
// Letter case counts or not as the user chooses.
#include "platform/qt/RejillaTabla.h"
#include "platform/tablas/Tabla.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// How a locate or filter value matches a field.
enum class Coincidencia { Exacta, Comienzo, Cualquiera };

// What the user's filter added to one grid's table, kept for that grid while
// it lives: the table's own filter is what it holds less these conditions at
// its end, and the dialog opens again with what was typed last.
struct FiltroRejilla
{
    std::vector<plat::Filtro::Condicion> condiciones;
    bool filtradaPropia = false;
    std::vector<QString> valores; // by offered column
    Coincidencia modo = Coincidencia::Cualquiera;
    bool sinCaso = true;
};

// The three ways to match, as radio buttons in a row.
class TCoincidencia : public QWidget
{
    Q_OBJECT
  public:
    explicit TCoincidencia(QWidget* padre);
    Coincidencia Valor() const;
    void FijaValor(Coincidencia c);
    bool SinCaso() const;
    void FijaSinCaso(bool sinCaso);

  private:
    QRadioButton* Exacta = nullptr;
    QRadioButton* Comienzo = nullptr;
    QRadioButton* Cualquiera = nullptr;
    QCheckBox* CBSinCaso = nullptr;
};

class TBuscarRejilla : public QDialog
{
    Q_OBJECT
  public:
    TBuscarRejilla(std::function<plat::RejillaTabla*()> rejilla, QWidget* padre);
    // Moves to the next matching row; false (and the message) when none.
    bool BuscaSiguiente();
    // Shown in front, ready for the text to find.
    void Muestra();

  private:
    QLineEdit* EdTexto = nullptr;
    QCheckBox* CBCompleta = nullptr;
    QCheckBox* CBSinCaso = nullptr;
    QRadioButton* RBAtras = nullptr;
    QPushButton* BBuscar = nullptr;
    std::function<plat::RejillaTabla*()> rejilla_;
};

class TLocalizarRejilla : public QDialog
{
    Q_OBJECT
  public:
    explicit TLocalizarRejilla(plat::RejillaTabla& r);
    // Goes to the first matching row; false (and the message) when none.
    bool Localiza();

  private:
    QComboBox* CBCampo = nullptr;
    QLineEdit* EdValor = nullptr;
    TCoincidencia* Modo = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* BCancelar = nullptr;
    plat::RejillaTabla& r_;
};

class TFiltrarRejilla : public QDialog
{
    Q_OBJECT
  public:
    // `filtro`: the grid's filter so far, which the dialog changes.
    TFiltrarRejilla(plat::RejillaTabla& r, FiltroRejilla& filtro);
    // The criteria typed, applied to the grid's table over the window's own.
    void Aplica();
    // The grid's own rows again.
    void Quita();

  private:
    QTableWidget* Criterios = nullptr; // a row per column: its title, the value
    TCoincidencia* Modo = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* BQuitar = nullptr;
    QPushButton* BCancelar = nullptr;
    plat::RejillaTabla& r_;
    FiltroRejilla& filtro_;
};

// The wizard's side: the grid the dialogs act on and the dialogs themselves.
class TDialogosRejilla : public QObject
{
    Q_OBJECT
  public:
    explicit TDialogosRejilla(QWidget* dueno);
    // The grid that got the focus last.
    void FijaRejilla(plat::RejillaTabla* r);
    plat::RejillaTabla* Rejilla() const { return rejilla_; }

    void Buscar();
    void Localizar();
    void Filtrar();
    // The search dialog, once opened (hidden, not freed, when closed).
    TBuscarRejilla* DialogoBuscar() const { return buscar_; }

  private:
    // The filter of `r`, made empty at its first use and forgotten with it.
    FiltroRejilla& FiltroDe(plat::RejillaTabla& r);

    QWidget* dueno_;
    QPointer<plat::RejillaTabla> rejilla_;
    QPointer<TBuscarRejilla> buscar_;
    std::map<const plat::RejillaTabla*, FiltroRejilla> filtros_;
};
