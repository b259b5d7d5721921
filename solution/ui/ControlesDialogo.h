#pragma once
// Small pieces shared by the solution editor's dialogs.
#include <QDialog>

#include <string>
#include <utility>
#include <vector>

namespace entrada {
class TDataMod;
}
class TComboBusqueda;
namespace plat {
class Tabla;
}

class QBoxLayout;
class QLabel;
class QPushButton;

// A label named `nombre` with a Windows-1252 text.
QLabel* EtiquetaDialogo(const char* nombre, const char* texto, QWidget* padre);

// "OK" (default, modal result 1) and "Cancelar" (modal result 2) at the
// right end of a new row of `raiz`.
void BotonesOKCancelar(QDialog* dialogo, QBoxLayout* raiz, QPushButton*& ok, QPushButton*& cancelar);

// A lookup over a list table of the data module (none without a module) by
// its ABREV, with `columnas` beside it and the list's caption from the
// language file.
TComboBusqueda* ComboBusquedaDialogo(const char* nombre, plat::Tabla entrada::TDataMod::*tabla,
                                     std::vector<std::pair<std::string, int>> columnas, const char* clave,
                                     const char* titulo, QWidget* padre);
