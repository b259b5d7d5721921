#pragma once
// Saved states of the current data file: the command that saves one and the
// dialog "Estados anteriores" that lists them (number and time stamp) and
// restores or deletes them.
#include "shell/ui/ComandosSolucion.h"

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

class TFormEstados : public QDialog
{
    Q_OBJECT
  public:
    TFormEstados(QWidget* owner, VentanaPrincipal ventana);

    // Fills the list with the states of the current data file.
    void FormCreate();
    // Restores the selected state as the data set of the data file. 1 when it
    // was read.
    int BRecuperarClick();
    void BBorrarClick();
    void BBorrartodosClick();
    // Deletes state n of the current data file, or all of them for -1.
    void BorraEstados(int n);

  private:
    // The number of the selected line, or -1 when none is selected.
    int NumeroSeleccionado() const;

    VentanaPrincipal ventana_;
    QWidget* Panel;
    QLabel* LFechayhora;
    QListWidget* ListBoxEstados;
    QPushButton* BRecuperar;
    QPushButton* BCancelar;
    QPushButton* BBorrar;
    QPushButton* BBorrartodos;
};

// The dialog while it is shown (null otherwise).

namespace comandos {

// Saves the current data set and solution as the next free state of the
// current data file. The number written, 0 when none was.
int MSalvarestadoactualClick();

// How the states dialog is run; tests drive it without a window loop.
using EjecutaEstados = std::function<int(TFormEstados&)>;

// Creates the states dialog, translates it, shows it modally and frees it
// (without `ejecuta`, with exec()). The main window's menu item runs it
// through Fabricas().EjecutaDialogo when that is installed.
void MRecuperarEstadosAnterioresClick(const VentanaPrincipal& v, const EjecutaEstados& ejecuta = {});

} // namespace comandos
