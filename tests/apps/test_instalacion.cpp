// What Tarvel installs at start, each piece met where a user meets it: the
// data frame's sort buttons, page tabs and bulk-add buttons, the print of the
// pages that read the frame; and a piece left out stops the start, named.
#include "apps/Tarvel/Instalacion.h"
#include "apps/Tarvel/VentanasSolucion.h"
#include "common/ModalPrueba.h"
#include "common/Restaura.h"
#include "common/TarvelAbierto.h"
#include "dataentry/Modulo.h"
#include "dataentry/ui/FormAnadir.h"
#include "dataentry/ui/MarcoDatos.h"
#include "model/EdicionSesiones.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "platform/Win1252.h"
#include "printing/informe/Render.h"
#include "printing/ui/VentanasImpresion.h"
#include "shell/ui/MainForm.h"
#include "solution/ui/FormInfoSesion.h"
#include "solution/ui/FormInforme.h"
#include "solution/ui/MarcoSoluc.h"
#include "solution/ui/ServiciosMarcoSoluc.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

using namespace entrada;
using namespace modelo;

namespace {

class Instalacion : public tvtest::ConTarvelAbierto
{
  protected:
    // A click on the tab of the frame's page `p`.
    void ClicPagina(PaginaMarco p)
    {
        auto* paginas = Datos()->findChild<QTabWidget*>();
        ASSERT_TRUE(paginas);
        QTabBar* barra = paginas->tabBar();
        for (int i = 0; i < paginas->count(); ++i)
            if (Datos()->PaginaDeIndice(i) == p) {
                QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
                QApplication::processEvents();
                ASSERT_EQ(Datos()->PaginaActiva(), p);
                return;
            }
        FAIL() << "no tab for the page";
    }
    void ClicBoton(const char* nombre)
    {
        auto* b = Datos()->findChild<QPushButton*>(QString::fromLatin1(nombre));
        ASSERT_TRUE(b) << nombre;
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << nombre;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
};

// The sort buttons of the teachers', groups' and rooms' pages order the
// solution window's own table of that kind too.
TEST_F(Instalacion, LosBotonesDeOrdenOrdenanLaVentanaDeSolucion)
{
    struct Caso
    {
        PaginaMarco pagina;
        const char* boton;
        TTipoEntidades tipo;
        const char* indice;
    };
    const Caso casos[] = {{PaginaMarco::Profes, "BNombreProf", TTipoEntidades::Profes, "NOMBRE"},
                          {PaginaMarco::Grupos, "BGrupGrup", TTipoEntidades::Grupos, "TNCG"},
                          {PaginaMarco::Aulas, "BEdifAula", TTipoEntidades::Aulas, "EDIFICIO"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.boton);
        ASSERT_NO_FATAL_FAILURE(ClicPagina(c.pagina));
        ASSERT_NE(Solucion()->TablaDe(c.tipo).Indice(), c.indice);
        ASSERT_NO_FATAL_FAILURE(ClicBoton(c.boton));
        EXPECT_EQ(Solucion()->TablaDe(c.tipo).Indice(), c.indice);
    }
}

// A click on a page's tab puts the title right and brings the solution window
// to the teacher, group or room the page stands on.
TEST_F(Instalacion, LaPestanaDeUnaPaginaTraeElTituloYLaVentanaDeSolucion)
{
    tvtest::Restaura<uint8_t> sincro(Escuela().SincronizarDatos, 1);
    TMarcoSoluc& s = *Solucion();
    {
        // The frame's own moves follow at once: held back here.
        tvtest::Restaura<uint8_t> sinSeguir(Escuela().SincronizarDatos, 0);
        s.MuestraVista(1);
        ASSERT_NO_FATAL_FAILURE(ClicPagina(PaginaMarco::Profes));
        DataMod->TablaProf.Ultimo();
        ASSERT_NO_FATAL_FAILURE(ClicPagina(PaginaMarco::Aulas));
    }
    const std::string abrev = std::string(plat::SinBlancosFinales(DataMod->TablaProf("ABREV").ComoTexto()));
    ASSERT_NE(s.AbrevActual(), abrev) << "the test needs the window elsewhere first";
    const QString titulo = w->windowTitle();
    w->setWindowTitle(QStringLiteral("otro"));
    ASSERT_NO_FATAL_FAILURE(ClicPagina(PaginaMarco::Profes));
    EXPECT_EQ(s.AbrevActual(), abrev);
    EXPECT_EQ(w->windowTitle(), titulo);
}

// The bulk-add buttons open their dialogs over the frame.
TEST_F(Instalacion, LosBotonesDeAnadirAbrenSusDialogos)
{
    struct Caso
    {
        PaginaMarco pagina;
        const char* boton;
        std::function<bool(QWidget*)> esSuDialogo;
    };
    const Caso casos[] = {
        {PaginaMarco::Profes, "BAnadirProfes",
         [](QWidget* d) { return qobject_cast<TFormAnadirProfes*>(d); }},
        {PaginaMarco::Aulas, "BAnadirAulas", [](QWidget* d) { return qobject_cast<TFormAnadirAulas*>(d); }}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.boton);
        ASSERT_NO_FATAL_FAILURE(ClicPagina(c.pagina));
        bool visto = false;
        tvtest::AlAparecerModal([&](QWidget* m) {
            visto = c.esSuDialogo(m);
            static_cast<QDialog*>(m)->reject();
        });
        ASSERT_NO_FATAL_FAILURE(ClicBoton(c.boton));
        EXPECT_TRUE(visto);
    }
}

// The print command with the preference summary in front prints what the
// frame's page holds.
TEST_F(Instalacion, ElResumenDePreferenciasSeImprime)
{
    ServiciosVentanasImpresion ventanas = VentanasImpresion();
    tvtest::AlSalir vuelveVentanas([&] { VentanasImpresion() = ventanas; });
    VentanasImpresion().Ejecuta = [](QDialog&) { return static_cast<int>(QDialog::Accepted); };
    int informes = 0;
    const inf::EjecutorInforme ejecutor = inf::InstalaEjecutorInforme([&](inf::Informe&) { ++informes; });
    tvtest::AlSalir vuelveEjecutor([&] { inf::InstalaEjecutorInforme(ejecutor); });
    ASSERT_NO_FATAL_FAILURE(ClicPagina(PaginaMarco::ResumenPref));
    w->Item(ItemMenu::MImprimir0).trigger();
    EXPECT_EQ(informes, 1);
}

// The session panel docked beside the solution window shows the window's
// summary, and a hand edit's texts go to it and to the status bar.
TEST_F(Instalacion, ElPanelDeSesionMuestraElResumenYLaEdicion)
{
    TMarcoSoluc& s = *Solucion();
    w->MarcoSolucActivado(s.Slot());
    QWidget* panel = ServiciosSolucionDe(*w).PanelSesion(true);
    ASSERT_TRUE(qobject_cast<TFormInfoSesion*>(panel));
    auto* resumen = panel->findChild<QLabel*>(QStringLiteral("labHoras"));
    auto* editada = panel->findChild<QLabel*>(QStringLiteral("LSesEditada"));
    ASSERT_TRUE(resumen && editada);
    resumen->clear();
    s.ActualizaResumen();
    EXPECT_FALSE(resumen->text().isEmpty());
    InterfazEdicionActual().MuestraTextosEditados("MAT P1 G1", "MAT  P1 G1 A1");
    EXPECT_EQ(editada->text(), QStringLiteral("MAT  P1 G1 A1"));
    EXPECT_EQ(w->PanelEstado[2]->text(), QStringLiteral("MAT P1 G1"));
}

// A factory or service left out of the wiring stops the start with its name.
TEST_F(Instalacion, LoQueFaltaSeNombraAlArrancar)
{
    EXPECT_NO_THROW(InstalacionTarvel::Comprueba());
    struct Caso
    {
        const char* nombre;
        std::function<void()> quita;
    };
    const Caso casos[] = {
        {"Fabricas().MarcoDatos", [] { Fabricas().MarcoDatos = {}; }},
        {"Fabricas().MarcoSoluc", [] { Fabricas().MarcoSoluc = {}; }},
        {"Fabricas().ParametrosGenerales", [] { Fabricas().ParametrosGenerales = {}; }},
        {"Fabricas().ConfigurarPlantillas", [] { Fabricas().ConfigurarPlantillas = {}; }},
        {"Fabricas().Imprime", [] { Fabricas().Imprime = {}; }},
        {"Fabricas().CambioTextosImpresion", [] { Fabricas().CambioTextosImpresion = {}; }},
        {"Fabricas().Generacion", [] { Fabricas().Generacion = {}; }},
        {"Fabricas().IncidenciasActivas", [] { Fabricas().IncidenciasActivas = {}; }},
        {"ServiciosDelMarco().OrdenaSolucion", [] { ServiciosDelMarco().OrdenaSolucion = {}; }},
        {"ServiciosDelMarco().AnadirDesdePlantilla", [] { ServiciosDelMarco().AnadirDesdePlantilla = {}; }},
        {"ServiciosDelMarco().Traduce", [] { ServiciosDelMarco().Traduce = {}; }},
        {"ServiciosDelMarco().ActualizaTitulo", [] { ServiciosDelMarco().ActualizaTitulo = {}; }},
        {"ServiciosDelMarco().SincronizaSolucion", [] { ServiciosDelMarco().SincronizaSolucion = {}; }},
        {"ServiciosDelMarco().PanelInfo", [] { ServiciosDelMarco().PanelInfo = {}; }},
        {"ServiciosDelMarco().PanelLateral", [] { ServiciosDelMarco().PanelLateral = {}; }},
        {"ServiciosDelMarco().Comandos", [] { ServiciosDelMarco().Comandos = {}; }},
        {"ServiciosDelMarco().ActualizaResumen", [] { ServiciosDelMarco().ActualizaResumen = {}; }},
        {"VentanasImpresion().Traduce", [] { VentanasImpresion().Traduce = {}; }},
        {"VentanasImpresion().LeeCuadroPGA", [] { VentanasImpresion().LeeCuadroPGA = {}; }},
        {"VentanasImpresion().LeeResumenPref", [] { VentanasImpresion().LeeResumenPref = {}; }},
        {"ServiciosFormInforme().VerCambios", [] { ServiciosFormInforme().VerCambios = {}; }},
        {"ServiciosFormInforme().SalvarEstado", [] { ServiciosFormInforme().SalvarEstado = {}; }},
        {"TFormInfoSesion::Traductor()", [] { TFormInfoSesion::Traductor() = {}; }},
        {"inf::InstalaPreparaVistaPrevia", [] { inf::InstalaPreparaVistaPrevia({}); }},
        {"inf::InstalaEjecutorInforme", [] { inf::InstalaEjecutorInforme({}); }},
        {"InstalaInterfazEdicion", [] { InstalaInterfazEdicion(nullptr); }},
        {"InstalaElectorAula", [] { InstalaElectorAula({}); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A wiring of its own, so that what the case removes comes back.
        InstalacionTarvel propia;
        c.quita();
        try {
            InstalacionTarvel::Comprueba();
            ADD_FAILURE() << "nothing said";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.nombre), std::string::npos) << e.what();
        }
    }
}

} // namespace
