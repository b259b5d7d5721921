/*
 * Builds and parses the names of temporaries that stand beside their target, so that a name found
 * on disk can be traced to its target and process id.
 */
#include "platform/NombreTemporal.h"

#include <algorithm>
#include <atomic>
#include <unistd.h>

namespace plat {

namespace fs = std::filesystem;

fs::path NombreTemporalJunto(const fs::path& destino)
{
    static std::atomic<unsigned> contador{0};
    fs::path nombre = destino.filename();
    // The process id keeps processes apart and the atomic counter keeps threads of one process
    // apart.
    nombre += std::string(kMarcaTemporal) + std::to_string(::getpid()) + "_" + std::to_string(contador++);
    return destino.parent_path() / nombre;
}

std::optional<NombreTemporal> AnalizaNombreTemporal(std::string_view nombre, bool antiguas)
{
    constexpr std::string_view kMarcaAntigua = ".tmp";
    const auto digitos = [](std::string_view s) {
        return !s.empty() && s.size() <= 10 &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    for (const std::string_view marca : {kMarcaTemporal, kMarcaAntigua}) {
        if (marca == kMarcaAntigua && !antiguas) break;
        // Searching from the end peels one level: "a.velmora-tmp12_0.velmora-tmp34_5" gives
        // "a.velmora-tmp12_0" and pid "34".
        const size_t m = nombre.rfind(marca);
        if (m == std::string_view::npos || m == 0) continue;
        const std::string_view resto = nombre.substr(m + marca.size());
        const size_t guion = resto.find('_');
        // The split is at the first underscore, so "12_3_4" fails: "3_4" is not all digits.
        if (guion == std::string_view::npos || !digitos(resto.substr(0, guion)) ||
            !digitos(resto.substr(guion + 1)))
            continue;
        return NombreTemporal{std::string(nombre.substr(0, m)), std::string(resto.substr(0, guion)),
                              marca == kMarcaAntigua};
    }
    return std::nullopt;
}

} // namespace plat
