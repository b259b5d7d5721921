// The generation dialog driving real runs on the fixture school: the
// "&Generar" run to its end, "&Parar" and "S&altar Sesión" pressed during the
// search, the time limit per session and the automatic restart on a clock the
// test moves, the buttons of each phase, and closing while a run is going.
#include "common/Compilacion.h"
#include "common/ControlDeVentana.h"
#include "common/FormularioGeneracion.h"
#include "common/ModalPrueba.h"

#include "model/Escuela.h"
#include "model/InterfazGeneracion.h"
#include "model/ui/FormGenerar.h"
#include "platform/qt/TextoQt.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <set>

using namespace form_prueba;
using namespace modelo;

namespace {

using tvtest::Control;

// The dialog with a hook on every beat of the search.
struct FormPrueba : TFormGenerar
{
    using TFormGenerar::TFormGenerar;
    // Counted after the base beat returns and never set back, so the first beat reaches the hook
    // as 1 and a second run on the same dialog carries on from the last number.
    long latidos = 0;
    // Called last in each beat, nested inside the search, so a click made here acts while the run
    // is still on the call stack. Tests clear it before letting a run continue undisturbed.
    std::function<void(FormPrueba&, long)> alLatir;
    std::vector<BotonesGeneracion> botones;
    // Starts true and is and-ed at each beat, so one idle beat leaves it false for good. With no
    // beats it stays true, so it says something only after a search has run.
    bool ocupadoEnBusqueda = true;
    std::set<BotonesGeneracion> botonesEnRepaso;

