#pragma once
// What the organiser's windows share: their background, a gradient from
// light blue down to the money green of the window colour under every
// control; their explanatory text; their buttons placed by hand.
#include <QColor>
#include <QFont>
#include <QWidget>

// Paints the background on `w` (from its paintEvent).
void PintaDegradado(QWidget& w);

class PanelDegradado : public QWidget
{
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent* e) override;
};

class QLabel;
class QPushButton;
class QTextEdit;

// `w` filled with `color` under its children.
void FondoDeColor(QWidget& w, const QColor& color);
// A label named `nombre` in the organiser's navy.
QLabel* EtiquetaAzul(QWidget* padre, const char* nombre, const QString& texto);

// A button named `nombre` at `r` on `padre`.
QPushButton* BotonEn(QWidget* padre, const char* nombre, const QString& texto, const QRect& r);

// A window's explanatory text ("RichEdit1"): read-only, out of the tab
// order, in small print wrapped to the box.
QTextEdit* TextoExplicativo(QWidget* padre, const QRect& geometria, const QString& texto);
