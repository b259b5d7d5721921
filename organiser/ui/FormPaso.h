#pragma once
// What every step window of the wizard shares: its place under the wizard's
// bar, and the modeless step window that keeps to it.
#include <QWidget>

// Step windows work under the wizard's bar: left 0, their frame (title bar
// included) starting where the bar's frame ends (at 60 while there is no
// bar), and reaching down to 25 pixels above the screen's foot.
void ColocaBajoBarra(QWidget* ventana);

// A modeless step window: a window of its own, owned by the wizard, that
// places itself under the bar every time it is activated.
class TFormPaso : public QWidget
{
    Q_OBJECT
  public:
    explicit TFormPaso(QWidget* duenio);

  protected:
    bool event(QEvent* e) override;
};
