#pragma once
// Import and export through the exchange tables shared with the
// school-management systems' converters and with the group organiser.
//
// An import runs in two steps: `LeeImportacion` opens every table the chosen
// routine needs, checks its fields and decodes every value into plain rows,
// touching nothing; only then `AplicaImportacion` replaces the work tables,
// the day and hour texts and the connection numbers of CONEX. A bad table
// therefore leaves the open data set and every file as they were.
//
// The export writes the `Export` folder under the program folder and the
// exchange folder from the work tables and the model's sessions. Whole tables
// are built beside their target and renamed over it, each held from before
// its rows are read until it is in place.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace entorno {

namespace intercambio {

namespace fs = std::filesystem;

// Which reading of the exchange tables an import does.
enum class Rutina {
    Gestion,    // master lists, ASIGT and DIASHORAST of a school-management system
    GestionV10, // the older layout in the program folder's Import
    Grupos,     // master lists and the group organiser's types and connections
};

// The week the general-parameters dialog left, which shapes the hour texts
// and the sessions of the organiser's subjects.
struct Semana
{
    int NumDias = 5;
    int NumHoras = 6;
    bool MediasHoras = false;
};

// One work table's new contents: its rows as (field, text) pairs. Texts go in
// as they are; the table's widths cut longer ones.
struct TablaImportada
{
    std::string Tabla; // the work table's name ("NomAsg.dbf", "Grup", ...)
    std::vector<std::vector<std::pair<std::string, std::string>>> Filas;
};

// An hour row's texts from DIASHORAST; an empty optional keeps the current one.
struct TextoHoraImportado
{
    int Fila = 0; // 0..39
    bool ConTexto = false, ConInicio = false, ConMinutos = false;
    std::string Texto, Inicio, Minutos;
};

struct Importacion
{
    std::vector<TablaImportada> Tablas;
    std::vector<std::pair<int, std::string>> Dias; // day 0..6, its name, in table order
    std::vector<TextoHoraImportado> Horas;
    // CONEX renumbered: its file and the new NCON per physical record.
    fs::path Conex;
    std::vector<std::pair<unsigned, int>> NconConex;
};

// Reads what `rutina` imports from the exchange folder `qtemp` (or from
// `<dirPrograma>/Import`). False with a message (Windows-1252) naming the
// table, and the row and field when a value is at fault; `imp` is then empty.
// A folder that would import nothing (missing, holding none of the tables the
// routine reads, or only empty ones) is refused too, the message naming it
// and the tables looked for.
bool LeeImportacion(Rutina rutina, const fs::path& qtemp, const fs::path& dirPrograma, const Semana& semana,
                    Importacion& imp, std::string* error = nullptr);

// Writes a checked import: every work table it holds is emptied and refilled
// (the work tables of `dirPrograma`), the day names and hour texts go into the
// model, and CONEX gets its connection numbers.
bool AplicaImportacion(const Importacion& imp, const fs::path& dirPrograma, std::string* error = nullptr);
// Both steps again, once the data set has given way: `imp` is what a first
// `LeeImportacion` found. CONEX, whose numbers the import reads from its rows
// and writes back by row, is held from before that read to its write, so that
// no other program's change of it in between is written over.
bool ReleeYAplicaImportacion(Rutina rutina, const fs::path& qtemp, const fs::path& dirPrograma,
                             const Semana& semana, Importacion& imp, std::string* error = nullptr);

// What is said of the exchange folder `qtemp` when no folder is there to be
// read or written (no final stop): "No existe la carpeta de intercambio …",
// or what stands at its name instead ("La carpeta de intercambio … no es una
// carpeta, sino un archivo").
std::string TextoSinCarpetaIntercambio(const fs::path& qtemp);

// Whether the folders a checked import writes outside the program folder (the
// exchange folder, where CONEX is renumbered) can be written: "" when they
// can, else the message. Asked before the import changes anything.
std::string CompruebaEscrituraImportacion(const Importacion& imp);
// The same for the exchange folder `qtemp`, which an export writes.
std::string CompruebaEscrituraIntercambio(const fs::path& qtemp);
// What the export asks of the exchange folder before it writes anything
// (its Export folder included): that it can be written, and that no table
// it writes there is a folder, a pipe or a device. "" or the message.
std::string CompruebaExportacionIntercambio(const fs::path& qtemp);

// NHORAS of a course subject of `horas` hours: whole hours, and a half hour
// as the half sign (the nearest half hour).
std::string TextoHoras(double horas);
// SESI of a course subject of `horas` hours in a week of `numDias` days.
std::string SesionesCurso(double horas, int numDias);

// ---- export ----

// `<dirPrograma>/Export`: copies of the work tables of subject names,
// teachers, groups, rooms, lines and solution rows, then `Soluc.dbf` there
// filled with the model's sessions.
bool ExportaCarpeta(const fs::path& dirPrograma, std::string* error = nullptr);

// The exchange folder: master lists appended with what they lack, SOLUC
// replaced by the sessions, DiasHorast rows edited or appended. A missing
// folder is an error (nothing written there).
bool ExportaIntercambio(const fs::path& dirPrograma, const fs::path& qtemp, std::string* error = nullptr);

// "Exportar": both of the above as one set. Every table of both folders is
// held from before its rows are read until the last one is in place, and
// they take their places together: a table either folder cannot take (one
// another program keeps, a failure of the disk) leaves both as they were.
bool Exporta(const fs::path& dirPrograma, const fs::path& qtemp, std::string* error = nullptr);

// The end time of an hour row that starts at `inicio` ("h:mm" / "hh:mm") and
// lasts `minutos`, as "h:mm" (no leading zero); empty when the start is
// unreadable or midnight. False when the start is set and the minutes are no
// number.
bool HoraHasta(const std::string& inicio, const std::string& minutos, std::string& hasta);

// What imports and exports killed midway left beside the files they write
// (the program folder's work tables, Export, the exchange folder): the
// temporaries of writers no longer running go. Run at the program's start.
void BorraTemporalesIntercambio(const fs::path& dirPrograma, const fs::path& qtemp);
// At the program's start: a set of tables an import or export was putting in
// place when it was killed goes back to the old set (a part kept earlier for
// an exchange folder that was gone, too, once that folder is the one given),
// then the temporaries go. "" or the message (Windows-1252) of a part that
// cannot be followed now, or of what could not be put back or read (the
// journal then stays, and every temporary with it).
std::string RecuperaIntercambio(const fs::path& dirPrograma, const fs::path& qtemp);

// ---- converters ----

// The converter program of an import wizard's item (empty when none); the
// export wizard's items are the import's without item 2.
std::string ConvertidorImportacion(int item);
std::string ConvertidorExportacion(int item);

// Where a converter is run: its program and working folder, taken from
// section "Transformadores" of `Velmora.ini` in the program folder (key =
// the program's name without ".exe", "<name>Carpeta" its folder). A relative
// path hangs from the program folder. False with a message when the key is
// missing or names no file.
struct ComandoConvertidor
{
    fs::path Programa;
    fs::path Carpeta;
};
bool BuscaConvertidor(const fs::path& dirPrograma, const std::string& programa, ComandoConvertidor& cmd,
                      std::string* error = nullptr);

} // namespace intercambio

} // namespace entorno
