#pragma once
// The print command's choice of report. The shell takes one snapshot of what
// is in front when the command starts (a modal dialog later moves focus and
// activation, so nothing is looked at again); a pure function picks the
// report from it, and the report is built from that choice only.
#include "model/Incidencias.h"
#include "printing/ColumnasListado.h"

#include <functional>
#include <string>
#include <vector>

namespace modelo {
struct TFormatoCelda;
}

namespace impresion {

enum class MarcoFrente { Ninguno, Datos, Soluc };

struct InstantaneaImpresion
{
    // The incidents window exists and is the active window; its rows.
    bool incidenciasActiva = false;
    std::vector<modelo::TIncidencia> incidencias;

    MarcoFrente frente = MarcoFrente::Ninguno;
    // Data frame: the active page's component name ("TabAsig") and whether
    // its error grid gridErrores has the input focus.
    std::string paginaDatos;
    bool focoErrores = false;
    // Solution window: the active page, the inner page of "Otros informes",
    // its view (1..6), the cell layout of that view, the ABREV of the entity
    // shown and the list it showed last.
    std::string paginaSoluc;
    std::string paginaOtros;
    int vista = 0;
    modelo::TFormatoCelda* formato = nullptr;
    std::string abrevActual;
    std::string listaActual;

    // Column lists of the data frame's grids (display titles and widths) for
    // the list it prints; empty: the data module's own field definitions.
    CamposListado columnasDatos;
    CamposListado columnasErrores;
    std::string nombreCentro; // NombreCentro, for the report headers
};

enum class TipoInforme {
    Ninguno,
    Listas,         // TFormListas: incidences, errors, data lists
    EstructPr,      // subject lists of teachers, groups, rooms
    ConexPrint,     // connection list
    Listasb,        // preference summary
    Listasc,        // cross table
    Listasd,        // solution session lists
    ListasE,        // teacher reports
    HorarioEntidad, // timetable print by entity
    HorariosVista,  // timetables of a whole view
};

struct EleccionInforme
{
    TipoInforme tipo = TipoInforme::Ninguno;
    ListaDatos lista = ListaDatos::Incidencias; // Listas, and EstructPr's entity kind
    std::string listaSoluc;                     // Listasd, ListasE: "sincolocar" .. "profdisp"
    bool operator==(const EleccionInforme&) const = default;
};

// The question of the teacher, group and room pages ("¿Incluir lista de
// asignaturas?"): true for Yes. Asked only there.
using PreguntaListaAsig = std::function<bool()>;

EleccionInforme EligeInforme(const InstantaneaImpresion& s, const PreguntaListaAsig& incluirAsignaturas);

// Whether the side panel of the data frame is shown again after the report
// (the incidence and error lists move the focus away from it).
bool RestauraPanelTrasInforme(const EleccionInforme& e);

} // namespace impresion
