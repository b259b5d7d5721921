// The main window: start-up, menus and tool bar, new data, open, generate,
// save, the settings commands, exit.
#include "shell/ui/MainForm.h"

#include "common/CarpetaTemporal.h"
#include "common/CerrojosContados.h"
#include "common/ControlDeVentana.h"
#include "common/EscuelaPrueba.h"
#include "common/EscuelaSintetica.h"
#include "common/ModalPrueba.h"
#include "common/ProgramaTarvel.h"
#include "dataentry/EstadoMarco.h"
#include "dataentry/Modulo.h"
#include "dataentry/Transferencia.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/FormatoCelda.h"
#include "model/Generacion.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "model/Numerar.h"
#include "model/ServiciosDatos.h"
#include "model/ui/FormGenerar.h"
#include "platform/Archivos.h"
#include "platform/Ini.h"
#include "platform/Mensajes.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/Tabla.h"
#include "shell/ArchivoDatos.h"
#include "shell/Configuracion.h"
#include "shell/Historia.h"
#include "shell/LecturaDatos.h"
#include "shell/Respaldo.h"
#include "shell/ui/AcercaDe.h"
#include "shell/ui/EditorIdioma.h"
#include "shell/ui/FormRespaldo.h"
#include "shell/ui/Traduccion.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>

using namespace solucion;
using namespace entrada;
using namespace entorno;
using namespace modelo;
using namespace impresion;

namespace fs = std::filesystem;

// What QtTest itself uses to deliver a key press through the shortcut map.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace {

// A frame as its factory hands it over, data frame or solution window: it
// counts the operations the main window forwards to it through its doors.
class MarcoPrueba : public QWidget, public InterfazMarcoDatos, public InterfazMarcoSoluc
{
  public:
    using QWidget::QWidget;
    void TraduceTextos() override { ++traducciones; }
    void LeeTablas() override { ++lecturas; }
    void ActualizaResumen() override { ++resumenes; }
    void OcultaBuscar() override { ++ocultaciones; }
    int CompruebaDatos() override { return ++comprobaciones, 0; }
    void FormActivate() override { ++activaciones; }
    void FormDeactivate() override { ++desactivaciones; }
    int activaciones = 0;
    int desactivaciones = 0;
    void RenumeraLineasMostradas() override { ++renumeraciones; }
    int renumeraciones = 0;
    void ConfiguraCelda() override { ++configuraciones; }
    int configuraciones = 0;
    void CopiaPortapapeles() override { ++copias; }
    int copias = 0;
    // The session commands of a timetable view and of a list page.
    bool PaginaVista() const override { return paginaVista; }
    bool paginaVista = true;
    void MEditarClick() override { ordenes.push_back("MEditarClick"); }
    void MEditar2Click() override { ordenes.push_back("MEditar2Click"); }
    void MCopiarClick() override { ordenes.push_back("MCopiarClick"); }
    void MCopiar1Click() override { ordenes.push_back("MCopiar1Click"); }
    void MPonerGenerarClick() override { ordenes.push_back("MPonerGenerarClick"); }
    void MMoverGenerarClick() override { ordenes.push_back("MMoverGenerarClick"); }
    void GuardaComentarios() override { ordenes.push_back("GuardaComentarios"); }
    std::vector<std::string> ordenes;
    int traducciones = 0;
    int lecturas = 0;
    int resumenes = 0;
    int ocultaciones = 0;
    int comprobaciones = 0;
};

// A button of a dialog, found by its component name.
QPushButton* BotonDe(const QWidget& w, const char* nombre)
{
    return w.findChild<QPushButton*>(QString::fromLatin1(nombre));
}

// Answers the modal windows a command opens from inside their own event
// loops: the generation dialog through `enGeneracion` (default: "&Salir"),
// any other dialog is noted and closed, so no test can hang on one.
class Conductor
{
  public:
    std::function<void(TFormGenerar&)> enGeneracion = [](TFormGenerar& f) { BotonDe(f, "BSalir")->click(); };
    std::vector<std::string> modos; // the mode as each generation dialog found it
    std::vector<QString> otros;     // the other dialogs closed

    Conductor()
    {
        reloj_.setInterval(0);
        QObject::connect(&reloj_, &QTimer::timeout, [this] { Atiende(); });
        reloj_.start();
    }

  private:
    void Atiende()
    {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (atendiendo_ || !d || !d->isVisible() || d->property("tvAtendido").toBool()) return;
        d->setProperty("tvAtendido", true);
        atendiendo_ = true;
        if (auto* g = qobject_cast<TFormGenerar*>(d)) {
            modos.push_back(NombreModo(RunEnCurso().ModoGeneracion));
            enGeneracion(*g);
        } else {
            otros.push_back(d->objectName());
            d->reject();
        }
        atendiendo_ = false;
    }
    QTimer reloj_;
    bool atendiendo_ = false;
};

// Tarvel's own wiring with the main window alone in it: the frames and the
// general parameters' dialog are taken out, so each test puts in the
// stand-ins whose calls it counts (or scripts the dialog) and checks what the
// window itself does and forwards; tests/apps meets the real ones.
class VentanaPrincipalPrueba : public tvtest::ConTarvel
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConTarvel::SetUp());
        Fabricas().MarcoDatos = {};
        Fabricas().MarcoSoluc = {};
        Fabricas().ParametrosGenerales = {};
        Fabricas().AbreNavegador = [this](const std::string& url) {
            urls.push_back(url);
            return true;
        };
    }
    void TearDown() override
    {
        ConTarvel::TearDown();
        FijaSemillaGeneracion(std::nullopt);
    }
    void Arranca()
    {
        CreaVentana();
        w->resize(1200, 800);
        w->show();
    }
    // The test school saved as a data file and opened with the open command.
    void AbreEscuela()
    {
        tvtest::CreaEscuelaPrueba();
        const fs::path ruta = carpeta / "Escuela.DAT";
        ASSERT_EQ(1, ::SalvarArchivoDatos(ruta.string()));
        Fabricas().DialogoAbrir = [ruta](TMainForm&, const std::string&, const std::string&) {
            return ruta.string();
        };
        w->Archivo().Abre();
        ASSERT_EQ(ruta.string(), RutaArchivoDatos);
    }
    QAction* A(ItemMenu i) { return &w->Item(i); }
    // The window closed and the program started afresh: what it keeps from
    // one run to the next (the history) comes from the global configuration.
    void Reinicia()
    {
        w.reset();
        modulo.reset();
        LiberaModelo();
        ReiniciaEstado();
        RutaArchivoDatos.clear();
        VaciaHistoria();
        caja->Limpia();
        Arranca();
    }
    // Both frames as stand-in widgets without operations.
    static void MarcosSinPuerta()
    {
        Fabricas().MarcoDatos = [](TMainForm&, QWidget* panel, int) {
            return tvtest::SinPuerta{new QWidget(panel)};
        };
        Fabricas().MarcoSoluc = [](TMainForm&, QWidget* panel, int) {
            return tvtest::SinPuerta{new QWidget(panel)};
        };
    }
    bool Visible(QWidget* p) { return p->isVisibleTo(w.get()); }
    // New data with two solution windows of MarcoPrueba; the first is current.
    void ArrancaConDosMarcos()
    {
        Fabricas().MarcoSoluc = [this](TMainForm&, QWidget* panel, int) {
            marcos.push_back(new MarcoPrueba(panel));
            return marcos.back();
        };
        Arranca();
        w->Archivo().Nuevo();
        A(ItemMenu::MMarcoSoluciones)->trigger();
        ASSERT_EQ(marcos.size(), 2u);
        w->MarcoSolucActivado(0);
    }
    std::vector<std::string> urls;
    std::vector<MarcoPrueba*> marcos;
};

// ---- start-up ----

TEST_F(VentanaPrincipalPrueba, ArrancaConElMenuDeInicioYLasTablasVacias)
{
    Arranca();
    EXPECT_TRUE(Visible(w->Controles().MenuInicio));
    EXPECT_FALSE(Visible(w->Controles().MenuDatos));
    EXPECT_TRUE(Visible(w->Controles().PanelSBAbrir));
    EXPECT_FALSE(Visible(w->Controles().PanelSBGuardar));
    EXPECT_FALSE(Visible(w->Controles().PanelSBDatos));
    EXPECT_FALSE(Visible(w->Controles().PanelSBSoluc));
    // No data yet: both panels are a 5-pixel sliver.
    QApplication::processEvents();
    EXPECT_EQ(5, w->findChild<QSplitter*>(QStringLiteral("SplitHor"))->sizes().at(1));
    EXPECT_EQ(5, w->findChild<QSplitter*>(QStringLiteral("SplitVert"))->sizes().at(1));
    EXPECT_NE(nullptr, Escuela().NomAsig);
    EXPECT_EQ(prog.string(), DirPrograma);
    EXPECT_TRUE(UltimoDirDatos.empty());
    for (const char* t :
         {"asig.dbf", "asigtemp.dbf", "nomasg.dbf", "profdisp.dbf", "errores.dbf", "inciden.dbf"})
        EXPECT_TRUE(plat::ExisteArchivo(plat::BuscaEnCarpeta(prog, t))) << t;
    EXPECT_TRUE(fs::is_directory(prog / "Import"));
    // No data file: no history items.
    for (ItemMenu h : {ItemMenu::MHist01, ItemMenu::MHist1, ItemMenu::MHist05})
        EXPECT_FALSE(A(h)->isVisible()) << NombreItem(h);
    EXPECT_TRUE(caja->Cajas().empty());
}

// A lookup list a data file brings (the teachers' departments) is written
// to its work table as one batch: the table's lock is taken as often for
// three new entries as for one, not once more an entry.
TEST_F(VentanaPrincipalPrueba, UnaListaDelArchivoSeEscribeBajoUnSoloCerrojo)
{
    Arranca();
    tvtest::CerrojosContados escrituras;
    const auto cerrojos = [&](const std::vector<std::string>& departamentos) {
        (void)escrituras.Toma();
        entorno::ServArchivo().ListaDepartamentos(departamentos);
        return escrituras.Toma();
    };
    const int conUno = cerrojos({"MAT"});
    EXPECT_EQ(cerrojos({"LEN", "ING", "FIS"}), conUno);
    plat::Tabla& t = modulo->TablaDepart;
    t.Abre();
    EXPECT_EQ(t.NumRegistros(), 4);
    t.Cierra();
    EXPECT_TRUE(caja->Cajas().empty());
}

