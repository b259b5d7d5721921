#pragma once
// The organiser's main window: the step wizard. A small window at the top
// left of the screen, always on top, that leads the user step by step (data
// folder, course, students, subjects of the course, groups, students again,
// export) and holds what the whole organiser shares: the state, the database
// "Grupos" on the data folder in use and the target of the grids' line menu.
#include "organiser/Estado.h"
#include "organiser/Pasos.h"
#include "platform/Mensajes.h"
#include "platform/qt/Ayuda.h"
#include "platform/tablas/Tabla.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTextEdit;

class TBuscarRejilla;
class TDialogosRejilla;
namespace plat {
class RejillaTabla;
}

class TControlaForm : public QWidget
{
    Q_OBJECT
  public:
    explicit TControlaForm(QWidget* owner = nullptr);
    ~TControlaForm() override;

    // The database "Grupos" on the data folder in use (closed while none is).
    plat::BaseDatos& Database() { return database_; }
    // Folders, step, working course, NActual: read by every window and the engine.
    organizador::EstadoOrganizador& Estado() { return estado_; }
    const organizador::EstadoOrganizador& Estado() const { return estado_; }
    // How help pages are opened (empty: the desktop's browser).
    void FijaNavegador(plat::AbreUrl abre) { AbreNavegador = std::move(abre); }

    void BSiguienteClick();
    void BAnteriorClick();
    void BIrAClick();
    void BAyudaClick();
    void Salir1Click();
    // The step items of "Ir a ...".
    void MenuPasoClick(const organizador::ItemMenuPaso& item);
    void Salvardatoscomo1Click();

    // Leaves the current step (its window is closed and freed) and opens it.
    void CierraPaso();
    void AbrePaso();
    plat::Respuesta MemInsuf(const std::string& donde);

    // The window of the current step (null at step 0 or once freed).
    QWidget* VentanaPaso() const { return ventanaPaso_; }

    // The table the line menu acts on: set by the grid that has the focus,
    // forgotten as soon as the window that owns it goes. `campos`: the fields
    // its window presents (empty = all), which make its layout for the
    // recovery of lines.
    void FijaTablaActiva(plat::Tabla* tabla, QObject* duenio, std::vector<std::string> campos = {});
    plat::Tabla* TablaActiva() const;
    // An editing grid carries the line menu; the one that got the focus last
    // is the one the search, locate and filter dialogs act on.
    void PonMenuLineas(plat::RejillaTabla& r) const;
    void FijaRejillaActiva(plat::RejillaTabla* r);
    plat::RejillaTabla* RejillaActiva() const;
    // The search dialog, once opened (hidden, not freed, when closed).
    TBuscarRejilla* DialogoBuscar() const;

    // The line menu's commands on the active table.
    void InsertaClick();
    void SuprimeClick();
    void RecuperaClick();

  protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    template <class F> void SobreTablaActiva(F&& f);
    void Transita(const organizador::Transicion& t);
    // The introduction (labels, text, buttons low) or the bar along the top.
    void Disposicion(bool introduccion);
    void TrasDatos();

    QWidget* Draw3D1 = nullptr;
    QLabel* LabVelmora = nullptr;
    QLabel* LabVersion = nullptr;
    QTextEdit* Explicacion = nullptr;
    QPushButton* BAnterior = nullptr;
    QPushButton* BSiguiente = nullptr;
    QPushButton* BIrA = nullptr;
    QPushButton* BAyuda = nullptr;
    QPushButton* BSalir = nullptr;
    QMenu* PopupMenuControla = nullptr; // the steps of "Ir a ...", "Salvar datos como", "Salir"
    QAction* Salvardatoscomo1 = nullptr;
    QAction* Salir1 = nullptr;
    // The line menu of every editing grid: it acts on TablaActiva().
    QMenu* MenuLineas = nullptr;
    QAction* Inserta = nullptr;
    QAction* Suprime = nullptr;
    QAction* Recupera = nullptr;
    // Below them, the grid's search, locate and filter dialogs, on the grid
    // that last had the focus.
    QAction* Buscar = nullptr;
    QAction* Localizar = nullptr;
    QAction* Filtrar = nullptr;
    TDialogosRejilla* Dialogos = nullptr;

    plat::BaseDatos database_;
    organizador::EstadoOrganizador estado_;
    plat::AbreUrl AbreNavegador;
    // The line-recovery table, kept by the wizard for the whole run.
    std::unique_ptr<plat::Tabla> TablaDeposito;

    QPointer<QWidget> ventanaPaso_;
    plat::Tabla* tablaActiva_ = nullptr;
    QPointer<QObject> duenioTabla_;
    std::vector<std::string> camposActiva_;
};

// The wizard while it exists.
