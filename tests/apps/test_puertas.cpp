// The main window reaches the real data frame and the real solution window
// only through their doors: what it reads of them and asks of them arrives,
// as the program installs them.
#include "common/Restaura.h"
#include "common/VentanaPrincipal.h"
#include "dataentry/EstadoMarco.h"
#include "dataentry/ui/MarcoDatos.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "shell/ui/MainForm.h"
#include "solution/ui/MarcoSoluc.h"

#include <QApplication>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <string>

using namespace entrada;
using namespace modelo;
using namespace impresion;

namespace fs = std::filesystem;

namespace {

std::string SinBlancosFinales(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

class Puertas : public tvtest::ConVentanaPrincipal
{
  protected:
    fs::path ruta = carpeta / "Escuela.DAT";

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConVentanaPrincipal::SetUp());
        Fabricas().MarcoDatos = [](TMainForm&, QWidget* panel, int modo) {
            return CreaMarcoDatos(panel, modo);
        };
        Fabricas().MarcoSoluc = [](TMainForm&, QWidget* panel, int slot) {
            return new TMarcoSoluc(panel, slot);
        };
        ASSERT_NO_FATAL_FAILURE(PreparaEscuelaYVentana(ruta));
        w->FileOpen();
        ASSERT_TRUE(Datos());
        ASSERT_TRUE(Solucion());
    }
    void TearDown() override
    {
        ConVentanaPrincipal::TearDown();
        ServiciosDelMarco() = {};
    }
    TMarcoDatos* Datos() { return qobject_cast<TMarcoDatos*>(w->MarcoDatos.data()); }
    TMarcoSoluc* Solucion() { return qobject_cast<TMarcoSoluc*>(w->MarcoSoluc.data()); }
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
    s.PageControl->setCurrentWidget(s.findChild<QWidget*>(QStringLiteral("TabColocadas")));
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
        s.MuestraVista(c.vista);
        Datos()->MuestraPagina(c.pagina);
        QApplication::processEvents();
        plat::Tabla& t = DataMod->*(c.tabla);
        ASSERT_TRUE(t.Activa());
        t.Ultimo();
        const std::string abrev = SinBlancosFinales(t("ABREV").ComoTexto());
        ASSERT_NE(s.AbrevActual(), abrev) << "the test needs the window elsewhere first";
        w->SincronizarDatosSoluc();
        EXPECT_EQ(s.AbrevActual(), abrev);
        EXPECT_EQ(DataMod->Sincronizando, 0);
    }
}

} // namespace