    void Latido() override
    {
        TFormGenerar::Latido();
        ++latidos;
        ocupadoEnBusqueda = ocupadoEnBusqueda && plat::EstaOcupado();
        if (Escuela().ParamGen.Repaso) botonesEnRepaso.insert(Botones());
        if (alLatir) alLatir(*this, latidos);
    }
    // Virtual calls made while the base constructor runs do not reach this override, so the list
    // holds only the button sets shown after construction, in order and with repeats.
    void MuestraBotones(BotonesGeneracion b) override
    {
        TFormGenerar::MuestraBotones(b);
        botones.push_back(b);
    }
    // What is on offer, read from the widgets themselves.
    std::string Visibles() const
    {
        std::string s;
        // The names are tried in this fixed order, so the result can be compared as one string
        // such as "BGenerar,BSalir". isVisibleTo asks about the button relative to the dialog, so
        // a closed dialog does not by itself empty the list.
        for (const char* b : {"BGenerar", "BParar", "BSigSes", "BSalir"})
            if (Control(*this, b).isVisibleTo(this)) s += (s.empty() ? "" : ",") + std::string(b);
        return s;
    }
};

// Each test opens its dialog through Abre and then presses its real buttons. Generation runs
// inside the click, so when click() returns the search has ended, stopped or failed, and the state
// can be checked at once.
class DialogoGeneracion : public FormularioGeneracion
{
  protected:
    // A dialog of a run in `modo` as GeneraHorario sets it up, shown.
    std::unique_ptr<FormPrueba> Abre(TModoGeneracion modo = TModoGeneracion::PonerTodas)
    {
        auto f = std::make_unique<FormPrueba>();
        // The interface binding needs a dialog to refer to, hence the optional filled here. It is
        // in place before PreparaRun, and a second call to Abre replaces the earlier binding.
        usa_.emplace(*f);
        PreparaRun(modo);
        f->show();
        return f;
    }
    void TearDown() override
    {
        // The binding goes before the base fixture takes down what it set up.
        usa_.reset();
        FormularioGeneracion::TearDown();
    }
    std::optional<UsaInterfaz> usa_;
};

TEST_F(DialogoGeneracion, GenerarColocaTodaLaEscuelaDePruebaYTerminaSoloConSalir)
{
    auto f = Abre();
    EXPECT_EQ(f->Visibles(), "BGenerar,BSalir") << "idle";
    std::string durante;
    // Only beat 1 is sampled, because the buttons change again when the run ends and a later
    // reading would give the finished state.
    f->alLatir = [&](FormPrueba& d, long n) {
        if (n == 1) durante = d.Visibles();
    };
    Control(*f, "BGenerar").click();

    EXPECT_EQ(durante, "BParar,BSigSes") << "running";
    EXPECT_TRUE(f->ocupadoEnBusqueda) << "the timed backup must wait for the run";
    EXPECT_EQ(tvtest::SesionesSinColocar(), 0);
    EXPECT_EQ(RunEnCurso().RunTerminado, 1);
    EXPECT_EQ(f->Visibles(), "BSalir") << "finished";
    // UltimaSesion is the index of the last session, counted from zero, so the label must show one
    // more than it.
    EXPECT_EQ(Control<QLabel>(*f, "labTotSes").text(), QString::number(Escuela().UltimaSesion + 1))
        << "the number of sessions";
    EXPECT_EQ(Control<QLabel>(*f, "labActSes").text(), "0");
    EXPECT_EQ(Control<QLabel>(*f, "labSinColSes").text(), "0");
    EXPECT_TRUE(Control<QLabel>(*f, "labTextoGen").text().contains("F I N"));
    EXPECT_EQ(Control<QLabel>(*f, "labMemDisp").text(), "1048576");
    EXPECT_EQ(Control<QLabel>(*f, "labPot").text(), "1") << "the basic search shows the depth it tries";
    EXPECT_FALSE(f->Ejecutando());
    EXPECT_TRUE(f->isVisible()) << "the dialog waits for Salir";
}

TEST_F(DialogoGeneracion, PararDetieneLaBusquedaYGenerarSigueBajoElAnilloParado)
{
    auto f = Abre();
    std::string trasParar;
    f->alLatir = [&](FormPrueba& d, long n) {
        // The click is nested in beat 30, and the buttons are read before the search has unwound.
        // This shows that the offer changes at the press and not when the run returns.
        if (n == 30) {
            Control(d, "BParar").click();
            trasParar = d.Visibles();
        }
    };
    Control(*f, "BGenerar").click();
    EXPECT_EQ(trasParar, "BGenerar,BSalir");
    EXPECT_EQ(Escuela().ParamGen.Parar, 1);
    EXPECT_EQ(RunEnCurso().EstadoGeneracion, EstadoParado);
    EXPECT_EQ(RunEnCurso().RunTerminado, 0);
    EXPECT_GT(tvtest::SesionesSinColocar(), 0);
    EXPECT_EQ(f->Visibles(), "BGenerar,BSalir") << "suspended";

    // "&Parar" rules out the automatic restart.
    RelojPrueba reloj;
    // Sixty seconds is far beyond the ten after which a failed placing run restarts, so a run
    // still unfinished after the tick shows that the stop, not a short wait, holds it back.
    reloj.Avanza(60);
    f->CadaSegundo();
    EXPECT_EQ(RunEnCurso().RunTerminado, 0);
    EXPECT_EQ(f->Visibles(), "BGenerar,BSalir");

    f->alLatir = nullptr;
    Control(*f, "BGenerar").click();
    EXPECT_EQ(RunEnCurso().RunTerminado, 1);
    EXPECT_EQ(f->Visibles(), "BSalir");
}

TEST_F(DialogoGeneracion, SaltarSuspendeYElRelojReempiezaDiezSegundosTrasElFallo)
{
    // The test clock exists before the run starts, so the run's start is taken from it and real
    // time spent searching does not count. The exact "00:00:09" below depends on this.
    RelojPrueba reloj;
    auto f = Abre();
    f->alLatir = [&](FormPrueba& d, long n) {
        if (n == 40) Control(d, "BSigSes").click();
    };
    Control(*f, "BGenerar").click();
    EXPECT_EQ(RunEnCurso().EstadoGeneracion, EstadoParado)
        << "a skip during the search is a failure of the ring";
    // These two values tell a failure from a stop: the skip leaves a failure time and Parar at 0,
    // while the stop button sets Parar to 1. Only the failure is restarted by the tick.
    EXPECT_NE(Escuela().ParamGen.HoraFallo, 0.0);
    EXPECT_EQ(Escuela().ParamGen.Parar, 0);
    EXPECT_EQ(RunEnCurso().RunTerminado, 0);
    EXPECT_EQ(f->Visibles(), "BGenerar,BSalir");
    EXPECT_TRUE(Control<QLabel>(*f, "labTextoGen").text().contains("NO PUEDO COLOCAR"));

    f->alLatir = nullptr;
    reloj.Avanza(9);
    f->CadaSegundo();
    EXPECT_EQ(RunEnCurso().RunTerminado, 0) << "placing modes wait ten seconds";
    EXPECT_EQ(Control<QLabel>(*f, "OvcClockTotal").text(), "00:00:09");

    // The advances add up: 9 seconds is short of the ten-second wait, and 9 + 2 = 11 is past it.
    // The restarted run goes to its end inside this CadaSegundo call.
    reloj.Avanza(2);
    f->CadaSegundo();
    EXPECT_EQ(RunEnCurso().RunTerminado, 1) << "the run went on by itself";
    EXPECT_EQ(f->Visibles(), "BSalir");
    // The skipped ring was left for the review pass, which starts offering
    // only "&Parar" (each placement attempt then offers the skip again).
    EXPECT_FALSE(f->botonesEnRepaso.empty()) << "one ring left unplaced brings the review pass";
    EXPECT_NE(std::find(f->botones.begin(), f->botones.end(), BotonesGeneracion::Repasando),
              f->botones.end());
}

TEST_F(DialogoGeneracion, ElLimitePorSesionSoloSaltaUnAnilloQueTardaMas)
{
    struct Caso
    {
        int minutos;
        double espera; // seconds the clock jumps during one ring
        bool salta;
    };
    // Zero minutes means no limit, so even a jump of 3600 seconds skips nothing. With one minute,
    // 59 seconds stays under the 60 allowed and 61 goes over.
    for (const Caso& c : {Caso{0, 3600, false}, Caso{1, 59, false}, Caso{1, 61, true}}) {
        SCOPED_TRACE(testing::Message() << c.minutos << " min, " << c.espera << " s");
        // Each case needs a school of its own, since the run of the case before has already placed
        // sessions in it.
        CreaEscuela();
        RelojPrueba reloj;
        auto f = Abre();
        Control<QSpinBox>(*f, "EdTiempoMaxSesion").setValue(c.minutos);
        bool saltado = false;
        f->alLatir = [&](FormPrueba& d, long n) {
            if (n == 20) {
                reloj.Avanza(c.espera);
                d.CadaSegundo(); // the dialog's tick, nested in the search
                // The state is read in the same beat as the tick, because the search moves on to
                // other states once the hook returns.
                saltado = RunEnCurso().EstadoGeneracion == EstadoSaltar;
            }
        };
        Control(*f, "BGenerar").click();
        EXPECT_EQ(Escuela().ParamGen.MinutosSesion, c.minutos);
        EXPECT_EQ(saltado, c.salta);
        EXPECT_EQ(RunEnCurso().RunTerminado, c.salta ? 0 : 1);
        // The binding refers to this pass's dialog, which is destroyed at the end of the loop
        // body, so it is released first.
        usa_.reset();
    }
}

TEST_F(DialogoGeneracion, LosModosQueMuevenReempiezanUnSegundoTrasUnFallo)
{
    // The moving modes work on an existing timetable, so the whole school is placed before the
    // dialog opens.
    GeneraSinVentana();
    RelojPrueba reloj;
    auto f = Abre(TModoGeneracion::MoverMarcadas);
    // A moving walk that failed: what MuestraFalloColocacion leaves.
    Escuela().ParamGen.Poniendo = 0;
    RunEnCurso().EstadoGeneracion = EstadoParado;
    RunEnCurso().SesionReanudar = Escuela().UltimaSesion;
    Escuela().ParamGen.HoraFallo = HoraDelFallo();
    // Half a second is under the one-second wait of the moving modes. The later advance brings the
    // total to 1.5 seconds, and that tick resumes the walk.
    reloj.Avanza(0.5);
    f->CadaSegundo();
    EXPECT_EQ(RunEnCurso().RunTerminado, 0);
    reloj.Avanza(1);
    f->CadaSegundo();
    EXPECT_EQ(RunEnCurso().RunTerminado, 1) << "nothing marked: the resumed walk ends at once";
    EXPECT_EQ(tvtest::SesionesSinColocar(), 0);
}

TEST_F(DialogoGeneracion, EscapeYCerrarDuranteLaBusquedaNoDerribanElDialogo)
{
    auto f = Abre();
    bool visibleDentro = false;
    f->alLatir = [&](FormPrueba& d, long n) {
        if (n == 10) {
            // Three ways out are tried in the same beat: the Escape key, the window's close and a
            // direct reject(). Each has to leave the dialog visible, because the search is still
            // running on it.
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&d, &esc);
            d.close();
            d.reject();
            visibleDentro = d.isVisible();
        }
    };
    Control(*f, "BGenerar").click();
    EXPECT_TRUE(visibleDentro);
    EXPECT_TRUE(f->isVisible()) << "a close during the search is not put off either: it is refused";
    EXPECT_EQ(RunEnCurso().RunTerminado, 1) << "the run went on";
}

