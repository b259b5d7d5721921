#pragma once
// The work tables of the timetable generator: scratch dBase tables in the
// program folder that the data frame, the solution lists, the imports and the
// exports fill. Their layout lives here as data, so the routine that recreates
// them and the tests that check them read one and the same description.
#include "platform/DbfArchivo.h"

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
// Makes table `t` empty in `dir` under the file stem `raiz`, replacing any
// table of that name (.dbf and .mdx). ErrorTabla on failure.
void CreaTablaVacia(const std::filesystem::path& dir, const TablaTrabajo& t, const std::string& raiz);

// File stem of a table: "NomAsg.dbf" -> "NomAsg".
std::string RaizTablaTrabajo(const TablaTrabajo& t);

// Waits for every work table in `dirPrograma` (and its empty copy) to be free
// of another program's lock, as a batch waits (plat::EsperaTablaLibre):
// ErrorTabla naming the first one another program keeps. The commands that
// make the work tables afresh ask first, before the data set open gives way.
void ExigeTablasTrabajoLibres(const std::filesystem::path& dirPrograma);

// Deletes and recreates every work table empty in `dirPrograma`, rebuilds the
// temporary copies through `carpetaIntercambio` (in place when that folder is
// missing or cannot be written) and prepares the Import folder.
// Returns 1 on success; 0 with `error` naming each table (or the Import
// folder) that could not be made, one a line: every other one is made.
int CreaTablasTrabajo(const std::filesystem::path& dirPrograma,
                      const std::filesystem::path& carpetaIntercambio, std::string* error = nullptr);

} // namespace entrada
