#pragma once
// Folders as the programs compare and use them: the same folder however it
// was written (an environment variable, a setting, a path the programs
// build), and whether the programs can write in one before they start work
// that needs to.
#include <filesystem>
#include <string>

namespace plat {

// `carpeta` absolute (a relative one hangs from the current folder), without
// "." or ".." steps, doubled separators or a trailing separator: "/home/x/QTEMP/"
// from the environment and "/home/x/QTEMP" from a path the programs built are
// one folder. Lexical: links are not resolved.
std::filesystem::path CarpetaNormal(const std::filesystem::path& carpeta);

// Whether a file can be made in `carpeta` now (a read-only disk or folder, or
// a missing folder, cannot): a file of the suite's temporary names is made
// and removed (a step the disk probe of Archivos.h may fail). False with the
// system's reason in `causa`.
bool PuedeEscribirEn(const std::filesystem::path& carpeta, std::string* causa = nullptr);

} // namespace plat
