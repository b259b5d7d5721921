#include "model/Incidencias.h"

#include <map>

namespace modelo {

namespace {

// Incidents of the run by subject line; a map keeps the table's order.
std::map<int32_t, std::string> incidencias;

} // namespace

void OlvidaIncidencias()
{
    incidencias.clear();
}

int AnotaIncidencia(int32_t linea, const std::string& texto)
{
    if (incidencias.count(linea)) return 0;
    incidencias.emplace(linea, texto.substr(0, AnchoTextoIncidencia));
    return 1;
}

int AnotaIncidenciaProfesor(int32_t linea, const char* descripcion)
{
    if (incidencias.count(linea)) return 0; // spares building the text on every cell
    return AnotaIncidencia(linea, std::string("Compruebe si el profesor de la asignatura ") +
                                      (descripcion ? descripcion : "") + " es correcto.");
}

int NumIncidencias()
{
    return static_cast<int>(incidencias.size());
}

std::vector<TIncidencia> ListaIncidencias()
{
    std::vector<TIncidencia> v;
    v.reserve(incidencias.size());
    for (const auto& [linea, texto] : incidencias)
        v.push_back({linea, texto});
    return v;
}

} // namespace modelo
