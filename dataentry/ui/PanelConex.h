#pragma once
// The connection distribution panel: the matrix of the current connection,
// drawn cell by cell, with the drag of blocks, the arrangement buttons, the
// day and hour of the current cell's session and the connection's colours.
// Its state and commands are plain (dataentry/DistriConex.h); this is the
// window over them.
#include "dataentry/ui/FormColor.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
namespace plat {
class Tabla;
}

// The matrix grid: grid column 0 the row labels, row 0 the column numbers,
// row 1 the block row, rows 2.. the matrix rows.
class RejillaConex : public QWidget
{
    Q_OBJECT

  public:
    static constexpr int Celda = 14, Linea = 2;
    explicit RejillaConex(QWidget* padre);
    // Size from the shown connection.
    void Dimensiona();
    int Fila() const { return fila_; }
    int Columna() const { return columna_; }
    void FijaCelda(int fila, int columna);
    // Grid row and column at a point, the matrix column under the mouse.
    int FilaEn(int y) const;
    int ColumnaEn(int x) const;
    static int ColumnaMatriz(int x);
    QRect Rectangulo(int fila, int columna) const;

    // The current cell moved; the mouse went down, and up, at column x.
    void AlMoverCelda(std::function<void()> f) { alMoverCelda_ = std::move(f); }
    void AlPulsar(std::function<void(int x)> f) { alPulsar_ = std::move(f); }
    void AlSoltar(std::function<void(int x)> f) { alSoltar_ = std::move(f); }

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

  private:
    int Alto(int fila) const;
    int filas_ = 0, columnas_ = 0;
    int fila_ = 2, columna_ = 1;
    std::function<void()> alMoverCelda_;
    std::function<void(int x)> alPulsar_, alSoltar_;
};

class TFormDistriConex : public QWidget
{
    Q_OBJECT

  public:
    TFormDistriConex(plat::Tabla& conex, QWidget* padre);

    // Shows connection n (its number; above 999 none).
    void MuestraConexion(int n);
    // The samples from the connection table's current row.
    void MuestraColores();
    // Which buttons a plain or flexible connection offers.
    void MuestraBotones(bool flexible);
    void MuestraDiaHora();

    void BActDistribSesClick();
    void BOtraClick();
    void BOtra2Click();
    void CBFijarConexClick();
    void BColorConexClick();

    RejillaConex* Rejilla() const { return rejilla_; }
    // Called after the matrix was rebuilt, with the solution windows to refresh.
    void TrasRedistribuir(std::function<void()> f) { trasRedistribuir_ = std::move(f); }
    // Called after "Color" changed the connection's colours (the data grid repaints).
    void TrasColor(std::function<void()> f) { trasColor_ = std::move(f); }

  private:
    plat::Tabla& t_;
    std::function<void()> trasRedistribuir_;
    std::function<void()> trasColor_;
    QWidget* cabecera_ = nullptr;
    RejillaConex* rejilla_ = nullptr;
    QScrollArea* desliza_ = nullptr;
    QLabel* diaHora_ = nullptr;
    QPushButton* otra_ = nullptr;
    QPushButton* otra2_ = nullptr;
    QCheckBox* fijar_ = nullptr;
    MuestraColor* muestra_ = nullptr;
    MuestraColor* solida_ = nullptr;
};
