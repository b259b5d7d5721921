// Numbering a work table in the order of an index: N (and N2 where the table
// has it) becomes 1..n, the table ends on index "N", a closed table is left
// alone and an unknown index keeps the order the table has.
#include "common/ModuloPrueba.h"
#include "dataentry/Renumera.h"
#include "dataentry/Transferencia.h"
#include "model/Escuela.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tvtest::ConModulo;

namespace {

std::vector<std::string> AbrevPorN(plat::Tabla& t)
{
    std::vector<std::string> v;
    for (t.Primero(); !t.Eof(); t.Siguiente())
        v.push_back(t("ABREV").ComoTexto() + "=" + std::to_string(t("N").ComoEntero()));
    return v;
}

TEST_F(ConModulo, RenumeraSigueElIndiceYTerminaEnN)
{
    tvtest::CreaEscuelaPrueba();
    EscribeNomAsig(M());
    plat::Tabla& t = M().TablaNomAsg;
    ASSERT_TRUE(t.Activa());
    Renumera(M(), t, "ABREV");
    // In N order the rows now read in the alphabetical order of ABREV.
    EXPECT_EQ(AbrevPorN(t), (std::vector<std::string>{"ALT=1", "EF=2", "ING=3", "LEN=4", "MAT=5", "REL=6"}));
    // Twice changes nothing.
    Renumera(M(), t, "ABREV");
    EXPECT_EQ(AbrevPorN(t), (std::vector<std::string>{"ALT=1", "EF=2", "ING=3", "LEN=4", "MAT=5", "REL=6"}));
}

TEST_F(ConModulo, RenumeraLasLineasTambienEnN2)
{
    tvtest::CreaEscuelaPrueba();
    EscribeAsig(M());
    plat::Tabla& t = M().TablaAsig;
    ASSERT_TRUE(t.Activa());
    Renumera(M(), t, "ASIG");
    int esperado = 0;
    std::string anterior;
    for (t.Primero(); !t.Eof(); t.Siguiente()) {
        ++esperado;
        EXPECT_EQ(t("N").ComoEntero(), esperado);
        EXPECT_EQ(t("N2").ComoEntero(), esperado);
        EXPECT_LE(anterior, t("ASIG").ComoTexto());
        anterior = t("ASIG").ComoTexto();
    }
    EXPECT_EQ(esperado, Escuela().NumLineasAsig);
}

TEST_F(ConModulo, RenumeraDejaEnPazUnaTablaCerrada)
{
    plat::Tabla& t = M().TablaNomAsg;
    if (t.Activa()) t.Cierra();
    Renumera(M(), t, "ABREV");
    EXPECT_FALSE(t.Activa());
}

} // namespace
