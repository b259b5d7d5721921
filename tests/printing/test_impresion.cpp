// The print command's choice of report, over what the snapshot shows.
#include "printing/Impresion.h"

#include <gtest/gtest.h>

using namespace impresion;

namespace {

using T = TipoInforme;
using L = ListaDatos;

// Puts the data frame in front with the given page. The other members keep the snapshot's
// defaults, so incidenciasActiva has to be set by hand where a case needs it.
InstantaneaImpresion Datos(const char* pagina, bool focoErrores = false)
{
    InstantaneaImpresion s;
    s.frente = MarcoFrente::Datos;
    s.paginaDatos = pagina;
    s.focoErrores = focoErrores;
    return s;
}

// The inner page stays empty unless a case gives one, so rows for "TabOtros" pass two page names
// and the others pass one.
InstantaneaImpresion Soluc(const char* pagina, const char* otros = "")
{
    InstantaneaImpresion s;
    s.frente = MarcoFrente::Soluc;
    s.paginaSoluc = pagina;
    s.paginaOtros = otros;
    return s;
}

// One row of the table below. nombre is printed when a check fails, since the loop gives no other
// sign of which row it was on.
struct Caso
{
    const char* nombre;
    InstantaneaImpresion s;
    EleccionInforme esperada;
};

} // namespace

TEST(EligeInforme, PorLoQueEstaDelante)
{
    // This snapshot has an active incidences window and the focus on the error grid as well. The
    // row that uses it expects L::Incidencias, which fixes the order: incidences first, then
    // errors, then the page.
    InstantaneaImpresion incidenciasSobreDatos = Datos("TabAsig", true);
    incidenciasSobreDatos.incidenciasActiva = true;
    InstantaneaImpresion incidenciasSobreSoluc = Soluc("TabProfe");
    incidenciasSobreSoluc.incidenciasActiva = true;
    InstantaneaImpresion incidenciasSolas;
    incidenciasSolas.incidenciasActiva = true;

    // An expected value of {} is a default choice, the result for a page or frame with no report
    // of its own. Rows for Listasd and ListasE name their list in the third member. In rows whose
    // report is not Listas, L::Incidencias fills the second member so that the whole choice can be
    // compared.
    const std::vector<Caso> casos = {
        {"incidencias sobre datos", incidenciasSobreDatos, {T::Listas, L::Incidencias, {}}},
        {"incidencias sobre soluciones", incidenciasSobreSoluc, {T::Listas, L::Incidencias, {}}},
        {"incidencias sin marco", incidenciasSolas, {T::Listas, L::Incidencias, {}}},
        {"errores ganan a la pagina", Datos("TabConex", true), {T::Listas, L::Errores, {}}},
        {"errores en comentarios", Datos("TabComent", true), {T::Listas, L::Errores, {}}},
        {"conexiones", Datos("TabConex"), {T::ConexPrint, L::Incidencias, {}}},
        {"nombres", Datos("TabNomAsg"), {T::Listas, L::NomAsig, {}}},
        {"asignaturas", Datos("TabAsig"), {T::Listas, L::Asig, {}}},
        {"asig de prof", Datos("TabAsigProf"), {T::Listas, L::AsigProf, {}}},
        {"resumen pref", Datos("TabResPref"), {T::Listasb, L::Incidencias, {}}},
        {"cruzada", Datos("TabPGA"), {T::Listasc, L::Incidencias, {}}},
        {"comentarios de datos", Datos("TabComent"), {}},
        {"pagina desconocida", Datos(""), {}},
        {"horario prof", Soluc("TabProfe"), {T::HorarioEntidad, L::Incidencias, {}}},
        {"horario grupo", Soluc("TabGrupo"), {T::HorarioEntidad, L::Incidencias, {}}},
        {"horario aula", Soluc("TabAula"), {T::HorarioEntidad, L::Incidencias, {}}},
        {"vista profes", Soluc("TabProfes"), {T::HorariosVista, L::Incidencias, {}}},
        {"vista grupos", Soluc("TabGrupos"), {T::HorariosVista, L::Incidencias, {}}},
        {"vista aulas", Soluc("TabAulas"), {T::HorariosVista, L::Incidencias, {}}},
        {"sin colocar", Soluc("TabSinColocar"), {T::Listasd, L::Incidencias, "sincolocar"}},
        {"colocadas", Soluc("TabColocadas"), {T::Listasd, L::Incidencias, "colocadas"}},
        {"otros fijas", Soluc("TabOtros", "TabFijas"), {T::Listasd, L::Incidencias, "fijas"}},
        {"otros marcadas", Soluc("TabOtros", "TabMarcadas"), {T::Listasd, L::Incidencias, "marcadas"}},
        {"otros prohib", Soluc("TabOtros", "TabNoProhib"), {T::Listasd, L::Incidencias, "noprohib"}},
        {"otros prefer", Soluc("TabOtros", "TabNoPrefer"), {T::Listasd, L::Incidencias, "nopref"}},
        {"otros alter", Soluc("TabOtros", "TabNoAlter"), {T::Listasd, L::Incidencias, "noalter"}},
        {"otros reasignadas", Soluc("TabOtros", "TabLibres"), {T::Listasd, L::Incidencias, "libres"}},
        // The solution window's own names of these two pages.
        {"otros reasig", Soluc("TabOtros", "TabReasig"), {T::Listasd, L::Incidencias, "libres"}},
        {"otros nopref", Soluc("TabOtros", "TabNoPref"), {T::Listasd, L::Incidencias, "nopref"}},
        {"otros info prof", Soluc("TabOtros", "TabInfHorProf"), {T::ListasE, L::Incidencias, "infoprof"}},
        {"otros prof disp", Soluc("TabOtros", "TabProfDisp"), {T::ListasE, L::Incidencias, "profdisp"}},
        // An inner page matters only under "Otros informes".
        {"interna sin otros", Soluc("TabComent", "TabFijas"), {}},
        {"comentarios de soluciones", Soluc("TabComent"), {}},
        {"sin marco delante", InstantaneaImpresion{}, {}},
    };
    for (const Caso& c : casos) {
        // The comma expression counts the call and then answers yes. A count of zero shows that
        // none of these choices puts the question to the user.
        int preguntas = 0;
        EXPECT_EQ(EligeInforme(c.s, [&] { return ++preguntas, true; }), c.esperada) << c.nombre;
        EXPECT_EQ(preguntas, 0) << c.nombre;
    }
}

