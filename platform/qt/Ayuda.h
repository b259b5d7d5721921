#pragma once
// The programs' help: the start page ayuda/index.html of the program folder,
// opened in the desktop's browser (no compiled help on this platform).
#include <filesystem>
#include <functional>
#include <string>

namespace plat {

using AbreUrl = std::function<bool(const std::string& url)>;

// Opens the help of `carpetaPrograma` through `navegador` (empty: the
// desktop's browser). False when there is no help page or it did not open;
// the caller tells the user in its own words.
bool AbreAyudaHtml(const std::filesystem::path& carpetaPrograma, const AbreUrl& navegador = {});

} // namespace plat
