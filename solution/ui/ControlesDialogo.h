#pragma once
// Small pieces shared by the solution editor's dialogs.
#include <QDialog>

class QBoxLayout;
class QLabel;
class QPushButton;

// A label named `nombre` with a Windows-1252 text.
QLabel* EtiquetaDialogo(const char* nombre, const char* texto, QWidget* padre);

// "OK" (default, modal result 1) and "Cancelar" (modal result 2) at the
// right end of a new row of `raiz`.
void BotonesOKCancelar(QDialog* dialogo, QBoxLayout* raiz, QPushButton*& ok, QPushButton*& cancelar);
