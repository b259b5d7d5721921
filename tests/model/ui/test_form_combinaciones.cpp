// The change-combination browser on combinations of the fixture school's
// generated timetable: the figures and the move rows, navigation, the
// closing answers, the viewer from the browser, and saving a state.
#include "common/ControlDeVentana.h"
#include "common/FormularioGeneracion.h"
#include "common/ModalPrueba.h"

#include "model/Combinaciones.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/ServiciosDatos.h"
#include "model/ui/FormCombinaciones.h"
#include "model/ui/FormVerCambios.h"
#include "platform/qt/TextoQt.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <set>

using namespace form_prueba;
using namespace modelo;

namespace {

using tvtest::Control;

// Drives the change-combination browser without a user. The fixture generates a timetable, stores
// three hand-made combinations in Escuela() and installs a recorder for the status texts. Tests
// either build TFormCambios directly and read its labels and rows, or run it modally through
// Elige, whose steps are queued before the blocking call. Browser, viewer and tests meet in
// Escuela().CombinacionActual, the index of the combination shown. Dia builds the expected origin
// and destination texts: cell 1 of a day gives (1 + 2) * 0.5, written "(1.5)".
std::string Dia(int celda)
{
    const int dia = celda / (2 * Escuela().NumHoras);
    char b[16];
    std::snprintf(b, sizeof b, "%1.1f", (celda % (2 * Escuela().NumHoras) + 2) * 0.5);
    return std::string(IdiomaActual().NombresDias[dia]) + "(" + b + ")";
}

struct DatosPrueba : ServiciosDatos
{
    std::vector<std::string> estados;
    void TextoEstado(const std::string& t) override { estados.push_back(t); }
};

class NavegadorCombinaciones : public FormularioGeneracion
{
  protected:
    void SetUp() override
    {
        FormularioGeneracion::SetUp();
        // The rings looked up below exist only once the timetable has been generated.
        GeneraSinVentana();
        LimpiaDesplazadas(0);
        ef = RingDeLinea(5);
        mat1b = RingDeLinea(1);
        // Both indices go into the moves, and ef also indexes Sesiones a few lines down, so a
        // missing ring must stop the setup here.
        ASSERT_GE(ef, 0);
        ASSERT_GE(mat1b, 0);
        // 0: the connection moved, the split session placed for the first time.
        TCombinacion& c = Escuela().Combinaciones[0];
        // A move lists the ring, its destination cell and its origin cell. The origin is the
        // ring's present position, which the "Origen" column is expected to show.
        c.Movimientos[0] = {ef, 14, Escuela().Sesiones[ef].Posicion};
        // Destination: second half hour of the fourth day. The origin -1 stands for a session that
        // had no place before.
        c.Movimientos[1] = {mat1b, 3 * 2 * Escuela().NumHoras + 1, -1};
        c.NumMovimientos = 2;
        // The figures all differ, so a value written to the wrong label cannot go unnoticed.
        c.Huecos = 12;
        c.Prohibidas = 1;
        c.NoPreferidas = 2.5f;
        c.Ponderacion = 3;
        c.Alternancia = 4;
        c.Valor = 99.5f;
        Escuela().Combinaciones[1].Movimientos[0] = {RingDeLinea(2), 0, 2};
        Escuela().Combinaciones[1].NumMovimientos = 1;
        Escuela().Combinaciones[1].Valor = 120;
        // The third combination gets just a value; it serves as the far end for the navigation
        // tests.
        Escuela().Combinaciones[2].Valor = 130;
        Escuela().NumCombinaciones = 3;
        Escuela().CombinacionActual = 0;
        // The previous services are kept for TearDown, because datos belongs to the fixture and
        // the global pointer must not outlive it.
        anterior_ = InstalaServiciosDatos(&datos);
    }
    void TearDown() override
    {
        InstalaServiciosDatos(anterior_);
        LimpiaDesplazadas(0);
        FormularioGeneracion::TearDown();
    }

    // Opens the browser; `pasos` runs once it is shown.
    int Elige(std::function<void(TFormCambios&)> pasos, ServiciosGeneracion s = {})
    {
        // The timer is set before the modal call, which blocks; its event loop then fires the
        // timer with the window already open. Started after the call, the steps would run too late
        // to close anything.
        QTimer::singleShot(0, [pasos] {
            auto* navegador = tvtest::VentanaViva<TFormCambios>("FormCambios");
            ASSERT_NE(navegador, nullptr);
            pasos(*navegador);
        });
        // Returns only when the steps have closed the browser, and gives its answer: the index to
        // apply, or a negative value.
        return EligeCombinacionVentana(nullptr, s);
    }

