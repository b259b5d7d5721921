/*
 * Replays fill, text and line orders on a painter in list order, so later ones paint over earlier
 * ones.
 */
#include "platform/qt/ListaDibujoQt.h"

#include "platform/qt/TextoQt.h"

#include <QFontMetrics>
#include <QPainter>

namespace plat {

namespace {

QColor ColorDe(int32_t bgr)
{
    // Red is the low byte: 0x0000FF gives pure red, 0xFF0000 pure blue.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

} // namespace

void PintaListaDibujo(QPainter& p, const ListaDibujo& lista)
{
    for (const OrdenDibujo& o : lista) {
        switch (o.tipo) {
        case OrdenDibujo::Tipo::Relleno:
            p.fillRect(o.x, o.y, o.ancho, o.alto, ColorDe(o.color));
            break;
        case OrdenDibujo::Tipo::Texto:
            p.setPen(ColorDe(o.color));
            // drawText takes the baseline; adding the ascent makes o.y the text's top.
            p.drawText(o.x, o.y + p.fontMetrics().ascent(), AQString(o.texto));
            break;
        case OrdenDibujo::Tipo::Linea:
            p.setPen(ColorDe(o.color));
            p.drawLine(o.x, o.y, o.x + o.ancho, o.y + o.alto);
            break;
        }
    }
}

} // namespace plat
