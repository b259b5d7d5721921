#pragma once
// The modal dialog "Parámetros generales": the shape of the school week, the
// day's cuts, a teacher's hour limits per day and seven general options. Its
// OK runs AplicaParametrosGenerales, whose answer is the dialog's result:
// 1 applied, 2 refused or cancelled, 3 to be shown again.
#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
namespace entrada {
struct ValoresParaGen;
}

class TFormParaGen : public QDialog
{
    Q_OBJECT
  public:
    explicit TFormParaGen(QWidget* owner);

    // Every control from its model value.
    void FormCreate();
    void Carga(const entrada::ValoresParaGen& v);
    // What the controls hold.
    entrada::ValoresParaGen Valores() const;
    void BOKClick();

  private:
    QSpinBox* EdDias;
    QSpinBox* EdHoras;
    QSpinBox* EdCortes[6];
    QSpinBox* EdMaxHoras;
    QSpinBox* EdMinHoras;
    QLabel* LTarvelFacil;
    QCheckBox* CBMediasHoras;
    QCheckBox* CBPrGrAs;
    QCheckBox* CBProfIndet;
    QCheckBox* CBAulaIndet;
    QCheckBox* CBConexFlex;
    QCheckBox* CBMacrosPref;
    QCheckBox* CBNoNuevosNomasgProfGrupAula;
    QPushButton* BOK;
    QPushButton* BCancelar;
};

// The general-parameters command: the dialog is made, translated by
// `traduce`, shown modally (through `ejecuta` when given) and freed; returns
// its result (1, 2 or 3).
int EjecutaParametrosGenerales(QWidget* owner, const std::function<void(QWidget*)>& traduce = {},
                               const std::function<int(QDialog&)>& ejecuta = {});
