// The stored form of subject and connection colours.
#include "common/ModeloLimpio.h"
#include "dataentry/Colores.h"
#include "model/Escuela.h"

#include <gtest/gtest.h>

using namespace entrada;
using namespace modelo;

TEST(Colores, TextoDeColor)
{
    struct Caso
    {
        const char* texto;
        bool bien;
        int32_t valor;
    } casos[] = {
        {"16777215", true, 16777215}, {"0", true, 0},    {" 255 ", true, 255}, {"-1", true, -1},
        {"rojo", false, 7},           {"12a", false, 7}, {"", false, 7},       {"99999999999", false, 7}};
    for (const Caso& c : casos) {
        // The 7 is a sentinel: refused texts must leave the output as it was. "99999999999" is
        // refused because it does not fit in 32 bits, while blanks around a number are accepted.
        int32_t v = 7;
        EXPECT_EQ(LeeColor(c.texto, v), c.bien) << c.texto;
        EXPECT_EQ(v, c.valor) << c.texto;
    }
    EXPECT_EQ(TextoColor(16777215), "16777215");
}

TEST(Colores, EstilosFueraDeLaListaSonSolidos)
{
    // Styles 0 to 7 pass through unchanged. The neighbours on both sides, -1 and 8, fall back to
    // 0.
    EXPECT_EQ(EstiloFondoValido(7), 7);
    EXPECT_EQ(EstiloFondoValido(-1), 0);
    EXPECT_EQ(EstiloFondoValido(8), 0);
    EXPECT_STREQ(EstilosColor[7][1], "Cruz diagonal");
}

class ListaDeColores : public tvtest::ConModeloLimpio
{
};

TEST_F(ListaDeColores, BlancoNegroYLaPaleta)
{
    EXPECT_EQ(EntradaColorLista(0), "0=ffffff");
    EXPECT_EQ(EntradaColorLista(1), "1=000000");
    EXPECT_EQ(EntradaColorLista(2), "2=ff2020");
    EXPECT_EQ(EntradaColorLista(25), "25=ffc0ff");
    EXPECT_EQ(EntradaColorLista(26), "");
    // White and black take entries 0 and 1, so palette colour i sits at i + 2. The last one, i =
    // 23, is entry 25, which is why 26 gives an empty text above.
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(ColoresLista[i + 2], Escuela().PaletaColores[i]) << i;
    EXPECT_EQ(IndiceColorLista(0xFFFFFF), 0);
    EXPECT_EQ(IndiceColorLista(0x123456), -1);
}
