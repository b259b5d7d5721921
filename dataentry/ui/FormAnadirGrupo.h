#pragma once
// "Añadir grupo": groups composed from a template, one at a time, and written
// with their subject lines; the groups of the data set in a grid beside, to
// load one again or delete it. The work is AnadirGrupo's; the dialog shows
// its lists and passes on the user's choices. The data frame reads the
// tables into the model when the dialog closes.
#include "dataentry/AnadirGrupo.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
namespace entrada {
class TDataMod;
}
class NavegadorTabla;
namespace plat {
class ModeloTabla;
class RejillaTabla;
} // namespace plat

class TFormAnadirGrupo : public QDialog
{
    Q_OBJECT
  public:
    TFormAnadirGrupo(entrada::TDataMod& modulo, const std::filesystem::path& dirPrograma, QWidget* owner);
    ~TFormAnadirGrupo() override;

    void FormCreate();
    void cbPlantillasChange();
    void wwDBLookupComboNivCurChange();
    void EdGrupoChange();
    void EdAbrevChange();
    void SBDerClick();
    void SBDerTodoClick();
    void SBIzqClick();
    void SIzqTodoClick();
    void BCrearGrupoClick();
    void wwDBGridGruposRowChanged();
    void TraduceTextos();

    entrada::AnadirGrupo& Motor() { return motor_; }

  private:
    // The dialog's parts, built in order by the constructor.
    QHBoxLayout* CreaArriba();
    QWidget* CreaPanelGrupo();
    QHBoxLayout* CreaAbajo();
    void AbreListas();
    void EligePlantilla();
    void Conecta();

    void CargaListas(const std::string& abrev);
    void MuestraListas();
    void MuestraNivelCurso(const entrada::NivelCurso& nc);
    void TerminaEdicion();

    entrada::TDataMod& m_;
    std::filesystem::path dir_;
    entrada::AnadirGrupo motor_;
    std::vector<entrada::NivelCurso> niveles_;
    std::unique_ptr<plat::ModeloTabla> modeloLista_, modeloGrupos_;
    std::vector<plat::Tabla*> abiertas_; // list tables this dialog opened for its lookups
    bool cargando_ = false;

    QComboBox* cbPlantillas;
    QComboBox* wwDBLookupComboNivCur;
    QLabel* lnivelcur;
    QLineEdit* EdTurno;
    QLineEdit* EdGrupo;
    QLineEdit* EdAbrev;
    QPushButton* BCrearGrupo;
    QPushButton* BSalir;
    QLabel* LExplicacion;
    QTableWidget* SGOptativas;
    QToolButton* SBDer;
    QToolButton* SBDerTodo;
    QToolButton* SBIzq;
    QToolButton* SIzqTodo;
    plat::RejillaTabla* DBGridAsigGrup;
    NavegadorTabla* NavegadorAsigGrup;
    plat::RejillaTabla* wwDBGridGrupos;
    NavegadorTabla* NavegadorGrupos;
};

// The data frame's "Añadir Grupo (desde plantilla)": the dialog is made on
// the program folder's templates, translated by `traduce`, shown modally
// (through `ejecuta` when given) and freed.
void EjecutaAnadirGrupo(QWidget* owner, const std::function<void(QWidget*)>& traduce = {},
                        const std::function<int(QDialog&)>& ejecuta = {});
