#pragma once
// Temporaries that writers killed midway leave beside their targets
// (NombreTemporalJunto: <name>.tmp<pid>_<counter>), removed a whole folder at
// a time where the targets are not known one by one.
#include <filesystem>

namespace plat {

// Removes from `carpeta` (not its sub-folders) every temporary of a writer
// that is no longer running, as BorraTemporalesAbandonados does for one
// target. Returns how many went.
int BorraTemporalesHuerfanos(const std::filesystem::path& carpeta);

} // namespace plat
