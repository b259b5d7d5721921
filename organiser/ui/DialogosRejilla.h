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

#include <QDialog>
#include <QObject>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// How a locate or filter value matches a field.
enum class Coincidencia { Exacta, Comienzo, Cualquiera };

// The three ways to match, as radio buttons in a row.
class TCoincidencia : public QWidget
{
    Q_OBJECT
  public:
    explicit TCoincidencia(QWidget* padre);
    Coincidencia Valor() const;
    void FijaValor(Coincidencia c);
    bool SinCaso() const;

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

    QLineEdit* EdTexto = nullptr;
    QCheckBox* CBCompleta = nullptr;
    QCheckBox* CBSinCaso = nullptr;
    QRadioButton* RBAtras = nullptr;
    QPushButton* BBuscar = nullptr;

  private:
    std::function<plat::RejillaTabla*()> rejilla_;
};

class TLocalizarRejilla : public QDialog
{
    Q_OBJECT
  public:
    explicit TLocalizarRejilla(plat::RejillaTabla& r);
    // Goes to the first matching row; false (and the message) when none.
    bool Localiza();

    QComboBox* CBCampo = nullptr;
    QLineEdit* EdValor = nullptr;
    TCoincidencia* Modo = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* BCancelar = nullptr;

  private:
    plat::RejillaTabla& r_;
};

class TFiltrarRejilla : public QDialog
{
    Q_OBJECT
  public:
    explicit TFiltrarRejilla(plat::RejillaTabla& r);
    // The criteria typed, applied to the grid's table over the window's own.
    void Aplica();
    // The grid's own rows again.
    void Quita();

    QTableWidget* Criterios = nullptr; // a row per column: its title, the value
    TCoincidencia* Modo = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* BQuitar = nullptr;
    QPushButton* BCancelar = nullptr;

  private:
    plat::RejillaTabla& r_;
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
    QWidget* dueno_;
    QPointer<plat::RejillaTabla> rejilla_;
    QPointer<TBuscarRejilla> buscar_;
};
