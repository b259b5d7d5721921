// Tarvel's owner of its windows, as the program makes it: the main window
// made once and named by the door, solution windows and dialogs opened,
// closed and opened again, the main window closed while a dialog is up, and
// everything freed in order when the owner goes (ASan sees any window used
// after it was freed).
#include "apps/Tarvel/DuenoVentanas.h"

#include "common/ModalPrueba.h"
#include "common/ProgramaTarvel.h"
#include "dataentry/ui/MarcoDatos.h"
#include "model/Escuela.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/VentanasTarvel.h"
#include "solution/ui/FormInfoSesion.h"
#include "solution/ui/MarcoSoluc.h"
#include "solution/ui/RejillaDibujo.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

using namespace entrada;

namespace fs = std::filesystem;

namespace {

class DuenoTarvel : public tvtest::ConTarvel
{
  protected:
    fs::path ruta = carpeta / "Escuela.DAT";
    std::unique_ptr<TDuenoTarvel> dueno;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConTarvel::SetUp());
        Fabricas().DialogoAbrir = [this](TMainForm&, const std::string&, const std::string&) {
            return ruta.string();
        };
        tvtest::CreaEscuelaPrueba();
        ASSERT_EQ(1, entorno::SalvarArchivoDatos(ruta.string()));
        modulo = NuevoModulo();
        dueno = std::make_unique<TDuenoTarvel>();
    }
    void TearDown() override
    {
        dueno.reset();
        ConTarvel::TearDown();
    }

    // Runs `abre`, which shows a modal dialog named `nombre`; true when the
    // dialog was up and alive while it ran. `mientras` acts before it closes.
    static bool DialogoVivo(const char* nombre, const std::function<void()>& abre,
                            const std::function<void()>& mientras = {})
    {
        bool visto = false;
        tvtest::AlAparecerModal([&, nombre](QWidget* m) {
            visto = m == tvtest::VentanaViva(nombre);
            if (mientras) mientras();
            static_cast<QDialog*>(m)->reject();
        });
        abre();
        return visto;
    }
};

void Recoge()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(DuenoTarvel, AbreCierraYReabreCadaVentanaYLasLiberaEnOrden)
{
    TMainForm& p = dueno->AbrePrincipal();
    EXPECT_EQ(&p, VentanasTarvel().Principal());
    EXPECT_EQ(&p, &dueno->AbrePrincipal()); // one main window
    p.resize(1300, 900);
    p.show();
    p.Archivo().Abre();
    ASSERT_TRUE(p.VentanaDatos());
    ASSERT_TRUE(p.VentanaSolucDeSlot(0));

    // A floating solution window closed and opened again: the summary, which
    // looks at every open window, never reaches the closed one.
    for (int vez = 0; vez < 2; ++vez) {
        p.AbrirMarcoSoluc();
        QPointer<QWidget> flotante = p.VentanaSolucDeSlot(1);
        ASSERT_FALSE(flotante.isNull());
        EXPECT_TRUE(flotante->isWindow());
        PuertaSoluc(p.VentanaSolucDeSlot(0)).ActualizaResumen();
        flotante->close();
        PuertaSoluc(p.VentanaSolucDeSlot(0)).ActualizaResumen();
        Recoge();
        EXPECT_TRUE(flotante.isNull());
        EXPECT_FALSE(p.VentanaSolucDeSlot(1));
        EXPECT_FALSE(p.SlotSolucAbierto(1));
        PuertaSoluc(p.VentanaSolucDeSlot(0)).ActualizaResumen();
    }

    // The data frame closed with the other child windows and opened again.
    QPointer<QWidget> datos = p.VentanaDatos();
    p.CerrarVentanasHijas();
    Recoge();
    EXPECT_TRUE(datos.isNull());
    p.AbrirMarcoDatos(1);
    ASSERT_TRUE(p.VentanaDatos());

    // A dialog closed and opened again: alive only while it is up.
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_TRUE(DialogoVivo("FormAcercade", [&] { p.HelpAbout(); }));
        EXPECT_EQ(nullptr, tvtest::VentanaViva("FormAcercade"));
    }

    // The main window closed while a dialog is up: the dialog ends normally.
    EXPECT_TRUE(DialogoVivo(
        "FormAcercade", [&] { p.HelpAbout(); }, [&] { p.close(); }));
    EXPECT_FALSE(p.isVisible());

    // The owner goes: the main window with every window it made, then the door.
    QPointer<TMainForm> principal = &p;
    datos = p.VentanaDatos();
    QPointer<QWidget> docked = p.VentanaSolucDeSlot(0);
    dueno.reset();
    EXPECT_TRUE(principal.isNull());
    EXPECT_TRUE(datos.isNull());
    EXPECT_TRUE(docked.isNull());
    EXPECT_EQ(nullptr, VentanasTarvel().Principal()); // the fixture's door again, without a window
}

