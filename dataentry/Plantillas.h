#pragma once
// Curriculum templates: one folder per template under plantillas/ in the
// program folder, each holding the tables NomAsgpl (subject names), NivCurPl
// (levels and courses) and AsigCurPl (the subjects of each level and course).
// The tables lying directly in plantillas/ are the seed every new template is
// copied from. The data module reaches one template at a time through its
// database "TarvelPl"; the rules here run when template rows are added or
// stored. Template names are Windows-1252, as everything in the engine.
#include "dataentry/Esquema.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace entrada {

class TDataMod;

} // namespace entrada

namespace plat {
class Tabla;
}

namespace entrada {

// The three template tables, in the order a template is made.
const std::vector<TablaTrabajo>& EsquemaPlantillas();
// Registers their index tags by table name (the tables keep no index file).
void RegistraIndicesPlantillas();

// plantillas/ under the program folder, found without regard to case.
std::filesystem::path CarpetaPlantillas(const std::filesystem::path& dirPrograma);

// The templates: the non-hidden folders of plantillas/, sorted without regard
// to case. Empty when there is no such folder.
std::vector<std::string> ListaPlantillas(const std::filesystem::path& dirPrograma);
// The entry of `lista` equal to `nombre` without regard to case; "" when none.
std::string BuscaPlantilla(const std::vector<std::string>& lista, std::string_view nombre);
// The template a window opens first: `preferida` when it is listed, else the
// first listed one; with none listed, the seed and the stock "general" are
// made first. "" with `error` set when there is none to open.
std::string PlantillaInicial(const std::filesystem::path& dirPrograma, std::string_view preferida,
                             std::string* error = nullptr);

// A template name the user may give: 1 to 40 characters, no path separator,
// no control character, neither "." nor "..".
bool NombrePlantillaValido(std::string_view nombre);

// Makes the seed tables missing in plantillas/ (the folder too); 1 done, 0
// failed with `error` set.
int CreaSemillaPlantillas(const std::filesystem::path& dirPrograma, std::string* error = nullptr);

// "Crear plantilla": makes the folder of `nombre` (an existing one counts as
// made) and copies into it every seed file it lacks; nothing is overwritten.
// 0 when the name is not valid, or when the folder cannot be made or a seed
// file copied into it, with `error` naming the folder and the system's
// reason (a folder made by this call then goes again).
int CreaPlantilla(const std::filesystem::path& dirPrograma, const std::string& nombre,
                  std::string* error = nullptr);

// Points the data module's "TarvelPl" at the template `nombre` and opens its
// five table objects (names by N, names by ABREV, levels and courses twice,
// course subjects). ErrorTabla when the folder or a table is missing.
void AbrePlantilla(TDataMod& m, const std::filesystem::path& dirPrograma, const std::string& nombre);
// Closes "TarvelPl" and with it every template table.
void CierraPlantilla(TDataMod& m);

// Shows in TablaAsigCurPl the subjects of the current level and course only.
void FiltraCursoPlantilla(TDataMod& m);

// Numbers the shown rows of a template table 1, 2, 3 ... in its current order,
// returns to the row it was on and puts the table on its index "N" when it
// has one (only NomAsgpl does).
void RenumeraPlantilla(TDataMod& m, plat::Tabla& t);
// Orders a template table by a column: nothing for N; the index of that field
// when the table has one (else the order stays); then renumbers. false for N.
bool OrdenaPlantilla(TDataMod& m, plat::Tabla& t, const std::string& campo);

// ---- stock templates, kept as text ----
// Writes template `nombre` from its text into plantillas/ (making the seed
// when missing). A template whose folder already holds tables is left alone.
// 1 written, 2 left alone, 0 failed with `error` set.
//
// The text (UTF-8) has sections; blank lines and lines starting with '#' are
// skipped; fields are separated by '|':
//   [Asignaturas]           ABREV|ABREV8|NOMBRE|POND
//   [Curso NIVEL|CURSO]     ABREV|BLOQUE|NHORAS|SESIONES   (one section a course)
int EscribePlantillaDeTexto(const std::filesystem::path& dirPrograma, const std::string& nombre,
                            const std::string& textoUtf8, std::string* error = nullptr);

// Installs the template tables' rules: defaults of new rows and the refusal
// of a duplicate level/course, subject name or course subject (a warning, and
// the new row stays open for correction).
void InstalaReglasPlantillas(TDataMod& m);

} // namespace entrada
