// The main window keeps the solution window on the teacher, group or room the
// data frame shows, when both show a page of the same kind; and the edit
// commands reach the data frame only while it is the active window.
#include "common/Restaura.h"
#include "common/VentanaPrincipal.h"
#include "dataentry/Esquema.h"
#include "dataentry/Modulo.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "shell/ui/MainForm.h"

#include <QAction>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace solucion;
using namespace entrada;
using namespace modelo;

namespace {

// A frame with a page control of pages named as the real ones.
QTabWidget* Paginas(QWidget* marco, std::initializer_list<const char*> nombres)
{
    // Parented to the frame, so Qt deletes the tab control along with it.
    auto* paginas = new QTabWidget(marco);
    paginas->setObjectName(QStringLiteral("PageControl"));
    for (const char* n : nombres) {
        // Made without a parent because addTab takes ownership. The first page added becomes
        // current, so currentIndex() is 0 from the start and never -1, which the fakes below rely
        // on.
        auto* p = new QWidget;
        p->setObjectName(QString::fromLatin1(n));
        paginas->addTab(p, QString::fromLatin1(n));
    }
    return paginas;
}

class SolucionFalsa : public QWidget, public InterfazMarcoSoluc
{
  public:
    SolucionFalsa() { paginas = Paginas(this, {"TabProfe", "TabGrupo", "TabAula"}); }
    QTabWidget* paginas;
    // Its three pages are the single views 1..3.
    int Vista() const override { return paginas->currentIndex() + 1; }
    bool PaginaVista() const override { return true; }
    std::vector<std::pair<char, std::string>> llamadas;
    int sincronizando = -1;

    // Records the request and reports success without changing page, so a test sees exactly what
    // was asked for.
    bool PosicionaEn(TTipoEntidades tipo, const std::string& abrev) override
    {
        // Any other kind is logged as '?', which matches no expected entry and fails the
        // comparison.
        llamadas.emplace_back(tipo == TTipoEntidades::Profes   ? 'P'
                              : tipo == TTipoEntidades::Grupos ? 'G'
                              : tipo == TTipoEntidades::Aulas  ? 'A'
                                                               : '?',
                              abrev);
        // Sampled during the call, because the guard is back at 0 by the time
        // SincronizarDatosSoluc returns.
        sincronizando = DataMod->Sincronizando;
        return true;
    }
};

class DatosFalsos : public QWidget, public InterfazMarcoDatos
{
  public:
    DatosFalsos() { paginas = Paginas(this, {"TabProfes", "TabGrupos", "TabAulas", "TabAsig"}); }
    QTabWidget* paginas;
    PaginaMarco PaginaActiva() const override
    {
        // Must follow the tab order given in the constructor: index 3 is "TabAsig", hence Asig.
        const PaginaMarco orden[] = {PaginaMarco::Profes, PaginaMarco::Grupos, PaginaMarco::Aulas,
                                     PaginaMarco::Asig};
        return orden[paginas->currentIndex()];
    }
    int cortes = 0;

    void CortaLineas() override { ++cortes; }
};

class Sincroniza : public tvtest::ConVentanaPrincipal
{
  protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only leaves that function; this wrapper stops here as
        // well, before anything uses a half-built fixture.
        ASSERT_NO_FATAL_FAILURE(ConVentanaPrincipal::SetUp());
        std::string error;
        ASSERT_EQ(CreaTablasTrabajo(prog, qtemp, &error), 1) << error;
        CreaVentana();
        // One row in each kind's table, written as the program writes.
        TDataMod::SinEventosAmbito sinEventos(*modulo);
        // One row per table leaves no doubt about which entity is current, and these abbreviations
        // are the ones the sync test expects back.
        for (auto [t, abrev] : {std::pair{&modulo->TablaProf, "P7"}, std::pair{&modulo->TablaGrup, "2B"},
                                std::pair{&modulo->TablaAula, "LAB"}}) {
            t->Abre();
            t->Anade();
            (*t)("ABREV").FijaTexto(abrev);
            t->Publica();
        }
    }
    // The fake frames opened in their panels, as their factories give them.
    void AbreMarcos()
    {
        // The factories must be replaced before the two Abrir calls below, which is when the
        // frames get made. Each fake belongs to its panel through setParent.
        Fabricas().MarcoDatos = [](TMainForm&, QWidget* panel, int) -> MarcoDe<InterfazMarcoDatos> {
            auto* datos = new DatosFalsos;
            datos->setParent(panel);
            return datos;
        };
        Fabricas().MarcoSoluc = [](TMainForm&, QWidget* panel, int) -> MarcoDe<InterfazMarcoSoluc> {
            auto* solucion = new SolucionFalsa;
            solucion->setParent(panel);
            return solucion;
        };
        w->AbrirMarcoDatos(1);
        w->AbrirMarcoSoluc();
    }
};

