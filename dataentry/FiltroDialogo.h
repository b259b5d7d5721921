#pragma once
// The subject-line filter dialog's criteria as data: one condition per field,
// a value matched exactly, at the start or anywhere ('%' standing for any run
// of characters), with or without regard to case, or a range. They become
// the filter of TablaAsig as they are; nothing is pasted into filter text.
#include "platform/tablas/Tabla.h"

#include <string>
#include <vector>

namespace entrada {

// How a value criterion matches the field.
enum class CoincidenciaFiltro { Exacta, Comienzo, Cualquiera };

// What the dialog shows and edits for one field.
struct CriterioFiltro
{
    std::string campo;
    bool porRango = false;
    CoincidenciaFiltro coincidencia = CoincidenciaFiltro::Comienzo;
    bool mayusculas = false; // case-sensitive
    std::string valor, desde, hasta;
};

// The wildcard of like-matches.
constexpr char ComodinFiltro = '%';
// What the reading of all subject lines keeps of the criteria.
constexpr size_t MaxCriteriosGuardados = 20;

// A criterion with nothing to match (no value; a range without bounds).
bool CriterioVacio(const CriterioFiltro& c);
plat::Filtro::Condicion CondicionDeCriterio(const CriterioFiltro& c);
CriterioFiltro CriterioDeCondicion(const plat::Filtro::Condicion& c);
// The filter of the criteria that are not empty, in their order.
plat::Filtro FiltroDeCriterios(const std::vector<CriterioFiltro>& criterios);
// The first criteria of a filter, at most `maximo`.
plat::Filtro PrimerosCriterios(const plat::Filtro& f, size_t maximo = MaxCriteriosGuardados);
// One line of the summary: the field's title and what it must hold.
std::string ResumenCriterio(const CriterioFiltro& c, const std::string& titulo);

} // namespace entrada
