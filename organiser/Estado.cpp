/*
 * Gives a folder's caption text its closing slash; an empty path becomes "/".
 */
#include "organiser/Estado.h"

namespace organizador {

std::string TextoCarpeta(const std::filesystem::path& carpeta)
{
    std::string s = carpeta.string();
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

} // namespace organizador
