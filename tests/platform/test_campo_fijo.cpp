// A fixed field takes its text cut to fit, ends in its terminator and holds
// nothing of an earlier value; the bytes after it are not touched.
#include "platform/CampoFijo.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

TEST(CampoFijo, CortaRellenaConCerosYNoPasaDelCampo)
{
    struct Caso
    {
        size_t n;
        std::string_view texto;
        std::string esperado; // the n bytes written
    };
    const Caso casos[] = {
        {6, "AB", std::string("AB\0\0\0\0", 6)},
        {6, "ABCDE", std::string("ABCDE\0", 6)},
        {6, "ABCDEFGH", std::string("ABCDE\0", 6)},
        {6, "", std::string(6, '\0')},
        {6, std::string_view(), std::string(6, '\0')},
        {1, "AB", std::string(1, '\0')},
        {0, "AB", ""},
        // Windows-1252 bytes and the dBase padding are text like any other.
        {5, "M\xFAs ", std::string("M\xFAs \0", 5)},
    };
    for (const Caso& c : casos) {
        char area[10];
        std::string(sizeof area, '#').copy(area, sizeof area);
        plat::CopiaCampoFijo(area, c.n, c.texto);
        EXPECT_EQ(std::string(area, c.n), c.esperado) << c.n << " bytes, \"" << c.texto << "\"";
        EXPECT_EQ(std::string(area + c.n, sizeof area - c.n), std::string(sizeof area - c.n, '#'))
            << c.n << " bytes, \"" << c.texto << "\": the bytes after the field changed";
    }
}

TEST(CampoFijo, UnArrayEsUnCampoDeSuTamano)
{
    char campo[4] = {'x', 'x', 'x', 'x'};
    plat::CopiaCampoFijo(campo, "ABCDEF");
    EXPECT_EQ(std::string(campo, sizeof campo), std::string("ABC\0", 4));
    plat::CopiaCampoFijo(campo, "Z");
    EXPECT_EQ(std::string(campo, sizeof campo), std::string("Z\0\0\0", 4));
}

} // namespace
