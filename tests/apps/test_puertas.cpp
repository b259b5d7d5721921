// The main window reaches the real data frame and the real solution window
// only through their doors: what it reads of them and asks of them arrives,
// as the program installs them.
#include "common/Restaura.h"
#include "common/TarvelAbierto.h"
#include "dataentry/EstadoMarco.h"
#include "dataentry/ui/MarcoDatos.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "platform/Win1252.h"
#include "platform/qt/TextoQt.h"
#include "shell/ui/MainForm.h"
#include "solution/ui/MarcoSoluc.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

using namespace entrada;
using namespace modelo;
using namespace impresion;

namespace {

class Puertas : public tvtest::ConTarvelAbierto
{
};

TEST_F(Puertas, LaImpresionLeeLaVistaLaEntidadYLaListaDeLaVentanaDeSolucion)
{
    TMarcoSoluc& s = *Solucion();
    w->MarcoSolucActivado(s.Slot());
    s.MuestraVista(1);
    QApplication::processEvents();
    InstantaneaImpresion i = w->TomaInstantaneaImpresion();
    ASSERT_EQ(i.frente, MarcoFrente::Soluc);
    EXPECT_EQ(i.paginaSoluc, "TabProfe");
    EXPECT_EQ(i.vista, 1);
    EXPECT_FALSE(i.abrevActual.empty());
    EXPECT_EQ(i.abrevActual, s.AbrevActual());

    // The list last filled: it was read by a name the window never answered
    // to, so a print always found none.
    s.findChild<QTabWidget*>(QStringLiteral("PageControl"))
        ->setCurrentWidget(s.findChild<QWidget*>(QStringLiteral("TabColocadas")));
    QApplication::processEvents();
    i = w->TomaInstantaneaImpresion();
    EXPECT_EQ(i.paginaSoluc, "TabColocadas");
    EXPECT_EQ(i.listaActual, "colocadas");
}

TEST_F(Puertas, LaSincronizacionLlevaLaVentanaDeSolucionALaEntidadDeLosDatos)
{
    tvtest::Restaura<uint8_t> sincro(Escuela().SincronizarDatos, 1);
    TMarcoSoluc& s = *Solucion();
    struct Caso
    {
        PaginaMarco pagina;
        int vista;
        plat::Tabla TDataMod::*tabla;
    };
    const Caso casos[] = {{PaginaMarco::Profes, 1, &TDataMod::TablaProf},
                          {PaginaMarco::Grupos, 2, &TDataMod::TablaGrup},
                          {PaginaMarco::Aulas, 3, &TDataMod::TablaAula}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.vista);
        plat::Tabla& t = DataMod->*(c.tabla);
        {
            // The data frame's own moves follow at once: held back here.
            tvtest::Restaura<uint8_t> sinSeguir(Escuela().SincronizarDatos, 0);
            s.MuestraVista(c.vista);
            Datos()->MuestraPagina(c.pagina);
            QApplication::processEvents();
            ASSERT_TRUE(t.Activa());
            t.Ultimo();
        }
        const std::string abrev = std::string(plat::SinBlancosFinales(t("ABREV").ComoTexto()));
        ASSERT_NE(s.AbrevActual(), abrev) << "the test needs the window elsewhere first";
        w->SincronizarDatosSoluc();
        EXPECT_EQ(s.AbrevActual(), abrev);
        EXPECT_EQ(DataMod->Sincronizando, 0);
    }
}

// The data frame switches the main window's edit commands, its menu items and
// tool buttons, as its pages and its selection allow, and never the items of
// the other windows docked beside it (the solution window, the side panels),
// whose names are the same.
// The teacher lists and the comments page of a solution window want the
// room: they hide every side panel the main window docks, reached by its
// kind, whatever its component name (a panel missing is made here, without
// one).
TEST_F(Puertas, LasListasDeProfesoresYLosComentariosOcultanLosPanelesLaterales)
{
    TMarcoSoluc& s = *Solucion();
    for (PanelAcoplado p : TodosLosPanelesAcoplados) {
        QPointer<QWidget>& panel = w->PanelLateral(p);
        if (!panel) panel = new QWidget(w->PanelDeInformacion());
    }
    const std::pair<const char*, std::function<void()>> pasos[] = {
        {"Info. prof", [&] { s.Listas().TabInfHorProfShow(); }},
        {"Prof. disp", [&] { s.Listas().TabProfDispShow(); }},
        {"Comentarios", [&] { s.Comentarios().TabComentShow(); }}};
    for (const auto& [paso, muestra] : pasos) {
        for (PanelAcoplado p : TodosLosPanelesAcoplados)
            w->PanelLateral(p)->show();
        muestra();
        for (PanelAcoplado p : TodosLosPanelesAcoplados)
            EXPECT_TRUE(w->PanelLateral(p)->isHidden()) << paso << ": panel " << static_cast<int>(p);
    }
}

