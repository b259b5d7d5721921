#pragma once
// The language editor: choose the program's language and edit the texts of
// its file section by section. Every section change, language change and exit
// writes the shown section back and translates the open windows again.
#include "shell/ui/FormRespaldo.h" // EjecutaDialogo

#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The section shown in the grid and the file being edited.
extern std::string SeccionActual;
extern std::string RutaIdioma;

class TFormCambioIdioma2 : public QDialog
{
    Q_OBJECT
  public:
    explicit TFormCambioIdioma2(QWidget* owner);

    void FormCreate();
    void ComboBoxSeccionesChange();
    void ComboBoxIdiomasChange();
    void BSalirClick();
    void BRecuperarClick();
    // Writes the grid into the shown section and translates the open windows.
    void GuardarSeccion();

    void reject() override; // closing the window any other way saves like "Salir"

  private:
    void TitulosColumnas();
    void LlenaSecciones();

    QLabel* LIdiomaActual;
    QLabel* labIdioma;
    QLabel* LParaCambiar;
    QComboBox* ComboBoxIdiomas;
    QLabel* LSelecSeccion;
    QComboBox* ComboBoxSecciones;
    QPushButton* BSalir;
    QPushButton* BRecuperar;
    QTableWidget* ValueListEditor1;
};

// The "change language" command: creates, translates and runs the editor.
void MCambioIdioma(QWidget* owner, const EjecutaDialogo& ejecuta = {});
