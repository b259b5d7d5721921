#pragma once
// Draws a timetable view on a draw grid: the display list of each cell is
// computed from the view's state and the model, then painted here.
#include "solution/DibujoCelda.h"
#include "solution/ui/RejillaDibujo.h"

#include <QColor>
#include <QFont>

#include <array>
#include <functional>

class QPainter;

QColor AColor(uint32_t bgr);
QFont AQFont(const TFuente& f);

// The fonts a view's orders name: the grid's and the ten items'.
struct TFuentesVista
{
    QFont Rejilla;
    std::array<QFont, NumItemsCelda> Items;
};
TFuentesVista FuentesVista(const TFormatoCelda& f);

// Paints drawing orders.
void PintaOrdenes(QPainter& p, const TListaDibujo& lista, const TFuentesVista& fuentes);

// Lays the grid out for the view as the solution window does: the title row
// as high as the grid font, the title column as wide as its texts.
void ConfiguraRejillaVista(TRejillaDibujo& rejilla, const TEstadoVista& estado);

// Makes the grid draw the view whose state `estado` gives at each paint.
void InstalaDibujoVista(TRejillaDibujo& rejilla, std::function<TEstadoVista()> estado);