// ---- menus and buttons ----

// The menu bar an action belongs to.
QString BarraDe(QAction* a)
{
    for (QObject* o = a; o; o = o->parent())
        if (auto* b = qobject_cast<QMenuBar*>(o)) return b->objectName();
    return {};
}

// How many receivers a signal has: the count QObject keeps for its own class.
struct Receptores : QObject
{
    using QObject::receivers;
};
int Conectados(const QObject* o, const char* senal)
{
    return (o->*(&Receptores::receivers))(senal);
}

// Every enabled command of the window does something: an enabled item or
// button without a handler is a command whose window does not exist yet.
std::vector<std::string> EnabledSinOrden(TMainForm& w)
{
    std::vector<std::string> sinOrden;
    for (QAction* a : w.findChildren<QAction*>()) {
        if (a->objectName().isEmpty() || a->isSeparator() || a->menu() || BarraDe(a).isEmpty()) continue;
        if (a->isEnabled() && Conectados(a, SIGNAL(triggered(bool))) == 0)
            sinOrden.push_back(a->objectName().toStdString());
    }
    for (QAbstractButton* b : w.Controles().SpeedBarInicio->findChildren<QAbstractButton*>())
        if (!b->objectName().isEmpty() && b->isEnabled() && Conectados(b, SIGNAL(clicked(bool))) == 0)
            sinOrden.push_back(b->objectName().toStdString());
    return sinOrden;
}

TEST_F(VentanaPrincipalPrueba, CadaOrdenHabilitadaTieneQuienLaAtienda)
{
    // Every data state the window can be in, each with its own enabled items.
    Fabricas().MarcoSoluc = [&](TMainForm&, QWidget* panel, int) {
        return tvtest::SinPuerta{new QWidget(panel)};
    };
    Arranca();
    EXPECT_EQ(std::vector<std::string>{}, EnabledSinOrden(*w)) << "no data";
    // Nothing that needs data is reachable before there are data.
    EXPECT_FALSE(Visible(w->Controles().MenuDatos));
    EXPECT_FALSE(Visible(w->Controles().PanelSBGuardar));
    EXPECT_FALSE(A(ItemMenu::MSoluciones)->isEnabled());

    ASSERT_NO_FATAL_FAILURE(AbreEscuela());
    EXPECT_EQ(std::vector<std::string>{}, EnabledSinOrden(*w)) << "a data set and its solution window";
    EXPECT_TRUE(A(ItemMenu::MSoluciones)->isEnabled());
    EXPECT_TRUE(A(ItemMenu::MMarcoSoluciones)->isEnabled());
    // The edit keys run the solution commands; printing and export are wired.
    EXPECT_TRUE(A(ItemMenu::MExportar)->isEnabled());
    for (ItemMenu n : {ItemMenu::MCortar, ItemMenu::MBuscar})
        EXPECT_TRUE(A(n)->isEnabled()) << NombreItem(n);
    EXPECT_TRUE(w->Boton(BotonBarra::SpeedButton9).isEnabled()) << "the tool bar's print button";
    // Without its dialog the general parameters stay off; with it they wake.
    EXPECT_FALSE(A(ItemMenu::MParametrosGenerales)->isEnabled());
    Fabricas().ParametrosGenerales = [](TMainForm&) { return 2; };
    w->CerrarVentanasHijas();
    w->AbrirMarcoDatos(0);
    EXPECT_TRUE(A(ItemMenu::MParametrosGenerales)->isEnabled());
    EXPECT_EQ(std::vector<std::string>{}, EnabledSinOrden(*w));
}

TEST_F(VentanaPrincipalPrueba, LaBarraTieneSusCuatroPanelesYSusControles)
{
    Arranca();
    for (QToolButton* t : w->Controles().SpeedBarInicio->findChildren<QToolButton*>()) {
        if (!t->objectName().startsWith(QLatin1Char('S'))) continue; // Qt's own extension button
        SCOPED_TRACE(t->objectName().toStdString());
        const QString panel = t->parentWidget()->objectName();
        EXPECT_TRUE(panel.startsWith(QStringLiteral("PanelSB"))) << panel.toStdString();
        EXPECT_FALSE(t->toolTip().isEmpty()) << "a picture button says what it does";
    }
    // The floppy stands for saving the data and for nothing else.
    const QImage guardar = w->Boton(BotonBarra::SpeedButton3).icon().pixmap(16, 16).toImage();
    for (QToolButton* t : w->Controles().SpeedBarInicio->findChildren<QToolButton*>()) {
        if (!t->objectName().startsWith(QLatin1Char('S')) || t == &w->Boton(BotonBarra::SpeedButton3))
            continue;
        EXPECT_NE(t->icon().pixmap(16, 16).toImage(), guardar) << t->objectName().toStdString();
    }
    EXPECT_EQ(w->Controles().PanelSBGuardar, w->Controles().CBSincro->parentWidget());
    EXPECT_EQ(QStringLiteral("Sincro"), w->Controles().CBSincro->text());
    QStringList tamanos;
    for (int i = 0; i < w->Controles().OvcComboSizeFontBox->count(); ++i)
        tamanos << w->Controles().OvcComboSizeFontBox->itemText(i);
    EXPECT_EQ(QStringLiteral("8 9 10 11 12 14 16 18 20 22 24 26 28 36 48 72"), tamanos.join(' '));
}

// ---- new data ----

TEST_F(VentanaPrincipalPrueba, DatosNuevosPonenElMenuCompleto)
{
    Arranca();
    plat::ArchivoIni(prog / "Velmora.ini").EscribeCadena("Path", "Path", (carpeta / "datos").string());
    Escuela().NumDias = 6;
    w->Boton(BotonBarra::SpeedButton4).click();
    EXPECT_TRUE(Visible(w->Controles().MenuDatos));
    EXPECT_FALSE(Visible(w->Controles().MenuInicio));
    EXPECT_TRUE(Visible(w->Controles().PanelSBGuardar));
    EXPECT_EQ((carpeta / "datos" / "anonimo.dat").string(), RutaArchivoDatos);
    EXPECT_EQ("anonimo", NombreArchivoDatos);
    EXPECT_EQ((carpeta / "datos").string(), UltimoDirDatos);
    EXPECT_EQ(5, Escuela().NumDias);
    EXPECT_EQ(1, Escuela().HayDatos);
    EXPECT_EQ(1, Escuela().HaySolucion);
    EXPECT_EQ(0, Escuela().DatosModificados);
    EXPECT_EQ("TARVEL-VK.00E", Escuela().MarcaArchivoLeido);
    ASSERT_EQ(1u, caja->Cajas().size());
    EXPECT_NE(std::string::npos, caja->Cajas()[0].texto.find("ANONIMO.DAT"));
    // The solution items wake with the first solution window, which comes later.
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("anonimo")));
}

TEST_F(VentanaPrincipalPrueba, DatosNuevosSinCarpetaEnLaActual)
{
    // An empty path setting keeps the anonymous file out of the disk's root.
    Arranca();
    plat::ArchivoIni(prog / "Velmora.ini").EscribeCadena("Path", "Path", "");
    w->Archivo().Nuevo();
    EXPECT_EQ(std::filesystem::current_path().string(), UltimoDirDatos);
    EXPECT_EQ((std::filesystem::current_path() / "anonimo.dat").string(), RutaArchivoDatos);
}

TEST_F(VentanaPrincipalPrueba, DatosNuevosConCambiosPreguntan)
{
    Arranca();
    w->Archivo().Nuevo();
    NombreArchivoDatos = "centro";
    Escuela().DatosModificados = 1;
    Escuela().NumDias = 6;
    caja->Limpia();
    caja->Encola(plat::Respuesta::Cancelar);
    w->Archivo().Nuevo();
    ASSERT_EQ(1u, caja->Cajas().size());
    EXPECT_EQ(plat::Botones::SiNoCancelar, caja->Cajas()[0].botones);
    EXPECT_NE(std::string::npos, caja->Cajas()[0].texto.find("(centro)"));
    EXPECT_EQ(6, Escuela().NumDias);
    EXPECT_EQ(1, Escuela().DatosModificados);

    caja->Limpia();
    caja->Encola(plat::Respuesta::No);
    w->Archivo().Nuevo();
    EXPECT_EQ(5, Escuela().NumDias);
    EXPECT_EQ(0, Escuela().DatosModificados);
}

// ---- exit ----

struct CasoSalida
{
    const char* nombre;
    plat::Respuesta respuesta;
    bool rutaEscribible;
    bool cierra;
    bool escrito;
};

TEST_F(VentanaPrincipalPrueba, SalirPreguntaPorLosDatos)
{
    const CasoSalida casos[] = {
        {"si guarda y cierra", plat::Respuesta::Si, true, true, true},
        {"no cierra sin guardar", plat::Respuesta::No, true, true, false},
        {"cancelar sigue", plat::Respuesta::Cancelar, true, false, false},
        {"si con guardado fallido sigue", plat::Respuesta::Si, false, false, false},
    };
    Arranca();
    for (const CasoSalida& c : casos) {
        SCOPED_TRACE(c.nombre);
        w->show();
        const fs::path ruta = c.rutaEscribible ? carpeta / (std::string(c.nombre).substr(0, 2) + ".DAT")
                                               : carpeta / "noexiste" / "centro.DAT";
        RutaArchivoDatos = ruta.string();
        w->ActualizarTitulo();
        Escuela().DatosModificados = 1;
        caja->Limpia();
        caja->Encola(c.respuesta);
        const bool cerrado = w->close();
        EXPECT_EQ(c.cierra, cerrado);
        EXPECT_EQ(c.escrito, fs::exists(ruta));
        ASSERT_GE(caja->Cajas().size(), 1u);
        EXPECT_EQ(plat::TipoMensaje::Confirmacion, caja->Cajas()[0].tipo);
        EXPECT_EQ(plat::Botones::SiNoCancelar, caja->Cajas()[0].botones);
    }
}

TEST_F(VentanaPrincipalPrueba, SalirSinArchivoNoPregunta)
{
    Arranca();
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(caja->Cajas().empty());
}

// ---- shortcuts ----

