#pragma once
// The columns of the data lists: which fields of the list's table print, under
// which caption and how wide, and where they stand on the page. Plain rules,
// measured in the width W of the letter "O" of the report's font; the report
// (printing/ui/Listas.h) lays them on its bands.
//
// Display titles and widths come from column lists (field, width in
// characters, title), as the data frame's grids give them; the print-only
// lists of the teacher, group and room tables are defined here.
#include "platform/tablas/DbfArchivo.h"

#include <string>
#include <vector>

namespace impresion {

// One column of a grid as the list report reads it.
struct ColumnaListado
{
    std::string campo;  // field name
    int ancho = 0;      // width in characters; 0 = the field's own display width
    std::string titulo; // Windows-1252; "" = the field name
};

// A table's fields as the report shows them: display titles and widths, and
// whether the list's order is the order of the fields (the data module's
// persistent fields) rather than the file's.
struct CamposListado
{
    std::vector<ColumnaListado> columnas;
    bool fijaOrden = false;
};

// Which list prints (the data frame's page or the window in front).
enum class ListaDatos { Incidencias, Errores, NomAsig, Asig, Prof, Grup, Aulas, AsigProf };

// The list's title, looked up in the language file.
std::string TituloListaDatos(ListaDatos lista);

// The hidden grids over the teacher, group and room tables; empty for the others.
const std::vector<ColumnaListado>& ColumnasSoloImpresion(ListaDatos lista);
// The subject-entry table's fields as the data module defines them (order,
// titles and widths).
const CamposListado& CamposTablaAsig();
// The incidences window's grid: TEXTO "Advertencias", 200 wide.
const CamposListado& CamposIncidencias();

// The first "~" removed, the two parts joined: "A~B~C" -> "AB~C".
std::string SinPrimeraTilde(std::string texto);

// The default display width of a field without a column: its size for
// texts, the platform's widths for the other types.
int AnchoPorDefecto(const plat::CampoDbf& campo);

struct ColumnaPlan
{
    std::string campo;
    std::string titulo; // caption as printed
    int ancho = 3;      // characters
    // What the caption needs, in the units of the layout: a column that shows
    // is never narrower, so its caption is never cut (0: no such need).
    double anchoMinimo = 0;
};

// A column's width in the layout: ancho x W, widened to its caption's need;
// a column 0 wide (hidden on screen) stays 0.
double AnchoColumnaPlan(const ColumnaPlan& c, double W);

// The columns of a list in order: fields skipped by the list's rules,
// widths (teacher, group and room "Preferencias" 30, at least 3), captions
// (the fixed translated words for the known field names, else the display
// name without its first "~"). `campos` are the table's fields in file order;
// `vista` what the grids say of them (the print-only lists win).
std::vector<ColumnaPlan> PlanColumnas(ListaDatos lista, const std::vector<plat::CampoDbf>& campos,
                                      const CamposListado& vista);

// Columns side by side from `x0`, each AnchoColumnaPlan wide, clipped at the
// printable width: those that lie wholly beyond are left out, the one that
// crosses the edge is cut to it.
struct ColumnaColocada
{
    ColumnaPlan plan;
    double x = 0, ancho = 0; // ancho: as laid out (cut at the edge)
    bool cortada = false;
};
struct ColocacionColumnas
{
    std::vector<ColumnaColocada> columnas;
    bool faltan = false; // some column is cut or left out: the header says so
};
ColocacionColumnas ColocaColumnas(const std::vector<ColumnaPlan>& plan, double W, double anchoImprimible,
                                  double x0 = 5);

} // namespace impresion