    int ef = -1, mat1b = -1;
    DatosPrueba datos;
    ServiciosDatos* anterior_ = nullptr;
};

TEST_F(NavegadorCombinaciones, MuestraLasCifrasYUnaFilaPorMiembroRealDeCadaAnilloMovido)
{
    TFormCambios w;
    w.PreparaTextos();
    w.MuestraCombinacion();
    EXPECT_EQ(w.windowTitle(), "Cambios");
    EXPECT_EQ(w.size(), QSize(689, 479));
    EXPECT_EQ(Control<QLabel>(w, "LCombinaciones").text(), "Combinaciones: 3");
    EXPECT_EQ(Control<QLabel>(w, "LActual").text(), "Actual: 1");
    EXPECT_EQ(Control<QLabel>(w, "labValor").text(), "99.5");
    EXPECT_EQ(Control<QLabel>(w, "labHuecosp").text(), "12.0");
    // 12 gaps shared among six teachers give 2, shown here with two decimals, unlike the other
    // figures.
    EXPECT_EQ(Control<QLabel>(w, "labHuecospm").text(), "2.00") << "gaps per teacher, six teachers";
    EXPECT_EQ(Control<QLabel>(w, "labxp").text(), "1.0");
    EXPECT_EQ(Control<QLabel>(w, "labpp").text(), "2.5");
    EXPECT_EQ(Control<QLabel>(w, "labPonder").text(), "3.0");
    EXPECT_EQ(Control<QLabel>(w, "labAlter").text(), "4.0");

    // The escape in the first heading is a single byte, so cell texts are compared in a one-byte
    // encoding, not in UTF-8.
    const std::vector<std::string> encabezados{"N\xBA", "Asig", "Grup",  "Prof",   "Aula",
                                               "Ses",   "Tip",  "Conex", "Origen", "Destino"};
    // Row 0 of the table holds the headings, so the moves start at row 1.
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(w.Celda(0, c), encabezados[c]);

    // The connection: one row per real member, in ring order.
    std::set<std::string> grupos;
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(w.Celda(r, 0), r == 1 ? "  1" : "  2");
        EXPECT_EQ(w.Celda(r, 1), "EF");
        // The groups go into a set because the test does not fix which member of the ring comes
        // first.
        grupos.insert(w.Celda(r, 2));
        EXPECT_EQ(w.Celda(r, 5), "1.0");
        EXPECT_EQ(w.Celda(r, 7), "1");
        EXPECT_EQ(w.Celda(r, 8), Dia(Escuela().Sesiones[ef].Posicion));
        EXPECT_EQ(w.Celda(r, 9), Dia(14));
    }
    EXPECT_EQ(grupos, (std::set<std::string>{"1A", "1B"}));
    // The split session: one row for its pieces, no origin.
    EXPECT_EQ(w.Celda(3, 1), "MAT");
    EXPECT_EQ(w.Celda(3, 2), "1B");
    EXPECT_EQ(w.Celda(3, 3), "P1");
    EXPECT_EQ(w.Celda(3, 4), "A2");
    // The pieces of the split session are added up into one row of two hours.
    EXPECT_EQ(w.Celda(3, 5), "2.0");
    EXPECT_EQ(w.Celda(3, 7), "") << "not a connection";
    EXPECT_EQ(w.Celda(3, 8), "");
    EXPECT_EQ(w.Celda(3, 9), Dia(3 * 2 * Escuela().NumHoras + 1));
    // Pins the helper itself to a literal, so that an error in Dia cannot hide by agreeing with
    // the form.
    EXPECT_EQ(Dia(3 * 2 * Escuela().NumHoras + 1), std::string(IdiomaActual().NombresDias[3]) + "(1.5)");
    EXPECT_EQ(w.Celda(4, 0), "");
    // Heading row 0, two rows for the connection and one for the split session leave row 4 as the
    // next free one.
    EXPECT_EQ(w.SiguienteFila(), 4);
}

TEST_F(NavegadorCombinaciones, LaNavegacionNoSaleDeLasCombinacionesHalladas)
{
    TFormCambios w;
    w.PreparaTextos();
    w.MuestraCombinacion();
    // Already on the first combination, so the click must neither go below 0 nor wrap round to the
    // last.
    Control(w, "BAnterior").click();
    EXPECT_EQ(Escuela().CombinacionActual, 0);
    Control(w, "BSiguiente").click();
    EXPECT_EQ(Control<QLabel>(w, "LActual").text(), "Actual: 2");
    EXPECT_EQ(w.Celda(1, 1), "LEN");
    // The first combination filled three rows and this one needs a single row, so the leftovers
    // have to be erased.
    EXPECT_EQ(w.Celda(2, 1), "") << "the rows of the previous combination are gone";
    Control(w, "BUltima").click();
    EXPECT_EQ(Escuela().CombinacionActual, 2);
    Control(w, "BSiguiente").click();
    EXPECT_EQ(Escuela().CombinacionActual, 2);
    Control(w, "BPrimera").click();
    EXPECT_EQ(Control<QLabel>(w, "LActual").text(), "Actual: 1");

    // With a single combination the first is also the last, and each of the four buttons must stay
    // on it.
    Escuela().NumCombinaciones = 1;
    for (const char* b : {"BSiguiente", "BAnterior", "BUltima", "BPrimera"}) {
        Control(w, b).click();
        EXPECT_EQ(Control<QLabel>(w, "LActual").text(), "Actual: 1");
    }
}

