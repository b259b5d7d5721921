#pragma once
// The backup settings dialog: the backup file's name and the interval in
// minutes. The values reach the disk with the next configuration write.
#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TFormRespaldo : public QDialog
{
    Q_OBJECT
  public:
    explicit TFormRespaldo(QWidget* owner);

    // The file name (Windows-1252) and the interval in minutes it shows: the
    // interval within 1..100, a larger one as 100.
    void Muestra(const std::string& archivo, double minutos);
    // What the user typed.
    std::string Archivo() const;
    int Minutos() const;

  private:
    QLabel* LArchivo;
    QLineEdit* EdArchivo;
    QLabel* LIntervalo;
    QSpinBox* SpinIntervalo;
    QPushButton* BOK;
    QPushButton* BCancelar;
};

// How a modal dialog is run; tests answer it without a window loop.
using EjecutaDialogo = std::function<int(QDialog&)>;

// The "backup settings" command: the dialog over NombreRespaldo and
// IntervaloRespaldo; true when the user accepted it.
bool MCopiaSeguridad(QWidget* owner, const EjecutaDialogo& ejecuta = {});
