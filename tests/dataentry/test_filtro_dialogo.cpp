// The filter dialog's criteria as data: what each setting becomes, empty
// criteria left out, and the cap kept by the reading of every line.
#include "dataentry/FiltroDialogo.h"

#include <gtest/gtest.h>

using namespace entrada;

namespace {

// Checks the conversion between the dialog's criteria and the filter's conditions in both
// directions, then the building of whole filters. The first test sends each criterion through
// CondicionDeCriterio and its result back through CriterioDeCondicion, so a setting lost either
// way fails its case. The second turns a list of criteria into a filter and cuts an overlong
// filter down.
TEST(FiltroDialogo, CadaAjusteDaSuCondicion)
{
    const struct
    {
        CriterioFiltro criterio;
        plat::Comparacion comparacion;
        // The opposite of the criterion's mayusculas: false there gives true here.
        bool sinCaso;
        char comodin;
    } casos[] = {
        {{"ASIG", false, CoincidenciaFiltro::Exacta, false, "MAT", "", ""},
         plat::Comparacion::Igual,
         true,
         '%'},
        {{"ASIG", false, CoincidenciaFiltro::Comienzo, true, "MA", "", ""},
         plat::Comparacion::Empieza,
         false,
         '%'},
        {{"ASIG", false, CoincidenciaFiltro::Cualquiera, false, "A", "", ""},
         plat::Comparacion::Contiene,
         true,
         '%'},
        {{"N", true, CoincidenciaFiltro::Exacta, false, "", "2", "5"}, plat::Comparacion::Rango, true, 0},
    };
    for (const auto& c : casos) {
        const plat::Filtro::Condicion x = CondicionDeCriterio(c.criterio);
        EXPECT_EQ(x.comparacion, c.comparacion);
        EXPECT_EQ(x.sinCaso, c.sinCaso);
        EXPECT_EQ(x.comodin, c.comodin);
        // Back to the dialog unchanged.
        const CriterioFiltro y = CriterioDeCondicion(x);
        EXPECT_EQ(y.porRango, c.criterio.porRango);
        EXPECT_EQ(y.mayusculas, c.criterio.mayusculas);
        // Only the fields its kind uses are compared: a range as "2|5", a text criterion by valor.
        EXPECT_EQ(y.porRango ? y.desde + "|" + y.hasta : y.valor,
                  c.criterio.porRango ? c.criterio.desde + "|" + c.criterio.hasta : c.criterio.valor);
        if (!y.porRango) {
            EXPECT_EQ(y.coincidencia, c.criterio.coincidencia);
        }
    }
    const plat::Filtro::Condicion r =
        CondicionDeCriterio({"N", true, CoincidenciaFiltro::Exacta, false, "", "2", "5"});
    EXPECT_EQ(r.valor, "2");
    EXPECT_EQ(r.hasta, "5");
}

TEST(FiltroDialogo, LosVaciosNoCuentanYSeGuardanVeinte)
{
    std::vector<CriterioFiltro> v(3);
    v[0].campo = "ASIG";
    v[0].valor = "MAT";
    v[1].campo = "GRUP"; // no value
    v[2].campo = "N";
    v[2].porRango = true;
    v[2].valor = "ignored"; // a range looks at its bounds only
    EXPECT_TRUE(CriterioVacio(v[1]));
    EXPECT_TRUE(CriterioVacio(v[2]));
    // One bound is enough for a range to count. With v[1] still empty, three criteria give two
    // conditions, in their original order.
    v[2].hasta = "4";
    const plat::Filtro f = FiltroDeCriterios(v);
    ASSERT_EQ(f.Condiciones().size(), 2u);
    EXPECT_EQ(f.Condiciones()[0].campo, "ASIG");
    EXPECT_EQ(f.Condiciones()[1].campo, "N");

    plat::Filtro muchos;
    for (int i = 0; i < 25; ++i)
        muchos.Y("C" + std::to_string(i), "x");
    // The conditions run from C0 to C24; the first twenty are kept, so the last one is C19.
    const plat::Filtro veinte = PrimerosCriterios(muchos);
    ASSERT_EQ(veinte.Condiciones().size(), MaxCriteriosGuardados);
    EXPECT_EQ(veinte.Condiciones().back().campo, "C19");
}

} // namespace
