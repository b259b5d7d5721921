#include "platform/TemporalesHuerfanos.h"

#include "platform/Archivos.h"

#include <set>
#include <string>
#include <string_view>

namespace plat {

namespace {

bool SoloDigitos(std::string_view s)
{
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The target a temporary's name stands beside, or "" when the name is not
// one of a temporary: <target>.tmp<digits>_<digits>.
std::string Destino(const std::string& nombre)
{
    const size_t tmp = nombre.rfind(".tmp");
    if (tmp == std::string::npos || tmp == 0) return "";
    const std::string_view resto = std::string_view(nombre).substr(tmp + 4);
    const size_t guion = resto.find('_');
    if (guion == std::string_view::npos || !SoloDigitos(resto.substr(0, guion)) ||
        !SoloDigitos(resto.substr(guion + 1)))
        return "";
    return nombre.substr(0, tmp);
}

} // namespace

int BorraTemporalesHuerfanos(const fs::path& carpeta)
{
    std::set<std::string> destinos;
    std::error_code ec;
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec))
        if (std::string d = Destino(it->path().filename().string()); !d.empty()) destinos.insert(d);
    // Whether a writer is gone, and whether it still holds its file, is the
    // one-target clean-up's to judge.
    int borrados = 0;
    for (const std::string& d : destinos)
        borrados += BorraTemporalesAbandonados(carpeta / d);
    return borrados;
}

} // namespace plat
