#pragma once
// The texts of the preference summary grid: per day two columns (the two
// halves of each hour), per hour the counts of cells that allow and forbid.
#include <string>
#include <vector>

namespace entrada {

// Rows: day names, "Hora" / halves, ".p/xz", then one per hour; columns: the
// hour, then two per day. `contadores` holds four counts per hour of the
// week (allowing and forbidding of the first half, then of the second), at
// (hora + dia * NumHoras) * 4.
std::vector<std::vector<std::string>> TextosResumenPref(const int* contadores, const std::string& textoHora);
// A pattern as the summary takes it from its box: the first four characters,
// blanks trimmed.
std::string PatronResumen(const std::string& texto);

} // namespace entrada
