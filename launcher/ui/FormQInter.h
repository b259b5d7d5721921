#pragma once
// The launcher's window: starts the timetable generator or the group
// organiser, and offers the update the server names, which it downloads,
// verifies and starts.
#include "launcher/Actualizacion.h"
#include "launcher/Descarga.h"
#include "platform/Procesos.h"

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TFormQInter : public QWidget, private lanzador::InterfazDescarga
{
    Q_OBJECT
  public:
    // Runs the version check before returning, so its message comes before
    // the window shows.
    explicit TFormQInter(QWidget* owner = nullptr);
    ~TFormQInter() override;

    void BHorariosClick();
    void BGruposClick();
    void BSalirClick();
    void BActualizaClick();
    // The download's progress: bytes received so far.
    void IdFTP1Work(std::int64_t hechos);
    void TerminarProcesos();

    // The installer offered (empty until an update is offered).
    const std::string& InstaladorOfrecido() const { return NombreInstalador; }
    // Whether an installer it started is still to be collected.
    bool InstaladoresPendientes() const { return !Instaladores.empty(); }
    // How long the launcher stays after starting a program.
    void FijaEsperaArranque(int ms) { EsperaArranqueMs = ms; }

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void Progreso(std::int64_t hechos, std::int64_t tam) override;
    bool Parar() override { return cerrarTrasDescarga_; }
    void Arranca(const char* programa);
    void Aviso(const std::string& texto);
    void HabilitaBotones(bool si);
    void RecogeInstaladores();

    QWidget* Draw3D1 = nullptr;
    QWidget* fcLabel2 = nullptr;
    QWidget* fcImager2 = nullptr;
    QPushButton* BHorarios = nullptr;
    QPushButton* BGrupos = nullptr;
    QPushButton* BSalir = nullptr;
    QLabel* LActualiza = nullptr;
    QPushButton* BActualiza = nullptr;
    QProgressBar* BarraDescarga = nullptr;

    // The installer offered, the version it was named after, and the size
    // the server reported for it (-1 none).
    std::string NombreInstalador;
    std::string VersionOfrecida;
    std::int64_t TamInstalador = -1;
    // Processes to end before an update. The start buttons leave them empty:
    // the programs they start outlive the launcher.
    plat::Proceso ProcesoHorarios;
    plat::Proceso ProcesoGrupos;
    // The installers started while the launcher stays: each is collected when
    // it ends, so that no finished process lingers under the launcher.
    std::vector<plat::Proceso> Instaladores;
    int EsperaArranqueMs = 2000;

    lanzador::ConfigActualizacion config_;
    bool descargando_ = false;
    bool cerrarTrasDescarga_ = false;
    QTimer* recogida_ = nullptr;
};
