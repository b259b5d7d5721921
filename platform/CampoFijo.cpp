#include "platform/CampoFijo.h"

#include <algorithm>
#include <cstring>

namespace plat {

void CopiaCampoFijo(char* destino, size_t n, std::string_view texto)
{
    if (n == 0) return;
    const size_t l = std::min(texto.size(), n - 1);
    if (l > 0) std::memcpy(destino, texto.data(), l); // an empty view may have no data at all
    std::memset(destino + l, 0, n - l);
}

} // namespace plat
