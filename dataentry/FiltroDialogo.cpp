/*
 * Turns filter criteria into table conditions and back, and words them for the summary.
 * FiltroDeCriterios drops the empty ones and converts the rest; CriterioDeCondicion goes the other
 * way, but a range comes back with the default match kind, since its condition does not carry one.
 */
#include "dataentry/FiltroDialogo.h"

#include "model/Idioma.h"

using namespace modelo;

namespace entrada {

bool CriterioVacio(const CriterioFiltro& c)
{
    // Only the fields of the chosen mode count, and a range with a single bound is not empty.
    return c.porRango ? c.desde.empty() && c.hasta.empty() : c.valor.empty();
}

plat::Filtro::Condicion CondicionDeCriterio(const CriterioFiltro& c)
{
    plat::Filtro::Condicion x;
    x.campo = c.campo;
    x.sinCaso = !c.mayusculas;
    if (c.porRango) {
        x.comparacion = plat::Comparacion::Rango;
        x.valor = c.desde;
        x.hasta = c.hasta;
        return x;
    }
    x.valor = c.valor;
    // Set for the three value matches, the exact one included; a range returns before this.
    x.comodin = ComodinFiltro;
    x.comparacion = c.coincidencia == CoincidenciaFiltro::Exacta     ? plat::Comparacion::Igual
                    : c.coincidencia == CoincidenciaFiltro::Comienzo ? plat::Comparacion::Empieza
                                                                     : plat::Comparacion::Contiene;
    return x;
}

CriterioFiltro CriterioDeCondicion(const plat::Filtro::Condicion& x)
{
    CriterioFiltro c;
    c.campo = x.campo;
    c.mayusculas = !x.sinCaso;
    switch (x.comparacion) {
    case plat::Comparacion::Rango:
        c.porRango = true;
        c.desde = x.valor;
        c.hasta = x.hasta;
        break;
    case plat::Comparacion::Igual:
        c.coincidencia = CoincidenciaFiltro::Exacta;
        c.valor = x.valor;
        break;
    case plat::Comparacion::Contiene:
        c.coincidencia = CoincidenciaFiltro::Cualquiera;
        c.valor = x.valor;
        break;
    // A start match lands here, and so does a comparison the dialog has no form for.
    default:
        c.coincidencia = CoincidenciaFiltro::Comienzo;
        c.valor = x.valor;
        break;
    }
    return c;
}

plat::Filtro FiltroDeCriterios(const std::vector<CriterioFiltro>& criterios)
{
    plat::Filtro f;
    for (const CriterioFiltro& c : criterios)
        if (!CriterioVacio(c)) f.Anade(CondicionDeCriterio(c));
    return f;
}

plat::Filtro PrimerosCriterios(const plat::Filtro& f, size_t maximo)
{
    plat::Filtro r;
    for (const plat::Filtro::Condicion& c : f.Condiciones()) {
        // Tested before adding, so a maximum of 0 gives an empty filter.
        if (r.Condiciones().size() >= maximo) break;
        r.Anade(c);
    }
    return r;
}

std::string ResumenCriterio(const CriterioFiltro& c, const std::string& titulo)
{
    // A value GAR under the title Prof reads "Prof: empieza por 'GAR'" in the default wording; an
    // open bound shows as ''.
    std::string r = titulo + ": ";
    if (c.porRango) {
        r += TraduceTexto("SFiltroDesde", "desde") + " '" + c.desde + "' " +
             TraduceTexto("SFiltroHasta", "hasta") + " '" + c.hasta + "'";
    } else {
        r += c.coincidencia == CoincidenciaFiltro::Exacta     ? TraduceTexto("SFiltroIgual", "igual a")
             : c.coincidencia == CoincidenciaFiltro::Comienzo ? TraduceTexto("SFiltroEmpieza", "empieza por")
                                                              : TraduceTexto("SFiltroContiene", "contiene");
        r += " '" + c.valor + "'";
    }
    if (c.mayusculas) r += " (" + TraduceTexto("SwwSensiMayusc", "Sensible may\xFAsculas") + ")";
    return r;
}

} // namespace entrada
