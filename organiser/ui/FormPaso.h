#pragma once
// What every step window of the wizard shares: its place under the wizard's
// bar, and the modeless step window that keeps to it.
#include <QWidget>

// Step windows work under the wizard's bar: top 60, left 0, as tall as the
// screen less 85 pixels.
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