TEST_F(Sincroniza, LaSolucionVaALaEntidadDeLaPaginaDeDatosDelMismoTipo)
{
    AbreMarcos();
    // The cast holds only because AbreMarcos made the factory build this very type.
    DatosFalsos& datos = *static_cast<DatosFalsos*>(w->VentanaDatos());
    SolucionFalsa& solucion = *static_cast<SolucionFalsa*>(w->VentanaSoluc());
    tvtest::Restaura<uint8_t> sincro(Escuela().SincronizarDatos, 1);
    struct Caso
    {
        int paginaDatos, paginaSolucion;
        bool sincronizar;
        std::vector<std::pair<char, std::string>> esperado;
    };
    // Pages 0, 1 and 2 pair up by kind. Case {0, 1} shows teachers against groups and expects no
    // call; {3, 0} has a data page with no counterpart; the last has matching pages but the option
    // switched off.
    const Caso casos[] = {
        {0, 0, true, {{'P', "P7"}}},
        {1, 1, true, {{'G', "2B"}}},
        {2, 2, true, {{'A', "LAB"}}},
        {0, 1, true, {}},
        {3, 0, true, {}},
        {0, 0, false, {}},
    };
    for (const Caso& c : casos) {
        // Both pages in one number: data page 2 with solution page 2 prints 22.
        SCOPED_TRACE(c.paginaDatos * 10 + c.paginaSolucion);
        solucion.llamadas.clear();
        datos.paginas->setCurrentIndex(c.paginaDatos);
        solucion.paginas->setCurrentIndex(c.paginaSolucion);
        Escuela().SincronizarDatos = c.sincronizar;
        w->SincronizarDatosSoluc();
        EXPECT_EQ(solucion.llamadas, c.esperado);
        // Checked only when a call is expected, since sincronizando keeps the value of the last
        // call.
        if (!c.esperado.empty()) {
            EXPECT_EQ(solucion.sincronizando, 1) << "the guard is up while it moves";
        }
        // The guard must be down again whether or not the solution window was moved.
        EXPECT_EQ(DataMod->Sincronizando, 0);
    }
}

TEST_F(Sincroniza, LasOrdenesDeEdicionSoloConElMarcoDeDatosActivo)
{
    AbreMarcos();
    DatosFalsos& datos = *static_cast<DatosFalsos*>(w->VentanaDatos());
    // In Qt a child of a hidden window never counts as visible, whatever setVisible says, so the
    // window is shown before the panel is toggled.
    w->show();
    QAction* cortar = &w->Item(ItemMenu::MCortar);
    ASSERT_TRUE(cortar);
    // trigger() does nothing on a disabled action; enabling it first means the 0 below comes from
    // the hidden panel.
    cortar->setEnabled(true);
    w->Controles().PanelSBDatos->setVisible(false);
    cortar->trigger();
    EXPECT_EQ(datos.cortes, 0);
    w->Controles().PanelSBDatos->setVisible(true);
    cortar->trigger();
    EXPECT_EQ(datos.cortes, 1);
}

} // namespace
