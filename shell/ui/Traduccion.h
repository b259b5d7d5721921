#pragma once
// Translation of a window's captions through the language file. Controls carry
// their component names as objectName; each name is a key of the window's
// section (SeccionFormulario of the window's name).
//
// Translated: the window's title, labels, buttons (push, check, radio),
// group boxes, tab pages, menus and actions. Other widgets keep their texts.
// A nested widget that is a window of its own (a QDialog or QMainWindow, a
// widget named "Form..." or "Marco...") is
// not walked: it has its own section and is translated on its own.
#include <functional>
#include <string>
#include <vector>

class QWidget;

void TraduceFormulario(QWidget* formulario);

// What TraduceFormulario would look up in a window, with the captions it
// shows now (Windows-1252): the window's own caption first.
struct TextoFormulario
{
    std::string seccion;
    std::string clave;
    std::string texto;
};
std::vector<TextoFormulario> TextosFormulario(QWidget* formulario);
// The windows nested in `w` that are translated on their own, outermost first.
std::vector<QWidget*> FormulariosAnidados(QWidget* w);

bool EsFormulario(const QWidget* w);

// Translates every open window again (after a language change): each
// top-level window and each nested window in it, then runs the installed hook
// (the main window refreshes its caption and the frames their grid titles).
void RetraduceVentanas();
using GanchoRetraduccion = std::function<void()>;
GanchoRetraduccion InstalaGanchoRetraduccion(GanchoRetraduccion g);
