#pragma once
// Steps 3 and 6, "Alumnos": the working course's students, numbered by name
// when the window opens, with the buttons that clear the groups and
// divisions an organisation gave them and set or clear their cancel marks.
#include "organiser/ui/Editores.h"

class QLineEdit;
class QPushButton;

class TAlumForm : public TFormEditor
{
    Q_OBJECT
  public:
    explicit TAlumForm(TControlaForm* asistente);

    void BLimpiarGyDClick();
    void BLimpiarAnularClick();
    void BInvertirAnularClick();
    void BAnularClick();

  private:
    plat::Tabla& TAlum;
    plat::RejillaTabla* DBGridAlum = nullptr;
    QWidget* Draw3D1 = nullptr;
    QPushButton* BLimpiarGyD = nullptr;
    QPushButton* BLimpiarAnular = nullptr;
    QPushButton* BInvertirAnular = nullptr;
    QPushButton* BAnular = nullptr;
    QLineEdit* EdAsig = nullptr;
    QTextEdit* Explicacion = nullptr;
};
