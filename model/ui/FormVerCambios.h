#pragma once
// The change viewer: one change combination shown as small timetables of
// every teacher, group and room its moves touch, each cell coloured by whether
// a move leaves it (lime), enters it (aqua) or both (yellow), with the
// timetable as it would be after the moves.
#include "model/ResultadoModal.h"

#include <QDialog>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;

// Kinds of the touched entities, as the grids' Tag counts them.
enum TipoEntidadCambio : int { CambioProfesor = 0, CambioGrupo = 1, CambioAula = 2 };

// How a move concerns a cell of an entity.
struct CambioEnCelda
{
    bool origen = false;  // a move's ring of the entity leaves it
    bool destino = false; // a move's ring of the entity enters it
};

// The session of the shown combination that enters `celda` of the entity,
// -2 when one only leaves it, -1 when no move concerns it.
int BuscaCambioEnCelda(int tipo, int entidad, int celda);
CambioEnCelda CambiosEnCelda(int tipo, int entidad, int celda);

class TFormVerCambios;

// Where the viewer was opened from: the placement report shows only the
// decision on its one combination; the combination browser, navigation too.
enum class OrigenVerCambios : int { Ninguno = 0, Informe = 1, Navegador = 2 };

// One generated grid: days across, hours down.
class TRejillaCambios : public QWidget
{
    Q_OBJECT
  public:
    TRejillaCambios(int tipo, int entidad, QWidget* padre);
    int Tipo() const { return tipo_; }
    int Entidad() const { return entidad_; }
    // entity + 1000 (teacher), 2000 (group), 3000 (room)
    int Tag() const { return entidad_ + 1000 * (tipo_ + 1); }

    // Geometry shared by every grid of a window.
    static int AnchoRejilla();
    static int AltoRejilla();
    static int AltoFila();
    // The rectangle of data cell (dia, hora).
    static QRect RectCelda(int dia, int hora);

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    int tipo_;
    int entidad_;
};

class TFormVerCambios : public QDialog
{
    Q_OBJECT
  public:
    explicit TFormVerCambios(QWidget* dueno = nullptr);

    void FijaOrigen(OrigenVerCambios origen) { origen_ = origen; }
    OrigenVerCambios Origen() const { return origen_; }

    void Actualiza();
    void FormActivate();
    void FormResize();
    void BAnteriorClick();
    void BSiguienteClick();
    void BPrimeraClick();
    void BUltimaClick();
    void BPonerDesplazadasClick() {}

    // Entity indices shown per kind, in index order.
    const std::vector<int>& Lista(int tipo) const { return listas_[tipo]; }
    const std::vector<TRejillaCambios*>& Rejillas(int tipo) const { return rejillas_[tipo]; }
    const std::vector<QLabel*>& Captions(int tipo) const { return captions_[tipo]; }

    static constexpr int MaxPorTipo = 100;

  protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void reject() override;

  private:
    void PreparaRejilla(TRejillaCambios* rejilla, QLabel* caption);
    void Navega(int combinacion);

    QWidget* PanelCabecera = nullptr;
    QPushButton* BPoner = nullptr;
    QPushButton* BNoPoner = nullptr;
    QPushButton* BAlto = nullptr;
    QPushButton* BPonerDesplazadas = nullptr;
    QPushButton* BAnterior = nullptr;
    QPushButton* BSiguiente = nullptr;
    QPushButton* BPrimera = nullptr;
    QPushButton* BUltima = nullptr;
    QLabel* LCombinaciones = nullptr;
    QLabel* LNCombinaciones = nullptr;
    QLabel* LActual = nullptr;
    QLabel* LNActual = nullptr;
    QTabWidget* PestanasCambios = nullptr;
    QScrollArea* ScrollBox[3] = {};
    QWidget* DrawGrid1 = nullptr;

    OrigenVerCambios origen_ = OrigenVerCambios::Ninguno;
    std::vector<int> listas_[3];
    std::vector<TRejillaCambios*> rejillas_[3];
    std::vector<QLabel*> captions_[3];
};
