#pragma once
// The preferences side panel: the week grid of one teacher, group or room
// (editable) or of one subject line (computed), its preference text and the
// counts of hours. Edits go to the record's work-table row and to the model
// as they are made.
#include "dataentry/PanelPref.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
namespace entrada {
class TDataMod;
}
class ModeloCuadroPref;
namespace plat {
class Tabla;
}

class TFormPref : public QWidget
{
    Q_OBJECT

  public:
    TFormPref(entrada::TDataMod& modulo, QWidget* padre);
    ~TFormPref() override;

    // The members the frame fills before MuestraPreferencias.
    entrada::EstadoPref& Estado() { return e_; }
    // The work table of the record shown (teacher, group or room); none for a
    // subject line or nothing shown.
    void FijaTablaMaestra(plat::Tabla* t) { maestra_ = t; }
    void MuestraPreferencias();
    // The grid's layout after a change of days, hours or half-hour mode.
    void AjustaRejilla();
    // Focus on a data cell (row and column from 1).
    void IrACelda(int fila, int columna);
    // Keys as the grid receives them.
    void Tecla(int tecla, const QString& texto);

    void BCortarClick();
    void BCopiarClick();
    void BPegarClick();
    // The text typed in EditPref, normalised and written back.
    void EditPrefExit();
    // Typing in EditPref that has not been left yet written back (a save's
    // tool button takes no focus, so the box never sees its exit).
    void TerminaEdicion();

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;

  private:
    void MuestraRecuento();
    // The grid and the text to the record's row and the model.
    void GuardaCuadro();
    void GuardaTexto();
    // Runs `guarda` (GuardaCuadro, GuardaTexto) as a command of its own: a
    // write the table refuses (another program keeps it) is said, and the
    // panel shows the row as it stands, the model and the data set's mark of
    // a change left as they were.
    void Guarda(const std::function<void()>& guarda);

    entrada::TDataMod& m_;
    entrada::EstadoPref e_;
    plat::Tabla* maestra_ = nullptr;
    QString titulo_;
    QPushButton *cortar_ = nullptr, *copiar_ = nullptr, *pegar_ = nullptr;
    QLabel *nombre_ = nullptr, *recuento_ = nullptr;
    QWidget* macro_ = nullptr;
    QLineEdit* editPref_ = nullptr;
    QTableView* rejilla_ = nullptr;
    ModeloCuadroPref* modelo_ = nullptr;
    bool avanceAutomatico_ = true;
};
