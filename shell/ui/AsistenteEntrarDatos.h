#pragma once
// The data-entry wizard: a small frameless guide, always on top, that leads
// the user through entering a school's data in nine steps. Each step shows
// one instruction and brings one page of the data frame to the front while
// the others are hidden; the main window shows only its data panel, without
// menu or tool bar, until the guide goes (by "Cerrar", or with the frame).
#include "shell/ui/GuiaDatos.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;

class TFormAsistenteEntrarDatos : public QWidget
{
    Q_OBJECT
  public:
    // A window of its own over `owner`, leading through `marco`'s pages.
    TFormAsistenteEntrarDatos(QWidget* owner, QWidget* marco, InterfazGuiaDatos& principal);
    ~TFormAsistenteEntrarDatos() override;

    void OcultarPestanas();
    void RestaurarPestanas();
    void MostrarPaso();

    void BAnteriorClick();
    void BSiguienteClick();
    void BCerrarClick();

    // The step shown (1..9), and a step shown at once.
    int Paso() const { return paso_; }
    void IrAPaso(int paso);

    // The steps' page of the data frame, text key and built-in text.
    struct DefPaso
    {
        entrada::PaginaMarco pagina;
        const char* clave;
        const char* texto;
        int ayuda;
    };
    static const DefPaso Pasos[9];

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    // The main window back as it was before the guide, once.
    void Restaura();
    // The main window's menu, tool bar and data-and-solution layout back.
    void DevuelveVentana();

    int paso_ = 1;
    // Where the mouse went down on the guide, in screen coordinates.
    int XRaton = 0, YRaton = 0;
    QWidget* Draw3D1;
    QLabel* LTitulo;
    QLabel* LTexto;
    QPushButton* BAnterior;
    QPushButton* BSiguiente;
    QPushButton* BAyuda;
    QPushButton* BCerrar;
    InterfazGuiaDatos* principal_;
    QPointer<QWidget> marco_;
    bool oculto_ = false;
    std::vector<entrada::PaginaMarco> ocultasAntes_;
};
