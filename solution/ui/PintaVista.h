#pragma once
// Draws a timetable view on a draw grid: the display list of each cell is
// computed from the view's state and the model, then painted here.
#include "solution/DibujoCelda.h"
#include "solution/ui/RejillaDibujo.h"

#include <QColor>
#include <QFont>
#include <QStaticText>

#include <array>
#include <functional>
#include <string>
#include <unordered_map>

class QPainter;

QColor AColor(uint32_t bgr);
QFont AQFont(const modelo::TFuente& f);

// The fonts a view's orders name (the grid's and the ten items'), with the
// texts already laid out in each: a timetable repeats few texts many times.
struct TFuentesVista
{
    QFont Rejilla;
    std::array<QFont, modelo::NumItemsCelda> Items;
    std::array<modelo::TFuente, modelo::NumItemsCelda + 1> Origen;
    std::array<std::unordered_map<std::string, QStaticText>, modelo::NumItemsCelda + 1> Textos;
};
// Takes the layout's fonts; texts laid out before are kept while the fonts
// stay the same.
void FijaFuentesVista(TFuentesVista& v, const modelo::TFormatoCelda& f);

// Paints drawing orders.
void PintaOrdenes(QPainter& p, const solucion::TListaDibujo& lista, TFuentesVista& fuentes);

// Lays the grid out for the view as the solution window does: the title row
// as high as the grid font, the title column as wide as its texts.
void ConfiguraRejillaVista(TRejillaDibujo& rejilla, const solucion::TEstadoVista& estado);

// Makes the grid draw the view whose state `estado` gives at each paint.
void InstalaDibujoVista(TRejillaDibujo& rejilla, std::function<solucion::TEstadoVista()> estado);
