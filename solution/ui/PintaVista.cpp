/*
 * Paints timetable views by turning each cell's list of drawing orders into QPainter calls.
 * InstalaDibujoVista hooks this into a grid: when a paint starts, the view's state is read afresh
 * and the fonts are brought up to date, then each cell fills a list that PintaOrdenes carries out.
 * The fonts and laid-out texts outlive the paint and are shared by its cells.
 * ConfiguraRejillaVista sets the grid's measures separately, outside painting.
 */
#include "solution/ui/PintaVista.h"

#include "model/Escuela.h"
#include "model/Modelo.h"
#include "platform/qt/TextoQt.h"

#include <QFontMetrics>
#include <QPainter>

#include <cstring>
#include <memory>
#include <optional>

using namespace solucion;
using namespace modelo;

QColor AColor(uint32_t bgr)
{
    // Red is in the low byte: 0x0000FF gives (255, 0, 0) and 0xFF0000 gives pure blue.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QFont AQFont(const TFuente& f)
{
    // strnlen stops at the array's end, so a name that fills it without a terminator is still read
    // within bounds.
    QFont q(plat::AQString(std::string(f.Nombre, strnlen(f.Nombre, sizeof f.Nombre))));
    q.setPointSize(f.Tamano > 0 ? f.Tamano : 8);
    return q;
}

void FijaFuentesVista(TFuentesVista& v, const TFormatoCelda& f)
{
    // A font is kept only if its source is unchanged and texts are cached in it. With an empty
    // cache it is rebuilt, which also covers the first call, when Origen holds nothing meaningful
    // yet. Changing the font must drop the texts, as their layout and size belong to the old one.
    auto fija = [&](size_t i, const TFuente& fuente, QFont& q) {
        if (!v.Textos[i].empty() && v.Origen[i] == fuente) return;
        v.Origen[i] = fuente;
        q = AQFont(fuente);
        v.Textos[i].clear();
    };
    for (int i = 0; i < NumItemsCelda; ++i)
        fija(static_cast<size_t>(i), f.FuentesItems[i], v.Items[static_cast<size_t>(i)]);
    fija(NumItemsCelda, f.FuenteTextos, v.Rejilla);
}

void PintaOrdenes(QPainter& p, const TListaDibujo& lista, TFuentesVista& fuentes)
{
    // The font last set by this call; null at first, since the painter may arrive with a different
    // one.
    const QFont* actual = nullptr;
    for (const TOrdenDibujo& o : lista) {
        const QRect r(o.Rect.Left, o.Rect.Top, o.Rect.Ancho(), o.Rect.Alto());
        switch (o.Tipo) {
        case TTipoOrden::Relleno:
        case TTipoOrden::Linea:
            p.fillRect(r, AColor(o.Color));
            break;
        case TTipoOrden::Texto: {
            // A font number outside the items means the grid's font, whose texts use the extra
            // slot at NumItemsCelda.
            const bool item = o.Fuente >= 0 && o.Fuente < NumItemsCelda;
            const size_t n = item ? static_cast<size_t>(o.Fuente) : NumItemsCelda;
            const QFont& f = item ? fuentes.Items[n] : fuentes.Rejilla;
            if (actual != &f) {
                p.setFont(f);
                actual = &f;
            }
            // Only the first use of a text in a font lays it out. The prepare call must use that
            // same font, because the size read below decides both the background and the clipping.
            auto [it, nuevo] = fuentes.Textos[n].try_emplace(o.Texto);
            QStaticText& st = it->second;
            if (nuevo) {
                st.setTextFormat(Qt::PlainText);
                st.setPerformanceHint(QStaticText::AggressiveCaching);
                st.setText(plat::AQString(o.Texto));
                st.prepare(QTransform(), f);
            }
            const QSizeF tam = st.size();
            // The background covers the text's size rounded to whole pixels, 20.4 to 20 and 20.5
            // to 21, and never leaves the order's box.
            if (o.Opaco)
                p.fillRect(
                    QRect(o.X, o.Y, static_cast<int>(tam.width() + 0.5), static_cast<int>(tam.height() + 0.5))
                        .intersected(r),
                    AColor(o.Fondo));
            p.setPen(AColor(o.Color));
            // Clipping costs; most texts fit their box.
            const bool recorta = o.X + tam.width() > o.Rect.Right || o.Y + tam.height() > o.Rect.Bottom;
            if (recorta) p.setClipRect(r);
            p.drawStaticText(QPointF(o.X, o.Y), st);
            if (recorta) p.setClipping(false);
            break;
        }
        case TTipoOrden::Foco: {
            // Inverted dots, visible on any background.
            p.save();
            // XOR with white inverts what is underneath, so this must be painted after the cell's
            // background. The save and restore keep the mode and pen from reaching later orders.
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.setPen(QPen(Qt::white, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            // An outline one pixel wide reaches one pixel past the rectangle's width and height;
            // the shrink keeps it inside the cell.
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.restore();
            break;
        }
        }
    }
}

void ConfiguraRejillaVista(TRejillaDibujo& rejilla, const TEstadoVista& estado)
{
    const QFont fuente = AQFont(estado.Formato->FuenteTextos);
    rejilla.setFont(fuente);
    const int ppp = rejilla.logicalDpiY() > 0 ? rejilla.logicalDpiY() : 96;
    // Whole-number arithmetic: size 8 at 96 dpi gives h = 10, and then a title height of 13 unless
    // the font's own height is larger.
    const int h =
        (estado.Formato->FuenteTextos.Tamano > 0 ? estado.Formato->FuenteTextos.Tamano : 8) * ppp / 72;
    const int altoTitulo = std::max(h * ppp / 72, QFontMetrics(fuente).height());
    int anchoTitulo;
    if (estado.TodasEntidades()) {
        // Here the title column is a multiple of the title height: 13 gives 130 for Profes and 52
        // for the others.
        anchoTitulo = altoTitulo * (estado.Entidades == TTipoEntidades::Profes ? 10 : 4);
    } else {
        const QFontMetrics m(fuente);
        int maximo = 10;
        // Only the even entries are measured, and the second condition keeps 2 * i inside the
        // table whatever NumHoras says.
        for (int i = 0; i < Escuela().NumHoras && 2 * i < NumTextosHoras; ++i) {
            const TTextoHora& t = PresentacionActual().TextosHoras[2 * i];
            maximo = std::max(maximo, m.horizontalAdvance(plat::AQString(
                                          std::string(t.Texto, strnlen(t.Texto, sizeof t.Texto)))));
        }
        anchoTitulo = 10 + maximo;
    }
    GeometriaVista(estado, altoTitulo, anchoTitulo, rejilla.Geometria());
    rejilla.Actualiza();
}

void InstalaDibujoVista(TRejillaDibujo& rejilla, std::function<TEstadoVista()> estado)
{
    struct Pintura
    {
        std::function<TEstadoVista()> estado;
        std::optional<TDibujoVista> dibujo;
        TFuentesVista fuentes;
        TListaDibujo lista;
    };
    // Both hooks hold this shared object, so it lives as long as either of them.
    auto pintura = std::make_shared<Pintura>();
    pintura->estado = std::move(estado);
    rejilla.AlEmpezarPintura([pintura] {
        const TEstadoVista e = pintura->estado();
        // Dropped before the format is checked, so a state without a format leaves the cells
        // undrawn instead of using the previous paint's drawing.
        pintura->dibujo.reset();
        if (!e.Formato) return;
        pintura->dibujo.emplace(e);
        FijaFuentesVista(pintura->fuentes, *e.Formato);
    });
    rejilla.AlDibujarCelda([pintura](QPainter& p, int c, int r, const QRect& q) {
        if (!pintura->dibujo) return;
        pintura->lista.clear();
        // The right and bottom edges are exclusive: left 10 and width 50 give 60, where
        // QRect::right() would give 59.
        pintura->dibujo->DibujaCelda(
            c, r, TRect{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()}, pintura->lista);
        PintaOrdenes(p, pintura->lista, pintura->fuentes);
    });
}
