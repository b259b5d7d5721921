#pragma once
// What the three wizards share: the gradient panels their pages are drawn
// on, and the frameless window that the user moves by its background.
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QLabel;
class QPushButton;

// A page or bar of a wizard: a gradient from light to darker blue under its
// controls.
QWidget* PanelAsistente(QWidget* padre, const char* nombre);

// A wizard's push button, with its component name.
QPushButton* BotonAsistente(QWidget* padre, const char* nombre, const char* titulo);

// The title and the four buttons every wizard has ("Anterior", "Siguiente",
// "Ayuda", "Cerrar"), added to `fila` of `padre`; "Ayuda" opens the help.
struct BotonesAsistente
{
    QLabel* LTitulo;
    QPushButton* BAnterior;
    QPushButton* BSiguiente;
    QPushButton* BAyuda;
    QPushButton* BCerrar;
};
BotonesAsistente PonBotonesAsistente(QWidget* padre, QBoxLayout* fila, const char* titulo);
// `boton` of the wizard `asistente` runs `paso` as a command of its own: a
// modal wizard runs it inside its own loop, the data-entry guide beside the
// frames, and what it throws is said there and ends only that step.
void ConectaPaso(QPushButton* boton, QWidget* asistente, std::function<void()> paso);
// The bottom bar of a wizard of pages (`Draw3Dbajo`) with its title and buttons.
QWidget* BarraAsistente(QWidget* padre, const char* titulo, BotonesAsistente& b);
// A page of a wizard of pages: a gradient panel with its column of controls.
QWidget* PaginaAsistente(QWidget* padre, const char* nombre, int espacio);

// Where a window of size `tam` moved to `destino` stays on a screen of
// `pantalla`: a top or left edge above or left of it comes back to 0; a
// right or bottom edge past it puts the window flush with that edge.
QPoint AjustaAPantalla(QPoint destino, QSize tam, QSize pantalla);