TEST_F(DialogoGeneracion, SalirTrasPararEnLaBusquedaCierraCuandoVuelveElRecorrido)
{
    auto f = Abre();
    bool visibleDentro = false;
    f->alLatir = [&](FormPrueba& d, long n) {
        if (n == 10) {
            Control(d, "BParar").click();
            Control(d, "BSalir").click(); // on offer again while the walk unwinds
            // The request to leave is kept, not carried out at once: the dialog is still visible
            // inside the beat and hidden only after the outer BGenerar click has returned.
            visibleDentro = d.isVisible();
        }
    };
    Control(*f, "BGenerar").click();
    EXPECT_TRUE(visibleDentro);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->result(), QDialog::Rejected);
    EXPECT_EQ(RunEnCurso().RunTerminado, 0);
}

TEST_F(DialogoGeneracion, ElBombeoEntregaUnClicALaBusquedaEnMarcha)
{
    RelojPrueba reloj;
    auto f = Abre();
    // Every beat moves the clock past the pump's throttle, so events are
    // processed inside the search as they would be; the click is only
    // posted, and arrives through the pump.
    long enviado = 0, recibido = 0;
    f->alLatir = [&](FormPrueba& d, long n) {
        reloj.Avanza(0.03);
        if (n == 5) {
            enviado = n;
            FormPrueba* dialogo = &d;
            // A zero timer only queues the call, so it runs when the search processes events. The
            // button is the context object, which makes Qt drop the call if the button is
            // destroyed first.
            QTimer::singleShot(0, &Control(d, "BParar"), [&recibido, dialogo] {
                // Since latidos grows only after the base beat, a click delivered during the base
                // part of beat 6 still reads 5. A delivery any later would read a higher number
                // and fail the comparison.
                recibido = dialogo->latidos;
                Control(*dialogo, "BParar").click();
            });
        }
    };
    Control(*f, "BGenerar").click();
    EXPECT_EQ(recibido, enviado) << "delivered by the pump right after the beat that posted it";
    EXPECT_EQ(Escuela().ParamGen.Parar, 1);
    EXPECT_EQ(RunEnCurso().RunTerminado, 0);
    EXPECT_EQ(f->Visibles(), "BGenerar,BSalir");
}

