#pragma once
// The room choice of a placement by hand: why a room is needed, the free
// rooms the subject line allows, and an edit for the room to use.
#include "model/PruebaCeldaManual.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormSelecAula : public QDialog
{
    Q_OBJECT

  public:
    explicit TFormSelecAula(QWidget* owner = nullptr);
    ~TFormSelecAula() override;

    // Shows the question; without rooms only the explanation and "Cancelar".
    void Muestra(const modelo::PeticionAula& p);
    // The typed text (Windows-1252).
    std::string Texto() const;

    QLabel* LabAulaActual() const { return actual_; }
    QLabel* LabAulasDisp() const { return disponibles_; }
    QLineEdit* EditAula() const { return edit_; }
    QPushButton* BotonOK() const { return ok_; }
    QPushButton* BotonCancelar() const { return cancelar_; }

  private:
    QLabel *actual_, *disponibles_, *escriba_, *aula_;
    QLineEdit* edit_;
    QPushButton *ok_, *cancelar_;
};

// The chooser the windows install for the cell tests: the dialog, owned by
// `owner`, translated by `traduce` before it shows, run modally.
modelo::ElectorAula ElectorAulaDialogo(QWidget* owner, std::function<void(QWidget*)> traduce = {});