TEST(EligeInforme, PaginasDeEntidadesPreguntan)
{
    // The same page names occur in the solution frame, where they give HorariosVista without a
    // question. Here the data frame is in front, so the frame decides what a page name means.
    const std::vector<std::pair<const char*, ListaDatos>> paginas = {
        {"TabProfes", L::Prof}, {"TabGrupos", L::Grup}, {"TabAulas", L::Aulas}};
    for (const auto& [pagina, lista] : paginas) {
        for (bool si : {true, false}) {
            int preguntas = 0;
            // The answer changes the report and not the list: for "TabGrupos", yes gives EstructPr
            // and no gives Listas, both with L::Grup.
            const EleccionInforme e = EligeInforme(Datos(pagina), [&] { return ++preguntas, si; });
            EXPECT_EQ(preguntas, 1) << pagina;
            EXPECT_EQ(e, (EleccionInforme{si ? T::EstructPr : T::Listas, lista, {}})) << pagina << si;
        }
    }
    // The error grid's focus wins before any question.
    int preguntas = 0;
    // The page is one that asks in the loop above, and the callback would answer yes. With the
    // focus on the error grid the page is not considered, so the count stays at zero.
    EXPECT_EQ(EligeInforme(Datos("TabProfes", true), [&] { return ++preguntas, true; }).lista, L::Errores);
    EXPECT_EQ(preguntas, 0);
}

TEST(EligeInforme, PanelTrasIncidenciasYErrores)
{
    // Both members count. Listas with Incidencias or Errores brings the panel back, while Listas
    // with an ordinary list, or the empty choice, leaves it alone.
    EXPECT_TRUE(RestauraPanelTrasInforme({T::Listas, L::Incidencias, {}}));
    EXPECT_TRUE(RestauraPanelTrasInforme({T::Listas, L::Errores, {}}));
    EXPECT_FALSE(RestauraPanelTrasInforme({T::Listas, L::Asig, {}}));
    EXPECT_FALSE(RestauraPanelTrasInforme({}));
}