TEST_F(DialogoGeneracion, ElMosaicoMuestraElHorarioDeCadaGrupoEnLosColoresDeSusAsignaturas)
{
    auto f = Abre();
    Control(*f, "BGenerar").click();
    ASSERT_EQ(RunEnCurso().RunTerminado, 1);
    TCuadritos* m = &Control<TCuadritos>(*f, "DGCuadritos");
    ASSERT_EQ(m->Filas().size(), 3u);
    EXPECT_EQ(m->Columnas(), Escuela().NumDias * Escuela().NumHoras);
    // Each cell is 3 by 3 pixels, so the three group rows make a height of 9. A week of 5 days and
    // 6 hours, for example, would be 90 wide and start at x = (210 - 90) / 2 = 60.
    EXPECT_EQ(m->size(), QSize(Escuela().NumDias * Escuela().NumHoras * 3, 9));
    // A grid smaller than its box sits in the box's middle.
    EXPECT_EQ(m->pos(), QPoint((210 - Escuela().NumDias * Escuela().NumHoras * 3) / 2, (141 - 9) / 2));

    const QImage img = m->grab().toImage();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < m->Columnas(); ++c) {
            // The mosaic takes every second entry of the group's occupation, so column 4 reads
            // entry 8. A negative value means no session; otherwise it is the index of the session
            // whose subject gives the colour.
            const int v = Escuela().Grupos[m->Filas()[r]].Ocupacion[2 * c];
            const QColor esperado =
                v < 0 ? ColorWindows(14008331)
                      : ColorWindows(Escuela().NomAsig[Escuela().Sesiones[v].IdNomAsig].COLORFONDO);
            // The + 1 picks the centre of the 3-pixel cell, away from its edges: column 2 of row 1
            // is read at (7, 4).
            ASSERT_EQ(img.pixelColor(c * 3 + 1, r * 3 + 1), esperado) << "row " << r << " column " << c;
        }
}

