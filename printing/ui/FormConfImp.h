#pragma once
// TFormConfImp: the paper dialog of the list reports (A4 or A3, portrait or
// landscape). Every report starts at A4 portrait; nothing is remembered.
#include "printing/informe/Informe.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QToolButton;

class TFormConfImp : public QDialog
{
    Q_OBJECT
  public:
    explicit TFormConfImp(QWidget* owner = nullptr);

    // The radio groups' selected item (0 A4 / portrait, 1 A3 / landscape).
    int Papel() const;
    int Orientacion() const;
    void FijaPapel(int item);
    void FijaOrientacion(int item);

  private:
    QWidget* Draw3D1 = nullptr;
    QGroupBox* RGPapel = nullptr;
    QGroupBox* RGOrienta = nullptr;
    QToolButton* fcImageBtn1 = nullptr;
    QToolButton* fcImageBtn2 = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* BotonCancelar = nullptr;
    QButtonGroup* papel_ = nullptr;
    QButtonGroup* orienta_ = nullptr;
};

// The dialog while it is shown, else null.

// The print setup step of a list report: the dialog at A4 portrait, shown
// modally; the page takes the paper and orientation chosen (also after
// Cancel). Returns the report's Tag: 1 when confirmed, else 0.
int PasoConfImp(inf::PaginaInforme& pagina, QWidget* owner);