TEST_F(VentanaPrincipalPrueba, CadaAtajoDisparaUnaSolaAccion)
{
    Arranca();
    w->Archivo().Nuevo();
    w->activateWindow();
    QApplication::processEvents();
    // A pop-up of a later window repeating the edit shortcuts.
    auto* emergente = new QMenu(w->findChild<QWidget*>(QStringLiteral("PanelDat")));
    QAction* copia = emergente->addAction(QStringLiteral("&Copiar"));
    MuestraAtajoSinReclamar(copia, QKeySequence(QStringLiteral("Ctrl+C")));
    w->findChild<QWidget*>(QStringLiteral("PanelDat"))->addAction(copia);
    EXPECT_TRUE(copia->shortcut().isEmpty());
    EXPECT_TRUE(copia->text().endsWith(QStringLiteral("Ctrl+C")));

    int disparos = 0;
    QAction* mcopiar = A(ItemMenu::MCopiar);
    mcopiar->setEnabled(true);
    QObject::connect(mcopiar, &QAction::triggered, [&] { ++disparos; });
    QObject::connect(copia, &QAction::triggered, [&] { ++disparos; });
    qt_sendShortcutOverrideEvent(w.get(), 0, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"), false, 1);
    EXPECT_EQ(1, disparos);

    // Every key of the window's actions, the hidden start menu's included,
    // is claimed once and fires its own action only.
    std::map<QAction*, int> disparadas;
    std::map<QString, int> porAtajo;
    std::vector<QAction*> conAtajo;
    for (QAction* a : w->findChildren<QAction*>()) {
        if (a->shortcut().isEmpty() || BarraDe(a).isEmpty()) continue;
        ++porAtajo[a->shortcut().toString()];
        conAtajo.push_back(a);
        a->setEnabled(true); // the commands whose windows come later too
        QObject::connect(a, &QAction::triggered, [&disparadas, a] { ++disparadas[a]; });
    }
    EXPECT_FALSE(conAtajo.empty());
    for (const auto& [k, n] : porAtajo)
        EXPECT_EQ(1, n) << k.toStdString();
    for (QAction* a : conAtajo) {
        SCOPED_TRACE(a->objectName().toStdString());
        disparadas.clear();
        const QKeyCombination k = a->shortcut()[0];
        const QString texto = (k.keyboardModifiers() & Qt::ControlModifier) || k.key() > 0xFF
                                  ? QString()
                                  : QString(QChar(k.key())).toLower();
        qt_sendShortcutOverrideEvent(w.get(), 0, k.key(), k.keyboardModifiers(), texto, false, 1);
        EXPECT_EQ((std::map<QAction*, int>{{a, 1}}), disparadas);
    }
}

// ---- generation commands ----

TEST_F(VentanaPrincipalPrueba, CadaOrdenDeGeneracionAbreElDialogoConSuModo)
{
    Arranca();
    w->Archivo().Nuevo();
    Conductor conductor;
    const ItemMenu items[] = {ItemMenu::MPonerTodas,    ItemMenu::MPonerNoColocadas, ItemMenu::MPonerEditada,
                              ItemMenu::MMoverNoCondic, ItemMenu::MMoverMarcadas,    ItemMenu::MMoverEditada};
    for (ItemMenu m : items)
        A(m)->trigger();
    // The solution editor's own mode comes through the same entry.
    GeneraHorario(TModoGeneracion::PonerDesplazadas);
    ASSERT_EQ(7u, conductor.modos.size());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(std::string(NombreItem(items[i])).substr(1), conductor.modos[i]);
    EXPECT_EQ("PonerDesplazadas", conductor.modos[6]);
    EXPECT_TRUE(conductor.otros.empty());
    EXPECT_EQ(nullptr, tvtest::VentanaViva("FormGenerar"));
    EXPECT_EQ(0, RunEnCurso().DialogoAbierto);
}

// ---- open, save ----

TEST_F(VentanaPrincipalPrueba, AbrirYGuardarConDialogosGuionados)
{
    Arranca();
    // A small data set written by the product's own writer.
    w->Archivo().Nuevo();
    const fs::path ruta = carpeta / "Centro.DAT";
    RutaArchivoDatos = ruta.string();
    ASSERT_EQ(1, w->Archivo().Escribe());
    w.reset();
    modulo.reset();
    LiberaModelo();
    ReiniciaEstado();
    RutaArchivoDatos.clear();
    caja->Limpia();

    Arranca();
    Fabricas().DialogoAbrir = [&](TMainForm&, const std::string&, const std::string&) {
        return ruta.string();
    };
    w->Boton(BotonBarra::SpeedButton8).click();
    EXPECT_EQ(ruta.string(), RutaArchivoDatos);
    EXPECT_TRUE(Visible(w->Controles().MenuDatos));
    EXPECT_EQ(1, Escuela().HayDatos);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("/Centro")));
    EXPECT_EQ(carpeta.Ruta().string(), plat::ArchivoIni(prog / "Velmora.ini").LeeCadena("Path", "Path", ""));
    // The history lists it at once.
    EXPECT_TRUE(A(ItemMenu::MHist1)->isVisible());

    // Generation goes through its single entry, the dialog.
    {
        Conductor conductor;
        A(ItemMenu::MPonerTodas)->trigger();
        EXPECT_EQ(std::vector<std::string>{"PonerTodas"}, conductor.modos);
    }

    // Save as under a new name; the extension becomes .DAT.
    const fs::path nueva = carpeta / "otra" / "Nuevo.dat";
    fs::create_directories(nueva.parent_path());
    Fabricas().DialogoSalvar = [&](TMainForm&, const std::string&, const std::string&, const std::string&) {
        return nueva.string();
    };
    Escuela().DatosModificados = 1;
    A(ItemMenu::MSalvarDatosComo)->trigger();
    EXPECT_TRUE(fs::exists(carpeta / "otra" / "Nuevo.DAT"));
    EXPECT_EQ("Nuevo", NombreArchivoDatos);
    EXPECT_EQ(0, Escuela().DatosModificados);

    // Opening a file of another extension is refused.
    const fs::path txt = carpeta / "x.txt";
    std::ofstream(txt) << "x";
    Fabricas().DialogoAbrir = [&](TMainForm&, const std::string&, const std::string&) {
        return txt.string();
    };
    caja->Limpia();
    w->Archivo().Abre();
    ASSERT_EQ(1u, caja->Cajas().size());
    EXPECT_NE(std::string::npos, caja->Cajas()[0].texto.find("'DAT'"));
}

TEST_F(VentanaPrincipalPrueba, GuardarUnAnonimoPideNombre)
{
    Arranca();
    w->Archivo().Nuevo();
    bool preguntado = false;
    Fabricas().DialogoSalvar = [&](TMainForm&, const std::string&, const std::string&, const std::string&) {
        preguntado = true;
        return std::string();
    };
    A(ItemMenu::MSalvarDatos)->trigger();
    EXPECT_TRUE(preguntado);
    EXPECT_FALSE(fs::exists(RutaArchivoDatos));
}

// ---- caption, layout, font, synchronisation ----

TEST_F(VentanaPrincipalPrueba, TituloConLaRutaComoEnElDisco)
{
    Arranca();
    RutaArchivoDatos = "C:\\Datos\\Centro.DAT";
    w->ActualizarTitulo();
    EXPECT_EQ(QStringLiteral("Velmora  C:\\Datos\\Centro"), w->windowTitle());
    EXPECT_EQ("C:", UnidadArchivoDatos);
    EXPECT_EQ("\\Datos\\", CarpetaArchivoDatos);
    EXPECT_EQ("Centro", NombreArchivoDatos);
    EXPECT_EQ(".DAT", ExtensionArchivoDatos);
    RutaArchivoDatos = "/home/ana/Horarios/IES.Norte.dat";
    w->ActualizarTitulo();
    EXPECT_EQ(QStringLiteral("Velmora  /home/ana/Horarios/IES.Norte"), w->windowTitle());
}

TEST_F(VentanaPrincipalPrueba, LasTresDisposiciones)
{
    Arranca();
    w->Archivo().Nuevo();
    const int alto = w->height() - w->Controles().PanelSBAbrir->height();
    w->Boton(BotonBarra::SBLayout2).click();
    EXPECT_EQ(0, AltoPanelSol);
    EXPECT_EQ(w->width() - 700, AnchoPanelInfo);
    w->Boton(BotonBarra::SBLayout1).click();
    EXPECT_EQ(alto / 2, AltoPanelSol);
    EXPECT_EQ(alto / 2, AltoPanelSolRecordado);
    Escuela().HayErrores = 1;
    w->Boton(BotonBarra::SBLayout3).click();
    EXPECT_EQ(alto / 2, AltoPanelSol);
    Escuela().HayErrores = 0;
    w->Boton(BotonBarra::SBLayout3).click();
    EXPECT_EQ(alto - 80, AltoPanelSol);
    A(ItemMenu::MMarcoDatos)->trigger();
    EXPECT_EQ(0, AltoPanelSol);
}

TEST_F(VentanaPrincipalPrueba, ElTamanoDeLetraSoloAceptaNumerosPositivos)
{
    Arranca();
    PresentacionActual().FuenteInterfaz.Tamano = 10;
    for (const char* t : {"0", "abc", "-4", ""}) {
        w->Controles().OvcComboSizeFontBox->setCurrentText(QString::fromLatin1(t));
        w->OvcComboSizeFontBoxChange();
        EXPECT_EQ(10, PresentacionActual().FuenteInterfaz.Tamano) << t;
    }
    w->Controles().OvcComboSizeFontBox->setCurrentText(QStringLiteral("14"));
    w->OvcComboSizeFontBoxChange();
    EXPECT_EQ(14, PresentacionActual().FuenteInterfaz.Tamano);
}

TEST_F(VentanaPrincipalPrueba, SincronizarSeMuestraEnMenuYCasilla)
{
    Arranca();
    w->Archivo().Nuevo();
    const uint8_t antes = Escuela().SincronizarDatos;
    EXPECT_EQ(antes != 0, A(ItemMenu::MSincro)->isChecked());
    EXPECT_EQ(antes != 0, w->Controles().CBSincro->isChecked());
    w->Controles().CBSincro->click();
    EXPECT_EQ(antes ? 0 : 1, Escuela().SincronizarDatos);
    EXPECT_EQ(Escuela().SincronizarDatos != 0, A(ItemMenu::MSincro)->isChecked());
    A(ItemMenu::MSincro)->trigger();
    EXPECT_EQ(antes, Escuela().SincronizarDatos);
    EXPECT_EQ(antes != 0, w->Controles().CBSincro->isChecked());
}

