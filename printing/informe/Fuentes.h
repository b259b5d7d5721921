#pragma once
// Report fonts as Qt fonts. Reports name "Arial"; a metric-compatible face
// (Liberation Sans, aliased to Arial by fontconfig) gives the same widths on
// every machine. Hinting is off so that widths scale with the device.
#include "printing/informe/Informe.h"

#include <QFont>
#include <QFontMetricsF>

namespace inf {

// The font for a device of `dpi` dots per inch whose painter is scaled from
// report pixels (a point size of the font then covers as many report pixels
// on every device).
QFont QFontDe(const FuenteInforme& f, double dpi = PixelesPorPulgada);

// Metrics on the 96-dpi reference (cached per font).
const QFontMetricsF& MetricasReferencia(const FuenteInforme& f);

} // namespace inf
