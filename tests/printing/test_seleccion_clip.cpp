// The clipboard selection as read from the dialog's texts: the numbers of the
// range, the list of abbreviations and the options that follow from them.
#include "printing/NumeroTexto.h"
#include "printing/SeleccionClip.h"

#include <gtest/gtest.h>

#include <climits>

using namespace impresion;

// Leading blanks are skipped and the digits read up to the first other character, so "12 5" gives
// 12 and "a3" gives 0. A sign does not count as part of the number: "-4" and "+4" both give 0. A
// number too large for an int stops at INT_MAX instead of wrapping round.
TEST(NumeroTexto, CifrasInicialesTrasBlancosOCero)
{
    const struct
    {
        const char* texto;
        int valor;
    } casos[] = {{"", 0},   {"   ", 0}, {"7", 7},  {"  12", 12}, {"3a", 3},  {"12 5", 12},
                 {"a3", 0}, {"-4", 0},  {"+4", 0}, {"\t9", 9},   {"007", 7}, {"99999999999", INT_MAX}};
    for (const auto& c : casos)
        EXPECT_EQ(EnteroInicial(c.texto), c.valor) << '"' << c.texto << '"';
}

// A list that is empty or holds nothing but blanks stays empty rather than becoming ",,".
// Otherwise it is closed with a comma at both ends and loses the blanks at its end. An
// abbreviation has to match a whole entry, so AB is not found in ",A,B,".
TEST(SeleccionClip, LaListaVaEntreComasYConservaLosBlancosInteriores)
{
    EXPECT_EQ(ListaAbreviaturas(""), "");
    EXPECT_EQ(ListaAbreviaturas("   "), "");
    EXPECT_EQ(ListaAbreviaturas("A,B  "), ",A,B,");
    const std::string junta = ListaAbreviaturas("A,B"), separada = ListaAbreviaturas("A, B");
    EXPECT_TRUE(EnListaAbreviaturas(junta, "A"));
    EXPECT_TRUE(EnListaAbreviaturas(junta, "B"));
    EXPECT_FALSE(EnListaAbreviaturas(junta, "AB"));
    EXPECT_TRUE(EnListaAbreviaturas(separada, "A"));
    EXPECT_FALSE(EnListaAbreviaturas(separada, "B")); // the blank stays inside the list
    EXPECT_TRUE(EnListaAbreviaturas(separada, " B"));
}

// Both numbers must be 1 or more: "0" and "x" both read as 0 and switch the range off, while "1"
// to "1" is a range of one.
TEST(SeleccionClip, ElRangoNecesitaAmbosExtremosDesdeUno)
{
    const struct
    {
        const char *desde, *hasta;
        bool rango;
    } casos[] = {{"3", "5", true}, {"3", "", false},  {"", "5", false},  {"0", "5", false},
                 {"1", "1", true}, {"x", "2", false}, {" 2", "4 ", true}};
    for (const auto& c : casos) {
        TCamposSeleccionClip campos;
        campos.Desde = c.desde;
        campos.Hasta = c.hasta;
        EXPECT_EQ(OpcionesClip(campos).ConRango(), c.rango) << c.desde << ".." << c.hasta;
    }
    TCamposSeleccionClip campos;
    campos.Desde = "3";
    campos.Hasta = "5";
    campos.Lista = "P1,P2 ";
    campos.Depart = "Lengua  ";
    campos.Marcas = false;
    campos.Horas = true;
    const TOpcionesClip o = OpcionesClip(campos);
    EXPECT_EQ(o.Desde, 3);
    EXPECT_EQ(o.Hasta, 5);
    EXPECT_EQ(o.Lista, ",P1,P2,");
    EXPECT_EQ(o.Depart, "Lengua");
    EXPECT_FALSE(o.Marcas);
    EXPECT_TRUE(o.Horas);
    EXPECT_FALSE(o.Dias);
}
