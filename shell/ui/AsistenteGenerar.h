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
#include <utility>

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

    // The page shown (1 or 2), and a page shown at once (3 runs the choice).
    int Paso() const { return paso_; }
    void IrAPaso(int paso);
    // 1: from the menu; 2: to place the solution window's session; 3: to move it.
    void FijaEtiqueta(int etiqueta) { etiqueta_ = etiqueta; }
    // What runs a mode: the generation, as the main window gives it (a test
    // puts its own).
    void AlGenerar(std::function<void(modelo::TModoGeneracion modo)> genera) { genera_ = std::move(genera); }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    QRadioButton* Elegido() const;
    void Ejecuta();

    int paso_ = 1;
    int etiqueta_ = 1;
    std::function<void(modelo::TModoGeneracion modo)> genera_;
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
