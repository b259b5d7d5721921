#pragma once
// Data folders: the sub-folders of the program folder that hold one school
// year's tables. How a folder comes into use (selection, with the conversion
// of the old V2 layout), the recount of groups and divisions, and "save as".
// Messages go through the platform's boxes; tables through database "GRUPOS".
#include "organiser/Esquema.h"
#include "organiser/Estado.h"
#include "platform/tablas/Tabla.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace organizador {

// The folders a user may choose: the sub-folders of `carpetaPrograma` that
// are real folders (no links) and not hidden, sorted by name. A folder that
// cannot be read, or an entry that cannot be looked at, throws
// plat::ErrorTabla naming it: never a shorter list.
std::vector<std::string> ListaCarpetas(const std::filesystem::path& carpetaPrograma);

// A folder name typed by the user must be one path component. False with
// the message (Windows-1252) for an empty name, ".", "..", a separator or a
// control character.
bool NombreCarpetaValido(std::string_view nombre, std::string* mensaje = nullptr);

enum class FormatoCarpeta { Actual, V2, Desconocido };
// Told by the number of fields of `cursos`: 38 current, 6 old; anything else,
// or no cursos.dbf, unknown. Throws plat::ErrorTabla on an unreadable table.
FormatoCarpeta FormatoDe(const std::filesystem::path& carpeta);

// Closes `db` and opens it again as "Grupos" on `carpeta`.
void ApuntaBaseDatos(plat::BaseDatos& db, const std::filesystem::path& carpeta);

// The hold of `carpeta` for as long as it is the folder in use: the one `e`
// has when it is that folder, else a new one. Throws plat::ErrorTabla when
// another Grupos holds it or it cannot be opened; where the file system keeps
// no locks, says so (a warning) and goes on unheld.
std::shared_ptr<const plat::CerrojoCarpeta> RetenCarpeta(const EstadoOrganizador& e,
                                                         const std::filesystem::path& carpeta);

// Takes `carpeta` into use after the user chose it: refuses unknown formats,
// converts a V2 folder when the user agrees, creates the missing tables of a
// current one. On success the folder is in use (`e.CarpetaDatos`,
// `e.CarpetaActual`, `db`); on refusal or error none is (db closed, folder and
// caption text cleared). Either way the working course stays only when the
// folder's `cursos` has its TNC. Returns whether the folder is in use.
bool SeleccionaCarpeta(EstadoOrganizador& e, plat::BaseDatos& db, const std::filesystem::path& carpeta);

// Keeps the working course only when the database's `cursos` holds its TNC.
void CompruebaCursoActual(EstadoOrganizador& e, std::string_view baseDatos = kBaseDatos);

// Converts the V2 tables `cursos`, `asigcur` and `alum` of the database to
// the current layouts (those whose .dbf exists). All or nothing: the new
// tables are built beside the old ones and swapped in only when all three are
// ready; a failure (thrown as plat::ErrorTabla) leaves the old tables.
void TransformaDatos(std::string_view baseDatos = kBaseDatos);

// First counts from the numbers of students: each course gets one group per
// 30 students (rounded up past a multiple), each course subject one division
// and teacher per 30 takers, all limits 30.
void RecalculaCursos(std::string_view baseDatos = kBaseDatos);

// Copies every table file (.dbf, .dbt, .mdx, any case) of `origen` into
// `destino`, over files of the same name, each under its table's lock
// (plat::CopiaArchivoDeTabla). False with `error` set (Windows-1252, naming
// the table, the folder it comes from and the reason: the system's, or
// another program keeping the table) when a file cannot be copied.
bool CopiaTablasCarpeta(const std::filesystem::path& origen, const std::filesystem::path& destino,
                        std::string* error = nullptr);

// Makes `carpeta` with its parents; one already there will do. False with
// `error` set, naming the folder and the system's reason, when it cannot.
bool CreaCarpeta(const std::filesystem::path& carpeta, std::string* error = nullptr);

// "Save as": creates `nueva` (with its parents), copies the tables of the
// folder in use there (none when no folder is in use) and takes it into use.
// False with `error` set when the folder cannot be made or a file copied; the
// folder in use then stays the one before, and `nueva` keeps the files it had:
// the copies take their place all together or not at all, even across a kill.
bool SalvaDatosComo(EstadoOrganizador& e, plat::BaseDatos& db, const std::filesystem::path& nueva,
                    std::string* error = nullptr);

} // namespace organizador
