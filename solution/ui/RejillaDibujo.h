#pragma once
// The draw grid of every timetable view and distribution mini-grid: a fixed
// title row and column (or none), cells sized by TGeometriaRejilla, a draw
// hook called for the visible cells only and hooks for the mouse and keys.
// It keeps its own current cell visible but draws no selection: what marks
// the current cell is up to the draw hook.
#include "solution/GeometriaRejilla.h"

#include <QAbstractScrollArea>

#include <functional>
#include <utility>

class TRejillaDibujo : public QAbstractScrollArea
{
    Q_OBJECT
  public:
    explicit TRejillaDibujo(QWidget* padre = nullptr);

    // Change the geometry through this, then call Actualiza.
    solucion::TGeometriaRejilla& Geometria() { return g_; }
    const solucion::TGeometriaRejilla& Geometria() const { return g_; }
    // Fits the scroll bars to the geometry and repaints.
    void Actualiza();

    int Columna() const { return g_.Columna(); }
    int Fila() const { return g_.Fila(); }
    // Moves the current cell (bounded to the data cells) and shows it.
    void FijaActual(int columna, int fila);

    // The hooks, each replacing the one before.
    // Called once before the cells of a paint.
    void AlEmpezarPintura(std::function<void()> f) { alEmpezarPintura_ = std::move(f); }
    // Draws one cell: grid lines are painted before, cells in row order and
    // without clipping, so a cell may paint over the lines around it.
    void AlDibujarCelda(std::function<void(QPainter&, int columna, int fila, const QRect&)> f)
    {
        alDibujarCelda_ = std::move(f);
    }
    // Mouse hooks. A left press moves the current cell first.
    void AlPulsar(std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, QPoint)> f)
    {
        alPulsar_ = std::move(f);
    }
    void AlSoltar(std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, QPoint)> f)
    {
        alSoltar_ = std::move(f);
    }
    // A double click, followed by the press that belongs to it.
    void AlDobleClic(std::function<void()> f) { alDobleClic_ = std::move(f); }
    // Key hooks: the key-down hook runs before the grid's own step and may
    // clear the key (0) to keep the grid from stepping; key-up runs once per
    // real release, not for the auto-repeat.
    void AlPulsarTecla(std::function<void(int& tecla, Qt::KeyboardModifiers)> f)
    {
        alPulsarTecla_ = std::move(f);
    }
    void AlSoltarTecla(std::function<void(int tecla, Qt::KeyboardModifiers)> f)
    {
        alSoltarTecla_ = std::move(f);
    }
    // Asked before the current cell moves; false keeps it where it is.
    void AlSeleccionarCelda(std::function<bool(int columna, int fila)> f)
    {
        alSeleccionarCelda_ = std::move(f);
    }
    // True while the mouse (not a key) is moving the current cell.
    bool SeleccionConRaton() const { return raton_; }

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }

  private:
    void Pulsa(QMouseEvent* e);
    bool Selecciona(int columna, int fila);
    void AjustaBarras();

    solucion::TGeometriaRejilla g_;
    std::function<void()> alEmpezarPintura_;
    std::function<void(QPainter&, int, int, const QRect&)> alDibujarCelda_;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, QPoint)> alPulsar_, alSoltar_;
    std::function<void()> alDobleClic_;
    std::function<void(int&, Qt::KeyboardModifiers)> alPulsarTecla_;
    std::function<void(int, Qt::KeyboardModifiers)> alSoltarTecla_;
    std::function<bool(int, int)> alSeleccionarCelda_;
    bool ajustando_ = false;
    bool raton_ = false;
};
