#pragma once
// Replacing whole tables of a data folder all or nothing: every new table is
// built beside the old one and they are swapped in only when all are ready.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace organizador {

// Removes the files of a table (found without regard to case); ErrorTabla
// when one stays.
void BorraTablaSiHay(const std::filesystem::path& carpeta, const std::string& raiz);

// For each table stem of `raices` in database `bd`, `construye(raiz, nueva)`
// makes the table `nueva` (`raiz` + "b") with the rows it should hold; then
// each old table goes to a backup and the new one takes its name. A failure
// at any point (thrown) removes the new tables and puts back what was
// swapped, then propagates: the old tables stay as they were. A kill at any
// point is recovered the same way by the next one to take the folder.
void SustituyeTablas(const std::string& bd, const std::vector<std::string>& raices,
                     const std::function<void(const std::string& raiz, const std::string& nueva)>& construye);

} // namespace organizador
