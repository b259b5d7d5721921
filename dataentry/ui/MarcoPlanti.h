#pragma once
// The templates window "Configuración de plantillas": choose a template,
// make a new one from the seed, and edit its subject names (with their
// timetable colours) and, per level and course, its subjects with their hours
// and sessions. Modal; the data module's "TarvelPl" points at the template
// shown while it is open.
#include "platform/tablas/Tabla.h"

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MuestraColor;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
namespace entrada {
class TDataMod;
}
namespace plat {
class ModeloTabla;
class RejillaTabla;
} // namespace plat

class TMarcoPlanti : public QDialog
{
    Q_OBJECT
  public:
    TMarcoPlanti(entrada::TDataMod& modulo, const std::filesystem::path& dirPrograma, QWidget* owner);
    ~TMarcoPlanti() override;

    void FormCreate();
    void FormDestroy();
    void cbPlantillasChange();
    void BCrearPlantillaClick();
    void TabNomAsgEnter();
    void TabCursosEnter();
    void TraduceTextos();
    void DBGridPlTitleButtonClick(plat::RejillaTabla* rejilla, int columna);
    void DBGridPlCellChanged();
    void DBGridAsigCurPlEnter();
    void DataSourceNomAsgPlDataChange();
    void DatSourceNivCurPlDataChange();
    void BColorAsigClick();
    void MInsertarClick();
    void MSuprimirLineaClick();
    void Renumera();
    // The navigator of the levels and courses: its search dialog
    // ("wwSearchDialogNivCur") and its bookmark, kept and gone back to.
    void BuscaNivCur();
    void GuardaMarca();
    void VuelveAMarca();

    // The template shown, "" when none could be opened.
    const std::string& PlantillaAbierta() const { return abierta_; }

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    // The window's parts, built in order by the constructor.
    QHBoxLayout* CreaBarra();
    void CreaPaginaNombres();
    void CreaPaginaCursos();
    void CreaNavegador(QHBoxLayout* cabecera);
    void CreaMenu();
    void Conecta();

    void Abre(const std::string& nombre);
    void ListaEnCombo(const std::string& elegida);
    void CambioPagina(int indice);
    void MuestraNivCur();
    void EditaNivCur(const char* campo, const QString& texto);
    void Navega(const std::function<void(plat::Tabla&)>& paso);
    // Runs a table operation; a refusal keeps the row, an engine error is shown.
    bool Seguro(const std::function<void()>& f);

    entrada::TDataMod& m_;
    std::filesystem::path dir_;
    std::string abierta_;
    plat::Marcador marca_; // the navigator's bookmark on TablaNivCurPl
    std::vector<std::unique_ptr<plat::ModeloTabla>> modelos_;
    std::vector<int> suscripciones_;
    bool cargando_ = false;
    int posSplit_[2] = {450, 540};
    bool pendienteSplit_[2] = {true, true};

    QLabel* LPlantilla;
    QComboBox* cbPlantillas;
    QPushButton* BCrearPlantilla;
    QPushButton* BSalir;
    QTabWidget* PageControl;
    QWidget* TabNomAsg;
    QWidget* TabCursos;
    QSplitter* SplitNomAsgPl;
    QSplitter* SplitCursosPl;
    plat::RejillaTabla* DBGridNomAsgPl;
    plat::RejillaTabla* DBGridAsigCurPl;
    plat::RejillaTabla* DBGridNivCurPl;
    QPushButton* BColorAsig;
    MuestraColor* ShapeMuestra;
    MuestraColor* ShapeMuestraSolido;
    QLineEdit* EditNivel;
    QLineEdit* EditCurso;
    QToolButton* NavMarcar;
    QToolButton* NavIrMarca;
    QToolButton* NavBuscar;
    QMenu* PopupMenu;
};

// The template table of the active page; kept after the window closes.
extern plat::Tabla* TablaActualPl;
// The table and field the user last ordered a grid by ("TablaNomAsgPlABREV").
extern std::string CampoOrdenPl;

// The splitter position a page opens at: the stored one, or `defecto` when
// it is below 200.
int PosicionSplitPlantilla(int guardada, int defecto);

// The "Configurar plantillas" command: the window is made, translated by
// `traduce`, shown modally (through `ejecuta` when given) and freed.
void EjecutaConfigurarPlantillas(QWidget* owner, const std::function<void(QWidget*)>& traduce = {},
                                 const std::function<int(QDialog&)>& ejecuta = {});
