// Which fields a data list prints, under which caption and how wide.
#include "common/TablaAsig.h"
#include "printing/ColumnasListado.h"

#include <gtest/gtest.h>

using namespace impresion;

namespace {

using V = std::vector<std::string>;

std::vector<plat::CampoDbf> Campos(const std::vector<plat::DefCampo>& defs)
{
    std::vector<plat::CampoDbf> r;
    for (const plat::DefCampo& d : defs)
        r.push_back(plat::CampoFisico(d));
    return r;
}

V Titulos(const std::vector<ColumnaPlan>& p)
{
    V r;
    for (const ColumnaPlan& c : p)
        r.push_back(c.titulo);
    return r;
}

std::vector<int> Anchos(const std::vector<ColumnaPlan>& p)
{
    std::vector<int> r;
    for (const ColumnaPlan& c : p)
        r.push_back(c.ancho);
    return r;
}

using T = plat::TipoCampo;
const std::vector<plat::DefCampo> Prof = {{"N", T::EnteroCorto},       {"ID", T::EnteroCorto},
                                          {"NOMBRE", T::Caracter, 40}, {"ABREV", T::Caracter, 4},
                                          {"MAXHDIA", T::EnteroCorto}, {"MINHDIA", T::EnteroCorto},
                                          {"DEPART", T::Caracter, 40}, {"PREF", T::Caracter, 80},
                                          {"CUAD1", T::Caracter, 200}, {"CUAD2", T::Caracter, 200}};

} // namespace

TEST(ColumnasListado, ListaDeAsignaturasConLosQuinceTitulos)
{
    auto plan = PlanColumnas(ListaDatos::Asig, Campos(tvtest::CamposAsig()), CamposTablaAsig());
    EXPECT_EQ(Titulos(plan), (V{"N\xBA", "Asig.", "Grupo", "Prof.", "Aula", "Activ", "Edif", "Alum", "Horas",
                                "Sesiones", "Tipo", "Conex", "SesionesCon", "ConexFlex", "NivelConFlex"}));
    // Display widths, EDIFICIO's 1 raised to 3.
    EXPECT_EQ(Anchos(plan), (std::vector<int>{4, 6, 6, 6, 6, 4, 3, 4, 3, 8, 4, 4, 8, 3, 4}));
}

TEST(ColumnasListado, ProfesoresGruposYAulas)
{
    // The print-only list gives NOMBRE and PREF their titles and widths, ID and
    // the grids' CUAD fields are left out; the file's order stands.
    auto plan = PlanColumnas(ListaDatos::Prof, Campos(Prof), {});
    EXPECT_EQ(Titulos(plan), (V{"N\xBA", "Nombre", "Abrev", "MaxHDia", "MinHDia", "DEPART", "Preferencias"}));
    EXPECT_EQ(Anchos(plan), (std::vector<int>{6, 40, 4, 10, 10, 40, 30}));

    // What the data frame's grid says loses against the print-only list.
    CamposListado rejilla{{{"NOMBRE", 12, "Nom~bre"}, {"DEPART", 2, "Dep~ar~tamento"}, {"MAXHDIA", 1, ""}},
                          false};
    plan = PlanColumnas(ListaDatos::Prof, Campos(Prof), rejilla);
    EXPECT_EQ(Titulos(plan),
              (V{"N\xBA", "Nombre", "Abrev", "MaxHDia", "MinHDia", "Depar~tamento", "Preferencias"}));
    EXPECT_EQ(Anchos(plan), (std::vector<int>{6, 40, 4, 10, 10, 3, 30}));

    // A field titled CUAD1 is left out by its display name; "Preferencias"
    // is 30 wide only in these three lists.
    std::vector<plat::DefCampo> otros = {{"X", T::Caracter, 10}, {"Y", T::Caracter, 50}};
    CamposListado titulos{{{"X", 0, "CUAD1"}, {"Y", 0, "Preferencias"}}, false};
    EXPECT_EQ(Titulos(PlanColumnas(ListaDatos::Aulas, Campos(otros), titulos)), V{"Preferencias"});
    EXPECT_EQ(Anchos(PlanColumnas(ListaDatos::Grup, Campos(otros), titulos)), std::vector<int>{30});
    EXPECT_EQ(Anchos(PlanColumnas(ListaDatos::AsigProf, Campos(otros), titulos)), (std::vector<int>{10, 50}));
}

