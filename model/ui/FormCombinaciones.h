#pragma once
// The browser of the change combinations the advanced search found for one
// ring: the moves of the shown combination with its valuation figures,
// navigation, the change viewer, and the decision (apply the shown one, none,
// or stop the run).
#include "model/ui/ServiciosGeneracion.h"

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;
class QTableWidget;

class TFormCambios : public QDialog
{
    Q_OBJECT
  public:
    explicit TFormCambios(QWidget* dueno = nullptr, ServiciosGeneracion servicios = {});
    ~TFormCambios() override;

    // Keeps the (translated) captions of the two counters and shows the
    // number of combinations; run once, after the window is translated.
    void PreparaTextos();
    // Row 0 of the grid: the headings from the language file.
    void Encabezados();

    void BAnteriorClick();
    void BSiguienteClick();
    void BPrimeraClick();
    void BUltimaClick();
    void BVerCambiosClick();
    void BSalvarEstadoClick();

    // The shown grid cell as text ("" when empty).
    std::string Celda(int fila, int columna) const;

    // Fills the figures and the grid for CombinacionActual.
    void MuestraCombinacion();
    // The next grid row to write: one past the last move shown.
    int SiguienteFila() const { return Fila; }

  protected:
    void reject() override;

  private:
    QTableWidget* StringGridCambios = nullptr;
    QWidget* PanelCabecera = nullptr;
    QWidget* PanelDerecho = nullptr;
    QLabel* LValoracion = nullptr;
    QLabel* labValor = nullptr;
    QLabel* LHuecos = nullptr;
    QLabel* LTotal = nullptr;
    QLabel* LMedia = nullptr;
    QLabel* labHuecosp = nullptr;
    QLabel* labHuecospm = nullptr;
    QLabel* LOtras = nullptr;
    QLabel* label4 = nullptr;
    QLabel* label5 = nullptr;
    QLabel* labxp = nullptr;
    QLabel* labpp = nullptr;
    QLabel* LAlternas = nullptr;
    QLabel* labAlter = nullptr;
    QLabel* LPonderacion = nullptr;
    QLabel* labPonder = nullptr;
    QLabel* LCombinaciones = nullptr;
    QLabel* LActual = nullptr;
    QPushButton* BAnterior = nullptr;
    QPushButton* BSiguiente = nullptr;
    QPushButton* BPrimera = nullptr;
    QPushButton* BUltima = nullptr;
    QPushButton* BPoner = nullptr;
    QPushButton* BNoPoner = nullptr;
    QPushButton* BAlto = nullptr;
    QPushButton* BVerCambios = nullptr;
    QPushButton* BSalvarEstado = nullptr;

    // The captions of LCombinaciones and LActual as translated.
    std::string TextoCombinaciones;
    std::string TextoActual;
    int Fila = 1;

    ServiciosGeneracion servicios_;
};

// Shows the combinations of Combinaciones (best first) and answers the index
// to apply, -1 to apply none or -2 to stop the run.
int EligeCombinacionVentana(QWidget* dueno, const ServiciosGeneracion& servicios);
