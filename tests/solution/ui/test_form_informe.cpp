// The placement report window over a real analysis: which buttons a possible
// and an impossible placement leave enabled, the change viewer's result ending
// the report, "Salvar &estado actual" keeping it open, and a whole put that
// the user answers in the window.
#include "common/EdicionManual.h"
#include "common/ModalPrueba.h"
#include "model/Combinaciones.h"
#include "model/Escuela.h"
#include "platform/qt/TextoQt.h"
#include "solution/ui/FormInforme.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace escuela;
using namespace modelo;

namespace {

// Runs the placement analysis on a small timetable, hands its report to the window and checks the
// enabled buttons and the modal result. The fixture puts the ring of otra on Monday 1st and leaves
// s as the session to put, so Celda(0, 0) displaces a ring and Celda(2, 0) does not. The window
// reaches the change viewer and the saving through the shared ServiciosFormInforme(), whose
// functions the fixture replaces with counting ones. The last test goes the whole way, from the
// put to the answer given in the modal window.
class InformeVentana : public tvtest::EdicionManual
{
  protected:
    void SetUp() override
    {
        EdicionManual::SetUp();
        // Kept before the replacement, for TearDown to give back.
        servicios_ = ServiciosFormInforme();
        ServiciosFormInforme().VerCambios = [this](QWidget* dueno) {
            duenoVisor = dueno;
            ++vistas;
            return respuestaVisor;
        };
        ServiciosFormInforme().SalvarEstado = [this] { ++salvados; };
        // A session of 1A to put at Monday 1st, where a ring of P1 stands.
        s = Nueva(mat, g, t, r);
        // Differs from s in subject, group and room and shares only the teacher t, so the teacher
        // is what makes the two clash.
        otra = Nueva(len, g2, t, r2, 2);
        EXPECT_TRUE(escuela::Pon(otra, Celda(0, 0)));
        EstadoEditor().SesionPorPoner = s;
    }
    void TearDown() override
    {
        // The installed functions capture this fixture, so they must be gone before it is
        // destroyed.
        ServiciosFormInforme() = servicios_;
        EdicionManual::TearDown();
    }
    // Analyses putting SesionPorPoner in the cell and returns the report alone; the two counters
    // and the list are dropped.
    TInformeColocacion Analiza(int celda)
    {
        TInformeColocacion i;
        int imposible = 0, avisos = 0, lista[2 * MaxListaManual];
        // The array has no initial values of its own, so every entry is set to -1 before the
        // analysis gets it.
        for (int& x : lista)
            x = -1;
        LimpiaDesplazadas(1);
        AnalizarColocacion(i, celda, &imposible, &avisos, lista);
        return i;
    }
    static QPushButton* Boton(const TFormInforme& f, const char* nombre)
    {
        return f.findChild<QPushButton*>(QString::fromLatin1(nombre));
    }
    static QListWidget* Lineas(const TFormInforme& f)
    {
        return f.findChild<QListWidget*>(QStringLiteral("ListBox"));
    }
    // The flags come in the order of the names below: put, do not put, see changes, put displaced,
    // save. The expected lists in the tests are read in that order.
    static std::vector<bool> Activos(const TFormInforme& f)
    {
        std::vector<bool> r;
        for (const char* b : {"BPoner", "BNoPoner", "BVerCambios", "BPonerDesplazadas", "BSalvarEstado"})
            r.push_back(Boton(f, b)->isEnabled());
        return r;
    }

    int s = 0, otra = 0;
    // The viewer answers mrAbort, which no button of the report gives in these tests, so that
    // result can only have come from the viewer.
    int respuestaVisor = mrAbort, vistas = 0, salvados = 0;
    QWidget* duenoVisor = nullptr;

  private:
    ServiciosInforme servicios_;
};

TEST_F(InformeVentana, DesplazadasHabilitaPonerDesplazadas)
{
    TFormInforme f;
    EXPECT_EQ(f.objectName(), "FormInforme");
    EXPECT_EQ(f.windowTitle(), "Informe");
    EXPECT_EQ(f.property("HelpContext").toInt(), 1065);
    f.FijaInforme(Analiza(Celda(0, 0)));
    f.show();
    ASSERT_EQ(Lineas(f)->count(), f.NumLineas());
    ASSERT_EQ(Lineas(f)->count(), 3);
    EXPECT_EQ(Lineas(f)->item(1)->text(), "Es necesario desplazar: ");
    EXPECT_EQ(Activos(f), (std::vector<bool>{true, true, true, true, true}));
    // The displaced list holds subject lines, not session numbers, and -1 follows the last one.
    EXPECT_EQ(EstadoEditor().AsigDesplazadas[0], Escuela().Sesiones[otra].Linea);
    EXPECT_EQ(EstadoEditor().AsigDesplazadas[1], -1);
    EXPECT_EQ(Escuela().CombinacionActual, CombinacionEnCurso);
    tvtest::Captura(&f, "form-informe.png");

    // "Salvar &estado actual" saves and the report stays.
    Boton(f, "BSalvarEstado")->click();
    EXPECT_EQ(salvados, 1);
    EXPECT_TRUE(f.isVisible());

    Boton(f, "BPonerDesplazadas")->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), mrYes);
}