TEST_F(NavegadorCombinaciones, ComoSeCierraElNavegadorEsLaRespuesta)
{
    struct Caso
    {
        const char* que;
        std::function<void(TFormCambios&)> pasos;
        int respuesta;
    };
    // Applying answers with the index of the combination shown, so the second gives 1. Refusing
    // and the close box both give -1, while stopping gives the separate value -2.
    const Caso casos[] = {
        {"Poner the second",
         [](TFormCambios& w) { Control(w, "BSiguiente").click(), Control(w, "BPoner").click(); }, 1},
        {"No Poner", [](TFormCambios& w) { Control(w, "BNoPoner").click(); }, -1},
        {"Parar", [](TFormCambios& w) { Control(w, "BAlto").click(); }, -2},
        {"close box", [](TFormCambios& w) { w.close(); }, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Starting from 2 shows that the browser goes back to the first combination when it opens:
        // one step forward then answers 1. Had it stayed on the last, the step would have had no
        // effect and the answer would be 2.
        Escuela().CombinacionActual = 2;
        // The recorder is shared by the four cases, so the texts of the previous one must go
        // before counting.
        datos.estados.clear();
        EXPECT_EQ(Elige(c.pasos), c.respuesta);
        EXPECT_EQ(tvtest::VentanaViva("FormCambios"), nullptr);
        // One text announces the work and an empty one wipes it, whichever way the browser was
        // closed.
        ASSERT_EQ(datos.estados.size(), 2u);
        EXPECT_EQ(datos.estados[0], " - Trabajando . . .");
        EXPECT_EQ(datos.estados[1], "");
    }
}

TEST_F(NavegadorCombinaciones, GuardarElEstadoVuelveAlNavegadorEnVezDeAplicarNada)
{
    int salvados = 0;
    bool abierta = false;
    ServiciosGeneracion s;
    s.SalvaEstado = [&] { ++salvados; };
    Escuela().NumCombinaciones = 1; // a second combination does not exist
    const int r = Elige(
        [&](TFormCambios& w) {
            Control(w, "BSalvarEstado").click();
            // Visibility has to be noted within the steps; once Elige returns, the browser is
            // gone.
            abierta = w.isVisible();
            Control(w, "BNoPoner").click();
        },
        s);
    EXPECT_EQ(salvados, 1);
    EXPECT_TRUE(abierta);
    EXPECT_EQ(r, -1);
}

TEST_F(NavegadorCombinaciones, ElVisorAbreEnLaCombinacionMostradaYSuRespuestaCierraElNavegador)
{
    OrigenVerCambios origenVisor = OrigenVerCambios::Ninguno;
    std::string actualTrasNoPoner;
    const int r = Elige([&](TFormCambios& w) {
        // "&No poner" in the viewer keeps the browser, on the combination the viewer showed.
        QTimer::singleShot(0, [&] {
            auto* visor = tvtest::VentanaViva<TFormVerCambios>("FormVerCambios");
            ASSERT_NE(visor, nullptr);
            origenVisor = visor->Origen();
            // The viewer opens on combination 0, the one the browser shows, and moves to 1.
            // Refusing there hands index 1 back to the browser, hence "Actual: 2".
            Control(*visor, "BSiguiente").click();
            Control(*visor, "BNoPoner").click();
        });
        // This click returns only after the viewer closes, so the steps for the viewer had to be
        // queued before it.
        Control(w, "BVerCambios").click();
        actualTrasNoPoner = plat::DeQString(Control<QLabel>(w, "LActual").text());
        // "&Poner" in the viewer applies what it shows.
        QTimer::singleShot(0, [] {
            auto* visor = tvtest::VentanaViva<TFormVerCambios>("FormVerCambios");
            ASSERT_NE(visor, nullptr);
            // The second visit starts from index 1, where the first one ended, so this step
            // reaches 2, the index that Elige finally returns.
            Control(*visor, "BSiguiente").click();
            Control(*visor, "BPoner").click();
        });
        // No click on the browser follows: applying in the viewer must close both windows,
        // otherwise Elige would not return.
        Control(w, "BVerCambios").click();
    });
    EXPECT_EQ(origenVisor, OrigenVerCambios::Navegador);
    EXPECT_EQ(actualTrasNoPoner, "Actual: 2");
    EXPECT_EQ(r, 2);
}

TEST_F(NavegadorCombinaciones, AltoEnElVisorDetieneLaCorrida)
{
    const int r = Elige([](TFormCambios& w) {
        QTimer::singleShot(
            0, [] { Control(*tvtest::VentanaViva<TFormVerCambios>("FormVerCambios"), "BAlto").click(); });
        Control(w, "BVerCambios").click();
    });
    // The same answer as the browser's own stop button, so the caller need not know which window
    // was used.
    EXPECT_EQ(r, -2);
}

} // namespace
