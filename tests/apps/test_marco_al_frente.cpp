// Which frame is in front of Tarvel's main window, the data frame or a
// floating solution window, as the user moves between them with the mouse:
// the menu bar, the edit keys, the side panel, the tool bar's groups and what
// "Imprimir" prints follow the frame the user is in.
#include "common/ModalPrueba.h"
#include "common/TarvelAbierto.h"
#include "dataentry/ComandosDatos.h"
#include "dataentry/ui/FormBuscar.h"
#include "dataentry/ui/MarcoDatos.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"
#include "printing/ui/VentanasImpresion.h"
#include "shell/ui/MainForm.h"
#include "solution/ui/MarcoSoluc.h"
#include "solution/ui/RejillaDibujo.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace entrada;

namespace {

class MarcoAlFrente : public tvtest::ConTarvelAbierto
{
  protected:
    std::vector<std::string> dialogosImpresion; // what each print asked first

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConTarvelAbierto::SetUp());
        // A print shows its first dialog (a list's paper, the timetables'
        // selection) and stops there; the installation puts back its own
        // when the fixture ends.
        VentanasImpresion().Ejecuta = [this](QDialog& d) {
            dialogosImpresion.push_back(d.objectName().toStdString());
            return static_cast<int>(QDialog::Rejected);
        };
    }

    // A click on the "Prof." cell of the subject lines' row `fila`, the main
    // window made the active one first, as the click would.
    void ClicEnProf(int fila)
    {
        plat::RejillaTabla* r = Datos()->Rejilla("DBGridAsig");
        ASSERT_TRUE(r && r->Modelo());
        QApplication::setActiveWindow(w.get());
        QApplication::processEvents();
        const QModelIndex i = r->Modelo()->index(fila, r->Modelo()->ColumnaDeCampo("PROF"));
        QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->visualRect(i).center());
        QApplication::processEvents();
    }
    // A click into the floating window's timetable, which makes it the
    // active window.
    static void ClicEnFlotante(TMarcoSoluc& f)
    {
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
        ASSERT_TRUE(f.Rejilla());
        QTest::mouseClick(f.Rejilla()->viewport(), Qt::LeftButton, {}, QPoint(120, 120));
        QApplication::processEvents();
    }
    // "Buscar Prof." shown by Ctrl+U where the focus is; null when nothing showed.
    static TFormBuscar* CtrlU()
    {
        QWidget* foco = QApplication::focusWidget();
        if (!foco) return nullptr;
        QTest::keyClick(foco, Qt::Key_U, Qt::ControlModifier);
        QApplication::processEvents();
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<TFormBuscar*>(v); b && b->isVisible()) return b;
        return nullptr;
    }
    // The title of the modal dialog Ctrl+F opens where the focus is, closed
    // at once; empty when none opened.
    std::string CtrlF()
    {
        QWidget* foco = QApplication::focusWidget();
        if (!foco) return {};
        dialogoFiltro_.clear();
        tvtest::AlAparecerModal([this](QWidget* m) {
            dialogoFiltro_ = m->windowTitle().toStdString();
            static_cast<QDialog*>(m)->reject();
        });
        QTest::keyClick(foco, Qt::Key_F, Qt::ControlModifier);
        QApplication::processEvents();
        return dialogoFiltro_;
    }
    std::string dialogoFiltro_;
    // What "Archivo › Imprimir" asks first.
    std::string Imprime()
    {
        dialogosImpresion.clear();
        w->Item(ItemMenu::MImprimir).trigger();
        QApplication::processEvents();
        return dialogosImpresion.empty() ? std::string() : dialogosImpresion.front();
    }
    bool Visible(QWidget* p) const { return p && p->isVisibleTo(w.get()); }
    bool PanelVisible(PanelAcoplado p) { return Visible(w->PanelLateral(p)); }

    // The data frame in front, the user on the "Prof." cell of row `fila`:
    // its menu, keys, side panel, tool-bar group and print.
    void EsperaDatosAlFrente(int fila)
    {
        EXPECT_TRUE(w->Item(ItemMenu::MEditar).isVisible()) << "the menu bar's \"Editar\"";
        EXPECT_TRUE(Visible(w->Controles().PanelSBDatos));
        EXPECT_FALSE(Visible(w->Controles().PanelSBSoluc));
        EXPECT_TRUE(PanelVisible(PanelAcoplado::Pref)) << "the data frame's side panel";
        EXPECT_FALSE(PanelVisible(PanelAcoplado::InfoSesion));
        TFormBuscar* buscar = CtrlU();
        EXPECT_EQ(buscar ? buscar->windowTitle().toStdString() : std::string(), "Buscar Prof.") << "Ctrl+U";
        if (buscar) buscar->hide();
        ClicEnProf(fila);
        EXPECT_EQ(CtrlF(), "Filtrar asignaturas") << "Ctrl+F";
        EXPECT_EQ(Imprime(), "FormConfImp") << "the subject lines' list asks for its paper";
    }
    // A solution window in front: none of the data frame's commands.
    void EsperaSolucionAlFrente()
    {
        EXPECT_FALSE(w->Item(ItemMenu::MEditar).isVisible());
        EXPECT_FALSE(Visible(w->Controles().PanelSBDatos));
        EXPECT_TRUE(Visible(w->Controles().PanelSBSoluc));
        EXPECT_TRUE(PanelVisible(PanelAcoplado::InfoSesion)) << "the session panel";
        EXPECT_FALSE(PanelVisible(PanelAcoplado::Pref));
        EXPECT_EQ(CtrlU(), nullptr);
        EXPECT_EQ(Imprime(), "FormSelecImprimir") << "the timetables";
    }
};

