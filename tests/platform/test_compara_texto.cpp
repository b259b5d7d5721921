// The one order of names: the order the indexes keep, for every list.
#include "platform/ComparaTexto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(ComparaTexto, LosNombresVanComoEnCastellano)
{
    // Windows-1252: Á C1, Í CD, Ó D3, ñ F1, í ED.
    std::vector<std::string> v{"Sof\xED"
                               "a",
                               "\xD3scar",
                               "Bego\xF1"
                               "a",
                               "\xCD\xF1igo",
                               "\xC1ngela",
                               "Zoe",
                               "Nuria"};
    std::sort(v.begin(), v.end(), plat::OrdenNombres());
    EXPECT_EQ((std::vector<std::string>{"\xC1ngela",
                                        "Bego\xF1"
                                        "a",
                                        "\xCD\xF1igo", "Nuria", "\xD3scar",
                                        "Sof\xED"
                                        "a",
                                        "Zoe"}),
              v);
}

TEST(ComparaTexto, CasosDeLaComparacion)
{
    struct Caso
    {
        const char* a;
        const char* b;
        int conCaso;
        int sinCaso;
    };
    const Caso casos[] = {
        {"Ana", "Ana", 0, 0},
        {"Ana",
         "Ana Mar\xED"
         "a",
         -1, -1},                        // the shorter first
        {"\xC1ngel", "Angel", 1, 1},     // equal letters: the accent after
        {"\xC1ngel", "Antonio", -1, -1}, // the accent does not move the letter
        {"Nu\xF1"
         "ez",
         "Nu\xF1"
         "o",
         -1, -1}, // Ñ: after N, before O
        {"Ni\xF1o", "Nino", 1, 1},
        {"Ni\xF1o", "Nio", -1, -1},
        {"Mu\xF1oz", "Muro", -1, -1},
        {"zeta", "Alfa", 1, 1},
        {"alfa", "Beta", 1, -1}, // with case, capitals first; without, the letters decide
        {"beta", "Beta", 1, 1},  // equal letters: capitals first
        {"", "A", -1, -1},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(c.conCaso, plat::ComparaTexto(c.a, c.b)) << c.a << " / " << c.b;
        EXPECT_EQ(-c.conCaso, plat::ComparaTexto(c.b, c.a)) << c.b << " / " << c.a;
        EXPECT_EQ(c.sinCaso, plat::ComparaTextoSinCaso(c.a, c.b)) << c.a << " / " << c.b;
    }
}