// The tool bar's "Sincro" box and font boxes run their commands as every
// other control does: a frame that fails what they ask of it (a table
// another program keeps) is said in the box, and the window goes on.
TEST_F(VentanaPrincipalPrueba, LasCajasDeLaBarraDicenLoQueFalla)
{
    // Both frames a stand-in whose answers to those boxes fail.
    class MarcoQueFalla : public MarcoPrueba
    {
      public:
        using MarcoPrueba::MarcoPrueba;
        PaginaMarco PaginaActiva() const override { return PaginaMarco::Profes; }
        int Vista() const override { return 1; }
        bool PosicionaEn(TTipoEntidades, const std::string&) override { throw plat::ErrorTabla(fallo); }
        void AplicaFuenteListas() override { throw plat::ErrorTabla(fallo); }
        const std::string fallo = "Tabla Prof.dbf: la est\xE1 usando otro programa";
    };
    const auto marco = [](TMainForm&, QWidget* panel, int) { return new MarcoQueFalla(panel); };
    Fabricas().MarcoDatos = marco;
    Fabricas().MarcoSoluc = marco;
    Arranca();
    ASSERT_NO_FATAL_FAILURE(AbreEscuela());
    ASSERT_NE(DataMod, nullptr);
    // The teachers' table as the data frame leaves it (a stand-in here).
    EscribeProfes(*DataMod);
    if (!DataMod->TablaProf.Activa()) DataMod->TablaProf.Abre();
    ASSERT_GT(DataMod->TablaProf.NumRegistros(), 0);
    A(ItemMenu::MMarcoSoluciones)->trigger();
    ASSERT_NE(w->VentanaSoluc(), nullptr);
    ASSERT_NE(w->VentanaDatos(), nullptr);
    Escuela().SincronizarDatos = 0;

    const struct
    {
        const char* caja;
        std::function<void()> usa;
    } cajas[] = {
        {"CBSincro", [this] { QTest::mouseClick(w->Controles().CBSincro, Qt::LeftButton); }},
        {"OvcFontComboBox",
         [this] {
             QFontComboBox* f = w->Controles().OvcFontComboBox;
             f->setCurrentIndex(f->currentIndex() == 0 ? 1 : 0);
         }},
        {"OvcComboSizeFontBox",
         [this] { emit w->Controles().OvcComboSizeFontBox->textActivated(QStringLiteral("14")); }},
    };
    for (const auto& c : cajas) {
        SCOPED_TRACE(c.caja);
        caja->Limpia();
        EXPECT_NO_THROW(c.usa());
        QApplication::processEvents();
        ASSERT_EQ(caja->Cajas().size(), 1u);
        EXPECT_EQ(caja->Cajas()[0].texto, "Tabla Prof.dbf: la est\xE1 usando otro programa");
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_EQ(Escuela().SincronizarDatos, 1) << "the box took the click";
    EXPECT_EQ(DataMod->Sincronizando, 0) << "nothing is left counted after the failure";
}

TEST_F(VentanaPrincipalPrueba, ReorganizarAutomaticamenteSigueLaMarca)
{
    Arranca();
    w->Archivo().Nuevo();
    Escuela().ReorganizacionAutomatica = 1;
    A(ItemMenu::MReorganizarAutomat)->setChecked(true);
    A(ItemMenu::MReorganizarAutomat)->trigger();
    EXPECT_EQ(0, Escuela().ReorganizacionAutomatica);
    A(ItemMenu::MReorganizarAutomat)->trigger();
    EXPECT_EQ(1, Escuela().ReorganizacionAutomatica);
}

// ---- solution windows ----

TEST_F(VentanaPrincipalPrueba, DiezMarcosDeSolucionComoMucho)
{
    int creados = 0;
    Fabricas().MarcoSoluc = [&](TMainForm&, QWidget* panel, int) {
        ++creados;
        return tvtest::SinPuerta{new QWidget(panel)};
    };
    Arranca();
    w->Archivo().Nuevo();
    EXPECT_TRUE(A(ItemMenu::MSoluciones)->isEnabled());
    EXPECT_TRUE(A(ItemMenu::MMarcoSoluciones)->isEnabled());
    EXPECT_EQ(1, creados);
    for (int i = 0; i < 12; ++i)
        A(ItemMenu::MMarcoSoluciones)->trigger();
    EXPECT_EQ(10, creados);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(w->SlotSolucAbierto(i));
    delete w->VentanaSolucDeSlot(3);
    EXPECT_FALSE(w->SlotSolucAbierto(3));
    A(ItemMenu::MMarcoSoluciones)->trigger();
    EXPECT_EQ(11, creados);
    EXPECT_TRUE(w->SlotSolucAbierto(3));
    w->CerrarVentanasHijas();
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(w->SlotSolucAbierto(i));
}

TEST_F(VentanaPrincipalPrueba, ElMarcoDeSolucionActivoFijaBotonesYMenu)
{
    // The first window becomes the current one again.
    ASSERT_NO_FATAL_FAILURE(ArrancaConDosMarcos());
    EXPECT_EQ(w->VentanaSoluc(), marcos[0]);
    EXPECT_TRUE(Visible(w->Controles().PanelSBSoluc));
    EXPECT_FALSE(Visible(w->Controles().PanelSBDatos));
    EXPECT_TRUE(A(ItemMenu::MMover)->isEnabled());
    EXPECT_TRUE(A(ItemMenu::MPonerActual)->isEnabled());
    w->Boton(BotonBarra::SpeedButtonConfCelda).click();
    EXPECT_EQ(marcos[0]->configuraciones, 1);
    EXPECT_EQ(marcos[1]->configuraciones, 0);
    w->Boton(BotonBarra::SpeedButtonCopiaClip).click();
    EXPECT_EQ(marcos[0]->copias, 1);
    EXPECT_EQ(marcos[1]->copias, 0);

    w->BotonesSoluc(false, false, false);
    EXPECT_FALSE(Visible(&w->Boton(BotonBarra::SpeedButtonConfCelda)));
    EXPECT_FALSE(Visible(&w->Boton(BotonBarra::SpeedButtonEditar)));
    EXPECT_FALSE(w->Boton(BotonBarra::SpeedButton9).isEnabled());
    EXPECT_FALSE(A(ItemMenu::MImprimir)->isEnabled());
    w->BotonesSoluc(true, true, true);
    EXPECT_TRUE(Visible(&w->Boton(BotonBarra::SpeedButtonQuitar)));
    EXPECT_TRUE(Visible(&w->Boton(BotonBarra::SpeedButtonCopiar)));
    EXPECT_TRUE(w->Boton(BotonBarra::SpeedButton9).isEnabled());

    // A closed current window is not called.
    delete marcos[0];
    w->Boton(BotonBarra::SpeedButtonConfCelda).click();
    w->Boton(BotonBarra::SpeedButtonCopiaClip).click();
    w->MarcoSolucActivado(0);
    EXPECT_EQ(marcos[1]->configuraciones, 0);
}

TEST_F(VentanaPrincipalPrueba, LasOrdenesDeSesionLleganALaPaginaMostrada)
{
    ASSERT_NO_FATAL_FAILURE(ArrancaConDosMarcos());
    w->BotonesSoluc(true, true, true);
    MarcoPrueba& m = *marcos[0];
    // A timetable view: the cell's commands; a list page: the row's.
    w->Boton(BotonBarra::SpeedButtonEditar).click();
    w->Boton(BotonBarra::SpeedButtonCopiar).click();
    m.paginaVista = false;
    w->Boton(BotonBarra::SpeedButtonEditar).click();
    w->Boton(BotonBarra::SpeedButtonCopiar).click();
    A(ItemMenu::MPonerActual)->trigger();
    A(ItemMenu::MMoverActual)->trigger();
    EXPECT_EQ(m.ordenes,
              (std::vector<std::string>{"MEditarClick", "MCopiarClick", "MEditar2Click", "MCopiar1Click",
                                        "MPonerGenerarClick", "MMoverGenerarClick"}));
    EXPECT_TRUE(marcos[1]->ordenes.empty());
    // A save first has every open window store what its comments page holds.
    m.ordenes.clear();
    ASSERT_EQ(w->Archivo().Escribe((carpeta / "Escuela.DAT").string()), 1);
    EXPECT_EQ(m.ordenes, std::vector<std::string>{"GuardaComentarios"});
    EXPECT_EQ(marcos[1]->ordenes, std::vector<std::string>{"GuardaComentarios"});
}

// Frames without operations (stand-ins, or a frame whose factory gave none):
// every command that forwards to them gets the doors' harmless defaults, and
// the save still writes the file.
TEST_F(VentanaPrincipalPrueba, SinPuertasLasOrdenesQuedanEnNadaYElGuardadoSigue)
{
    MarcosSinPuerta();
    Arranca();
    ASSERT_NO_FATAL_FAILURE(AbreEscuela());
    ASSERT_TRUE(w->VentanaDatos() && w->VentanaSoluc());
    tvtest::Restaura<uint8_t> sincro(Escuela().SincronizarDatos, 1);
    w->SincronizarDatosSoluc();
    w->MarcoSolucActivado(0);
    w->BotonesSoluc(true, true, true);
    for (QToolButton* b : w->Controles().PanelSBSoluc->findChildren<QToolButton*>())
        if (b->isVisibleTo(w.get()) && b->isEnabled()) b->click();
    const InstantaneaImpresion s = w->TomaInstantaneaImpresion();
    EXPECT_EQ(s.vista, 0);
    EXPECT_TRUE(s.abrevActual.empty() && s.listaActual.empty());
    w->ActivaMarcoDatos();
    for (ItemMenu n :
         {ItemMenu::MCortar, ItemMenu::MCopiar, ItemMenu::MPegar, ItemMenu::MBorrar, ItemMenu::MInsertar,
          ItemMenu::MSuprimirLinea, ItemMenu::MRecuperarLinea, ItemMenu::MFiltro, ItemMenu::MBuscar})
        A(n)->trigger();
    w->OcultarBusqueda();
    const fs::path copia = carpeta / "Copia.DAT";
    ASSERT_EQ(w->Archivo().Escribe(copia.string()), 1);
    EXPECT_TRUE(fs::exists(copia));
    EXPECT_TRUE(caja->Cajas().empty());
}

// ---- about box and help ----

TEST_F(VentanaPrincipalPrueba, AcercaDeMuestraVersionYCentro)
{
    plat::ArchivoIni(prog / "Velmora.ini")
        .EscribeCadena("Centro", "NombreCentro",
                       "IES Pe\xF1"
                       "aranda");
    Arranca();
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            auto* f = qobject_cast<TFormAcercade*>(d);
            ASSERT_NE(nullptr, f);
            EXPECT_EQ(QStringLiteral("IES Peñaranda"), tvtest::Control<QLabel>(*f, "OvcLabelNombre").text());
            EXPECT_EQ(QStringLiteral("Acerca de Velmora V-8"), f->windowTitle());
            bool version = false;
            for (QLabel* l : f->findChildren<QLabel*>())
                version |= l->text() == QStringLiteral("Versión: 8.04");
            EXPECT_TRUE(version);
            tvtest::Control<QPushButton>(*f, "BOK").click();
        }
    });
    A(ItemMenu::MAcercaDe0)->trigger();
    EXPECT_EQ(nullptr, tvtest::VentanaViva("FormAcercade"));
}

