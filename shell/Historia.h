#pragma once
// The five data files used last, newest in slot 4, kept in the global
// configuration. Paths are stored exactly as given and compared exactly: on
// this file system two paths that differ in letter case are two files.
#include <string>
#include <vector>

namespace entorno {

inline constexpr int NumSlotsHistoria = 6;
inline constexpr int LongSlotHistoria = 265;
extern char Historia[NumSlotsHistoria][LongSlotHistoria];

// The reordering alone, without writing anything.
void MueveAHistoria(const std::string& rutaArchivoDatos);
// After reading the stored slots: an entry equal to an earlier one is emptied.
void DepuraHistoria();
// Every entry equal to `antigua` becomes `nueva` (an entry found on disk under
// other letter case), then duplicates are emptied.
void SustituyeEnHistoria(const std::string& antigua, const std::string& nueva);
void VaciaHistoria();

// The entries for the two "Historia" submenus, newest first.
std::vector<std::string> EntradasHistoria();

// Folder of a data file path without the trailing separator.
std::string CarpetaDeRuta(const std::string& ruta);

} // namespace entorno
