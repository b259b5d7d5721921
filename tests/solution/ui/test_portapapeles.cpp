// Copying from a solution window: the selection step decides, the clipboard
// receives the view's text as Unicode, and Cancel leaves it alone.
#include "common/HorarioDibujo.h"
#include "common/Restaura.h"
#include "printing/SeleccionClip.h"
#include "solution/ui/MarcoSoluc.h"

#include <QApplication>
#include <QClipboard>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <cstring>

using namespace solucion;
using namespace modelo;
using namespace impresion;

namespace {

using tvtest::HorarioDibujo;

// Each test sets `opciones` and `confirma`, builds a window from Servicios(), copies, and compares
// the clipboard with the expected text. The timetable holds one free-text session, on the first
// day, so a copied row has one filled cell and four empty ones.
class CopiaPortapapeles : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        h.Prepara(5, 3);
        const int p1 = HorarioDibujo::Profe("P1", "Ana Mu\xF1oz");
        HorarioDibujo::Profe("P2", "Luis Gil");
        HorarioDibujo::TextoLibre(0, 0, p1, VACIO, VACIO, {"\xBD grupo"});
        // One line and one hour of the three, so the expected texts need a single row for the
        // teacher.
        for (int v : {1, 4}) {
            TFormatoCelda& f = PresentacionActual().FormatosCelda[FormatoDeVista(v)];
            f.NumLineas = 1;
            f.HoraDesde = f.HoraHasta = 1;
        }
        QApplication::clipboard()->setText(QStringLiteral("antes"));
    }
    void TearDown() override { RellenaFilasVista({}, 0); }

    // A window whose selection answers `confirma` with `opciones`.
    ServiciosMarcoSoluc Servicios()
    {
        ServiciosMarcoSoluc s;
        // `opciones` and `confirma` are read when the copy asks, not when the window is made, so a
        // test may change them between two copies.
        s.SeleccionClip = [this](QWidget*, const QString& pagina, bool entera, TOpcionesClip& o) {
            paginas.push_back(pagina);
            enteras.push_back(entera);
            o = opciones;
            return confirma;
        };
        return s;
    }

    HorarioDibujo h;
    // Member initialisers run before SetUp, so these two take the formats before SetUp edits them.
    tvtest::Restaura<TFormatoCelda> profe{PresentacionActual().FormatosCelda[FormatoDeVista(1)]};
    tvtest::Restaura<TFormatoCelda> profes{PresentacionActual().FormatosCelda[FormatoDeVista(4)]};
    TOpcionesClip opciones;
    bool confirma = true;
    QStringList paginas;
    std::vector<bool> enteras;
};

TEST_F(CopiaPortapapeles, AceptarPoneElTextoDeLaVistaEnElPortapapeles)
{
    TMarcoSoluc w(nullptr, 0, Servicios());
    w.MuestraVista(4);
    opciones.Marcas = false;
    opciones.Lista = ListaAbreviaturas("P1");
    w.CopiaPortapapeles();
    // The name and the five day cells each end in a tab, six in all. The bytes F1 and BD must
    // arrive as ñ and ½.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Ana Muñoz\t½ grupo\t\t\t\t\t\n"));
    // The single view of the teacher, with its markers.
    w.MuestraVista(1);
    opciones.Marcas = true;
    w.CopiaPortapapeles();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("QINICIO\t\t\t\t\n"
                                                                "½ grupo\t\t\t\t\n"
                                                                "QFIN\t\t\t\t\n"
                                                                "\t\t\t\t\n"));
    // A report page copies the last view shown.
    w.findChild<QTabWidget*>(QStringLiteral("PageControl"))
        ->setCurrentWidget(w.findChild<QWidget*>(QStringLiteral("TabColocadas")));
    // Emptied first, so that the QINICIO found below can't be left over from the previous copy.
    QApplication::clipboard()->clear();
    w.CopiaPortapapeles();
    EXPECT_EQ(QApplication::clipboard()->text().left(7), QStringLiteral("QINICIO"));
    // The selection step is told the page on show, even when the text comes from another view.
    EXPECT_EQ(paginas, (QStringList{"TabProfes", "TabProfe", "TabColocadas"}));
    EXPECT_EQ(enteras, (std::vector<bool>{true, false, false}));
}

TEST_F(CopiaPortapapeles, ConfirmarVaciaElPortapapelesAunqueNoPaseNada)
{
    TMarcoSoluc w(nullptr, 0, Servicios());
    w.MuestraVista(4);
    // No teacher of the timetable is called ZZ, so no row passes.
    opciones.Lista = ListaAbreviaturas("ZZ");
    w.CopiaPortapapeles();
    EXPECT_EQ(QApplication::clipboard()->text(), QString());
}

TEST_F(CopiaPortapapeles, CancelarDejaElPortapapelesComoEstaba)
{
    confirma = false;
    TMarcoSoluc w(nullptr, 0, Servicios());
    w.MuestraVista(1);
    w.CopiaPortapapeles();
    // Shows that the step was reached and refused; an unchanged clipboard alone would not prove
    // it.
    EXPECT_EQ(paginas.size(), 1u);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("antes"));
    // Without a selection step there is no copy at all.
    TMarcoSoluc sin(nullptr, 1);
    sin.CopiaPortapapeles();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("antes"));
}

} // namespace
