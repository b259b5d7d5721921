#pragma once
// Step 5, "Tipos": the working course's student types not yet placed, the
// types placed in groups and the connections, with two statistics grids and
// the students behind the selection. The window works on the working copies
// (`tipos2`, `tipgrup2`), made when it opens and written back when it closes.
#include "organiser/Estado.h"
#include "organiser/Tipos.h"
#include "organiser/ui/FormPaso.h"
#include "organiser/ui/VistaAgrupada.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;
class QTableWidget;
class TControlaForm;
class TTiposForm;

// How "&Org. Automática" runs the organisation on the copies the window has
// just written back: the organisation dialog, unless a test installs its own.
// The button stays disabled while this is empty.
using OrganizaAutomaticoFn = std::function<void(TTiposForm&)>;
OrganizaAutomaticoFn& OrganizacionAutomatica();
// The two edit dialogs, installed likewise (modal, freed by the window).
using EdicionTiposFn = std::function<void(TTiposForm&)>;
EdicionTiposFn& EdicionTipos();
EdicionTiposFn& EdicionTipGrup();

class TTiposForm : public TFormPaso
{
    Q_OBJECT
  public:
    // The working course of `owner`'s state, in its database.
    explicit TTiposForm(TControlaForm* owner);
    // A course and database of the caller's (headless tests, benchmarks).
    TTiposForm(QWidget* owner, const organizador::EstadoOrganizador& estado,
               std::string baseDatos = organizador::kBaseDatos);
    ~TTiposForm() override;

    // The step's tables and lists.
    organizador::PasoTipos& Paso() { return *paso_; }
    const organizador::ListasTipos& Listas() const { return paso_->Listas; }
    // The organiser's state: the wizard's, or the window's own copy.
    organizador::EstadoOrganizador& Estado() { return *estado_; }

    // What the edit dialogs take from the views: the selection in the types
    // view, and the group selected in the groups view (none without a
    // selection there). Written here, not in the window's unit: the edit
    // dialogs link to nothing of the window, which reaches them only through
    // the installed commands.
    std::optional<organizador::SeleccionVista> SeleccionTipos() const { return ODBRVTipos->Seleccion(); }
    std::optional<std::string> GrupoSeleccionado() const
    {
        if (!ODBRVTipGrup->Seleccion()) return std::nullopt;
        return ODBRVTipGrup->GrupoSeleccionado();
    }
    // The heights the edit dialogs reckon their place from: the types view,
    // the command bar between the types and the groups, the groups view.
    int AltoVistaTipos() const { return ODBRVTipos->height(); }
    int AltoBarra() const { return Panel7->height(); }
    int AltoVistaGrupos() const { return ODBRVTipGrup->height(); }

    void BRecontarClick();
    // The two moves: students of the selected type into a group, students of
    // the selected placed type or group back to the types.
    void BAbajoClick();
    void BArribaClick();
    void BOrgAutoClick();
    void ODBRVTiposDblClick();
    void ODBRVTipGrupDblClick();
    void CBMostrarComunesClick();
    // A selection in a view (mouse or key released).
    void ODBRVTipGrupSeleccion();
    void ODBRVTiposSeleccion();
    // SELEC of the selected types, for the automatic organisation.
    void ODBRVTiposEnumerate();

    void CuentaDivisiones();
    void CuentaGrupos();
    void ListaAlumnosGrupo();
    void ListaAlumnosTipo();
    // Rereads the three tables into their views; what each view had selected
    // is selected again where it still stands, and the student list follows.
    void RefrescaVistas();

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    // The window's parts, built in order by Construye.
    void Construye();
    void CreaPanelTipos();
    QWidget* CreaBarra(QWidget* padre);
    void CreaPanelGrupos();
    void Conecta();
    void MuestraLista();
    // The wait box with `texto`, `primero`, then everything that follows a
    // change of the copies, the views refreshed.
    void RecalculaConEspera(const QString& texto, const std::function<void()>& primero);
    // Everything that follows a change of the copies, the views refreshed.
    void Recalcula();
    // A move from the selection of `vista`, asked through the move dialog.
    void Traslada(TVistaAgrupada* vista, int tag,
                  bool (organizador::PasoTipos::*mueve)(const organizador::SeleccionVista&,
                                                        const organizador::PreguntaTraslado&));
    template <class F> void Protegido(F&& f);

    QSplitter* DivisionPrincipal = nullptr;
    QSplitter* DivisionInferior = nullptr;
    TVistaAgrupada* ODBRVTipos = nullptr;
    TVistaAgrupada* ODBRVTipGrup = nullptr;
    TVistaAgrupada* ODBRVConex = nullptr;
    QTableWidget* SGTipos = nullptr;
    QTableWidget* SGTipGrup = nullptr;
    QListWidget* ListBoxAlum = nullptr;
    QWidget* Panel7 = nullptr;
    QPushButton* BCalcularTipos = nullptr;
    QPushButton* BTrasladarAbajo = nullptr;
    QPushButton* BTrasladarArriba = nullptr;
    QPushButton* BEditarTipos = nullptr;
    QPushButton* BEditarTipGrup = nullptr;
    QPushButton* BOrgAuto = nullptr;
    QComboBox* OvcViewComboBox1 = nullptr;
    QComboBox* OvcViewComboBox2 = nullptr;
    QCheckBox* CBMostrarComunes = nullptr;
    QCheckBox* CBOpcion = nullptr;
    QCheckBox* CBRepite = nullptr;
    // The lines of ListBoxAlum.
    std::vector<std::string> ListaAlumnos;

    std::unique_ptr<organizador::PasoTipos> paso_;
    // The view whose selection ListBoxAlum lists (null before any).
    TVistaAgrupada* vistaLista_ = nullptr;
    organizador::EstadoOrganizador estadoPropio_;
    organizador::EstadoOrganizador* estado_ = &estadoPropio_;
};
