#pragma once
// The "Pr/Gr/As" page: the cross table of teachers, groups and subjects with
// the row of editors of the current cell's line above it. A view over
// CuadroPGA; the lines go back to asig.dbf when the page is left.
#include "dataentry/CuadroPGA.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QTableView;
namespace entrada {
class TDataMod;
}
class ModeloPGA;

class TablaCruzada : public QWidget
{
    Q_OBJECT

  public:
    TablaCruzada(entrada::TDataMod& modulo, QWidget* padre);
    ~TablaCruzada() override;

    // The page is shown: teachers in rows, groups in columns, lists and table afresh.
    void TabPGAShow();
    void MuestraCuadroPGA();
    entrada::CuadroPGA& Cuadro() { return cuadro_; }
    // The table of cells (the frame gives it its pop-up of cell commands).
    QTableView* Vista() const { return tabla_; }
    int FilaPGA() const { return fila_; }
    int ColumnaPGA() const { return columna_; }
    // Loads the editors from a cell and makes it the current one.
    void ActiveCellChanged(int fila, int columna);
    // Commits the editors into the current cell.
    void DoneEdit();
    void OtraAsig();
    void NuevaAsig();
    // The cell commands at the current cell.
    void Corta();
    void Copia();
    void Pega();
    void Borra();

    // Called after the current cell changed (side panel) and when its
    // line may be cut, copied or deleted; and after any change of the data.
    void CeldaCambiada(std::function<void()> f) { celdaCambiada_ = std::move(f); }
    void ComandosCelda(std::function<void(bool conLinea)> f) { comandosCelda_ = std::move(f); }
    void DatosCambiados(std::function<void()> f) { datosCambiados_ = std::move(f); }

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    void EligeEje(bool filas, int tag);
    void PonEditores(const entrada::EditoresPGA& e);
    entrada::EditoresPGA LeeEditores() const;
    void SalidaCombo(QComboBox* combo);
    void Redibuja();
    QComboBox* ComboDe(char tipo) const;

    entrada::TDataMod& m_;
    entrada::CuadroPGA cuadro_;
    std::function<void()> celdaCambiada_;
    std::function<void(bool conLinea)> comandosCelda_;
    std::function<void()> datosCambiados_;
    ModeloPGA* modelo_ = nullptr;
    QTableView* tabla_ = nullptr;
    QButtonGroup* filas_ = nullptr;
    QButtonGroup* columnas_ = nullptr;
    QComboBox *asig_ = nullptr, *prof_ = nullptr, *grup_ = nullptr, *aula_ = nullptr, *activ_ = nullptr,
              *tipo_ = nullptr, *nivelcon_ = nullptr;
    QLineEdit *nalum_ = nullptr, *edificio_ = nullptr, *nhoras_ = nullptr, *sesi_ = nullptr, *ncon_ = nullptr,
              *nconflex_ = nullptr, *sesicon_ = nullptr;
    int fila_ = 1, columna_ = 1;
    int filaOrigen_ = -1, columnaOrigen_ = -1;
    bool arrastrando_ = false;
    bool cargando_ = false;
};
