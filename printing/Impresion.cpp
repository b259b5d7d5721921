/*
 * Turns one snapshot of the windows into one choice of report, without touching a window.
 * EligeInforme tests the incidents window first, then the frame in front, and passes the page's
 * name to one of two lookups, one per frame. Names are matched exactly, letter case included, and
 * one that matches nothing gives a default EleccionInforme, of type Ninguno. The only call out is
 * the yes-or-no question, made at most once.
 */
#include "printing/Impresion.h"

#include <map>

namespace impresion {

namespace {

EleccionInforme Lista(ListaDatos l)
{
    return {TipoInforme::Listas, l, {}};
}

// Incidencias is a filler equal to the struct's own default, so these choices compare equal to
// ones built field by field. The list to print is in listaSoluc.
EleccionInforme Solucion(TipoInforme t, const char* lista)
{
    return {t, ListaDatos::Incidencias, lista};
}

EleccionInforme PorPaginaDatos(const std::string& pagina, const PreguntaListaAsig& incluirAsignaturas)
{
    static const std::map<std::string, ListaDatos> listas = {
        {"TabNomAsg", ListaDatos::NomAsig},
        {"TabAsig", ListaDatos::Asig},
        {"TabAsigProf", ListaDatos::AsigProf},
    };
    static const std::map<std::string, ListaDatos> entidades = {
        {"TabProfes", ListaDatos::Prof},
        {"TabGrupos", ListaDatos::Grup},
        {"TabAulas", ListaDatos::Aulas},
    };
    if (pagina == "TabConex") return {TipoInforme::ConexPrint, ListaDatos::Incidencias, {}};
    if (auto it = listas.find(pagina); it != listas.end()) return Lista(it->second);
    if (auto it = entidades.find(pagina); it != entidades.end()) {
        // An empty function counts as No; calling it would throw std::bad_function_call. The list
        // is the same either way: "TabGrupos" gives {EstructPr, Grup} on Yes and {Listas, Grup} on
        // No.
        const bool conAsignaturas = incluirAsignaturas && incluirAsignaturas();
        return {conAsignaturas ? TipoInforme::EstructPr : TipoInforme::Listas, it->second, {}};
    }
    if (pagina == "TabResPref") return {TipoInforme::Listasb, ListaDatos::Incidencias, {}};
    if (pagina == "TabPGA") return {TipoInforme::Listasc, ListaDatos::Incidencias, {}};
    return {}; // the comments page and any other
}

EleccionInforme PorPaginaSoluc(const std::string& pagina, const std::string& otros)
{
    // A final "s" separates one entity's timetable from the whole view. "TabProfes" is also a page
    // of the data frame with another report, so the two lookups can't share a table.
    if (pagina == "TabProfe" || pagina == "TabGrupo" || pagina == "TabAula")
        return {TipoInforme::HorarioEntidad, ListaDatos::Incidencias, {}};
    if (pagina == "TabProfes" || pagina == "TabGrupos" || pagina == "TabAulas")
        return {TipoInforme::HorariosVista, ListaDatos::Incidencias, {}};
    if (pagina == "TabSinColocar") return Solucion(TipoInforme::Listasd, "sincolocar");
    if (pagina == "TabColocadas") return Solucion(TipoInforme::Listasd, "colocadas");
    if (pagina != "TabOtros") return {}; // the comments page
    // The list names must stay equal to those BuscaListaSolucion (Listasd) and InformeProfDeLista
    // (ListasE) recognise.
    static const std::map<std::string, std::pair<TipoInforme, const char*>> internas = {
        {"TabFijas", {TipoInforme::Listasd, "fijas"}},
        {"TabMarcadas", {TipoInforme::Listasd, "marcadas"}},
        {"TabNoProhib", {TipoInforme::Listasd, "noprohib"}},
        {"TabNoPrefer", {TipoInforme::Listasd, "nopref"}},
        {"TabNoAlter", {TipoInforme::Listasd, "noalter"}},
        {"TabLibres", {TipoInforme::Listasd, "libres"}},
        // The solution window names these two pages after their tables.
        {"TabReasig", {TipoInforme::Listasd, "libres"}},
        {"TabNoPref", {TipoInforme::Listasd, "nopref"}},
        {"TabInfHorProf", {TipoInforme::ListasE, "infoprof"}},
        {"TabProfDisp", {TipoInforme::ListasE, "profdisp"}},
    };
    if (auto it = internas.find(otros); it != internas.end())
        return Solucion(it->second.first, it->second.second);
    return {};
}

} // namespace

EleccionInforme EligeInforme(const InstantaneaImpresion& s, const PreguntaListaAsig& incluirAsignaturas)
{
    if (s.incidenciasActiva) return Lista(ListaDatos::Incidencias);
    switch (s.frente) {
    case MarcoFrente::Datos:
        if (s.focoErrores) return Lista(ListaDatos::Errores);
        return PorPaginaDatos(s.paginaDatos, incluirAsignaturas);
    case MarcoFrente::Soluc:
        return PorPaginaSoluc(s.paginaSoluc, s.paginaOtros);
    case MarcoFrente::Ninguno:
        break;
    }
    return {};
}

bool RestauraPanelTrasInforme(const EleccionInforme& e)
{
    // The type must be tested too: {HorariosVista, Incidencias} carries the filler list and has to
    // give false.
    return e.tipo == TipoInforme::Listas &&
           (e.lista == ListaDatos::Incidencias || e.lista == ListaDatos::Errores);
}

} // namespace impresion
