/*
 * Upper-cased copies decide first; ties fall to the exact texts, so only identical ones give 0.
 */
#include "platform/ComparaTexto.h"

#include "platform/Win1252.h"

namespace plat {

int ComparaTextoSinCaso(std::string_view a, std::string_view b)
{
    if (const int c = ComparaTexto(MayusculasCp1252(a), MayusculasCp1252(b))) return c;
    return ComparaTexto(a, b);
}

} // namespace plat