TEST_F(VentanaPrincipalPrueba, AcercaDeSinCentroInstalado)
{
    Arranca();
    TFormAcercade f(w.get(), NombreCentro);
    EXPECT_FALSE(tvtest::Control<QLabel>(f, "OvcLabelNombre").text().isEmpty());
}

TEST_F(VentanaPrincipalPrueba, AyudaAbreLaPaginaOAvisa)
{
    Arranca();
    A(ItemMenu::MContenidos0)->trigger();
    EXPECT_TRUE(urls.empty());
    ASSERT_EQ(1u, caja->Cajas().size());
    fs::create_directories(prog / "ayuda");
    std::ofstream(prog / "ayuda" / "index.html") << "<html></html>";
    caja->Limpia();
    A(ItemMenu::MComoUsarAyuda0)->trigger();
    ASSERT_EQ(1u, urls.size());
    EXPECT_NE(std::string::npos, urls[0].find("ayuda/index.html"));
    EXPECT_TRUE(caja->Cajas().empty());
}

// ---- open, generate, save: the fixture school end to end ----

std::vector<int> Posiciones()
{
    std::vector<int> p;
    for (int i = 0; i <= Escuela().UltimaSesion; ++i)
        p.push_back(Escuela().Sesiones[i].Posicion);
    return p;
}

TEST_F(VentanaPrincipalPrueba, AbrirGenerarTodasYSalvarLaEscuelaDePrueba)
{
    // The fixture school in a data file of its own, written by the product's writer.
    Arranca();
    tvtest::CreaEscuelaPrueba();
    for (int p = 0; p < Escuela().NumProfes; ++p)
        Escuela().Profes[p].MAXHDIA = Escuela().MaxHorasProfDia;
    const fs::path ruta = carpeta / "Escuela.DAT";
    ASSERT_EQ(1, ::SalvarArchivoDatos(ruta.string()));
    w.reset();
    modulo.reset();
    ReiniciaEstado();
    RutaArchivoDatos.clear();
    caja->Limpia();

    // Open it.
    MarcoPrueba* marco = nullptr;
    Fabricas().MarcoDatos = [&](TMainForm&, QWidget* panel, int) { return marco = new MarcoPrueba(panel); };
    Arranca();
    Fabricas().DialogoAbrir = [&](TMainForm&, const std::string&, const std::string&) {
        return ruta.string();
    };
    A(ItemMenu::MAbrirDatos0)->trigger();
    ASSERT_EQ(ruta.string(), RutaArchivoDatos);
    ASSERT_NE(nullptr, marco);
    ASSERT_EQ(10, Escuela().NumLineasAsig);
    EXPECT_TRUE(caja->Cajas().empty());

    // Generate "PonerTodas": the dialog's "&Generar" runs the whole walk, then "&Salir".
    int solucionesAbiertas = 0;
    Fabricas().MarcoSoluc = [&](TMainForm&, QWidget* panel, int) {
        ++solucionesAbiertas;
        return tvtest::SinPuerta{new QWidget(panel)};
    };
    FijaSemillaGeneracion(11);
    Conductor conductor;
    int terminado = -1;
    conductor.enGeneracion = [&](TFormGenerar& f) {
        BotonDe(f, "BGenerar")->click();
        terminado = RunEnCurso().RunTerminado;
        BotonDe(f, "BSalir")->click();
    };
    caja->Limpia();
    // Placing all asks whether to check the data first: yes, and they pass.
    caja->Encola(plat::Respuesta::Si);
    A(ItemMenu::MPonerTodas)->trigger();
    ASSERT_EQ(std::vector<std::string>{"PonerTodas"}, conductor.modos);
    EXPECT_TRUE(conductor.otros.empty()) << conductor.otros.front().toStdString();
    EXPECT_EQ(1, terminado);
    ASSERT_EQ(1u, caja->Cajas().size()) << caja->Cajas().back().texto;
    EXPECT_NE(std::string::npos, caja->Cajas()[0].texto.find("COMPROBACIONES"));
    EXPECT_EQ(1, marco->lecturas) << "the run starts from the data frame's tables";
    ASSERT_GT(Escuela().UltimaSesion, 0);
    EXPECT_EQ(0, tvtest::SesionesSinColocar());
    EXPECT_EQ(1, Escuela().HaySolucion);
    EXPECT_EQ(1, Escuela().SolucionModificada) << "a new timetable is offered for saving";
    EXPECT_EQ(1, solucionesAbiertas) << "a solution window shows the new timetable";
    EXPECT_TRUE(fs::exists(RutaRespaldo())) << "the end-of-run copy";
    EXPECT_EQ(nullptr, tvtest::VentanaViva("FormGenerar"));

    // Save it and read it back into an empty model.
    const std::vector<int> generadas = Posiciones();
    A(ItemMenu::MSalvarDatos)->trigger();
    EXPECT_EQ(0, Escuela().SolucionModificada);
    EXPECT_EQ(0, Escuela().DatosModificados);
    LiberaModelo();
    CreaModelo();
    ASSERT_EQ(1, LeerArchivoDatos(ruta.string()));
    EXPECT_EQ(generadas, Posiciones());
    EXPECT_EQ(0, tvtest::SesionesSinColocar());
}

TEST_F(VentanaPrincipalPrueba, ReorganizarSistemaRehaceLasSesionesDesdeLosDatos)
{
    Arranca();
    w->Archivo().Nuevo();
    caja->Limpia();
    A(ItemMenu::MReorganizarSistema)->trigger();
    ASSERT_EQ(1u, caja->Cajas().size());
    EXPECT_NE(std::string::npos, caja->Cajas()[0].texto.find("No hay asignaturas"));

    tvtest::CreaEscuelaPrueba();
    Escuela().HaySolucion = 1;
    caja->Limpia();
    A(ItemMenu::MReorganizarSistema)->trigger();
    EXPECT_EQ(1, Escuela().SistemaReorganizado);
    // 26 hours of classes in rings of 1 to 3 hours.
    int horas = 0;
    for (int i = 0; i <= Escuela().UltimaSesion; ++i)
        if (Escuela().Sesiones[i].Linea < MaxLineasAsig) ++horas;
    EXPECT_GT(Escuela().UltimaSesion, 0);
    EXPECT_GT(horas, 0);
    EXPECT_EQ(horas, tvtest::SesionesSinColocar()) << "nothing was placed before";
}

// ---- panels, frames and their services ----

TEST_F(VentanaPrincipalPrueba, LosPanelesMinimosNoPisanLosTamanosDeLaConfiguracion)
{
    Arranca();
    w.reset();
    // The sizes a user left behind, written with the global configuration at the end.
    AltoPanelSol = AltoPanelSolRecordado = 150;
    AnchoPanelInfo = 200;
    SalvarConfiguracion(ModoGlobal);
    AltoPanelSol = AnchoPanelInfo = 0;
    modulo.reset();
    Arranca();
    QApplication::processEvents();
    EXPECT_EQ(5, w->findChild<QSplitter*>(QStringLiteral("SplitHor"))->sizes().at(1));
    EXPECT_EQ(5, w->findChild<QSplitter*>(QStringLiteral("SplitVert"))->sizes().at(1));
    EXPECT_EQ(150, AltoPanelSol);
    EXPECT_EQ(200, AnchoPanelInfo);
    // And they reach the next start unchanged.
    w.reset();
    modulo.reset();
    AltoPanelSol = AnchoPanelInfo = 0;
    Arranca();
    EXPECT_EQ(150, AltoPanelSol);
    EXPECT_EQ(200, AnchoPanelInfo);
}

TEST_F(VentanaPrincipalPrueba, LosPanelesLateralesSeVenAlAbrirDatosYEnUnaVentanaEstrecha)
{
    MarcosSinPuerta();
    // As the program starts: the window takes its size after it was made,
    // when the configuration (with no file of its own) was already read.
    Arranca();
    ASSERT_NO_FATAL_FAILURE(AbreEscuela());
    QApplication::processEvents();
    EXPECT_EQ(w->width() - 700, AnchoPanelInfo);
    EXPECT_EQ(w->width() - 700, w->findChild<QSplitter*>(QStringLiteral("SplitVert"))->sizes().at(1));

    // A window too narrow for the layout's width: a side panel shown gets
    // the width it needs, and keeps it through the layout commands.
    w->resize(800, 600);
    QApplication::processEvents();
    w->Boton(BotonBarra::SBLayout2).click();
    EXPECT_EQ(100, w->findChild<QSplitter*>(QStringLiteral("SplitVert"))->sizes().at(1));
    auto* panel = new QWidget(w->PanelDeInformacion());
    panel->setMinimumWidth(300);
    w->PanelDeInformacion()->layout()->addWidget(panel);
    panel->show();
    EXPECT_EQ(300, w->findChild<QSplitter*>(QStringLiteral("SplitVert"))->sizes().at(1));
    w->Boton(BotonBarra::SBLayout1).click();
    EXPECT_EQ(300, w->findChild<QSplitter*>(QStringLiteral("SplitVert"))->sizes().at(1));
    // Hidden, the layout's width comes back; shown again, its own.
    panel->hide();
    w->Boton(BotonBarra::SBLayout2).click();
    EXPECT_EQ(100, w->findChild<QSplitter*>(QStringLiteral("SplitVert"))->sizes().at(1));
    w->findChild<QSplitter*>(QStringLiteral("SplitVert"))->setSizes({800, 0});
    panel->show();
    EXPECT_EQ(300, w->findChild<QSplitter*>(QStringLiteral("SplitVert"))->sizes().at(1));
}

