#pragma once
// The name of a temporary of the suite's writers, made and read in one place:
// "<target>.velmora-tmp<pid>_<n>" beside its target.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// What marks the suite's temporaries: no user's file is named like them, so
// the clean-up of killed writers never takes one of those.
inline constexpr std::string_view kMarcaTemporal = ".velmora-tmp";

// A temporary name beside `destino`: <name>.velmora-tmp<process id>_<counter>.
std::filesystem::path NombreTemporalJunto(const std::filesystem::path& destino);
// A temporary's file name taken apart, one level: "<destino><mark><pid>_<n>",
// the mark kMarcaTemporal or, with `antiguas`, the ".tmp" earlier versions
// wrote; `pid` and the counter up to ten digits each. The mark is the last
// one in the name that gives that shape, never at its start; a temporary of
// a temporary gives the inner one as `destino`. Nothing for any other name.
struct NombreTemporal
{
    std::string destino;
    std::string pid; // its digits, as written
    bool antiguo = false;
};
std::optional<NombreTemporal> AnalizaNombreTemporal(std::string_view nombre, bool antiguas = false);

} // namespace plat