// The data frame's comments page hides the main window's font boxes and
// another page shows them again, whatever their component names: a rename
// on one side changes nothing.
TEST_F(Puertas, LosComentariosOcultanLasFuentesDeLaVentanaPrincipal)
{
    QWidget* fuentes[] = {w->Controles().OvcFontComboBox, w->Controles().OvcComboSizeFontBox};
    for (QWidget* f : fuentes)
        f->setObjectName(f->objectName() + QStringLiteral("Otro"));
    const std::pair<PaginaMarco, bool> pasos[] = {
        {PaginaMarco::Comentarios, false}, {PaginaMarco::Profes, true}, {PaginaMarco::Comentarios, false}};
    for (const auto& [pagina, visibles] : pasos) {
        SCOPED_TRACE(static_cast<int>(pagina));
        QTabWidget* paginas = Datos()->findChild<QTabWidget*>();
        ASSERT_TRUE(paginas);
        for (int i = 0; i < paginas->count(); ++i)
            if (Datos()->PaginaDeIndice(i) == pagina) paginas->setCurrentIndex(i);
        QApplication::processEvents();
        ASSERT_EQ(Datos()->PaginaActiva(), pagina);
        for (QWidget* f : fuentes)
            EXPECT_EQ(f->isVisibleTo(w.get()), visibles) << plat::DeQString(f->objectName());
    }
}

TEST_F(Puertas, ElMarcoCambiaLosComandosDeLaVentanaPrincipalYNoLosDeLasOtras)
{
    TMarcoDatos& f = *Datos();
    const QStringList nombres = {
        "MCortar",          "MCopiar",          "MPegar",          "MBorrar",
        "MSuprimirLinea",   "MRecuperarLinea",  "MBuscar",         "MFiltro",
        "SpeedButtonCorta", "SpeedButtonCopia", "SpeedButtonPega", "SpeedButtonFiltro",
        "SpeedButtonBusca", "SpeedButton9",     "MImprimir",       "SBLayout3"};
    // The other windows' items of those names: the solution window's pop-up
    // has a "MCopiar" of its own.
    std::vector<QObject*> deOtras;
    for (QWidget* otra : {static_cast<QWidget*>(Solucion()), w->PanelDeInformacion()})
        for (QObject* o : otra->findChildren<QObject*>())
            if (nombres.contains(o->objectName()) &&
                (qobject_cast<QAction*>(o) || qobject_cast<QToolButton*>(o)))
                deOtras.push_back(o);
    ASSERT_FALSE(deOtras.empty());
    const auto activo = [](QObject* o) {
        if (auto* a = qobject_cast<QAction*>(o)) return a->isEnabled();
        return static_cast<QToolButton*>(o)->isEnabled();
    };
    const auto ponOtras = [&](bool estado) {
        for (QObject* o : deOtras)
            if (auto* a = qobject_cast<QAction*>(o))
                a->setEnabled(estado);
            else
                static_cast<QToolButton*>(o)->setEnabled(estado);
    };
    const auto recorre = [&](bool estado, const char* paso) {
        for (QObject* o : deOtras)
            EXPECT_EQ(activo(o), estado) << paso << ": " << o->objectName().toStdString();
    };
    // The main window's own, in its menu and its tool bar.
    const auto item = [&](const char* n) {
        QAction* a = w->Controles().MenuDatos->findChild<QAction*>(QString::fromLatin1(n));
        EXPECT_NE(a, nullptr) << n;
        return a && a->isEnabled();
    };
    const auto boton = [&](const char* n) {
        QToolButton* b = w->Controles().SpeedBarInicio->findChild<QToolButton*>(QString::fromLatin1(n));
        EXPECT_NE(b, nullptr) << n;
        return b && b->isEnabled();
    };
    for (bool estadoOtras : {true, false}) {
        SCOPED_TRACE(estadoOtras);
        ponOtras(estadoOtras);
        for (PaginaMarco p :
             {PaginaMarco::Asig, PaginaMarco::NomAsg, PaginaMarco::Profes, PaginaMarco::Grupos,
              PaginaMarco::Aulas, PaginaMarco::PrGrAs, PaginaMarco::AsigProf, PaginaMarco::Conex,
              PaginaMarco::ResumenPref, PaginaMarco::Comentarios, PaginaMarco::Asig}) {
            f.MuestraPagina(p);
            QApplication::processEvents();
            recorre(estadoOtras, "page");
        }
        EXPECT_TRUE(item("MBuscar"));
        EXPECT_TRUE(boton("SpeedButtonBusca"));
        plat::RejillaTabla* r = f.Rejilla("DBGridAsig");
        ASSERT_TRUE(r);
        f.PulsaFila(r, 0, Qt::ControlModifier);
        recorre(estadoOtras, "selection");
        EXPECT_TRUE(item("MCopiar")) << "Copiar follows the frame's selection";
        EXPECT_TRUE(boton("SpeedButtonCopia"));
        EXPECT_TRUE(item("MCortar"));
        EXPECT_TRUE(boton("SpeedButtonCorta"));
        f.CortaLineas();
        recorre(estadoOtras, "cut");
        EXPECT_FALSE(item("MCopiar"));
        EXPECT_FALSE(boton("SpeedButtonCopia"));
        EXPECT_TRUE(item("MPegar"));
        EXPECT_TRUE(boton("SpeedButtonPega")) << "the cut lines can be pasted";
        f.PegaLineas();
        recorre(estadoOtras, "paste");
        EXPECT_TRUE(boton("SpeedButtonPega"));
        f.FormDeactivate();
        recorre(estadoOtras, "left");
        f.FormActivate();
        recorre(estadoOtras, "activation");
    }
}

