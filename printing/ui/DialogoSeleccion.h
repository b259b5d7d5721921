#pragma once
// TDialogoSeleccion: what the clipboard and the print selection dialogs share.
// On the gradient panel, one column: which timetables (only the current one,
// a range of positions, a list of abbreviations, a department's teachers),
// then whatever the dialog adds, then OK and "Cancelar".
#include <QDialog>
#include <QString>

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// Where the two dialogs name or word the block differently.
struct TNombresSeleccion
{
    const char* TextoHorActual; // caption of CBHorActual
    const char* LabelDesde;     // component names of the three labels
    const char* LabelHasta;
    const char* LabelAbrev;
    int AnchoRango; // width of EdDesde and EdHasta
};

class TDialogoSeleccion : public QDialog
{
  protected:
    TDialogoSeleccion(const char* nombre, const TNombresSeleccion& nombres, QWidget* owner);

    // The column the dialog adds its own controls to.
    QVBoxLayout* Columna() const { return columna_; }
    // OK (the default button) and "Cancelar" at the foot of the column:
    // after the dialog's own controls.
    void AnadeBotones();
    // Shows the department row only for teachers' timetables.
    void MuestraDepartamento(bool visible);
    // Adds the departments of table `tabla` of database `base` (see
    // Departamentos) to the department box. A table that cannot be read is
    // said, and its place under the box says why: the box offers no list
    // then, never a part of one, and takes a department typed.
    void AnadeDepartamentos(const std::string& base, const std::string& tabla, const std::string& indice);

    // What the dialogs build on and read back: the panel their own controls
    // go on, the block's boxes, and OK, which each dialog connects.
    QWidget* Draw3D1 = nullptr;
    QCheckBox* CBHorActual = nullptr;
    QLineEdit* EdDesde = nullptr;
    QLineEdit* EdHasta = nullptr;
    QLabel* LAbrev = nullptr;
    QLineEdit* EdAbrevHorarios = nullptr;
    QComboBox* EdDepart = nullptr; // editable, empty: the dialog fills it
    QPushButton* BOK = nullptr;

  private:
    QLabel* LDesde = nullptr;
    QLabel* LHasta = nullptr;
    QLabel* LDepart = nullptr;
    QLabel* avisoDepart_ = nullptr; // why the department box has no list
    QPushButton* BCancelar = nullptr;
    QVBoxLayout* columna_ = nullptr;
};

// " de profesores", ... naming the timetables of view 1 (Prof.) to 6 (Aulas);
// empty for any other.
QString SufijoVista(int vista);

// The departments (field DEP of the department table `tabla` in `base`), in
// the order of index `indice` (empty: the table's); none when there is no
// such table, which leaves the choice to typing. ErrorTabla when it is there
// and cannot be read.
QStringList Departamentos(const std::string& base, const std::string& tabla, const std::string& indice);
