// The save question of the commands that replace what is in memory (new data,
// open, a recent file, import, merge, a saved state restored, a new solution)
// and of the exit, met through every menu item and tool button that runs
// them, with the mouse and with the keys. The data file is read-only, so the
// Yes the user gives cannot be honoured: the command stops there, and the
// timetable just edited, the frames and the file stay as they were.
#include "common/ControlDeVentana.h"
#include "common/EscuelaPrueba.h"
#include "common/ProgramaTarvel.h"
#include "model/Colocacion.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"
#include "shell/ArchivoDatos.h"
#include "shell/ui/FormEstados.h"
#include "shell/ui/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

using namespace modelo;

namespace fs = std::filesystem;

namespace {

// The items from the menu bar's title down to `item`.
std::vector<QAction*> Camino(const QList<QAction*>& acciones, QAction* item)
{
    for (QAction* a : acciones) {
        if (a == item) return {a};
        if (QMenu* m = a->menu()) {
            std::vector<QAction*> resto = Camino(m->actions(), item);
            if (!resto.empty()) {
                resto.insert(resto.begin(), a);
                return resto;
            }
        }
    }
    return {};
}

// A click on the menu's title in the bar, then down the menus to the item.
void EligeConRaton(QMenuBar* barra, QAction* item)
{
    const std::vector<QAction*> camino = Camino(barra->actions(), item);
    ASSERT_GE(camino.size(), 2u) << item->objectName().toStdString();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(camino[0]).center());
    for (size_t i = 1; i < camino.size(); ++i) {
        QMenu* menu = camino[i - 1]->menu();
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        const QPoint p = menu->actionGeometry(camino[i]).center();
        QTest::mouseMove(menu, p);
        QTest::mouseClick(menu, Qt::LeftButton, {}, p);
    }
}

// Alt and the menu's letter, then the arrows down to the item and Enter.
void EligeConTeclas(QWidget* ventana, QMenuBar* barra, QAction* item)
{
    const std::vector<QAction*> camino = Camino(barra->actions(), item);
    ASSERT_GE(camino.size(), 2u) << item->objectName().toStdString();
    const QString titulo = camino[0]->text();
    const int amp = static_cast<int>(titulo.indexOf(QLatin1Char('&')));
    ASSERT_GE(amp, 0) << "the menu has a letter";
    QTest::keyClick(ventana, titulo.at(amp + 1).toLower().toLatin1(), Qt::AltModifier);
    for (size_t i = 1; i < camino.size(); ++i) {
        QMenu* menu = camino[i - 1]->menu();
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        for (int n = 0; n < 40 && menu->activeAction() != camino[i]; ++n)
            QTest::keyClick(menu, Qt::Key_Down);
        ASSERT_EQ(menu->activeAction(), camino[i]) << camino[i]->objectName().toStdString();
        QTest::keyClick(menu, i + 1 < camino.size() ? Qt::Key_Right : Qt::Key_Return);
    }
}

class SustituirDatos : public tvtest::ConTarvel
{
  protected:
    fs::path ruta = carpeta / "Escuela.DAT";
    std::vector<std::string> dialogos; // every dialog that came up
    bool teclado = false;              // the states dialog is worked with the keys
    int anillo = -1, celdaNueva = -1;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConTarvel::SetUp());
        // A placed timetable saved, and a saved state of it to restore.
        tvtest::CreaEscuelaPrueba();
        ASSERT_EQ(tvtest::ConstruyeSesiones(), 1);
        ASSERT_EQ(tvtest::ColocaTodoSinChoques(), 0);
        ASSERT_EQ(1, entorno::SalvarArchivoDatos(ruta.string()));
        fs::copy_file(ruta, carpeta / "Escuela.Q01");
        Fabricas().DialogoAbrir = [this](TMainForm&, const std::string&, const std::string&) {
            dialogos.push_back("abrir");
            return ruta.string();
        };
        Fabricas().EjecutaDialogo = [this](QDialog& d) { return Dialogo(d); };
        CreaVentana();
        w->resize(1300, 900);
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->Archivo().Abre();
        ASSERT_NE(w->VentanaDatos(), nullptr);
        ASSERT_NE(w->VentanaSoluc(), nullptr);
        dialogos.clear();
        // Any other modal window (a wizard, the general parameters) is
        // noted and closed: none should come up.
        auto* vigia = new QTimer(w.get());
        QObject::connect(vigia, &QTimer::timeout, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible()) return;
            dialogos.push_back(d->objectName().toStdString());
            d->reject();
        });
        vigia->start(5);
    }

    // A session moved by hand: the change the file does not hold yet.
    void MueveUnaSesion()
    {
        for (int s = 0; s <= Escuela().UltimaSesion && anillo < 0; ++s)
            if (Escuela().Sesiones[s].Posicion >= 0 && BuscaCabezaAnillo(s) == s) anillo = s;
        ASSERT_GE(anillo, 0);
        const int antes = Escuela().Sesiones[anillo].Posicion;
        QuitaAnillo(anillo);
        for (int c = CeldasSemana(Escuela()) - 2; c >= 0 && celdaNueva < 0; c -= 2)
            if (c != antes && tvtest::CabeAnillo(anillo, c)) celdaNueva = c;
        ASSERT_GE(celdaNueva, 0);
        ColocaAnillo(anillo, celdaNueva);
        ASSERT_EQ(Escuela().Sesiones[anillo].Posicion, celdaNueva);
        ASSERT_EQ(Escuela().SolucionModificada, 1);
    }

    // The dialogs the program runs through its factory: the states dialog
    // is worked as the user does (its one state chosen, "Recuperar");
    // anything else is noted and cancelled.
    int Dialogo(QDialog& d)
    {
        dialogos.push_back(d.objectName().toStdString());
        auto* estados = qobject_cast<TFormEstados*>(&d);
        if (!estados) return QDialog::Rejected;
        dialogos.pop_back();
        estados->show();
        QApplication::setActiveWindow(estados);
        EXPECT_TRUE(QTest::qWaitForWindowActive(estados));
        auto* lista = &tvtest::Control<QListWidget>(*estados, "ListBoxEstados");
        auto* recuperar = &tvtest::Control<QPushButton>(*estados, "BRecuperar");
        EXPECT_EQ(lista->count(), 1);
        if (teclado) {
            lista->setFocus();
            QTest::keyClick(lista, Qt::Key_Home);
            QTest::keyClick(lista, Qt::Key_Space);
            EXPECT_EQ(lista->selectedItems().size(), 1);
            for (int n = 0; n < 10 && !recuperar->hasFocus(); ++n)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_TRUE(recuperar->hasFocus());
            QTest::keyClick(recuperar, Qt::Key_Space);
        } else {
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                              lista->visualItemRect(lista->item(0)).center());
            QTest::mouseClick(recuperar, Qt::LeftButton);
        }
        return estados->result();
    }
};