// Salir with two floating solution windows open and a changed timetable,
// answered "No": every window closes and the program's event loop ends by
// itself, as the program's process does when its last window goes.
TEST_F(DuenoTarvel, SalirCierraLasVentanasFlotantesYTerminaElPrograma)
{
    TMainForm& p = dueno->AbrePrincipal();
    p.resize(1300, 900);
    p.show();
    p.Archivo().Abre();
    ASSERT_TRUE(p.VentanaSolucDeSlot(0));
    p.AbrirMarcoSoluc();
    p.AbrirMarcoSoluc();
    std::vector<QPointer<QWidget>> flotantes{p.VentanaSolucDeSlot(1), p.VentanaSolucDeSlot(2)};
    for (const QPointer<QWidget>& f : flotantes) {
        ASSERT_FALSE(f.isNull());
        ASSERT_TRUE(f->isWindow());
        ASSERT_TRUE(f->isVisible());
    }
    modelo::Escuela().SolucionModificada = 1;
    caja->Encola(plat::Respuesta::No);

    bool terminado = false, vigilante = false;
    QObject contexto; // the connections end with the test
    QTimer vigia;
    vigia.setSingleShot(true);
    QObject::connect(&vigia, &QTimer::timeout, &contexto, [&] {
        vigilante = true;
        QCoreApplication::quit();
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &contexto, [&] { terminado = !vigilante; });
    QTimer::singleShot(0, &contexto, [&] { p.Item(ItemMenu::MSalir).trigger(); });
    vigia.start(5000);
    QApplication::exec();
    EXPECT_TRUE(terminado) << "the program still ran after Salir";
    ASSERT_EQ(caja->Cajas().size(), 1u) << "the question about the changes";
    EXPECT_FALSE(p.isVisible());
    Recoge();
    for (const QPointer<QWidget>& f : flotantes)
        EXPECT_TRUE(f.isNull() || !f->isVisible());
    for (QWidget* v : QApplication::topLevelWidgets())
        EXPECT_FALSE(v->isVisible()) << v->objectName().toStdString();
}

// A command in a floating window while no solution window is the active
// one (a report just closed; a server that activates nothing by itself): the
// summary tells of that window's view; and whichever window the summary
// tells of, every window draws the timetable anew.
TEST_F(DuenoTarvel, ElResumenSigueALaVentanaDelComandoYTodasSeRepintan)
{
    TMainForm& p = dueno->AbrePrincipal();
    p.resize(1300, 900);
    p.show();
    p.Archivo().Abre();
    p.AbrirMarcoSoluc();
    auto* fija = qobject_cast<TMarcoSoluc*>(p.VentanaSolucDeSlot(0));
    auto* flotante = qobject_cast<TMarcoSoluc*>(p.VentanaSolucDeSlot(1));
    ASSERT_TRUE(fija && flotante);
    fija->MuestraVista(1);
    flotante->MuestraVista(2);
    QApplication::processEvents();
    QApplication::setActiveWindow(&p);
    QApplication::processEvents();
    ASSERT_FALSE(qobject_cast<TMarcoSoluc*>(QApplication::activeWindow()));

    p.MarcoSolucActivado(flotante->Slot());
    flotante->ActualizaResumen();
    EXPECT_TRUE(TMarcoSoluc::UltimoResumen().startsWith(QStringLiteral("Grupo: ")))
        << TMarcoSoluc::UltimoResumen().toStdString();

    // The docked window's command: the floating one's grid is painted too.
    struct CuentaPinturas : QObject
    {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) ++n;
            return false;
        }
    } pinturas;
    ASSERT_TRUE(flotante->Rejilla());
    flotante->Rejilla()->viewport()->installEventFilter(&pinturas);
    QApplication::processEvents();
    pinturas.n = 0;
    p.MarcoSolucActivado(fija->Slot());
    fija->ActualizaResumen();
    QApplication::processEvents();
    EXPECT_TRUE(TMarcoSoluc::UltimoResumen().startsWith(QStringLiteral("Profesor: ")))
        << TMarcoSoluc::UltimoResumen().toStdString();
    EXPECT_GT(pinturas.n, 0) << "the floating window shows the timetable as it is now";
    flotante->Rejilla()->viewport()->removeEventFilter(&pinturas);
}

} // namespace
