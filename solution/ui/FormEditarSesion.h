#pragma once
// The modal session editor "Editar": the edited session with the subject
// lines of its connection and their distribution, the choice of another
// session, the reassignment of an unplaced one, the split of a multiple
// session; and the free text of the cell the dialog was opened on. What it
// changes is plain code (solution/InfoSesion.h); this gathers texts.
#include "model/FormatoCelda.h"
#include "model/Modelo.h"
#include "solution/ui/ControlesSesion.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QTabWidget;
class TMiniRejillaConex;
namespace plat {
class ModeloTabla;
class RejillaTabla;
} // namespace plat

class TFormEditarSesion1 : public QDialog, private EstadoVentanaSesion
{
    Q_OBJECT

  public:
    explicit TFormEditarSesion1(QWidget* owner = nullptr);
    ~TFormEditarSesion1() override;
    // What it shows and the cell it stands on, to look at; the window it
    // was opened from sets the view's kind of entity and the cell.
    const EstadoVentanaSesion& Estado() const { return *this; }
    using EstadoVentanaSesion::FijaCelda;
    using EstadoVentanaSesion::FijaEntidades;

    void PreparaEditor();
    void TraduceEditor();
    void MuestraSesionEditor();
    void MuestraTextoEditor();
    void AplicaReasignacionEditor();

    void DataSourceAsigEditSesDataChange();
    void BOtraSesionClick();
    void BOtraAsigClick();
    void BLimpiarClick();
    void BDisgregarClick();
    void BCerrarClick();
    void BOKTextosClick();

    QTabWidget* PageControl() const { return pagina_; }
    plat::RejillaTabla* Rejilla() const { return lineas_; }
    plat::ModeloTabla* Modelo() const { return modelo_.get(); }
    TMiniRejillaConex* Distribucion() const { return distribucion_; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void CreaTabSesion();
    void CreaLineas(QWidget* padre);
    void CreaTabTexto();

    QTabWidget* pagina_ = nullptr;
    PestanaSesion sesion_;
    QLabel *labSesion_ = nullptr, *labTipo_ = nullptr; // the editor's own values
    plat::RejillaTabla* lineas_ = nullptr;
    std::unique_ptr<plat::ModeloTabla> modelo_;
    TMiniRejillaConex* distribucion_ = nullptr;
    QPushButton *bOtra_, *bLimpiar_, *bBuscar_, *bCerrar_, *bDisgregar_, *bAyuda_;
    PestanaTexto texto_;
    QPushButton *bOK_, *bCancelar_;
    int idPosicionado_ = -1; // the line the editor put the table on
};

// The editor on a cell of a solution window's view, modal; freed on return.
void EjecutaEditorSesion(QWidget* dueno, modelo::TTipoEntidades tipo, int entidad, int dia, int hueco,
                         const std::function<void(QWidget*)>& traduce);
