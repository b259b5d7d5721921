/*
 * Builds Qt fonts from report fonts and measures them against a 1x1 image set to the reference
 * resolution, so no screen's setting enters the widths.
 */
#include "printing/informe/Fuentes.h"

#include "platform/qt/TextoQt.h"

#include <QImage>

#include <map>
#include <memory>
#include <tuple>

namespace inf {

QFont QFontDe(const FuenteInforme& f, double dpi)
{
    QFont q(plat::AQString(f.familia));
    // At 1200 dpi ten points become 10 * 96 / 1200 = 0.8, which the painter's scale brings back;
    // Qt needs a size above zero, hence the lower limit.
    q.setPointSizeF(std::max(0.5, f.puntos * PixelesPorPulgada / dpi));
    q.setBold(f.negrita);
    q.setItalic(f.cursiva);
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setStyleStrategy(QFont::PreferOutline);
    return q;
}

namespace {

QImage& Referencia()
{
    static QImage ref = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        const int dpm = static_cast<int>(PixelesPorPulgada / 0.0254 + 0.5);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return ref;
}

} // namespace

const QFontMetricsF& MetricasReferencia(const FuenteInforme& f)
{
    using Clave = std::tuple<std::string, double, bool, bool>;
    // Each entry is held by pointer and none is erased, so returned references stay valid.
    static std::map<Clave, std::unique_ptr<QFontMetricsF>> cache;
    Clave k{f.familia, f.puntos, f.negrita, f.cursiva};
    auto it = cache.find(k);
    if (it == cache.end())
        it = cache.emplace(k, std::make_unique<QFontMetricsF>(QFontDe(f), &Referencia())).first;
    return *it->second;
}

} // namespace inf
