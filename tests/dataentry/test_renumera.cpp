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

using namespace entrada;
using namespace modelo;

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

// Only the rows whose number changes are written: the numbers are still
// those a numbering from scratch gives, on disk too, after an edit that
// moves a line in the order and after a change of order.
TEST_F(ConModulo, RenumeraEscribeSoloLoQueCambiaYDaLosNumerosDeSiempre)
{
    tvtest::CreaEscuelaPrueba();
    EscribeAsig(M());
    plat::Tabla& t = M().TablaAsig;
    ASSERT_TRUE(t.Activa());
    // (ASIG, PROF, record) in N order, and what numbering from scratch in
    // the order of `campo` (ties by record) gives, read from the file.
    auto enDisco = [&] {
        plat::Tabla otra("Tarvel", "asig.dbf");
        otra.Abre();
        otra.FijaIndice("N");
        std::vector<std::string> v;
        for (otra.Primero(); !otra.Eof(); otra.Siguiente())
            v.push_back(otra("N").ComoTexto() + "/" + otra("N2").ComoTexto() + " " +
                        otra("ASIG").ComoTexto() + " " + otra("PROF").ComoTexto() + " " +
                        std::to_string(otra.NumRegistro()));
        return v;
    };
    auto deNuevo = [&](const std::string& campo) {
        plat::Tabla otra("Tarvel", "asig.dbf");
        otra.Abre();
        otra.FijaIndice(campo);
        std::vector<std::string> v;
        int n = 0;
        for (otra.Primero(); !otra.Eof(); otra.Siguiente()) {
            ++n;
            v.push_back(std::to_string(n) + "/" + std::to_string(n) + " " + otra("ASIG").ComoTexto() + " " +
                        otra("PROF").ComoTexto() + " " + std::to_string(otra.NumRegistro()));
        }
        return v;
    };
    Renumera(M(), t, "ASIG");
    EXPECT_EQ(enDisco(), deNuevo("ASIG"));
    // Numbered already: nothing is written.
    const uint64_t version = t.Archivo()->Version();
    Renumera(M(), t, "ASIG");
    EXPECT_EQ(t.Archivo()->Version(), version);
    // A line whose subject now sorts first.
    t.FijaIndice("N");
    t.IrAFilaVisible(t.FilasVisibles() - 1);
    t.Edita();
    t("ASIG").FijaTexto("AAA");
    t.Publica();
    Renumera(M(), t, "ASIG");
    EXPECT_EQ(enDisco(), deNuevo("ASIG"));
    Renumera(M(), t, "PROF");
    EXPECT_EQ(enDisco(), deNuevo("PROF"));
    EXPECT_EQ(t.Indice(), "N");
}

TEST_F(ConModulo, RenumeraDejaEnPazUnaTablaCerrada)
{
    plat::Tabla& t = M().TablaNomAsg;
    if (t.Activa()) t.Cierra();
    Renumera(M(), t, "ABREV");
    EXPECT_FALSE(t.Activa());
}

} // namespace
