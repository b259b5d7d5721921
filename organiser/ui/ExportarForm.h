#pragma once
// Step 7, "Exportar": hands the organised groups to the timetable generator
// (and back to the school-management system) through the exchange folder.
#include <QDialog>

class QPushButton;
class QTextEdit;
class TControlaForm;

class TExportarForm : public QDialog
{
    Q_OBJECT
  public:
    explicit TExportarForm(TControlaForm* owner);

    // "&Exportar": the whole export; only a failure shows a message.
    void BOKClick();

  private:
    QWidget* Draw3D1 = nullptr;
    QTextEdit* Explicacion = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* BCancelar = nullptr;
    TControlaForm* controla_;
};
