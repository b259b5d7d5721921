// The programs' fixtures give every test the state of a program that has just
// started, whatever the tests run before it in the same process left: the
// sorts, selections, recent files and paths a window keeps for the next
// window of the same run. Each case runs two tests' lives inside one: the
// first leaves something behind, the second must not see it.
#include "common/TarvelAbierto.h"
#include "common/VentanasDeArranque.h"
#include "dataentry/DistriConex.h"
#include "dataentry/EstadoMarco.h"
#include "dataentry/Modulo.h"
#include "dataentry/ui/MarcoPlanti.h"
#include "model/ServiciosSolucion.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"
#include "shell/Historia.h"
#include "shell/ui/RutasDatos.h"
#include "solution/Seleccion.h"
#include "solution/ui/ListasSoluc.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One test's fixture, made, set up and torn down inside another test.
class UnaPrueba : public tvtest::ConTarvelAbierto
{
  public:
    void TestBody() override {}
    void Empieza() { SetUp(); }
    void Acaba() { TearDown(); }
    using ConTarvelAbierto::Datos;
};

// The subject lines of teacher P1 as the teacher page lists them.
std::vector<std::string> LineasDeP1(UnaPrueba& p)
{
    std::vector<std::string> v;
    p.Datos()->MuestraPagina(entrada::PaginaMarco::Profes);
    QApplication::processEvents();
    if (!entrada::DataMod->TablaProf.Localiza(plat::Filtro("ABREV", "P1"))) return v;
    QApplication::processEvents();
    plat::RejillaTabla* r = p.Datos()->Rejilla("DBGridAsigProf");
    if (!r || !r->Modelo()) return v;
    plat::Tabla& t = r->Modelo()->TablaBase();
    for (int f = 0; f < r->Modelo()->rowCount(); ++f)
        v.push_back(t.TextoEnFila(f, t("ASIG").Indice()) + " " + t.TextoEnFila(f, t("GRUP").Indice()) + " " +
                    t.TextoEnFila(f, t("NHORAS").Indice()));
    return v;
}

// The sort chosen by a click on a title stays for the frames made later in
// the same run (the user's choice), but not for the next test.
TEST(EstadoDeArranque, ElOrdenElegidoEnUnaPruebaNoLlegaALaSiguiente)
{
    std::vector<std::string> deArranque, ordenadas;
    {
        UnaPrueba p;
        ASSERT_NO_FATAL_FAILURE(p.Empieza());
        deArranque = LineasDeP1(p);
        plat::RejillaTabla* r = p.Datos()->Rejilla("DBGridAsigProf");
        ASSERT_NE(r, nullptr);
        p.Datos()->ClickTitulo(r, r->Modelo()->ColumnaDeCampo("NHORAS"));
        QApplication::processEvents();
        ordenadas = LineasDeP1(p);
        p.Acaba();
    }
    ASSERT_GE(deArranque.size(), 2u);
    ASSERT_NE(ordenadas, deArranque) << "the click sorts the lines otherwise";
    UnaPrueba p;
    ASSERT_NO_FATAL_FAILURE(p.Empieza());
    EXPECT_EQ(LineasDeP1(p), deArranque);
    p.Acaba();
}

// What the windows keep for one another, left set by a test run before: the
// next one finds it as the program starts with it, and what it leaves itself
// goes when it ends.
TEST(EstadoDeArranque, LoQueLasVentanasGuardanNoLlegaALaPruebaSiguiente)
{
    struct Caso
    {
        const char* que;
        std::function<void()> deja;
        std::function<bool()> deArranque;
    };
    const Caso casos[] = {
        {"sort of a page's lines", [] { entrada::IndiceGrup = "NHORAS"; },
         [] { return entrada::IndiceGrup == "ASIG"; }},
        {"last teacher moved to", [] { entrada::UltimoRegistroProf = 3; },
         [] { return entrada::UltimoRegistroProf == -1; }},
        {"connection panel", [] { entrada::DistriConex.ConexionMostrada = 2; },
         [] { return entrada::DistriConex.ConexionMostrada == modelo::VACIO; }},
        {"template sort", [] { CampoOrdenPl = "TablaNomAsgPlPOND"; }, [] { return CampoOrdenPl.empty(); }},
        {"solution lists' sort", [] { FijaOrdenListas("TablaListaProfASIG"); },
         [] { return OrdenListas().empty(); }},
        {"selected session", [] { solucion::SeleccionEdicion().SesionSeleccionada = 4; },
         [] { return solucion::SeleccionEdicion().SesionSeleccionada == -1; }},
        {"rows of the views", [] { modelo::EstadoEditor().NumFilasVista = 7; },
         [] { return modelo::EstadoEditor().NumFilasVista == 0; }},
        {"recent files", [] { entorno::MueveAHistoria("/datos/otra.dat"); },
         [] { return entorno::EntradasHistoria().empty(); }},
        {"data file's folder", [] { UltimoDirDatos = "/datos"; }, [] { return UltimoDirDatos.empty(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // What this case leaves goes back when it ends.
        tvtest::TarvelDeArranque alAcabar;
        c.deja(); // as a test run before left it
        {
            UnaPrueba p; // made: opening the school fills the recent files and paths
            EXPECT_TRUE(c.deArranque());
            ASSERT_NO_FATAL_FAILURE(p.Empieza());
            c.deja();
            p.Acaba();
        }
        EXPECT_FALSE(c.deArranque()) << "what the test found is back";
    }
}

} // namespace
