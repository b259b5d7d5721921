#pragma once
// "Seleccionar datos": the data folders of the program folder
// (organizador::ListaCarpetas), one per line.
#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class QTextEdit;

class TSelecDatosForm : public QDialog
{
    Q_OBJECT
  public:
    TSelecDatosForm(QWidget* owner, const std::vector<std::string>& carpetas);

    // OK, and a double click on a line: only with a line selected.
    void BOKClick();
    // The folder name of the selected line (file-system bytes); empty for none.
    std::string Seleccion() const;

  private:
    QListWidget* ListaCursos = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* BotonCancelar = nullptr;
    QTextEdit* Explicacion = nullptr;
};
