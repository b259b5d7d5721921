#pragma once
// The work tables of the timetable generator: scratch dBase tables in the
// program folder that the data frame, the solution lists, the imports and the
// exports fill. Their layout lives here as data, so the routine that recreates
// them and the tests that check them read one and the same description.
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/ReservaTablas.h"

#include <filesystem>
#include <string>
#include <vector>

namespace entrada {

enum class TipoCampoTrabajo {
    Pequeno,  // 16-bit signed integer (read back as a floating-point value)
    Entero,   // 32-bit signed integer
    Flotante, // double
    Caracter, // Windows-1252 text of at most `Ancho` characters
};

struct CampoTrabajo
{
    std::string Nombre;
    TipoCampoTrabajo Tipo = TipoCampoTrabajo::Caracter;
    int Ancho = 0; // characters; 0 for the numeric types
};

struct TagTrabajo
{
    std::string Nombre;
    std::string Expresion; // empty: the tag orders the field of its own name
    bool Descendente = false;
};

struct TablaTrabajo
{
    std::string Nombre; // as given to the table engine ("NomAsg.dbf", "Asig", ...)
    std::vector<CampoTrabajo> Campos;
    std::vector<TagTrabajo> Tags;
    bool SinIndice = false;   // only the .dbf exists (errores)
    bool ConTemporal = false; // gets its empty copy "<name>temp" right after it is made
};

// Every work table in the order CreaTablasTrabajo makes them.
const std::vector<TablaTrabajo>& EsquemaTablasTrabajo();
// One table of the list by name (case ignored, ".dbf" ignored); null when unknown.
const TablaTrabajo* BuscaTablaTrabajo(const std::string& nombre);
// The older layout of "Asig" kept in the Import folder (marked by TIPOCON).
const TablaTrabajo& EsquemaAsigImportacion();

// The index tags of a layout, as the table engine takes them.
std::vector<plat::DefIndice> IndicesDeTabla(const TablaTrabajo& t);
// Makes table `t` empty in `dir` under the file stem `raiz`, in the place of
// any table of that name (its index file removed), through the table layer:
// one another program keeps is refused, unchanged. ErrorTabla on failure.
void CreaTablaVacia(const std::filesystem::path& dir, const TablaTrabajo& t, const std::string& raiz);

// File stem of a table: "NomAsg.dbf" -> "NomAsg".
std::string RaizTablaTrabajo(const TablaTrabajo& t);

// Holds every table CreaTablasTrabajo writes (the work tables of
// `dirPrograma`, their empty copies there and in `carpetaIntercambio`, the
// Import folder's "Asig"), each waited for as a batch waits: ErrorTabla
// naming the first one another program keeps, nothing held then. A command
// that makes the work tables afresh holds them so before it changes
// anything (the data set open gives way only then) and keeps the hold until
// they are made: no other program takes one in between. What is no file at
// a table's name is left to the making, which names it.
[[nodiscard]] plat::ReservaTablas ReservaTablasTrabajo(const std::filesystem::path& dirPrograma,
                                                       const std::filesystem::path& carpetaIntercambio);

// Makes every work table afresh and empty in `dirPrograma`, rebuilds the
// temporary copies through `carpetaIntercambio` (in place when that folder is
// missing or cannot be written) and prepares the Import folder. Each table
// is held (as ReservaTablasTrabajo holds it, at once when the caller holds
// it already) before any of its files is written, until the end: one
// another program keeps is left as it is, and named.
// Returns 1 on success; 0 with `error` naming each table (or the Import
// folder) that could not be made, one a line: every other one is made.
int CreaTablasTrabajo(const std::filesystem::path& dirPrograma,
                      const std::filesystem::path& carpetaIntercambio, std::string* error = nullptr);

} // namespace entrada
