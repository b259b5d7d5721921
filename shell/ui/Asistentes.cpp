/*
 * Builds the parts that wizards put together: gradient panels, buttons, the bottom bar and page
 * columns. BarraAsistente and PaginaAsistente both start from PanelAsistente and add a layout, and
 * the bar is then filled by PonBotonesAsistente. That connects the help button only; the wizard
 * connects the others to its own steps through ConectaPaso.
 */
#include "shell/ui/Asistentes.h"

#include "model/Idioma.h"
#include "platform/EjecutaOrden.h"
#include "platform/qt/TextoQt.h"
#include "shell/ui/VentanasTarvel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

QWidget* PanelAsistente(QWidget* padre, const char* nombre)
{
    auto* p = new QWidget(padre);
    p->setObjectName(QString::fromLatin1(nombre));
    QLinearGradient degradado(0, 0, 0, 1);
    // In ObjectMode the coordinates run from 0 to 1 over the painted area, so the gradient fits a
    // panel of any height.
    degradado.setCoordinateMode(QGradient::ObjectMode);
    degradado.setColorAt(0, QColor(0xE8, 0xEE, 0xF8));
    degradado.setColorAt(1, QColor(0x9C, 0xB4, 0xD8));
    QPalette pal = p->palette();
    pal.setBrush(QPalette::Window, QBrush(degradado));
    p->setPalette(pal);
    // Without this Qt would not paint the palette's Window brush on a plain child widget.
    p->setAutoFillBackground(true);
    return p;
}

QPushButton* BotonAsistente(QWidget* padre, const char* nombre, const char* titulo)
{
    auto* b = new QPushButton(plat::AQString(titulo), padre);
    b->setObjectName(QString::fromLatin1(nombre));
    // Inside a QDialog push buttons are auto-default, and Enter could press one of them.
    b->setAutoDefault(false);
    b->setFixedWidth(64);
    return b;
}

// For a 507x270 window sent to (1600, -20) on a 1920x1080 screen, y becomes 0 and x becomes 1920 -
// 507 = 1413.
QPoint AjustaAPantalla(QPoint destino, QSize tam, QSize pantalla)
{
    int x = destino.x(), y = destino.y();
    if (y < 0) y = 0;
    if (x < 0) x = 0;
    if (x + tam.width() > pantalla.width()) x = pantalla.width() - tam.width();
    if (y + tam.height() > pantalla.height()) y = pantalla.height() - tam.height();
    return {x, y};
}

BotonesAsistente PonBotonesAsistente(QWidget* padre, QBoxLayout* fila, const char* titulo)
{
    BotonesAsistente b;
    b.LTitulo = new QLabel(plat::AQString(titulo), padre);
    b.LTitulo->setObjectName(QStringLiteral("LTitulo"));
    // The title takes the spare width, which keeps the buttons at the right.
    fila->addWidget(b.LTitulo, 1);
    b.BAnterior = BotonAsistente(padre, "BAnterior", "&Anterior");
    b.BSiguiente = BotonAsistente(padre, "BSiguiente", "&Siguiente");
    b.BAyuda = BotonAsistente(padre, "BAyuda", "A&yuda");
    b.BCerrar = BotonAsistente(padre, "BCerrar", "&Cerrar");
    for (QPushButton* x : {b.BAnterior, b.BSiguiente, b.BAyuda, b.BCerrar})
        fila->addWidget(x);
    QObject::connect(b.BAyuda, &QPushButton::clicked, padre, [] { VentanasTarvel().AbreAyuda(); });
    return b;
}

QWidget* BarraAsistente(QWidget* padre, const char* titulo, BotonesAsistente& b)
{
    QWidget* barra = PanelAsistente(padre, "Draw3Dbajo");
    barra->setFixedHeight(34);
    auto* fila = new QHBoxLayout(barra);
    fila->setContentsMargins(8, 4, 6, 4);
    fila->setSpacing(4);
    // The widgets belong to the bar; `b` only carries pointers to them.
    b = PonBotonesAsistente(barra, fila, titulo);
    return barra;
}

QWidget* PaginaAsistente(QWidget* padre, const char* nombre, int espacio)
{
    QWidget* p = PanelAsistente(padre, nombre);
    auto* columna = new QVBoxLayout(p);
    columna->setContentsMargins(16, 10, 10, 6);
    columna->setSpacing(espacio);
    return p;
}

// `asistente` is the context of the connection, so the step is no longer called once the wizard is
// destroyed. The message title is looked up at each click.
void ConectaPaso(QPushButton* boton, QWidget* asistente, std::function<void()> paso)
{
    QObject::connect(boton, &QPushButton::clicked, asistente, [paso = std::move(paso)] {
        plat::EjecutaOrden(paso, modelo::IdiomaActual().TituloAtencion);
    });
}