TEST_F(InformeVentana, SinDesplazadasNoOfrecePonerDesplazadas)
{
    // The cell holds a text of the teacher and no session, so there is nothing to displace and
    // only the fourth flag goes false.
    Texto(Escuela().Profes, t, Celda(2, 0), "Guardia");
    TFormInforme f;
    f.FijaInforme(Analiza(Celda(2, 0)));
    f.show();
    EXPECT_EQ(Activos(f), (std::vector<bool>{true, true, true, false, true}));
    Boton(f, "BPoner")->click();
    EXPECT_EQ(f.result(), mrOk);
}

TEST_F(InformeVentana, ImposibleSoloDejaNoPonerYSalvar)
{
    // The ring has two sessions, otra and otra + 1; with both fixed it cannot be displaced and the
    // placement becomes impossible.
    Escuela().Sesiones[otra].Marcas = Escuela().Sesiones[otra + 1].Marcas = MarcaFija;
    TFormInforme f;
    TInformeColocacion imposible = Analiza(Celda(0, 0));
    // The closing line is added by the test, in single-byte text, to check that the list shows the
    // signs and the accent converted.
    AnadeLineaInforme(imposible, "\xA1\xA1\xA1Imposible colocar la sesi\xF3n!!!");
    f.FijaInforme(imposible);
    f.show();
    EXPECT_EQ(f.Informe().Imposible, 1);
    EXPECT_EQ(Activos(f), (std::vector<bool>{false, true, false, false, true}));
    EXPECT_EQ(Lineas(f)->item(Lineas(f)->count() - 1)->text(),
              QStringLiteral("¡¡¡Imposible colocar la sesión!!!"));
    tvtest::Captura(&f, "form-informe-imposible.png");
    // Closing the window without a button counts as a cancel.
    f.close();
    EXPECT_EQ(f.result(), mrCancel);
}

TEST_F(InformeVentana, VerCambiosTerminaConElResultadoDelVisor)
{
    TFormInforme f;
    f.FijaInforme(Analiza(Celda(0, 0)));
    f.show();
    Boton(f, "BVerCambios")->click();
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(duenoVisor, &f);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), mrAbort);

    // Without a viewer installed the button is not offered.
    ServiciosFormInforme().VerCambios = nullptr;
    TFormInforme sin;
    // The same report as in the first window, so the missing viewer is the only thing that can
    // disable the button.
    sin.FijaInforme(f.Informe());
    sin.show();
    EXPECT_FALSE(Boton(sin, "BVerCambios")->isEnabled());
}

// The put as the user meets it: the report comes up, "Poner desplazadas
// (&Generar)" puts the session, takes the ring out and asks for the run.
TEST_F(InformeVentana, PonerConElInformeEnPantalla)
{
    struct Ventanas : tvtest::EdicionGuionada
    {
        // Only the report is a real window here; the other questions stay with the scripted base,
        // which records the run asked for in modos.
        int MuestraInforme(const TInformeColocacion& i) override { return MuestraFormInforme(nullptr, i); }
    } ventanas;
    // Declared after ventanas, so it is destroyed before the object it points to.
    auto instalada = tvtest::Instalado(InstalaInterfazEdicion, static_cast<InterfazEdicion*>(&ventanas));
    std::vector<bool> activos;
    // Registered before the put, which does not return until the modal report has been answered.
    tvtest::AlAparecerModal([&](QWidget* w) {
        auto* f = qobject_cast<TFormInforme*>(w);
        ASSERT_NE(f, nullptr);
        activos = Activos(*f);
        Boton(*f, "BPonerDesplazadas")->click();
    });
    EXPECT_EQ(PonSesionEditadaYGenera(0, 0, Escuela().Grupos, g), mrYes);
    EXPECT_EQ(activos, (std::vector<bool>{true, true, true, true, true}));
    EXPECT_EQ(ventanas.modos, std::vector<std::string>{"PonerDesplazadas"});
    EXPECT_EQ(Escuela().Sesiones[s].Posicion, Celda(0, 0));
    // -1 is the position of a session that is not placed: the ring was taken out and waits for the
    // run.
    EXPECT_EQ(Escuela().Sesiones[otra].Posicion, -1);
}

} // namespace