TEST_F(VentanaPrincipalPrueba, ElMarcoDeDatosResuelveLasClavesSoloAlEscribirDesdeElModelo)
{
    struct Caso
    {
        int modo;
        bool resuelve;
    };
    for (const Caso c : {Caso{0, true}, Caso{1, false}}) {
        SCOPED_TRACE(c.modo);
        Arranca();
        tvtest::CreaEscuelaPrueba();
        ASSERT_GT(Escuela().NumLineasAsig, 0);
        for (int i = 0; i < Escuela().NumLineasAsig; ++i)
            Escuela().LineasAsig[i].IdGrupo = 29999;
        Escuela().RecalcularClaves = 1;
        Escuela().HayErrores = 1;
        w->AbrirMarcoDatos(c.modo);
        EXPECT_EQ(c.resuelve, Escuela().LineasAsig[0].IdGrupo != 29999);
        EXPECT_EQ(1, Escuela().HayErrores) << "the error state survives the frame's opening";
        EXPECT_EQ(c.modo, w->property("Tag").toInt());
        w.reset();
        modulo.reset();
        ReiniciaEstado();
    }
}

TEST_F(VentanaPrincipalPrueba, LosMarcosRecibenSusServicios)
{
    MarcoPrueba* datos = nullptr;
    std::vector<MarcoPrueba*> soluciones;
    Fabricas().MarcoDatos = [&](TMainForm&, QWidget* panel, int) { return datos = new MarcoPrueba(panel); };
    Fabricas().MarcoSoluc = [&](TMainForm&, QWidget* panel, int) {
        soluciones.push_back(new MarcoPrueba(panel));
        return soluciones.back();
    };
    Arranca();
    // Without a data frame the search has nobody to hide it.
    w->OcultarBusqueda();
    w->Archivo().Nuevo();
    ASSERT_NE(nullptr, datos);
    ASSERT_EQ(1u, soluciones.size());
    EXPECT_EQ(1, soluciones[0]->resumenes) << "a new solution window shows its summary";
    A(ItemMenu::MMarcoSoluciones)->trigger();
    ASSERT_EQ(2u, soluciones.size());
    EXPECT_EQ(1, soluciones[1]->resumenes);

    w->OcultarBusqueda();
    EXPECT_EQ(1, datos->ocultaciones);

    // Focus moving into the docked solution window runs the data checks, once.
    auto* campo = new QLineEdit(datos);
    auto* enSolucion = new QLineEdit(soluciones[0]);
    campo->show();
    enSolucion->show();
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    campo->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(0, datos->comprobaciones);
    enSolucion->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(1, datos->comprobaciones);
    soluciones[0]->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(1, datos->comprobaciones) << "moving within the panel is no new entry";
}

// The focus entering the data frame activates it: the generation commands
// that need a timetable follow HaySolucion; leaving it for the solution
// panel deactivates it (which checks the page left).
TEST_F(VentanaPrincipalPrueba, ElMarcoDeDatosSeActivaAlRecibirElFoco)
{
    MarcoPrueba* datos = nullptr;
    MarcoPrueba* solucion = nullptr;
    Fabricas().MarcoDatos = [&](TMainForm&, QWidget* panel, int) { return datos = new MarcoPrueba(panel); };
    Fabricas().MarcoSoluc = [&](TMainForm&, QWidget* panel, int) {
        return solucion = new MarcoPrueba(panel);
    };
    Arranca();
    w->Archivo().Nuevo();
    ASSERT_NE(nullptr, datos);
    ASSERT_NE(nullptr, solucion);
    auto* campo = new QLineEdit(datos);
    auto* enSolucion = new QLineEdit(solucion);
    campo->show();
    enSolucion->show();
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    for (int haySolucion : {0, 1}) {
        SCOPED_TRACE(haySolucion);
        Escuela().HaySolucion = haySolucion;
        enSolucion->setFocus();
        QApplication::processEvents();
        const int activaciones = datos->activaciones, desactivaciones = datos->desactivaciones;
        campo->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(datos->activaciones, activaciones + 1);
        for (ItemMenu n : {ItemMenu::MMover, ItemMenu::MPonerNoColocadas, ItemMenu::MReorganizarSistema})
            EXPECT_EQ(A(n)->isEnabled(), haySolucion != 0) << NombreItem(n);
        enSolucion->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(datos->desactivaciones, desactivaciones + 1);
    }
    Escuela().HaySolucion = 0;
}

TEST_F(VentanaPrincipalPrueba, ParametrosGeneralesRehacenLosMarcosSoloConAceptar)
{
    struct Caso
    {
        const char* nombre;
        std::vector<int> resultados; // what the dialog answers, in turn
        bool rehace;
    };
    const Caso casos[] = {
        {"aceptar", {1}, true},
        {"rechazado y luego aceptado", {3, 3, 1}, true},
        {"cancelar", {2}, false},
        {"rechazado y luego cancelado", {3, 2}, false},
    };
    int datosCreados = 0;
    Fabricas().MarcoDatos = [&](TMainForm&, QWidget* panel, int) {
        ++datosCreados;
        return tvtest::SinPuerta{new QWidget(panel)};
    };
    Fabricas().MarcoSoluc = [&](TMainForm&, QWidget* panel, int) {
        return tvtest::SinPuerta{new QWidget(panel)};
    };
    Arranca();
    w->Archivo().Nuevo();
    // Without its dialog the command stays off.
    EXPECT_FALSE(A(ItemMenu::MParametrosGenerales)->isEnabled());
    std::vector<int> guion;
    size_t llamadas = 0;
    Fabricas().ParametrosGenerales = [&](TMainForm&) { return guion.at(llamadas++); };
    w->CerrarVentanasHijas();
    w->AbrirMarcoDatos(0);
    ASSERT_TRUE(A(ItemMenu::MParametrosGenerales)->isEnabled());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        guion = c.resultados;
        llamadas = 0;
        const int antes = datosCreados;
        QPointer<QWidget> marco = w->VentanaDatos();
        // A row left in a work table disappears only when the tables are recreated.
        {
            plat::Tabla t(prog.string(), "Prof");
            t.Abre();
            t.Anade();
            t("ABREV").FijaTexto("PEPE");
            t.Publica();
        }
        A(ItemMenu::MParametrosGenerales)->trigger();
        EXPECT_EQ(c.resultados.size(), llamadas);
        EXPECT_EQ(c.rehace, marco.isNull());
        EXPECT_EQ(c.rehace ? antes + 1 : antes, datosCreados);
        EXPECT_TRUE(w->SlotSolucAbierto(0));
        plat::Tabla t(prog.string(), "Prof");
        t.Abre();
        EXPECT_EQ(c.rehace ? 0 : 1, t.NumRegistros());
        t.Cierra();
        if (!c.rehace) {
            // Leave the tables empty for the next case.
            w->CreaTablasTrabajo();
        }
    }
}

// ---- backup settings and language ----

TEST_F(VentanaPrincipalPrueba, CopiaDeSeguridadDesdeElMenuLlegaAlDisco)
{
    Arranca();
    int mostrados = 0;
    Fabricas().EjecutaDialogo = [&](QDialog& d) {
        ++mostrados;
        auto* respaldo = tvtest::VentanaViva<TFormRespaldo>("FormRespaldo");
        EXPECT_EQ(respaldo, &d);
        tvtest::Control<QSpinBox>(d, "SpinIntervalo").setValue(25);
        tvtest::Control<QLineEdit>(d, "EdArchivo").setText(QStringLiteral("COPIA"));
        return static_cast<int>(QDialog::Accepted);
    };
    A(ItemMenu::MCopiaSeguridad0)->trigger();
    EXPECT_EQ(1, mostrados);
    EXPECT_EQ(25.0, IntervaloRespaldo);
    EXPECT_STREQ("COPIA", NombreRespaldo);

    // Cancelled from the data menu: nothing changes.
    w->Archivo().Nuevo();
    Fabricas().EjecutaDialogo = [&](QDialog& d) {
        ++mostrados;
        tvtest::Control<QSpinBox>(d, "SpinIntervalo").setValue(3);
        return static_cast<int>(QDialog::Rejected);
    };
    A(ItemMenu::MCopiaSeguridad)->trigger();
    EXPECT_EQ(2, mostrados);
    EXPECT_EQ(25.0, IntervaloRespaldo);

    // The values reach the global configuration when the program ends.
    w.reset();
    modulo.reset();
    IntervaloRespaldo = 10.0;
    CopiaCampo(NombreRespaldo, "RESPALDO");
    Arranca();
    EXPECT_EQ(25.0, IntervaloRespaldo);
    EXPECT_STREQ("COPIA", NombreRespaldo);
}

TEST_F(VentanaPrincipalPrueba, CambioDeIdiomaRetraduceLaVentanaPrincipal)
{
    plat::EscribeArchivoAtomico(prog / "Otro.IDI",
                                "[Menu]\r\n"
                                "MainForm=Main window\r\n"
                                "MArchivo=&File\r\n"
                                "MNuevosDatos=&New data\r\n"
                                "MHist1=one\r\n"
                                "[Otros]\r\n"
                                "SAtencion=Attention\r\n",
                                plat::Enlace::Reemplaza);
    MarcoPrueba* marco = nullptr;
    Fabricas().MarcoDatos = [&](TMainForm&, QWidget* panel, int) {
        marco = new MarcoPrueba(panel);
        marco->setObjectName(QStringLiteral("MarcoDatos"));
        return marco;
    };
    Arranca();
    w->Archivo().Nuevo();
    ASSERT_NE(nullptr, marco);
    MueveAHistoria((carpeta / "Centro.DAT").string());
    const QString titulo = w->windowTitle();
    int mostrados = 0;
    Fabricas().EjecutaDialogo = [&](QDialog& d) {
        ++mostrados;
        auto& editor = dynamic_cast<TFormCambioIdioma2&>(d);
        auto& idiomas = tvtest::Control<QComboBox>(editor, "ComboBoxIdiomas");
        const int i = idiomas.findText(QStringLiteral("otro"));
        EXPECT_GE(i, 0);
        idiomas.setCurrentIndex(i);
        emit idiomas.activated(i);
        editor.BSalirClick();
        return static_cast<int>(QDialog::Rejected);
    };
    A(ItemMenu::MCambioIdioma)->trigger();
    EXPECT_EQ(1, mostrados);
    EXPECT_STREQ("otro", IdiomaActual().NombreIdioma);
    EXPECT_EQ(QStringLiteral("&File"), A(ItemMenu::MArchivo)->text());
    EXPECT_EQ(QStringLiteral("&New data"), A(ItemMenu::MNuevosDatos)->text());
    EXPECT_EQ("Attention", IdiomaActual().TituloAtencion);
    // The caption keeps the data file; the history items keep their paths.
    EXPECT_EQ(titulo, w->windowTitle());
    EXPECT_EQ(plat::AQString(EntradasHistoria().at(0)), A(ItemMenu::MHist1)->text());
    EXPECT_GE(marco->traducciones, 1);

    // Once the window is gone a language change reaches nothing of it.
    w.reset();
    RetraduceVentanas();
    CopiaCampo(IdiomaActual().NombreIdioma, "Castellano");
    TraduceTitulosYDias();
}

