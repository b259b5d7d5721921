#pragma once
// The lists of a solution window that print: the eight session lists (fixed
// columns, one layout for all) and the two teacher tables (columns built from
// the table's fields with their own width rules).
#include "printing/ColumnasListado.h"
#include "printing/ListadosFijos.h"

#include <string>
#include <vector>

namespace impresion {

// ---- the session lists ----

struct ListaSolucionImpresa
{
    const char* clave; // title
    const char* defecto;
    const char* nombre; // as the print command passes it: "sincolocar" ... "noalter"
};

// The eight lists in the order of the data module's tables: "sincolocar",
// "colocadas", "libres" (the reassigned), "marcadas", "fijas", "nopref",
// "noprohib", "noalter". Null for any other name.
const ListaSolucionImpresa* BuscaListaSolucion(const std::string& nombre);
std::string TituloListaSolucion(const ListaSolucionImpresa& lista);

// One of the fourteen columns: a heading sized to its text and a cell.
struct ColumnaSolucion
{
    const char* campo;
    double xTitulo;
    std::vector<PalabraListado> titulo; // joined as they stand ("~" printed)
    double xCelda, anchoCelda;
};
const std::vector<ColumnaSolucion>& ColumnasListaSolucion();

// ---- the teacher tables ----

enum class InformeProf { Horarios, Disponibilidad };

// "infoprof" or "profdisp"; false for another name.
bool InformeProfDeLista(const std::string& lista, InformeProf& informe);
std::string TituloInformeProf(InformeProf informe);

// The titles (translated) and widths the solution window's grids give the fields.
CamposListado CamposInformeProf(InformeProf informe);

// The columns in field order: the availability leaves out the days and hours
// outside the week (a day-and-hour field whose name carries no hour cannot
// come from the window's table and is left out too); widths are the display
// width of the first three fields and 7 (timetables) or 2 (availability)
// after them, at most 20; the caption is the display name without its first
// "~", NOMPROF's the translated "Nombre".
std::vector<ColumnaPlan> PlanInformeProf(InformeProf informe, const std::vector<plat::CampoDbf>& campos,
                                         const CamposListado& vista, int numDias, int numHoras);

} // namespace impresion
