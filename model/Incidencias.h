#pragma once
// Incidents of a generation run: situations in the data the user should
// check (a session with an undetermined teacher and none chosen). They are
// kept in memory, in the school the run works on, while the search runs, at
// most one per subject line, and written to the work table "Inciden.dbf" in
// one go. Each function without a school works on the school in use.
#include "model/Escuela.h"

#include <cstdint>
#include <string>
#include <vector>

namespace modelo {

struct TIncidencia
{
    int32_t NASIG;     // subject line
    std::string TEXTO; // Windows-1252, at most 200 characters
};

inline constexpr const char* TablaIncidenciasNombre = "Inciden.dbf";
inline constexpr int AnchoTextoIncidencia = 200;

// Empties the incidents of memory and the table (a run calls it before it
// starts). `carpeta` is the work-table folder (the program folder when empty).
// Returns 0 when the table could not be written.
int VaciaIncidencias(TEscuela& esc, const std::string& carpeta = {});
inline int VaciaIncidencias(const std::string& carpeta = {})
{
    return VaciaIncidencias(Escuela(), carpeta);
}
// Notes an incident for a subject line unless the line has one already:
// 1 noted, 0 already there. Cheap enough to be called from the cell test.
int AnotaIncidencia(TEscuela& esc, int32_t linea, const std::string& texto);
inline int AnotaIncidencia(int32_t linea, const std::string& texto)
{
    return AnotaIncidencia(Escuela(), linea, texto);
}
// The incident of the cell test for a session of `linea` described by
// `descripcion` (the 31-character line of the session).
int AnotaIncidenciaProfesor(TEscuela& esc, int32_t linea, const char* descripcion);
inline int AnotaIncidenciaProfesor(int32_t linea, const char* descripcion)
{
    return AnotaIncidenciaProfesor(Escuela(), linea, descripcion);
}
int NumIncidencias(TEscuela& esc);
inline int NumIncidencias()
{
    return NumIncidencias(Escuela());
}
// Forgets the incidents noted in memory (the table is left alone).
void OlvidaIncidencias(TEscuela& esc);
inline void OlvidaIncidencias()
{
    OlvidaIncidencias(Escuela());
}
// Incidents ordered by subject line.
std::vector<TIncidencia> ListaIncidencias(TEscuela& esc);
inline std::vector<TIncidencia> ListaIncidencias()
{
    return ListaIncidencias(Escuela());
}
// Writes the incidents noted since the last VaciaIncidencias into the table
// (rows ordered by subject line, one per line), keeping rows already in the
// table for lines not noted again. Returns 0 on failure.
int GuardaIncidencias(TEscuela& esc, const std::string& carpeta = {});
inline int GuardaIncidencias(const std::string& carpeta = {})
{
    return GuardaIncidencias(Escuela(), carpeta);
}
// Reads the table's rows ordered by subject line (for the window).
bool LeeTablaIncidencias(std::vector<TIncidencia>& filas, const std::string& carpeta = {});

} // namespace modelo
