#pragma once
// The export hands the organiser's work to the timetable generator and back
// to the school-management system: `grupos` and `conex` rebuilt from the
// placed types, the exchange tables found in the exchange folder updated by
// key (or appended to), GRUPOST refilled, and copies of `tipgrup` and `conex`.
#include "organiser/Esquema.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace organizador {

// Exports the data folder `carpetaDatos` (open as database `baseDatos`) to
// the exchange folder `intercambio`. Nothing is exported when that folder is
// missing or an exchange table found there cannot be read or lacks a field
// the export writes: those are checked first. A failure while writing (a full
// disk, a value the table cannot hold) stops the export where it was, as
// posted so far. False with `error` (Windows-1252, naming the folder, table
// or file) on any failure. `omitidas` receives, in the order the export
// takes them, the exchange tables left unwritten because a file is missing
// (CURSOSt and ASIGCURt both when either is).
bool ExportaDatos(std::string_view baseDatos, const std::filesystem::path& carpetaDatos,
                  const std::filesystem::path& intercambio, std::string* error = nullptr,
                  std::vector<std::string>* omitidas = nullptr);

// What the user is told after an export that left exchange tables unwritten
// (Windows-1252): when it updated none at all (an empty or wrong exchange
// folder), each table named, and why; else, when the groups' table GRUPOST
// was missing, that one, since Tarvel takes the groups from it; "" otherwise
// (which other tables a folder holds is the converter's choice).
std::string MensajeTablasOmitidas(const std::filesystem::path& intercambio,
                                  const std::vector<std::string>& omitidas);

} // namespace organizador
