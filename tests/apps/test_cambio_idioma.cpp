// "Cambio de idioma" over the open windows of the program: what the editor
// writes shows in them as soon as it is written, without the user moving
// anywhere first.
#include "common/ControlDeVentana.h"
#include "common/ProgramaTarvel.h"
#include "model/Idioma.h"
#include "platform/Archivos.h"
#include "shell/ui/EditorIdioma.h"
#include "shell/ui/MainForm.h"
#include "solution/ui/MarcoSoluc.h"
#include "solution/ui/RejillaDibujo.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace modelo;

namespace fs = std::filesystem;

namespace {

// The name of Monday at every paint of the widget it watches.
class LunesAlPintar : public QObject
{
  public:
    std::vector<std::string> nombres;

  protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            nombres.emplace_back(IdiomaActual().NombresDias[0],
                                 strnlen(IdiomaActual().NombresDias[0], LongNombreDia));
        return false;
    }
};

class CambioIdioma : public tvtest::ConTarvel
{
  protected:
    fs::path ruta = carpeta / "Escuela.DAT";

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConTarvel::SetUp());
        ASSERT_TRUE(plat::EscribeArchivoAtomico(prog / "Castellano.IDI", "[Otros]\r\nSLunes=Lunes\r\n",
                                                plat::Enlace::Reemplaza));
        ASSERT_NO_FATAL_FAILURE(PreparaEscuelaYVentana(ruta));
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->Archivo().Abre();
        ASSERT_NE(Solucion(), nullptr);
    }
    TMarcoSoluc* Solucion() { return qobject_cast<TMarcoSoluc*>(w->VentanaSoluc()); }
};

// The header of the timetable in sight names the days as the editor has just
// written them: it is drawn again when the editor writes, not at the next
// change of page.
TEST_F(CambioIdioma, ElHorarioAbiertoMuestraLosDiasEscritos)
{
    TMarcoSoluc* s = Solucion();
    s->MuestraVista(1);
    QApplication::processEvents();
    TRejillaDibujo* rejilla = s->RejillaDeVista(1);
    ASSERT_NE(rejilla, nullptr);
    ASSERT_TRUE(rejilla->isVisible());
    const int pagina = s->findChild<QTabWidget*>(QStringLiteral("PageControl"))->currentIndex();
    LunesAlPintar pinturas;
    rejilla->viewport()->installEventFilter(&pinturas);

    Fabricas().EjecutaDialogo = [](QDialog& d) {
        auto& ed = static_cast<TFormCambioIdioma2&>(d);
        ed.show();
        QApplication::setActiveWindow(&ed);
        QComboBox* secciones = &tvtest::Control<QComboBox>(ed, "ComboBoxSecciones");
        secciones->setFocus();
        QTest::keyClick(secciones, Qt::Key_Down);
        EXPECT_EQ(secciones->currentText(), "Otros");
        QTableWidget* t = &tvtest::Control<QTableWidget>(ed, "ValueListEditor1");
        EXPECT_EQ(t->item(0, 0)->text(), "SLunes");
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(0, 1)).center());
        for (char c : std::string("Lun"))
            QTest::keyClick(QApplication::focusWidget(), c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::mouseClick(&tvtest::Control<QPushButton>(ed, "BSalir"), Qt::LeftButton);
        return ed.result();
    };
    QAction* cambio = &w->Item(ItemMenu::MCambioIdioma);
    ASSERT_NE(cambio, nullptr);
    // The main window is left as the editor leaves it, not activated again:
    // an activation draws every window afresh and would hide what is missing.
    pinturas.nombres.clear();
    cambio->trigger();
    QTest::qWait(50);

    EXPECT_STREQ(IdiomaActual().NombresDias[0], "Lun");
    EXPECT_EQ(s->findChild<QTabWidget*>(QStringLiteral("PageControl"))->currentIndex(), pagina)
        << "no change of page";
    ASSERT_FALSE(pinturas.nombres.empty()) << "the timetable was drawn again";
    EXPECT_EQ(pinturas.nombres.back(), "Lun");
    rejilla->viewport()->removeEventFilter(&pinturas);
}

} // namespace
