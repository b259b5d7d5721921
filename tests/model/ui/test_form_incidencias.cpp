/*
 * Saves two incidents to a temporary folder and checks the window that lists them: row order,
 * texts, size and buttons. The folder is first emptied and must show nothing; then the incidents
 * are noted, saved and forgotten, and the window is given nothing but the folder. Printing is an
 * installed hook that the window's button reaches and that asks for the rows of the active window.
 */
#include "common/CarpetaTemporal.h"
#include "common/Restaura.h"
#include "model/Incidencias.h"
#include "model/ServiciosImpresion.h"
#include "model/ui/FormIncidencias.h"
#include "platform/qt/TextoQt.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace modelo;

TEST(FormIncidencias, MuestraLasFilasPorLineaEImprime)
{
    tvtest::CarpetaTemporal dir;
    const std::string carpeta = dir.Ruta().string();
    ASSERT_EQ(VaciaIncidencias(carpeta), 1);
    EXPECT_FALSE(HayIncidenciasQueMostrar(carpeta)) << "a run without incidents shows no window";
    // Noted in reverse, 9 before 3: row 0 must later hold the text of 3, so the order of noting
    // cannot pass for the order by line.
    AnotaIncidencia(9, "segunda");
    AnotaIncidencia(3, "primera con \xF1");
    ASSERT_EQ(GuardaIncidencias(carpeta), 1);
    OlvidaIncidencias();
    EXPECT_TRUE(HayIncidenciasQueMostrar(carpeta));

    {
        // Without printing installed its button would do nothing: it is off.
        TFormIncidencias sinImpresion(nullptr, carpeta);
        EXPECT_FALSE(sinImpresion.findChild<QPushButton*>("BImprimir")->isEnabled());
    }

    // printing goes through the main window's print command, which prints
    // the rows of the incidents window the user is in
    int impresiones = 0;
    TListaImpresion lista;
    // Declared after the two variables its lambda captures by reference, so it is destroyed before
    // them. A failed ASSERT inside leaves only the lambda; lista then stays empty and the size
    // check below stops the test.
    auto impresion = tvtest::Instalado(InstalaImpresion, [&] {
        ++impresiones;
        std::vector<TIncidencia> filas;
        ASSERT_TRUE(IncidenciasActivas(filas));
        lista = ListaIncidenciasParaImprimir(filas);
    });
    TFormIncidencias f(nullptr, carpeta);
    f.show();
    QApplication::setActiveWindow(&f);
    EXPECT_EQ(f.windowTitle(), plat::AQString("Incidencias en la generaci\xF3n"));
    EXPECT_EQ(f.size(), QSize(579, 279));
    QTableWidget* r = f.Rejilla();
    ASSERT_EQ(r->rowCount(), 2);
    EXPECT_EQ(r->columnCount(), 1);
    EXPECT_EQ(r->horizontalHeaderItem(0)->text(), "Advertencias");
    EXPECT_EQ(r->item(0, 0)->text(), plat::AQString("primera con \xF1"));
    EXPECT_EQ(r->item(1, 0)->text(), "segunda");
    ASSERT_NE(f.findChild<QPushButton*>("BImprimir"), nullptr);
    ASSERT_NE(f.findChild<QPushButton*>("BCerrar"), nullptr);
    EXPECT_TRUE(f.findChild<QPushButton*>("BImprimir")->isEnabled());

    f.findChild<QPushButton*>("BImprimir")->click();
    EXPECT_EQ(impresiones, 1);
    EXPECT_EQ(lista.Titulo, "Lista de incidencias");
    ASSERT_EQ(lista.Filas.size(), 2u);
    EXPECT_EQ(lista.Filas[1][0], "segunda");

    f.findChild<QPushButton*>("BCerrar")->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // Closed, it is no longer the window the print command looks at.
    std::vector<TIncidencia> filas;
    // f is still in scope here, so it is the closing and not the destruction of the window that
    // this proves.
    EXPECT_FALSE(IncidenciasActivas(filas));
}