TEST_F(DialogoGeneracion, UnaSemanaAnchaLlenaElMosaicoYMuestraSoloLasCeldasQueCaben)
{
    // The week is widened before the dialog opens. It gives 7 * 11 = 77 columns, which would need
    // 231 pixels, so the width stops at the box's 210, room for 70 cells.
    Escuela().NumDias = 7;
    Escuela().NumHoras = 11;
    auto f = Abre();
    EXPECT_EQ(Control<TCuadritos>(*f, "DGCuadritos").Columnas(), 77);
    EXPECT_EQ(Control<TCuadritos>(*f, "DGCuadritos").width(), 210);
    EXPECT_EQ(Control<TCuadritos>(*f, "DGCuadritos").x(), 0);
}

TEST_F(DialogoGeneracion, SeGuardaUnaCapturaDelDialogoEnMitadDeUnaCorrida)
{
    auto f = Abre();
    const QString carpeta = QString::fromStdString(tvtest::CarpetaCapturas().string());
    QDir().mkpath(carpeta);
    const QString ruta = carpeta + QStringLiteral("/generar_en_marcha.png");
    // An image left by an earlier run would let the final check pass without a new capture, so it
    // is removed first.
    QFile::remove(ruta);
    bool guardada = false;
    f->alLatir = [&](FormPrueba& d, long n) {
        // Half way down the sessions, with the mosaic half filled.
        (void)n;
        // SesionGenerada falls as the run advances, so the condition first holds around the
        // middle. If saving fails, guardada stays false and the next beat tries again.
        if (!guardada && RunEnCurso().SesionGenerada <= Escuela().UltimaSesion / 2) {
            QApplication::processEvents();
            guardada = d.grab().save(ruta);
        }
    };
    Control(*f, "BGenerar").click();
    EXPECT_TRUE(guardada);
    EXPECT_FALSE(QImage(ruta).isNull());
}

