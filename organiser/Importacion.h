#pragma once
// A new school year: a data folder made from the exchange tables that the
// school-management system's converter leaves in the exchange folder, with
// first counts of groups and divisions from the numbers of students.
#include "organiser/Estado.h"
#include "platform/tablas/Tabla.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace organizador {

inline constexpr const char* kCarpetaImportacion = "Nueva Carpeta";
inline constexpr const char* kMensajeProcesoTerminado = "Proceso terminado";

// Whether the exchange folder holds what the import reads: the required
// tables (AsigNomt, CURSOSt, ASIGCURt, PROFT, ALUMNOST) and the optional ones
// that are there (GRUPT, AULAT) open and have the fields it reads. "" when
// they do, else the message (Windows-1252) naming the table or field, or the
// folder when it is missing or holds none of those tables.
std::string CompruebaImportacion(const std::filesystem::path& intercambio);

// Fills the empty tables of database `baseDatos` from the exchange tables,
// each row numbered in the order its exchange table yields them. Throws
// plat::ErrorTabla naming the exchange table it was reading.
void LlenaDesdeIntercambio(std::string_view baseDatos, const std::filesystem::path& intercambio);

// The import into `carpeta` (made when missing): the exchange tables are
// checked first; the twelve tables are built and counted in a sub-folder and
// only then take the place of the folder's tables (its other files stay).
// On success the folder is in use (`e`, `db`) and the working course stays
// only when the new `cursos` has it. On failure (false, `error` set) nothing
// has changed: the folder's tables and the folder in use are as they were.
// A run killed midway is finished or undone by the next import into the
// folder, its selection or the program's next start (CambioTablas.h).
bool ImportaDatos(EstadoOrganizador& e, plat::BaseDatos& db, const std::filesystem::path& carpeta,
                  const std::filesystem::path& intercambio, std::string* error = nullptr);

} // namespace organizador