// Every command the frame switches reaches the main window's controls of the
// component names the language files and the tests know; every item and tool
// button the main window's code reaches is its own control of its name.
TEST_F(Puertas, CadaComandoDelMarcoLlegaALosControlesDeSuNombre)
{
    struct Caso
    {
        ComandoDatos comando;
        const char* item;
        const char* boton;
    };
    const Caso casos[] = {{ComandoDatos::Cortar, "MCortar", "SpeedButtonCorta"},
                          {ComandoDatos::Copiar, "MCopiar", "SpeedButtonCopia"},
                          {ComandoDatos::Pegar, "MPegar", "SpeedButtonPega"},
                          {ComandoDatos::Borrar, "MBorrar", nullptr},
                          {ComandoDatos::SuprimirLinea, "MSuprimirLinea", nullptr},
                          {ComandoDatos::RecuperarLinea, "MRecuperarLinea", nullptr},
                          {ComandoDatos::Buscar, "MBuscar", "SpeedButtonBusca"},
                          {ComandoDatos::Filtro, "MFiltro", "SpeedButtonFiltro"},
                          {ComandoDatos::Imprimir, "MImprimir", "SpeedButton9"},
                          {ComandoDatos::SoloSolucion, nullptr, "SBLayout3"}};
    ASSERT_EQ(std::size(casos), std::size(TodosLosComandosDatos));
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        ASSERT_EQ(c.comando, TodosLosComandosDatos[i]);
        QAction* item =
            c.item ? w->Controles().MenuDatos->findChild<QAction*>(QString::fromLatin1(c.item)) : nullptr;
        QToolButton* boton =
            c.boton ? w->Controles().SpeedBarInicio->findChild<QToolButton*>(QString::fromLatin1(c.boton))
                    : nullptr;
        ASSERT_EQ(item != nullptr, c.item != nullptr) << c.item;
        ASSERT_EQ(boton != nullptr, c.boton != nullptr) << c.boton;
        for (bool activo : {false, true, false}) {
            SCOPED_TRACE(i);
            w->ActivaComando(c.comando, ControlComando::Ambos, activo);
            if (item) {
                EXPECT_EQ(item->isEnabled(), activo) << c.item;
            }
            if (boton) {
                EXPECT_EQ(boton->isEnabled(), activo) << c.boton;
            }
        }
    }
    for (int i = 0; i < static_cast<int>(ItemMenu::Cuantos); ++i) {
        const auto item = static_cast<ItemMenu>(i);
        EXPECT_EQ(&w->Item(item),
                  w->Controles().ContenedorMenus->findChild<QAction*>(QString::fromLatin1(NombreItem(item))))
            << NombreItem(item);
    }
    for (int i = 0; i < static_cast<int>(BotonBarra::Cuantos); ++i) {
        const auto boton = static_cast<BotonBarra>(i);
        EXPECT_EQ(&w->Boton(boton), w->Controles().SpeedBarInicio->findChild<QToolButton*>(
                                        QString::fromLatin1(NombreBoton(boton))))
            << NombreBoton(boton);
    }
}

} // namespace
