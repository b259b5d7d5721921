#pragma once
// What a user is told of files written whose place the disk has not
// confirmed: the data file's save, and the tables an import or an export puts
// in place together, say it in the same words, each with the remedy that
// fits it.
#include <filesystem>
#include <string>
#include <vector>

namespace entorno {

// `archivo` (a name, or several) is written and in place, but a power cut now
// could bring back the old one: the work is done, and saving again secures it.
std::string TextoEscritoSinConfirmar(const std::string& archivo);

// What `archivos` (the files an import or an export put in place together)
// left: each named with its folder, the remedy being to import or export
// again.
enum class ObraTablas { Importacion, Exportacion };
std::string TextoTablasSinConfirmar(const std::vector<std::filesystem::path>& archivos, ObraTablas obra);

// The folders of `archivos`, each once, as a message names them after "de":
// "la carpeta X", "las carpetas X y Z".
std::string CarpetasDe(const std::vector<std::filesystem::path>& archivos);

} // namespace entorno