TEST_F(SustituirDatos, SiElGuardadoFallaLaOrdenSeDetieneYNadaSePierde)
{
    ASSERT_NO_FATAL_FAILURE(MueveUnaSesion());
    ::chmod(ruta.c_str(), 0444);
    std::string archivo;
    ASSERT_TRUE(plat::LeeArchivo(ruta, archivo));

    const auto item = [this](const char* n) {
        return w->Controles().MenuDatos->findChild<QAction*>(QString::fromLatin1(n));
    };
    const auto boton = [this](const char* n) {
        return w->Controles().SpeedBarInicio->findChild<QToolButton*>(QString::fromLatin1(n));
    };
    struct Control
    {
        std::string que;
        std::function<void()> usa;
    };
    std::vector<Control> controles;
    for (const char* n :
         {"MNuevosDatos", "MAbrirDatos", "MHist1", "MImportarDatos", "MAsistenteCombinarHorarios2",
          "MRecuperarEstadosAnteriores", "MNuevaSol", "MSalir1"}) {
        QAction* a = item(n);
        ASSERT_NE(a, nullptr) << n;
        ASSERT_TRUE(a->isVisible() && a->isEnabled()) << n;
        controles.push_back({std::string(n) + " con el raton", [this, a] {
                                 teclado = false;
                                 EligeConRaton(w->Controles().MenuDatos, a);
                             }});
        controles.push_back({std::string(n) + " con las teclas", [this, a] {
                                 teclado = true;
                                 EligeConTeclas(w.get(), w->Controles().MenuDatos, a);
                             }});
    }
    for (const char* n : {"SpeedButton4", "SpeedButton8", "SpeedButton5"}) {
        QToolButton* b = boton(n);
        ASSERT_NE(b, nullptr) << n;
        controles.push_back({n, [b] { QTest::mouseClick(b, Qt::LeftButton); }});
    }
    controles.push_back({"la ventana cerrada", [this] { w->close(); }});

    // Held by the objects: a frame made again may take the freed one's address.
    const QPointer<QWidget> datos = w->VentanaDatos();
    const QPointer<QWidget> solucion = w->VentanaSoluc();
    ASSERT_TRUE(datos && solucion);
    for (const Control& c : controles) {
        SCOPED_TRACE(c.que);
        // Back to the main window, as the user comes back after a dialog.
        w->activateWindow();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        caja->Limpia();
        caja->Encola(plat::Respuesta::Si);
        dialogos.clear();
        c.usa();
        QApplication::processEvents();
        ASSERT_EQ(caja->Cajas().size(), 2u) << "the question, then why nothing was saved";
        EXPECT_EQ(caja->Cajas()[0].texto, "Archivo actual (Escuela) ha sido modificado. \xBFSalvar?");
        EXPECT_NE(caja->Cajas()[1].texto.find("solo lectura"), std::string::npos) << caja->Cajas()[1].texto;
        EXPECT_TRUE(dialogos.empty()) << "the command went on to " << dialogos.front();
        EXPECT_TRUE(datos && w->VentanaDatos() == datos.data()) << "the frames stay";
        EXPECT_TRUE(solucion && w->VentanaSoluc() == solucion.data());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(RutaArchivoDatos, ruta.string());
        EXPECT_EQ(Escuela().Sesiones[anillo].Posicion, celdaNueva) << "the moved session stays where it went";
        EXPECT_EQ(Escuela().SolucionModificada, 1);
        std::string ahora;
        EXPECT_TRUE(plat::LeeArchivo(ruta, ahora));
        EXPECT_TRUE(ahora == archivo);
        if (HasFatalFailure() || w->VentanaDatos() != datos) return;
    }
}

} // namespace
