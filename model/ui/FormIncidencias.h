#pragma once
// The window that shows the incidents of a generation run after its dialog
// has closed, with a print button.
#include "model/Incidencias.h"

#include <QDialog>

#include <string>
#include <vector>

class QTableWidget;
class QPushButton;
class QLabel;

class TFormIncidencias : public QDialog
{
    Q_OBJECT
  public:
    // Reads the rows of the incidents table in `carpeta` (the program folder
    // when empty), ordered by subject line.
    explicit TFormIncidencias(QWidget* owner = nullptr, const std::string& carpeta = {});

    QTableWidget* Rejilla() const { return rejilla_; }
    const std::vector<modelo::TIncidencia>& Filas() const { return filas_; }

  public slots:
    void BImprimirClick();

  private:
    std::vector<modelo::TIncidencia> filas_;
    QLabel* cabecera_;
    QPushButton* imprimir_;
    QPushButton* cerrar_;
    QTableWidget* rejilla_;
};

// The window's rows when it is the active window (or the modal one), which the
// print command prints; false otherwise.
bool IncidenciasActivas(std::vector<modelo::TIncidencia>& filas);

// After a run: true when the incidents table holds rows, so the caller creates
// the window, translates it and shows it modally.
bool HayIncidenciasQueMostrar(const std::string& carpeta = {});