// ---- what a first user tripped on ----

// Writes the fixture school to `ruta` with the product's writer and leaves
// the fixture's window closed and the model empty, as at a fresh start.
void EscribeEscuela(const fs::path& ruta)
{
    tvtest::CreaEscuelaPrueba();
    ASSERT_EQ(1, ::SalvarArchivoDatos(ruta.string()));
}

TEST_F(VentanaPrincipalPrueba, LaHistoriaReabreCadaArchivoConSuRutaExactaTrasReiniciar)
{
    // Mixed-case folders and names, and an upper-case extension in a lower-case folder.
    const fs::path rutas[] = {carpeta / "Horarios" / "Escuela.dat", carpeta / "datos" / "CENTRO.DAT",
                              carpeta / "Mixto" / "Sub" / "ies.Norte.DAT"};
    Arranca();
    for (const fs::path& r : rutas) {
        fs::create_directories(r.parent_path());
        EscribeEscuela(r);
    }
    // Opening each one puts it in the history as it is on disk.
    for (const fs::path& r : rutas) {
        Fabricas().DialogoAbrir = [r](TMainForm&, const std::string&, const std::string&) {
            return r.string();
        };
        Escuela().DatosModificados = 0;
        w->Archivo().Abre();
        ASSERT_EQ(r.string(), RutaArchivoDatos);
    }
    // A restart reads the history back from the global configuration.
    Reinicia();
    ASSERT_TRUE(A(ItemMenu::MHist01)->isVisible());
    EXPECT_EQ(plat::AQString(rutas[2].string()), A(ItemMenu::MHist01)->text());
    EXPECT_EQ(plat::AQString(rutas[0].string()), A(ItemMenu::MHist03)->text());
    for (int i = 0; i < 3; ++i) {
        // Entry i is always the oldest of the three now: reopening moves it up.
        const std::string esperada = EntradasHistoria().at(2);
        SCOPED_TRACE(esperada);
        Escuela().DatosModificados = 0;
        caja->Limpia();
        A(i == 0 ? ItemMenu::MHist03 : ItemMenu::MHist3)->trigger();
        EXPECT_TRUE(caja->Cajas().empty()) << caja->Cajas().front().texto;
        EXPECT_EQ(esperada, RutaArchivoDatos);
        EXPECT_EQ(1, Escuela().HayDatos);
        std::string u, c, n, e;
        PartesRuta(esperada, u, c, n, e);
        EXPECT_TRUE(w->windowTitle().endsWith(plat::AQString(c + n))) << w->windowTitle().toStdString();
        EXPECT_EQ(esperada, EntradasHistoria().at(0));
    }
    EXPECT_EQ(3u, EntradasHistoria().size());

    // An entry an older version stored in lower case still opens the file,
    // which takes its place in the history under its name on disk.
    std::string antigua = rutas[0].string();
    for (char& c : antigua)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_FALSE(fs::exists(antigua));
    VaciaHistoria();
    CopiaCampo(Historia[4], antigua.c_str());
    Fabricas().DialogoAbrir = [&](TMainForm&, const std::string&, const std::string&) {
        return rutas[2].string();
    };
    Escuela().DatosModificados = 0;
    w->Archivo().Abre();
    caja->Limpia();
    Escuela().DatosModificados = 0;
    A(ItemMenu::MHist2)->trigger();
    EXPECT_TRUE(caja->Cajas().empty()) << caja->Cajas().front().texto;
    EXPECT_EQ(rutas[0].string(), RutaArchivoDatos);
    EXPECT_EQ((std::vector<std::string>{rutas[0].string(), rutas[2].string()}), EntradasHistoria());
}

// A data file whose name holds a letter beyond ASCII, UTF-8 on the disk as
// the dialog gives it: after "Salvar datos como" the title, the "Historia"
// entry and the question on quitting show the name as it was typed, the file
// on disk bears it, and the entry opens it again after a restart.
TEST_F(VentanaPrincipalPrueba, UnNombreConEnneSeMuestraComoSeEscribio)
{
    const std::string monta = "IES_Monta\xC3\xB1"
                              "a"; // UTF-8, as the file system holds it
    const QString montaVisto = QStringLiteral("IES_Monta\u00F1a");
    const fs::path ruta = carpeta / "A\xC3\xB1o" / (monta + ".DAT");
    fs::create_directories(ruta.parent_path());
    Arranca();
    w->Archivo().Nuevo();
    Fabricas().DialogoSalvar = [&](TMainForm&, const std::string&, const std::string&, const std::string&) {
        return (ruta.parent_path() / (monta + ".dat")).string();
    };
    caja->Limpia();
    A(ItemMenu::MSalvarDatosComo)->trigger();
    ASSERT_TRUE(caja->Cajas().empty()) << caja->Cajas().front().texto;
    ASSERT_TRUE(fs::is_regular_file(ruta));
    EXPECT_EQ(ruta.string(), RutaArchivoDatos);

    const QString rutaVista = QString::fromUtf8(carpeta.Ruta().string()) + QStringLiteral("/A\u00F1o/");
    EXPECT_EQ(QStringLiteral("Velmora  ") + rutaVista + montaVisto, w->windowTitle());
    ASSERT_TRUE(A(ItemMenu::MHist1)->isVisible());
    EXPECT_EQ(rutaVista + montaVisto + QStringLiteral(".DAT"), A(ItemMenu::MHist1)->text());
    EXPECT_EQ(A(ItemMenu::MHist1)->text(), A(ItemMenu::MHist01)->text());

    // Quitting with changes asks about the file by its name.
    Escuela().DatosModificados = 1;
    caja->Limpia();
    caja->Encola(plat::Respuesta::Cancelar);
    EXPECT_FALSE(w->close());
    ASSERT_EQ(1u, caja->Cajas().size());
    EXPECT_EQ("Archivo actual (IES_Monta\xF1"
              "a) ha sido modificado. \xBFSalvar?",
              caja->Cajas()[0].texto);

    // A restart finds the entry, shown the same, and it opens the file.
    Escuela().DatosModificados = 0;
    Reinicia();
    ASSERT_TRUE(A(ItemMenu::MHist01)->isVisible());
    EXPECT_EQ(rutaVista + montaVisto + QStringLiteral(".DAT"), A(ItemMenu::MHist01)->text());
    A(ItemMenu::MHist01)->trigger();
    EXPECT_TRUE(caja->Cajas().empty()) << caja->Cajas().front().texto;
    EXPECT_EQ(ruta.string(), RutaArchivoDatos);
    EXPECT_EQ(1, Escuela().HayDatos);
    EXPECT_EQ(QStringLiteral("Velmora  ") + rutaVista + montaVisto, w->windowTitle());
}

TEST_F(VentanaPrincipalPrueba, ElEstadoYElMedidorSeMuevenMientrasSeLeeUnArchivoGrande)
{
    escuela::Parametros p;
    p.grupos = 60;
    p.profes = 90;
    p.aulas = 50;
    p.horasGrupo = 28;
    p.horas = 7;
    escuela::Genera(p);
    const fs::path ruta = carpeta / "Grande.DAT";
    ASSERT_EQ(1, ::SalvarArchivoDatos(ruta.string()));
    ReiniciaEstado();
    Arranca();
    QApplication::processEvents();

    // What the user sees is what is painted: the texts and values of the
    // status panel and the meter each time they are drawn during the read.
    struct Pintado : QObject
    {
        std::vector<QString> textos;
        std::vector<int> valores;
        bool espera = false; // the hourglass was up while the meter moved
        QLabel* panel = nullptr;
        QProgressBar* medidor = nullptr;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) {
                if (o == panel) {
                    textos.push_back(panel->text());
                }
                if (o == medidor) {
                    valores.push_back(medidor->value());
                    espera |= medidor->value() > 0 && QApplication::overrideCursor() != nullptr;
                }
            }
            return false;
        }
    } pintado;
    pintado.panel = w->PanelDeEstado(0);
    pintado.medidor = w->Medidor();
    w->PanelDeEstado(0)->installEventFilter(&pintado);
    w->Medidor()->installEventFilter(&pintado);
    Fabricas().DialogoAbrir = [&](TMainForm&, const std::string&, const std::string&) {
        return ruta.string();
    };
    w->Archivo().Abre();
    ASSERT_EQ(ruta.string(), RutaArchivoDatos);
    w->PanelDeEstado(0)->removeEventFilter(&pintado);
    w->Medidor()->removeEventFilter(&pintado);

    bool trabajando = false;
    for (const QString& t : pintado.textos)
        trabajando |= t.contains(QStringLiteral("Trabajando")) && t.contains(QStringLiteral("Grande.DAT"));
    EXPECT_TRUE(trabajando) << "the status panel names the file being read";
    std::set<int> distintos(pintado.valores.begin(), pintado.valores.end());
    EXPECT_GE(distintos.size(), 5u) << "the meter moves while the sessions are read";
    EXPECT_EQ(0, w->Medidor()->value()) << "and is back at rest afterwards";
    EXPECT_TRUE(pintado.espera) << "the hourglass shows while the file is read";
    EXPECT_EQ(nullptr, QApplication::overrideCursor()) << "no hourglass left behind";
}

