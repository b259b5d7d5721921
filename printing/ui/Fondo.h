#pragma once
// The gradient panel the printing dialogs lie on ("Draw3D1"), filling `padre`.
class QWidget;

QWidget* PanelDegradado(QWidget* padre);
