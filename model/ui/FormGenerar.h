#pragma once
// The generation dialog: conditions, depth and time limit, the run buttons,
// counters, clocks, status text and the mosaic of the groups' timetables.
//
// A run happens inside the "&Generar" click; the search keeps the dialog
// alive through the platform's pump, so a button or timer tick acts nested
// inside the run. Such handlers only change the run state; nothing closes or
// frees the dialog while a walk is on the stack: a close asked for then waits
// until the walk has returned.
#include "model/InterfazGeneracion.h"
#include "model/ParamGen.h"
#include "model/ui/ServiciosGeneracion.h"
#include "platform/Bombeo.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TNavegadorPresets;

namespace plat {
class Tabla;
}

// The progress mosaic: one row of 3×3-pixel cells per group.
class TCuadritos : public QWidget
{
    Q_OBJECT
  public:
    explicit TCuadritos(QWidget* padre = nullptr);
    // The group slot of each row and the number of cells across.
    void FijaRejilla(std::vector<int> filas, int columnas);
    const std::vector<int>& Filas() const { return filas_; }
    int Columnas() const { return columnas_; }
    // Lays the grid out in its 210 × 141 box (centred when smaller).
    void Dimensiona(int xCaja, int yCaja);
    static constexpr int AnchoCaja = 210;
    static constexpr int AltoCaja = 141;
    static constexpr int Celda = 3;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    std::vector<int> filas_;
    int columnas_ = 0;
};

class TFormGenerar : public QDialog, public modelo::InterfazGeneracion
{
    Q_OBJECT
  public:
    explicit TFormGenerar(QWidget* dueno = nullptr, ServiciosGeneracion servicios = {});
    ~TFormGenerar() override;

    // ---- conditions ----
    void LeeCondiciones() override;
    void CargaCondiciones();
    void AplicaAsistente(const modelo::OpcionesAsistente& o);

    // ---- handlers ----
    void BGenerarClick();
    void BPararClick();
    void BSigSesClick();
    void BSalirClick();
    void CadaSegundo();
    void CBGenAvanzadaClick();
    void BConfGenAvClick();
    void TreeCondicionesToggleCheckbox(QTreeWidgetItem* item);

    // ---- the interface of the run ----
    void MuestraEstado(const modelo::EstadoVisible& e) override;
    void MuestraNiveles(const modelo::NivelesVisibles& n) override;
    void MuestraCombinacionesEncontradas(int n) override;
    void MuestraTexto(const std::string& t) override;
    void MuestraContadores(int actual, int sinColocar) override;
    void MuestraBotones(modelo::BotonesGeneracion b) override;
    void RelojSesion(bool enMarcha) override;
    void RefrescaCuadritos() override;
    void Latido() override;
    int EligeCombinacion() override;
    void LeeTablas() override;
    void AplicaAsistente() override;
    void VaciaIncidencias() override;
    void MuestraDialogo() override;
    void CierraDialogo() override;
    void DespuesDelDialogo() override;
    void SalvaDatos() override;
    int GuardaRespaldo() override;
    void AbreMarcoDatos() override;
    void ActualizaTitulo() override;
    void Pitido() override;

    // True while a walk of the run is on the stack.
    bool Ejecutando() const { return ejecutando_ > 0; }
    modelo::BotonesGeneracion Botones() const { return botones_; }
    plat::Tabla* TablaConfGen() const { return tablaConfGen_.get(); }
    const ServiciosGeneracion& Servicios() const { return servicios_; }

    // Closing waits while a walk runs (see the top of this file).
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void CreaComponentes();
    void PreparaCuadritos();
    void ActualizaRelojes();
    void LeePesosDeTabla();
    // The incidents of the run, when the table holds any.
    void MuestraIncidencias();
    // Runs `f` as a walk of the run: closes asked for meanwhile wait for it.
    template <class F> void ComoRecorrido(F&& f);
    // A close asked for while a walk runs; true when it must wait.
    bool AplazaCierre();

    // ---- components (named as the language file knows them) ----
    QTreeWidget* TreeCondiciones = nullptr;
    QSlider* TrackBarPotencia = nullptr;
    QLabel* LPotencia = nullptr;
    QLabel* TrackBarPotenciaLabel1 = nullptr;
    QSpinBox* EdTiempoMaxSesion = nullptr;
    QLabel* LTiempoLimite = nullptr;
    QLabel* LSinLimite = nullptr;
    QCheckBox* CBGenAvanzada = nullptr;
    QPushButton* BConfGenAv = nullptr;
    TNavegadorPresets* NavegadorConfGen = nullptr;
    QLabel* LCombEncontradas = nullptr;
    QLabel* labCombEncontradas = nullptr;
    QLabel* LMemoriaOcupada = nullptr;
    QLabel* labMemDisp = nullptr;
    QLabel* LSesiones = nullptr;
    QLabel* LTotal = nullptr;
    QLabel* labTotSes = nullptr;
    QLabel* LActual = nullptr;
    QLabel* labActSes = nullptr;
    QLabel* LSinColocar = nullptr;
    QLabel* labSinColSes = nullptr;
    QLabel* labTextoGen = nullptr;
    QLabel* STiempoTotal = nullptr;
    QLabel* OvcClockTotal = nullptr;
    QLabel* STiempoSesActual = nullptr;
    QLabel* OvcClockSesion = nullptr;
    QWidget* CajaCuadritos = nullptr;
    TCuadritos* DGCuadritos = nullptr;
    QPushButton* BGenerar = nullptr;
    QPushButton* BParar = nullptr;
    QPushButton* BSigSes = nullptr;
    QPushButton* BSalir = nullptr;
    QTimer* RelojSegundo = nullptr;
    QLabel* fcLabel2 = nullptr;
    QLabel* labPond = nullptr;
    QLabel* labAlter = nullptr;
    QLabel* labContig = nullptr;
    QLabel* labPrefer = nullptr;
    QLabel* labProhib = nullptr;
    QLabel* labPot = nullptr;

    ServiciosGeneracion servicios_;
    plat::FuncionBomba bombaAnterior_;
    std::unique_ptr<plat::Tabla> tablaConfGen_;
    bool confGenIlegible_ = false; // the presets' table is there and could not be read
    modelo::BotonesGeneracion botones_ = modelo::BotonesGeneracion::Inactivos;
    int ejecutando_ = 0;
    bool cierrePendiente_ = false;
    bool cerrado_ = false;
    long memoriaMostrada_ = -1;
    double segundosSesionMostrados_ = 0;
};

// The generation command: shows the dialog for a run in `modo` with the main
// window `dueno` as owner, runs it and, when it closes, what follows a run.
void GeneraHorarioVentana(modelo::TModoGeneracion modo, QWidget* dueno, const ServiciosGeneracion& servicios);

// The Qt colour of a Windows colour value (0x00BBGGRR).
QColor ColorWindows(int32_t c);
