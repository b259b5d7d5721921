/*
 * Keeps the incidents of a run in the school's work data, in a map from subject line to text that
 * every function here reaches through Incidencias(), and in which the first text noted for a line
 * stays until OlvidaIncidencias empties it.
 */
#include "model/Incidencias.h"

#include <map>

namespace modelo {

// Incidents of the run by subject line; a map keeps the table's order.
struct TTrabajoIncidencias
{
    std::map<int32_t, std::string> incidencias;
};

namespace {

std::map<int32_t, std::string>& Incidencias(TEscuela& esc)
{
    return TrabajoDe(esc.TrabajoIncidencias).incidencias;
}

} // namespace

void OlvidaIncidencias(TEscuela& esc)
{
    Incidencias(esc).clear();
}

int AnotaIncidencia(TEscuela& esc, int32_t linea, const std::string& texto)
{
    std::map<int32_t, std::string>& incidencias = Incidencias(esc);
    if (incidencias.count(linea)) return 0;
    // Cut to the width of the TEXTO column, so that the list in memory and the table hold the same
    // text.
    incidencias.emplace(linea, texto.substr(0, AnchoTextoIncidencia));
    return 1;
}

int AnotaIncidenciaProfesor(TEscuela& esc, int32_t linea, const char* descripcion)
{
    if (Incidencias(esc).count(linea)) return 0; // spares building the text on every cell
    return AnotaIncidencia(esc, linea,
                           std::string("Compruebe si el profesor de la asignatura ") +
                               (descripcion ? descripcion : "") + " es correcto.");
}

int NumIncidencias(TEscuela& esc)
{
    return static_cast<int>(Incidencias(esc).size());
}

std::vector<TIncidencia> ListaIncidencias(TEscuela& esc)
{
    const std::map<int32_t, std::string>& incidencias = Incidencias(esc);
    std::vector<TIncidencia> v;
    v.reserve(incidencias.size());
    // The map is walked in ascending key order, so the list comes out sorted.
    for (const auto& [linea, texto] : incidencias)
        v.push_back({linea, texto});
    return v;
}

} // namespace modelo
