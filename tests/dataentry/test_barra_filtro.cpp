// The subject-line filter bar's conditions.
#include "dataentry/BarraFiltro.h"

#include "common/ModeloVacio.h"
#include "model/Escuela.h"
#include "model/Modelo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace entrada;
using namespace modelo;

namespace {

// Checks how the five texts of the bar become filter conditions. Each case passes them to
// FiltroDeBarra, and this helper flattens the result into field and value pairs, so that order is
// compared as well as content. The fixture loads the global model first, since the field a
// connection number goes to depends on it, and frees it after each test.
std::vector<std::pair<std::string, std::string>> Condiciones(const plat::Filtro& f)
{
    std::vector<std::pair<std::string, std::string>> r;
    for (const auto& c : f.Condiciones()) {
        EXPECT_EQ(c.comparacion, plat::Comparacion::Igual);
        r.emplace_back(c.campo, c.valor);
    }
    return r;
}

using Conds = std::vector<std::pair<std::string, std::string>>;

class BarraFiltro : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        tvtest::ModeloVacio();
        // Connection 7 gets a Reparto, so "007" is expected under NCONFLEX, while "012" goes under
        // NCON.
        Escuela().Conexiones[7].Reparto = 2;
    }
    void TearDown() override { LiberaModelo(); }
};

TEST_F(BarraFiltro, CondicionesEnSuOrdenYLosBlancosVacios)
{
    struct Caso
    {
        TextosBarraFiltro textos;
        Conds esperado;
    };
    const Caso casos[] = {
        {{}, {}},
        {{"  ", " ", "", "\t", " "}, {}},
        // Teacher before group, though the group's box stands first.
        {{"", "1A", "P1", "", ""}, {{"PROF", "P1"}, {"GRUP", "1A"}}},
        {{"MAT", "", "", "", "012"}, {{"ASIG", "MAT"}, {"NCON", "012"}}},
        {{"", "", "", "A1", "007"}, {{"AULA", "A1"}, {"NCONFLEX", "007"}}},
        // A quote is a character to match, not syntax.
        {{"O'B", "", "", "", ""}, {{"ASIG", "O'B"}}},
        // Numbers outside 1..999 add nothing.
        {{"", "", "", "", "0"}, {}},
        {{"", "", "", "", "1000"}, {}},
    };
    for (const Caso& c : casos) {
        plat::Filtro f;
        // No expected list holds this condition, so a successful call has to replace the old
        // filter, not add to it.
        f.Y("X", "previo");
        std::string error;
        ASSERT_TRUE(FiltroDeBarra(c.textos, f, error));
        EXPECT_EQ(Condiciones(f), c.esperado) << c.textos.asig << "|" << c.textos.conex;
    }
}

TEST_F(BarraFiltro, UnaConexionQueNoEsNumeroDejaElFiltro)
{
    plat::Filtro f("ASIG", "LEN");
    std::string error;
    // MAT is a usable text, yet it must not reach the filter: one bad field leaves the old
    // condition whole.
    EXPECT_FALSE(FiltroDeBarra({"MAT", "", "", "", "1x"}, f, error));
    EXPECT_NE(error.find("1x"), std::string::npos);
    EXPECT_EQ(Condiciones(f), (Conds{{"ASIG", "LEN"}}));
}

} // namespace