TEST_F(DialogoGeneracion, GeneraHorarioVentanaCorreTodaLaOrdenDeFormaModal)
{
    int lecturas = 0, respaldos = 0, solucion = 0, resumenes = 0, traducidas = 0;
    ServiciosGeneracion s;
    s.LeeTablas = [&] { ++lecturas; };
    s.GuardaRespaldo = [&] {
        ++respaldos;
        return 1;
    };
    s.AbreMarcoSolucSiNoHay = [&] { ++solucion; };
    s.ActualizaResumen = [&] { ++resumenes; };
    s.Traduce = [&](QWidget*) { ++traducidas; };
    bool ocupado = false;
    CierraIncidencias cierra;
    // GeneraHorarioVentana blocks until the dialog closes, so the presses are queued beforehand
    // and run inside its modal event loop. The first click returns with the run finished, which
    // lets the second close the dialog.
    QTimer::singleShot(0, [&] {
        auto* dialogo = tvtest::VentanaViva<TFormGenerar>("FormGenerar");
        ASSERT_NE(dialogo, nullptr);
        ocupado = plat::EstaOcupado();
        Control(*dialogo, "BGenerar").click();
        Control(*dialogo, "BSalir").click();
    });
    GeneraHorarioVentana(TModoGeneracion::PonerTodas, nullptr, s);

    EXPECT_EQ(tvtest::VentanaViva("FormGenerar"), nullptr);
    EXPECT_TRUE(ocupado);
    EXPECT_FALSE(plat::EstaOcupado());
    EXPECT_EQ(tvtest::SesionesSinColocar(), 0);
    // Each service is counted to catch a step left out or done twice. Only the translation may run
    // more than once.
    EXPECT_EQ(lecturas, 1);
    EXPECT_EQ(respaldos, 1);
    EXPECT_EQ(solucion, 1);
    EXPECT_EQ(resumenes, 1);
    EXPECT_GE(traducidas, 1);
    EXPECT_EQ(Escuela().RecalcularClaves, 1);
    EXPECT_EQ(Escuela().SolucionModificada, 1);
}

TEST_F(DialogoGeneracion, UnModoParcialSinSolucionCierraElDialogo)
{
    CierraIncidencias cierra;
    QTimer::singleShot(
        0, [&] { Control(*tvtest::VentanaViva<TFormGenerar>("FormGenerar"), "BGenerar").click(); });
    int solucion = 0;
    ServiciosGeneracion s;
    s.AbreMarcoSolucSiNoHay = [&] { ++solucion; };
    GeneraHorarioVentana(TModoGeneracion::PonerNoColocadas, nullptr, s);
    ASSERT_FALSE(contesta_.Cajas().empty());
    // Model texts hold one byte per accented letter, so the accented o is written as \xF3 and not
    // in UTF-8.
    EXPECT_EQ(contesta_.Cajas().back().texto, "No hay soluci\xF3n en memoria.");
    EXPECT_EQ(tvtest::VentanaViva("FormGenerar"), nullptr);
}

TEST_F(DialogoGeneracion, CancelarEnLaPreguntaDeGuardarDejaElDialogoQuieto)
{
    GeneraSinVentana();
    // Marking the solution as modified is what brings up the question about saving when a new run
    // is asked for.
    Escuela().SolucionModificada = 1;
    const int colocadas = Escuela().UltimaSesion;
    auto f = Abre();
    plat::Contestador cancela(plat::Respuesta::Cancelar);
    Control(*f, "BGenerar").click();
    // Exactly one box shows that the question was asked and that the cancelled run raised no
    // further message.
    ASSERT_EQ(cancela.Cajas().size(), 1u);
    EXPECT_EQ(f->Visibles(), "BGenerar,BSalir");
    EXPECT_EQ(tvtest::SesionesSinColocar(), 0) << "the timetable is untouched";
    EXPECT_EQ(Escuela().UltimaSesion, colocadas);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(DialogoGeneracion, LaEtiquetaDeMemoriaAbreConElContadorDeInicioDeLaCorrida)
{
    RunEnCurso().MemoriaNodos = 600; // what a run before left (the new run has its own)
    QString alAbrir;
    QTimer::singleShot(0, [&] {
        auto* dialogo = tvtest::VentanaViva<TFormGenerar>("FormGenerar");
        ASSERT_NE(dialogo, nullptr);
        alAbrir = Control<QLabel>(*dialogo, "labMemDisp").text();
        Control(*dialogo, "BSalir").click();
    });
    GeneraHorarioVentana(TModoGeneracion::PonerTodas, nullptr, {});
    EXPECT_EQ(alAbrir, "0");
}

} // namespace
