#pragma once
// Step 1, "Datos": choose the data folder to work on ("Seleccionar datos") or
// make a new one from the school-management system's tables ("Importar datos").
#include <QDialog>

class QPushButton;
class QTextEdit;
class TControlaForm;

class TDatosForm : public QDialog
{
    Q_OBJECT
  public:
    explicit TDatosForm(TControlaForm* owner);

    void FormActivate();
    void BSelecClick();
    // A new data folder from the exchange tables ("&Importar datos").
    void BImportarClick();
    // The caption: the folder in use and the working course.
    void ActualizaTitulo();

  protected:
    // Placed and captioned when shown and again on every activation.
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    QWidget* Draw3D1 = nullptr;
    QPushButton* BSelec = nullptr;
    QPushButton* BImportar = nullptr;
    QPushButton* BSalir = nullptr;
    QTextEdit* Explicacion = nullptr;
    TControlaForm* controla_;
};
