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
#include "platform/ErrorSistema.h"
#include "platform/Win1252.h"
#include "printing/informe/Render.h"
#include "printing/ui/VentanasImpresion.h"
#include "shell/Historia.h"
#include "shell/ui/MainForm.h"
#include "solution/ui/FormInfoSesion.h"
#include "solution/ui/FormInforme.h"
#include "solution/ui/MarcoSoluc.h"
#include "solution/ui/ServiciosMarcoSoluc.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

using namespace entrada;
using namespace modelo;

using entorno::EntradasHistoria;
namespace fs = std::filesystem;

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
    EXPECT_EQ(w->PanelDeEstado(2)->text(), QStringLiteral("MAT P1 G1"));
}

// Each data-file command reached as the user reaches it, through the main
// window's piece: new empties the data set, open and a recent file load one,
// save writes the file, save as writes it under the new name.
TEST_F(Instalacion, LasOrdenesDeArchivoLleganDelMenuYDeLaBarra)
{
    const int profes = Escuela().NumProfes;
    ASSERT_GT(profes, 0);
    const fs::path copia = carpeta / "Copia.DAT";
    Fabricas().DialogoSalvar = [this](TMainForm&, const std::string&, const std::string&,
                                      const std::string&) { return (carpeta / "Copia.dat").string(); };
    // New data asks for the general parameters: cancelled, the stock ones stay.
    Fabricas().ParametrosGenerales = [](TMainForm&) { return 2; };
    const auto item = [this](const char* n) {
        QAction* a = w->Controles().MenuDatos->findChild<QAction*>(QString::fromLatin1(n));
        EXPECT_TRUE(a && a->isVisible() && a->isEnabled()) << n;
        return a;
    };
    const auto boton = [this](const char* n) {
        QToolButton* b = w->findChild<QToolButton*>(QString::fromLatin1(n));
        EXPECT_TRUE(b && b->isVisible() && b->isEnabled()) << n;
        return b;
    };
    const auto abierto = [&](const fs::path& archivo) {
        EXPECT_EQ(RutaArchivoDatos, archivo.string());
        EXPECT_EQ(Escuela().NumProfes, profes);
        EXPECT_TRUE(Datos() && Solucion());
    };
    const auto vacio = [&] {
        EXPECT_EQ(plat::MayusculasAscii(NombreArchivoDatos), "ANONIMO");
        EXPECT_EQ(Escuela().NumProfes, 0);
        EXPECT_TRUE(Datos() && Solucion());
    };
    struct Paso
    {
        std::string que;
        std::function<void()> usa;
        std::function<void()> antes, despues;
    };
    const auto salva = [&] { fs::remove(ruta); };
    const auto salvado = [&] {
        EXPECT_TRUE(fs::exists(ruta));
        EXPECT_EQ(RutaArchivoDatos, ruta.string());
    };
    const Paso pasos[] = {
        {"MSalvarDatos", [&] { item("MSalvarDatos")->trigger(); }, salva, salvado},
        {"SpeedButton3", [&] { QTest::mouseClick(boton("SpeedButton3"), Qt::LeftButton); }, salva, salvado},
        {"MSalvarDatosComo", [&] { item("MSalvarDatosComo")->trigger(); },
         [&] { ASSERT_FALSE(fs::exists(copia)); },
         [&] {
             EXPECT_TRUE(fs::exists(copia));
             EXPECT_EQ(RutaArchivoDatos, copia.string());
             EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("Copia")));
         }},
        {"MHist2",
         [&] {
             // The file saved first is second now, under the copy.
             ASSERT_GE(EntradasHistoria().size(), 2u);
             EXPECT_EQ(EntradasHistoria().at(1), ruta.string());
             item("MHist2")->trigger();
         },
         {},
         [&] { abierto(ruta); }},
        {"MNuevosDatos", [&] { item("MNuevosDatos")->trigger(); }, {}, vacio},
        {"MAbrirDatos", [&] { item("MAbrirDatos")->trigger(); }, {}, [&] { abierto(ruta); }},
        {"SpeedButton4", [&] { QTest::mouseClick(boton("SpeedButton4"), Qt::LeftButton); }, {}, vacio},
        {"SpeedButton8",
         [&] { QTest::mouseClick(boton("SpeedButton8"), Qt::LeftButton); },
         {},
         [&] { abierto(ruta); }},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.que);
        if (p.antes) p.antes();
        // The new data set counts as changed: what replaces it asks first, and No goes on.
        const bool trasNuevo = plat::MayusculasAscii(NombreArchivoDatos) == "ANONIMO";
        caja->Limpia();
        caja->Encola(plat::Respuesta::No);
        p.usa();
        QApplication::processEvents();
        p.despues();
        for (const plat::CajaMensaje& c : caja->Cajas())
            EXPECT_TRUE(c.texto.find("Se ha habilitado espacio") == 0 ||
                        (trasNuevo && c.texto == "Archivo actual (anonimo) ha sido modificado. \xBFSalvar?"))
                << c.texto;
        if (HasFailure()) return;
    }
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
        } catch (const plat::ErrorPrograma& e) {
            EXPECT_NE(std::string(e.what()).find(c.nombre), std::string::npos) << e.what();
        }
    }
}

} // namespace
