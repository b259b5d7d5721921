// Review of the preparation helpers against their documented behaviour.
#include "common/DatosFalsos.h"
#include "common/EscuelaPrueba.h"
#include "common/ModeloLimpio.h"
#include "model/AuxAsig.h"
#include "model/Conexiones.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tvtest;

namespace {

class RevisionPreparacion : public ConModeloLimpio
{
  protected:
    DatosFalsos datos;
};

} // namespace

// The bracket term of the weight counts from the first "(" and stops after the
// first ")", whatever comes before it; an unclosed bracket runs to the end of
// the list's fourteen elements.
TEST_F(RevisionPreparacion, PesoLineaCuentaElParentesisHastaElPrimerCierre)
{
    ASSERT_TRUE(CreaAuxAsig());
    NumDias = 5;
    const float base = 1.0f / 5 + 2 * 5 * 2; // one one-hour session
    struct Caso
    {
        const char* sesicon;
        int contador; // 0: no factor
    } casos[] = {
        {"(\x02\x02)", 5},               // "(" adds two, every element after it one
        {"(\x02\x02)(\x02\x02\x02)", 5}, // only the first bracket counts
        {")(\x02)", 0},                  // a stray ")" ends the scan before any "("
        {"\x02\x02", 0},                 // no bracket: no factor
        {"\x02(\x02", 2 + 1 + 11},       // unclosed: the empty rest of the list counts too
    };
    for (const Caso& c : casos) {
        std::memset(AuxAsig[0].DuracionesSesicon, 0, sizeof AuxAsig[0].DuracionesSesicon);
        std::strcpy(AuxAsig[0].DuracionesSesi, "\x02");
        std::strcpy(AuxAsig[0].DuracionesSesicon, c.sesicon);
        const float esperado = c.contador ? base * static_cast<float>(c.contador * 10) : base;
        EXPECT_FLOAT_EQ(PesoLinea(0), esperado) << c.sesicon;
    }
}
