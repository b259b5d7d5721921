#pragma once
// The organiser's window background: a gradient from light blue down to the
// money green of the window colour, under every control.
#include <QFont>
#include <QWidget>

class PanelDegradado : public QWidget
{
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent* e) override;
};

// The small print of the windows' explanatory texts.
QFont TextoPequeno();
