#pragma once
// Temporaries that writers killed midway left beside their targets.
#include <filesystem>

namespace plat {

// Removes `destino`.tmp<pid>_<n> (NombreTemporalJunto) of writers no longer
// running, or of this process, that no writer holds locked; a name that only
// differs in letter case counts, as the programs find files that way. Returns
// how many went.
int BorraTemporalesHuerfanos(const std::filesystem::path& destino);

// The same for every target of a folder (not its sub-folders), where the
// targets are not known one by one. Returns how many went.
int BorraTemporalesDeCarpeta(const std::filesystem::path& carpeta);

} // namespace plat