TEST_F(VentanaPrincipalPrueba, ElRelojDeArenaSeQuitaAlAcabarCadaPaso)
{
    Arranca();
    {
        EstadoOcupado fuera("uno");
        EXPECT_NE(nullptr, QApplication::overrideCursor());
        EXPECT_EQ(QStringLiteral("uno"), w->PanelDeEstado(0)->text());
        {
            EstadoOcupado dentro("dos");
            EXPECT_EQ(QStringLiteral("dos"), w->PanelDeEstado(0)->text());
        }
        EXPECT_EQ(QStringLiteral("uno"), w->PanelDeEstado(0)->text());
        EXPECT_NE(nullptr, QApplication::overrideCursor());
    }
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
    EXPECT_TRUE(w->PanelDeEstado(0)->text().isEmpty());
    ServDatos().Progreso(140);
    EXPECT_EQ(100, w->Medidor()->value());
    // The window's end gives the engine its defaults back.
    w.reset();
    ServDatos().Progreso(10);
    ServDatos().TextoEstado("nadie");
}

TEST_F(VentanaPrincipalPrueba, UnaConexionDemasiadoGrandeSeAvisaUnaSolaVez)
{
    Arranca();
    tvtest::ModeloVacio();
    tvtest::AnadeNomAsig("MAT");
    tvtest::AnadeEntidad(Escuela().Aulas, Escuela().NumAulas, "A1");
    for (int i = 0; i < 100; ++i) {
        const std::string n = std::string("G").append(std::to_string(i));
        tvtest::AnadeGrupo(n, "ESO", "1");
        tvtest::AnadeEntidad(Escuela().Profes, Escuela().NumProfes,
                             std::string("P").append(std::to_string(i)));
        tvtest::AnadeLinea("MAT", n, std::string("P").append(std::to_string(i)), "A1", "1", "1", 3);
    }
    const fs::path ruta = carpeta / "Conexion.DAT";
    ASSERT_EQ(1, ::SalvarArchivoDatos(ruta.string()));
    w.reset();
    modulo.reset();
    ReiniciaEstado();
    Arranca();
    caja->Limpia();
    Fabricas().DialogoAbrir = [&](TMainForm&, const std::string&, const std::string&) {
        return ruta.string();
    };
    w->Archivo().Abre();
    int avisos = 0;
    for (const auto& c : caja->Cajas())
        avisos += c.texto.find("Demasiadas asignaturas conectadas") != std::string::npos;
    EXPECT_EQ(1, avisos);
}

TEST_F(VentanaPrincipalPrueba, LaSincronizacionDelArchivoSeMarcaAlAbrirlo)
{
    Arranca();
    const fs::path ruta = carpeta / "Sincro.DAT";
    // The data file's own configuration, written beside it, holds synchronisation on.
    EscribeEscuela(ruta);
    RutaArchivoDatos = ruta.string();
    Escuela().SincronizarDatos = 1;
    SalvarConfiguracion(ModoArchivo);
    ASSERT_TRUE(fs::exists(carpeta / "Sincro.CFG"));
    Escuela().SincronizarDatos = 0;
    RutaArchivoDatos.clear();
    w.reset();
    modulo.reset();
    ReiniciaEstado();
    Arranca();
    ASSERT_EQ(0, Escuela().SincronizarDatos);
    ASSERT_FALSE(w->Controles().CBSincro->isChecked());
    Fabricas().DialogoAbrir = [&](TMainForm&, const std::string&, const std::string&) {
        return ruta.string();
    };
    w->Archivo().Abre();
    ASSERT_EQ(ruta.string(), RutaArchivoDatos);
    EXPECT_EQ(1, Escuela().SincronizarDatos);
    EXPECT_TRUE(A(ItemMenu::MSincro)->isChecked());
    EXPECT_TRUE(w->Controles().CBSincro->isChecked());
    // Ticking it again turns it off, once.
    w->Controles().CBSincro->click();
    EXPECT_EQ(0, Escuela().SincronizarDatos);
    EXPECT_FALSE(A(ItemMenu::MSincro)->isChecked());
}

TEST_F(VentanaPrincipalPrueba, LaCajaAcercaDeCabeEnteraConSuTitulo)
{
    // A long school name and a translated, longer title must both fit.
    plat::ArchivoIni(prog / "Velmora.ini")
        .EscribeCadena("Centro", "NombreCentro", "Instituto de Educaci\xF3n Secundaria Nuestra Se\xF1ora");
    Arranca();
    for (const char* titulo : {"", "Acerca de Velmora V-8, generador de horarios escolares"}) {
        SCOPED_TRACE(titulo);
        TFormAcercade f(w.get(), NombreCentro);
        if (*titulo) f.setWindowTitle(QString::fromLatin1(titulo));
        f.show();
        QApplication::processEvents();
        QFont negrita = f.font();
        negrita.setBold(true);
        // The title bar shows the title beside the window's icon and its buttons.
        const int tituloAncho = QFontMetrics(negrita).horizontalAdvance(f.windowTitle());
        EXPECT_GE(f.width(), tituloAncho + 120) << f.width();
        for (QLabel* l : f.findChildren<QLabel*>())
            EXPECT_GE(l->width(), l->sizeHint().width()) << l->objectName().toStdString();
    }
}

} // namespace

// The engine's data services reach the data module: the error table and its
// marks, the checking mark, the subject grids' controls, the renumbering.
TEST_F(VentanaPrincipalPrueba, LosServiciosDeDatosLleganAlModuloDeDatos)
{
    Arranca();
    ::VaciarErrores(Escuela());
    ErroresEnAsig = 0;
    ::AnadeError("ERRORES:", "", -1, -1);
    EXPECT_EQ(0, Escuela().HayErrores);
    ::AnadeError("L\xEDnea mala", "ASIG", 4, 2);
    EXPECT_EQ(1, Escuela().HayErrores);
    EXPECT_EQ(1, ErroresEnAsig);
    plat::Tabla& e = modulo->TablaErrores;
    ASSERT_EQ(2, e.NumRegistros());
    e.Ultimo();
    EXPECT_EQ("L\xEDnea mala", e("TEXTO").ComoTexto());
    EXPECT_EQ(4, e("LINEA").ComoEntero());
    ::VaciarErrores(Escuela());
    EXPECT_EQ(0, Escuela().HayErrores);
    EXPECT_EQ(0, e.NumRegistros());

    ServDatos().PonComprobando(1);
    EXPECT_EQ(1, modulo->Comprobando);
    ServDatos().PonComprobando(0);
    EXPECT_EQ(0, modulo->Comprobando);
    ServDatos().ActivaVistasAsig(false);
    EXPECT_TRUE(modulo->TablaAsig.ControlesDesactivados());
    EXPECT_TRUE(modulo->TablaAsigEstruct.ControlesDesactivados());
    ServDatos().ActivaVistasAsig(true);
    EXPECT_FALSE(modulo->TablaAsig.ControlesDesactivados());

    std::vector<int> ids;
    EXPECT_FALSE(ServDatos().RenumeraTablaAsig(ids)) << "the subject table is closed";
    modulo->TablaAsig.Abre();
    {
        TDataMod::SinEventosAmbito sin(*modulo);
        for (int id : {7, 3}) {
            modulo->TablaAsig.Anade();
            modulo->TablaAsig("ID").FijaEntero(id);
            modulo->TablaAsig("ASIG").FijaTexto(id == 7 ? "ALE" : "BIO");
            modulo->TablaAsig.Publica();
        }
    }
    EXPECT_TRUE(ServDatos().RenumeraTablaAsig(ids));
    EXPECT_EQ((std::vector<int>{7, 3}), ids) << "in the order of IndiceAsig (ASIG)";
    modulo->TablaAsig.Cierra();
    EXPECT_TRUE(caja->Cajas().empty());
}

// A regeneration numbers the whole subject-line table while the data frame
// may be showing one teacher's lines numbered from 1: the frame hears of it
// once the regeneration is over, and only when the table was numbered.
TEST_F(VentanaPrincipalPrueba, LaRenumeracionDeLasLineasLlegaAlMarcoDeDatosAlAcabar)
{
    MarcoPrueba* datos = nullptr;
    Fabricas().MarcoDatos = [&](TMainForm&, QWidget* panel, int) { return datos = new MarcoPrueba(panel); };
    Arranca();
    w->Archivo().Nuevo();
    ASSERT_NE(nullptr, datos);
    QApplication::processEvents();
    plat::Tabla& t = modulo->TablaAsig;
    if (t.Activa()) t.Cierra();
    std::vector<int> ids;
    EXPECT_FALSE(ServDatos().RenumeraTablaAsig(ids));
    QApplication::processEvents();
    EXPECT_EQ(0, datos->renumeraciones) << "a closed table was not numbered";
    t.Abre();
    EXPECT_TRUE(ServDatos().RenumeraTablaAsig(ids));
    EXPECT_EQ(0, datos->renumeraciones) << "not in the middle of the regeneration";
    QApplication::processEvents();
    EXPECT_EQ(1, datos->renumeraciones);
}

// The data checks run on the data module: rows numbered in the order of the
// module's table, findings in its error table.
TEST_F(VentanaPrincipalPrueba, LasComprobacionesDeDatosEscribenEnLaTablaDeErrores)
{
    Arranca();
    tvtest::CreaEscuelaPrueba();
    Escuela().EventosActivos = 1;
    tvtest::Pon(Escuela().Profes[1].ABREV, "");
    Escuela().Profes[1].N = 100; // last in the table's order
    EscribeProfes(*modulo);
    ::VaciarErrores(Escuela());
    EXPECT_EQ(1, ServDatos().CompruebaEntidades("Prof", -1));
    plat::Tabla& e = modulo->TablaErrores;
    std::vector<std::string> textos;
    for (e.Primero(); !e.Eof(); e.Siguiente())
        if (!e("TEXTO").ComoTexto().empty()) textos.push_back(e("TEXTO").ComoTexto());
    EXPECT_EQ((std::vector<std::string>{"EN PROFESORES:", "N\xBA 6 sin abreviatura"}), textos);
    EXPECT_EQ(1, Escuela().HayErrores);
    EXPECT_EQ(0, modulo->Comprobando);

    ServDatos().CompruebaNomAsig();
    ServDatos().CompruebaAsig();
    ServDatos().CompruebaAsigProf();
    EXPECT_EQ(1, ErroresEnAsig) << "the lines of P2 name a teacher that no longer exists";
    EXPECT_TRUE(caja->Cajas().empty());
}