TEST(ColumnasListado, TitulosConTildeYAnchosMinimos)
{
    struct Caso
    {
        const char* titulo;
        int ancho;
        const char* impreso;
        int anchoImpreso;
    } casos[] = {
        {"A~B", 5, "AB", 5},  {"A~B~C", 5, "AB~C", 5}, {"~", 2, "", 3},
        {"Sin", 1, "Sin", 3}, {"", 0, "TABLA", 20}, // no title: the field's name and size
    };
    for (const Caso& c : casos) {
        CamposListado v{{{"TABLA", c.ancho, c.titulo}}, false};
        auto plan = PlanColumnas(ListaDatos::Errores, Campos({{"TABLA", T::Caracter, 20}}), v);
        ASSERT_EQ(plan.size(), 1u);
        EXPECT_EQ(plan[0].titulo, c.impreso) << c.titulo;
        EXPECT_EQ(plan[0].ancho, c.anchoImpreso) << c.titulo;
    }
}

TEST(ColumnasListado, OmitidosPorLista)
{
    std::vector<plat::DefCampo> inciden = {{"NASIG", T::Entero}, {"TEXTO", T::Caracter, 200}};
    EXPECT_EQ(Titulos(PlanColumnas(ListaDatos::Incidencias, Campos(inciden), CamposIncidencias())),
              V{"Advertencias"});
    std::vector<plat::DefCampo> nomAsg = {
        {"N", T::EnteroCorto},           {"N2", T::EnteroCorto},        {"ID", T::EnteroCorto},
        {"ABREV", T::Caracter, 4},       {"ABREV8", T::Caracter, 8},    {"NOMBRE", T::Caracter, 40},
        {"POND", T::EnteroCorto},        {"ACTIV", T::EnteroCorto},     {"COLORFUENT", T::Caracter, 10},
        {"COLORFONDO", T::Caracter, 10}, {"ESTILOFOND", T::EnteroCorto}};
    EXPECT_EQ(Titulos(PlanColumnas(ListaDatos::NomAsig, Campos(nomAsg), {})),
              (V{"N\xBA", "N2", "Abrev", "Abrev.larga", "Nombre", "Pond.", "Activ"}));
}

TEST(ColumnasListado, ColumnasQuePasanElAnchoImprimible)
{
    std::vector<ColumnaPlan> plan = {{"A", "A", 10}, {"B", "B", 10}, {"C", "C", 10}, {"D", "D", 10}};
    // W = 5: columns of 50 from x = 5; 120 wide: A and B fit, C is cut at
    // 120, D is left out.
    ColocacionColumnas c = ColocaColumnas(plan, 5, 120);
    ASSERT_EQ(c.columnas.size(), 3u);
    EXPECT_TRUE(c.faltan);
    EXPECT_DOUBLE_EQ(c.columnas[1].x, 55);
    EXPECT_FALSE(c.columnas[1].cortada);
    EXPECT_TRUE(c.columnas[2].cortada);
    EXPECT_DOUBLE_EQ(c.columnas[2].x + c.columnas[2].ancho, 120);
    // All fit: nothing to say.
    EXPECT_FALSE(ColocaColumnas(plan, 5, 205).faltan);
    EXPECT_EQ(ColocaColumnas(plan, 5, 205).columnas.size(), 4u);
}

TEST(ColumnasListado, ColumnaAnchaComoSuTitulo)
{
    // W = 5: B's caption needs 70 of its 50 and pushes C by 20; a column
    // hidden on screen stays hidden whatever its caption needs.
    std::vector<ColumnaPlan> plan = {
        {"A", "A", 10, 30}, {"B", "B", 10, 70}, {"H", "H", 0, 40}, {"C", "C", 10}};
    ColocacionColumnas c = ColocaColumnas(plan, 5, 1000);
    ASSERT_EQ(c.columnas.size(), 4u);
    std::vector<double> x, ancho;
    for (const ColumnaColocada& k : c.columnas) {
        x.push_back(k.x);
        ancho.push_back(k.ancho);
    }
    EXPECT_EQ(x, (std::vector<double>{5, 55, 125, 125}));
    EXPECT_EQ(ancho, (std::vector<double>{50, 70, 0, 50}));
}
