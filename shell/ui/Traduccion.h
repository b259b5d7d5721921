#pragma once
// Translation of a window's captions through the language file. Controls carry
// their component names as objectName; each name is a key of the window's
// section (SeccionFormulario of the window's name).
//
// Translated: the window's title, labels, buttons (push, check, radio),
// group boxes, tab pages, menus and actions. Other widgets keep their texts.
// A nested widget that is a window of its own (a QDialog or QMainWindow, a
// widget named "Form..." or "Marco...", or one marked with MarcaFormulario) is
// not walked: it has its own section and is translated on its own.
#include <functional>

class QWidget;

void TraduceFormulario(QWidget* formulario);

// Marks a widget as a window of its own for the walk above.
void MarcaFormulario(QWidget* w);
bool EsFormulario(const QWidget* w);

// Translates every open window again (after a language change): each
// top-level window and each nested window in it, then runs the installed hook
// (the main window refreshes its caption and the frames their grid titles).
void RetraduceVentanas();
using GanchoRetraduccion = std::function<void()>;
GanchoRetraduccion InstalaGanchoRetraduccion(GanchoRetraduccion g);
