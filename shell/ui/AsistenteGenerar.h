#pragma once
// The generation wizard: a modal two-page guide that starts a generation
// run without the generation menu. Page 1 chooses what to do (all sessions,
// the unplaced ones, one session, or moving sessions), each choice with the
// number of sessions it concerns; page 2 chooses how hard to try; the next
// step runs the mode. While it is shown the main window holds it, and the
// generation dialog takes page 2's choice from it.
#include "model/ModoGeneracion.h"
#include "model/ParamGen.h"
#include "shell/ui/FormRespaldo.h" // EjecutaDialogo

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TFormAsistenteGenerar : public QDialog
{
    Q_OBJECT
  public:
    explicit TFormAsistenteGenerar(QWidget* owner);

    void MostrarPaso();
    void FormActivate();
    void BAnteriorClick();
    void BSiguienteClick();
    void BCerrarClick();

    // Page 2's choice, for the generation dialog.
    modelo::OpcionesAsistente Opciones() const;

    int Paso = 1;
    // 1: from the menu; 2: to place the solution window's session; 3: to move it.
    int Tag = 1;
    // Runs a mode: the generation, as the main window gives it (a test puts its own).
    std::function<void(modelo::TModoGeneracion modo)> Genera;

    QWidget* Draw3D1;
    QRadioButton* RBPonerTodas;
    QRadioButton* RBPonerNoColocadas;
    QRadioButton* RBPonerEditada;
    QRadioButton* RBPonerActual;
    QRadioButton* RBMoverNoCondic;
    QRadioButton* RBMoverMarcadas;
    QRadioButton* RBMoverEditada;
    QRadioButton* RBMoverActual;
    QWidget* Draw3D2;
    QRadioButton* RBPrueba;
    QRadioButton* RBMedia1;
    QRadioButton* RBMedia2;
    QRadioButton* RBAlta;
    QCheckBox* CBMostrarCambios;
    QWidget* Draw3Dbajo;
    QLabel* LTitulo;
    QPushButton* BAnterior;
    QPushButton* BSiguiente;
    QPushButton* BAyuda;
    QPushButton* BCerrar;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    QRadioButton* Elegido() const;
    void Ejecuta();
    // The captions the counted choices are built from, as first shown
    // (translated).
    QString titulos_[7];
    bool titulosGuardados_ = false;
};

// The generation wizard of `etiqueta` (1 from the menu, 2 to place and 3 to
// move the solution window's session), modal over `owner`, translated, its
// modes run by `genera`; `activo` points at it while it runs (null before
// and after). `ejecuta` runs it (empty: its own exec()).
void EjecutaAsistenteGenerar(QWidget* owner, int etiqueta,
                             const std::function<void(modelo::TModoGeneracion modo)>& genera,
                             TFormAsistenteGenerar*& activo, const EjecutaDialogo& ejecuta);