TEST_F(MarcoAlFrente, LosMandosSiguenAlMarcoEnElQueEstaElUsuarioTrasUnaVentanaFlotante)
{
    Datos()->MuestraPagina(PaginaMarco::Asig);
    QApplication::processEvents();
    ClicEnProf(0);
    {
        SCOPED_TRACE("the data frame, first");
        EsperaDatosAlFrente(0);
    }
    w->Item(ItemMenu::MMarcoSoluciones).trigger();
    QApplication::processEvents();
    QPointer<TMarcoSoluc> flotante = qobject_cast<TMarcoSoluc*>(w->VentanaSolucDeSlot(1));
    ASSERT_TRUE(flotante);
    ASSERT_TRUE(flotante->isWindow());
    for (int vuelta = 1; vuelta <= 2; ++vuelta) {
        SCOPED_TRACE(vuelta);
        ClicEnFlotante(*flotante);
        {
            SCOPED_TRACE("the floating window");
            EsperaSolucionAlFrente();
        }
        ClicEnProf(vuelta);
        {
            SCOPED_TRACE("back in the data frame");
            EsperaDatosAlFrente(vuelta);
        }
    }
    flotante->close();
    QApplication::processEvents();
}

// A floating solution window is a window of the main window's own, kept by
// it: it floats over it and under whatever dialog the program opens (it is
// never made to stay on top of every window), and it opens in the main
// window's working area, below the menu bar and the tool bar, each new one a
// step down and right of the last, so that none hides another wholly.
TEST_F(MarcoAlFrente, UnaVentanaFlotanteEsDeLaPrincipalYSeAbreEnSuAreaDeTrabajo)
{
    QApplication::processEvents();
    QWidget* central = w->centralWidget();
    ASSERT_TRUE(central);
    const QRect area(central->mapToGlobal(QPoint(0, 0)), central->size());
    std::vector<QPointer<QWidget>> flotantes;
    for (int slot = 1; slot <= 3; ++slot) {
        SCOPED_TRACE(slot);
        w->Item(ItemMenu::MMarcoSoluciones).trigger();
        QApplication::processEvents();
        QWidget* f = w->VentanaSolucDeSlot(slot);
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->isWindow());
        EXPECT_EQ(f->parentWidget(), w.get());
        EXPECT_FALSE(f->windowFlags() & Qt::WindowStaysOnTopHint);
        // A kind of window the window manager is told is its parent's (a
        // dialog's): a plain window's parent is not passed on to it.
        EXPECT_EQ(f->windowType(), Qt::Dialog);
        EXPECT_TRUE(f->windowFlags() & Qt::WindowMinMaxButtonsHint);
        ASSERT_TRUE(f->windowHandle());
        EXPECT_EQ(f->windowHandle()->transientParent(), w->windowHandle())
            << "the window manager keeps it over the main window";
        EXPECT_TRUE(area.contains(f->frameGeometry())) << "the working area " << area.x() << "," << area.y()
                                                       << " " << area.width() << "x" << area.height();
        EXPECT_GE(f->frameGeometry().top(), central->mapToGlobal(QPoint(0, 0)).y()) << "below the tool bar";
        if (!flotantes.empty()) {
            EXPECT_EQ(f->pos(), flotantes.back()->pos() + QPoint(28, 28));
        }
        flotantes.push_back(f);
    }
    // "Acerca de..." from the floating window in front: a box of the main
    // window, shown over every window it keeps.
    ClicEnFlotante(*qobject_cast<TMarcoSoluc*>(flotantes.back().data()));
    bool acerca = false;
    QWindow* sobre = nullptr; // the window the box is kept over
    tvtest::AlAparecerModal([&](QWidget* m) {
        acerca = m->objectName() == QStringLiteral("FormAcercade");
        sobre = m->windowHandle() ? m->windowHandle()->transientParent() : nullptr;
        static_cast<QDialog*>(m)->reject();
    });
    auto* item = w->findChild<QAction*>(QStringLiteral("MAcercaDe"));
    ASSERT_TRUE(item);
    item->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(acerca);
    EXPECT_EQ(sobre, w->windowHandle());
    for (QPointer<QWidget>& f : flotantes)
        if (f) f->close();
    QApplication::processEvents();
}

} // namespace
