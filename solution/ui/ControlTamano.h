#pragma once
// Moves and resizes one control of a window at run time, as a designer does:
// a press on a control whose "Tag" property is not 0 makes it the target
// (drawn with a frame and handles); dragging its inside moves it, dragging
// within a few pixels of its right or bottom edge resizes it. Controls that
// may only be resized (the cell panel) are marked with FijaSoloTamano.
#include <QPointer>
#include <QWidget>

class TControlTamano : public QWidget
{
    Q_OBJECT
  public:
    // `area`: the widget the frame is drawn over (it holds every control watched).
    explicit TControlTamano(QWidget* area);

    // Watches a control: presses on it may select, move or resize it.
    void Vigila(QWidget* control, bool soloTamano = false);
    QWidget* Objetivo() const { return objetivo_; }
    // A control whose tag is 0 cannot become the target; false then.
    bool FijaObjetivo(QWidget* control);
    void QuitaObjetivo();
    // Redraws the frame after the target changed size from outside.
    void Sigue();

    static constexpr int Borde = 5; // pixels of the resize zone
    static constexpr int Minimo = 4;

  signals:
    void ObjetivoCambiado(QWidget* objetivo);
    void Movido(QWidget* objetivo);

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

  private:
    enum Modo { Nada, Mueve, Derecha, Abajo, Esquina };
    QPointer<QWidget> objetivo_;
    Modo modo_ = Nada;
    QPoint inicio_;
    QRect geometriaInicial_;
};
