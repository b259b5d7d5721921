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

class QTextEdit;

// A window's explanatory text ("RichEdit1"): read-only, out of the tab
// order, in small print wrapped to the box.
QTextEdit* TextoExplicativo(QWidget* padre, const QRect& geometria, const QString& texto);
