#pragma once
// The frame every list report shares: A4 with 10 mm margins, one column; a
// page header of 75 pixels with a line under it holding the bold title, the
// date and time, the product name and the school's name, with the column
// captions at its bottom; a detail band of 20 pixels. Columns laid out at run
// time use the interface font, measured by the height H and width W of "O".
#include "model/FormatoCelda.h"
#include "printing/ColumnasListado.h"
#include "printing/informe/Informe.h"

#include <string>

struct MarcoListado
{
    inf::Banda* cabecera = nullptr;           // BandaTitulo
    inf::Banda* detalle = nullptr;            // BandaDetalle
    size_t labelTitulo = 0, labelCentro = 0;  // elements of the header
    size_t labelFecha = 0, labelProducto = 0; // at the header's right edge
    double H = 0, W = 0;
};

// The report's font for run-time columns.
inf::FuenteInforme FuenteDeInterfaz(const modelo::TFuente& f);

// Sets up the frame on an empty report.
MarcoListado PreparaMarcoListado(inf::Informe& informe, const std::string& titulo,
                                 const std::string& nombreCentro, const inf::FuenteInforme& fuenteColumnas);

// What a list does with columns past the printable width.
enum class ColumnasFuera {
    // Cut at its edge, with a mark "»" after the last caption saying that
    // the list goes on beyond the page.
    Cortadas,
    // The page is laid out wide enough for every column and drawn shrunk to
    // the sheet (tables of the days and hours of the week, which would
    // otherwise lose days).
    Encogidas,
};

// What a list does with a caption wider than its column.
enum class TitulosLargos {
    // The column widens to the caption and a little room after it, so no
    // caption is cut or runs into the next: the lists of the data.
    Ensanchan,
    // The caption is cut at the column's edge: columns whose widths are the
    // list's own whatever their captions (the teacher reports, the
    // preference summary's screen widths).
    Cortados,
};

// Lays the columns on the frame: a caption at the bottom of the header and a
// data text on the detail band, each w x W wide, side by side from x = 5;
// columns past the printable width are treated as `fuera` says. The report's
// file exports get every column of the plan; a column 0 wide is not
// printed but exported. Widths count in `unidad`
// pixels (0: W, the plan's widths are characters) and start at `x0`.
impresion::ColocacionColumnas ColumnasEnMarco(inf::Informe& informe, const MarcoListado& marco,
                                              const std::vector<impresion::ColumnaPlan>& plan,
                                              double unidad = 0, double x0 = 5,
                                              ColumnasFuera fuera = ColumnasFuera::Cortadas,
                                              TitulosLargos titulos = TitulosLargos::Cortados);

// The room between two captions that touch: a caption's column is at least
// its text and this much wide.
inline constexpr double HuecoEntreTitulos = 2;
