// The launcher's window against stand-in servers on 127.0.0.1: the offer,
// the download and its refusals, and starting the programs.
#include "common/ActualizacionPrueba.h"
#include "common/Compilacion.h"
#include "common/ControlDeVentana.h"
#include "launcher/ui/FormQInter.h"
#include "platform/Archivos.h"
#include "platform/Bombeo.h"
#include "platform/Mensajes.h"
#include "platform/qt/TextoQt.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <unistd.h>

using tvtest::EscenarioActualizacion;
using tvtest::FirmaPublicada;
namespace fs = std::filesystem;

namespace {

using tvtest::Control;

// Drives the real launcher window through its buttons and judges it by its widgets, the message
// boxes raised, the files left in the program folder and the processes it started. The fixture
// points the program folder at a scenario's own folder and installs an event pump, then puts both
// back. Servers, settings and the installed version must be ready before the window is built,
// because its constructor cleans up old downloads and looks for the update. Clicking the update
// button returns once the download has ended, so tests watch its middle through the bar's signal;
// whatever a started program does is polled for instead.
const std::string kInstalador = "VLV8REefG.run";

// Handles Qt events until the condition holds or `ms` milliseconds pass, and returns false on
// timeout. The condition is tested first, so one that already holds costs no wait. Timers and
// window events advance only because of the processEvents call; a plain sleep would freeze the
// window under test.
template <class F> bool Espera(F condicion, int ms = 8000)
{
    auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condicion()) {
        if (std::chrono::steady_clock::now() > fin) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// googletest builds a new fixture for each test, so the scenario and the recorded boxes start
// fresh. The program folder and the pump belong to the whole process and have to be restored by
// hand.
class VentanaLanzador : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dirAnterior_ = plat::DirPrograma();
        plat::FijaDirPrograma(e.Programa());
        // Each call to the pump handles pending Qt events for at most about 10 ms. The previous
        // pump is kept for TearDown.
        bombaAnterior_ =
            plat::InstalaBomba([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
    }
    void TearDown() override
    {
        plat::InstalaBomba(bombaAnterior_);
        plat::FijaDirPrograma(dirAnterior_);
    }

    // A server offering abcdef to an installation of `instalada`, and the FTP
    // side with the installer's manifest signed as asked.
    void OfertaConInstalador(FirmaPublicada firma, std::vector<std::string> ftp = {},
                             const std::string& relleno = "", const std::string& instalada = "abcdea")
    {
        // The server's answer is fixed at "abcdef", so `instalada` decides the case: the default
        // "abcdea" makes the offer a later version, while "abcdeg" makes it an older one.
        e.VersionLocal(instalada);
        // `relleno` is appended to the test installer: a run of '#' makes the download larger, and
        // a "sleep 2" line keeps the installer running.
        e.PublicaInstalador(kInstalador, EscenarioActualizacion::InstaladorDePrueba() + relleno, firma);
        ASSERT_TRUE(e.ArrancaHttp({"--version", "abcdef"}));
        ASSERT_TRUE(e.ArrancaFtp(ftp));
        e.EscribeIni();
    }

    // Every text the window and its boxes show.
    std::vector<QString> TextosVisibles(const TFormQInter& v) const
    {
        // Hidden labels and buttons are included, as findChildren does not filter by visibility; a
        // text is therefore checked even before it is shown.
        std::vector<QString> t{v.windowTitle()};
        for (const QLabel* l : v.findChildren<QLabel*>())
            t.push_back(l->text());
        for (const QPushButton* b : v.findChildren<QPushButton*>())
            t.push_back(b->text());
        for (const plat::CajaMensaje& c : cajas.Cajas()) {
            t.push_back(plat::AQString(c.titulo));
            t.push_back(plat::AQString(c.texto));
        }
        return t;
    }
    // None of the four account values, user and password for HTTP and FTP, may appear inside any
    // collected text, even as part of a longer one.
    void SinCuentas(const TFormQInter& v) const
    {
        for (const QString& texto : TextosVisibles(v))
            for (const char* secreto :
                 {EscenarioActualizacion::UsuarioHttp, EscenarioActualizacion::ClaveHttp,
                  EscenarioActualizacion::UsuarioFtp, EscenarioActualizacion::ClaveFtp})
                EXPECT_FALSE(texto.contains(QString::fromLatin1(secreto))) << texto.toStdString();
    }

    // Covers the two program buttons and the exit button, but not BActualiza, which a test has to
    // check for itself.
    void BotonesActivos(const TFormQInter& v, bool si) const
    {
        EXPECT_EQ(si, Control(v, "BHorarios").isEnabled());
        EXPECT_EQ(si, Control(v, "BGrupos").isEnabled());
        EXPECT_EQ(si, Control(v, "BSalir").isEnabled());
    }

    // This process's children that ended and were never collected, by name;
    // with `vivos`, those still running too.
    static std::vector<int> InstaladoresDifuntos(bool vivos = false)
    {
        // Reads the process table in /proc. Entries without a readable stat file, including
        // processes that vanish during the scan, are skipped.
        std::vector<int> r;
        for (const auto& d : fs::directory_iterator("/proc")) {
            std::string stat;
            if (!plat::LeeArchivo(d.path() / "stat", stat)) continue;
            // pid (comm) state ppid ...
            const auto cierre = stat.rfind(')');
            // The name may itself contain spaces or parentheses, so fields are counted from the
            // last ')'. In "123 (VLV8REefG.run) Z 77", the state is two characters after it and
            // the parent's number starts four after it; the size check keeps both reads inside the
            // text.
            if (cierre == std::string::npos || stat.size() < cierre + 4) continue;
            const std::string comm = stat.substr(stat.find('(') + 1, cierre - stat.find('(') - 1);
            const char estado = stat[cierre + 2];
            const int padre = std::atoi(stat.c_str() + cierre + 4);
            // State Z is a process that ended but was not collected by its parent. The kernel
            // keeps only 15 characters of a name; kInstalador has 13, so the comparison with the
            // full name works.
            if (padre == ::getpid() && (estado == 'Z' || vivos) && comm == kInstalador)
                r.push_back(std::atoi(stat.c_str()));
        }
        return r;
    }

    tvtest::TiemposCortos tiempos;
    EscenarioActualizacion e;
    // Records the message boxes raised during the test, so that they can be counted and read
    // afterwards.
    plat::Contestador cajas;

  private:
    fs::path dirAnterior_;
    plat::FuncionBomba bombaAnterior_;
};

} // namespace

TEST_F(VentanaLanzador, OfreceLaActualizacion)
{
    // The installed "abcdeg" is later than the offered "abcdef", and the offer still appears: any
    // different version is offered.
    OfertaConInstalador(FirmaPublicada::Buena, {}, "", "abcdeg");
    TFormQInter v;
    v.show();
    ASSERT_TRUE(Espera([&] { return v.isVisible(); }));

    EXPECT_EQ(QStringLiteral("Velmora V8"), v.windowTitle());
    EXPECT_EQ(QSize(516, 322), v.size());
    for (const char* n : {"Draw3D1", "fcLabel2", "fcImager2", "BHorarios", "BGrupos", "BSalir", "LActualiza",
                          "BActualiza", "ProgressBar1"})
        EXPECT_NE(nullptr, v.findChild<QWidget*>(QString::fromLatin1(n))) << n;
    EXPECT_TRUE(cajas.Cajas().empty());
    EXPECT_TRUE(Control<QLabel>(v, "LActualiza").isVisible());
    EXPECT_TRUE(Control(v, "BActualiza").isVisible());
    EXPECT_FALSE(Control<QProgressBar>(v, "ProgressBar1").isVisible());
    EXPECT_EQ(QStringLiteral("Su versión actual de Velmora es: abcdeg.\n"
                             "La última versión disponible en internet es abcdef"),
              Control<QLabel>(v, "LActualiza").text());
    // Part of this text comes from the server, and plain text format keeps it from being
    // interpreted as markup.
    EXPECT_EQ(Qt::PlainText, Control<QLabel>(v, "LActualiza").textFormat());
    EXPECT_EQ(kInstalador, v.InstaladorOfrecido());
    SinCuentas(v);

    const QString carpeta = QString::fromStdString(tvtest::CarpetaCapturas().string());
    QDir().mkpath(carpeta);
    EXPECT_TRUE(v.grab().save(carpeta + QStringLiteral("/velmora-oferta.png")));
}

TEST_F(VentanaLanzador, ElErrorDeConexionLlegaAntesQueLaVentana)
{
    e.VersionLocal("abcdeg");
    // With this echo setting the connection check fails, so the version the server would announce
    // is never offered.
    ASSERT_TRUE(e.ArrancaHttp({"--eco", "crlf", "--version", "abcdef"}));
    e.EscribeIni();
    bool habiaVentanaVisible = false;
    int cajasVistas = 0;
    // The recorder could tell that a box appeared but not when. This handler looks at the
    // top-level windows at the moment of the message, and its answer lets the constructor go on.
    auto anterior = plat::InstalaManejadorMensajes([&](const plat::CajaMensaje& c) {
        ++cajasVistas;
        EXPECT_EQ("Atenci\xF3n", c.titulo);
        EXPECT_EQ("Error de conexi\xF3n", c.texto);
        for (QWidget* w : QApplication::topLevelWidgets())
            habiaVentanaVisible |= w->isVisible();
        return plat::Respuesta::Aceptar;
    });
    {
        TFormQInter v;
        // The handler captures local variables by reference, so the previous one returns as soon
        // as construction is over. The single box counted below must therefore come from the
        // constructor.
        plat::InstalaManejadorMensajes(anterior);
        v.show();
        EXPECT_EQ(1, cajasVistas);
        EXPECT_FALSE(habiaVentanaVisible);
        EXPECT_FALSE(Control<QLabel>(v, "LActualiza").isVisible());
        EXPECT_FALSE(Control(v, "BActualiza").isVisible());
        EXPECT_TRUE(v.InstaladorOfrecido().empty());
    }
}

// No server is started and no settings are written: having no server configured is a normal state,
// not a connection error.
TEST_F(VentanaLanzador, SinServidorNiPreguntaNiMensaje)
{
    e.VersionLocal("abcdeg");
    TFormQInter v;
    v.show();
    EXPECT_TRUE(cajas.Cajas().empty());
    EXPECT_FALSE(Control<QLabel>(v, "LActualiza").isVisible());
    EXPECT_FALSE(Control(v, "BActualiza").isVisible());
    EXPECT_FALSE(Control<QProgressBar>(v, "ProgressBar1").isVisible());
}

// Settings that cannot be read (too large to be ours) are said at start, as
// Tarvel says them, and no update is looked for with what they would hold.
TEST_F(VentanaLanzador, UnaConfiguracionQueNoSeLeeSeDiceAlArrancar)
{
    e.VersionLocal("abcdeg");
    const fs::path ini = e.Programa() / "Velmora.ini";
    ASSERT_TRUE(
        plat::EscribeArchivoAtomico(ini, "[Centro]\r\nNombreCentro=Mi centro\r\n", plat::Enlace::Reemplaza));
    // Extends the file to 2^40 bytes. Its beginning is still a well-formed settings section, so
    // only the size can be the cause of the refusal.
    ASSERT_EQ(::truncate(ini.c_str(), off_t{1} << 40), 0); // sparse: takes no disk
    TFormQInter v;
    v.show();
    ASSERT_EQ(1u, cajas.Cajas().size());
    // rfind with position 0 can match only at the start, so this checks the beginning of the
    // message and leaves its ending free.
    EXPECT_EQ(0u, cajas.Cajas()[0].texto.rfind("El archivo " + ini.string() +
                                               " no se puede leer: es demasiado grande"))
        << cajas.Cajas()[0].texto;
    EXPECT_FALSE(Control(v, "BActualiza").isVisible());
    // The file keeps its size: the launcher has neither rewritten nor replaced settings it could
    // not read.
    EXPECT_EQ(fs::file_size(ini), uintmax_t{1} << 40);
}

TEST_F(VentanaLanzador, DescargaVerificadaYArrancada)
{
    // The padding gives the bar a download of some size to advance through. The installed version
    // is the default "abcdea", so "abcdef" counts as later and may be installed.
    OfertaConInstalador(FirmaPublicada::Buena, {}, std::string(300000, '#'));
    TFormQInter v;
    v.show();
    ASSERT_TRUE(Control(v, "BActualiza").isVisible());
    int maximo = 0;
    bool barraVisible = false;
    // These checks run inside the click, while the download is under way: the bar is visible, the
    // buttons are disabled and the wait cursor is set. After the click it would be too late to see
    // any of it.
    QObject::connect(&Control<QProgressBar>(v, "ProgressBar1"), &QProgressBar::valueChanged, [&](int p) {
        maximo = std::max(maximo, p);
        barraVisible |= Control<QProgressBar>(v, "ProgressBar1").isVisible();
        BotonesActivos(v, false);
        EXPECT_NE(nullptr, QApplication::overrideCursor());
    });

    Control(v, "BActualiza").click();
    EXPECT_TRUE(cajas.Cajas().empty()) << cajas.Cajas().front().texto;
    EXPECT_EQ(100, maximo);
    EXPECT_TRUE(barraVisible);
    EXPECT_EQ(QStringLiteral("Actualizado"), Control<QLabel>(v, "LActualiza").text());
    BotonesActivos(v, true);
    EXPECT_FALSE(Control<QProgressBar>(v, "ProgressBar1").isVisible());
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
    // The installer runs as a separate process, so its result file can appear some time after the
    // click returns.
    ASSERT_TRUE(Espera([&] { return plat::ExisteArchivo(e.Programa() / "instalado.txt"); }));
    EXPECT_TRUE(e.Temporales().empty());
    SinCuentas(v);
    // The installer ended while the launcher stays: collected, not left defunct.
    EXPECT_TRUE(Espera([&] { return !v.InstaladoresPendientes(); }));
    // Confirms in the process table what the window reports: no ended installer is left
    // uncollected.
    EXPECT_TRUE(InstaladoresDifuntos().empty());
}

// The window goes while its installer still runs: the installer runs on,
// and is collected once it ends, never left defunct for the rest of the
// process.
TEST_F(VentanaLanzador, UnInstaladorQueSigueTrasLaVentanaSeRecogeAlAcabar)
{
    OfertaConInstalador(FirmaPublicada::Buena, {}, "sleep 2\n");
    {
        TFormQInter v;
        v.show();
        ASSERT_TRUE(Control(v, "BActualiza").isVisible());
        Control(v, "BActualiza").click();
        ASSERT_TRUE(cajas.Cajas().empty()) << cajas.Cajas().front().texto;
        ASSERT_TRUE(Espera([&] { return plat::ExisteArchivo(e.Programa() / "instalado.txt"); }));
        // The result file appears before the installer's final sleep ends. If the installer had
        // already finished here, the rest would not exercise collection after the window is gone.
        ASSERT_TRUE(v.InstaladoresPendientes()) << "the installer ended before the window went";
    }
    // Running installers are counted too; looking only for defunct ones would succeed at once
    // while the installer was still asleep. Ten seconds leaves ample room for its two-second
    // sleep.
    EXPECT_TRUE(Espera([&] { return InstaladoresDifuntos(true).empty(); }, 10000));
}

// What the server announces is offered, an older version too; only a signed
// later one is installed, and an older one costs no download.
TEST_F(VentanaLanzador, UnaVersionAnteriorSeOfrecePeroNoSeInstala)
{
    OfertaConInstalador(FirmaPublicada::Buena, {}, "", "abcdeg");
    // An earlier file with the installer's own name shows whether a refused update touches what
    // was already there.
    EscenarioActualizacion::EscribeArchivo(e.Programa() / kInstalador, "viejo");
    TFormQInter v;
    v.show();
    ASSERT_TRUE(Control(v, "BActualiza").isVisible());

    Control(v, "BActualiza").click();
    ASSERT_EQ(1u, cajas.Cajas().size());
    EXPECT_EQ("El instalador no es de una versi\xF3n posterior a la instalada: no se instala.",
              cajas.Cajas()[0].texto);
    BotonesActivos(v, true);
    std::string queda;
    EXPECT_TRUE(plat::LeeArchivo(e.Programa() / kInstalador, queda));
    EXPECT_EQ("viejo", queda);
    auto ftp = EscenarioActualizacion::Lineas(e.RegistroFtp());
    // The FTP log must hold no request for the installer itself, which proves that the refusal
    // comes before the transfer and not after it.
    EXPECT_EQ(ftp.end(), std::find(ftp.begin(), ftp.end(), "RETR " + kInstalador));
    EXPECT_FALSE(plat::ExisteArchivo(e.Programa() / "instalado.txt"));
}

// A download killed midway left its temporary file; the next start removes it.
TEST_F(VentanaLanzador, AlArrancarBorraLasDescargasAbandonadas)
{
    // Starting and collecting a short process gives a number that was really in use and whose
    // owner has ended. The temporary file carries that number, as in "VLV8REefG.run.tmp123_0",
    // which marks its download as abandoned.
    plat::Proceso p = plat::IniciaProceso("/bin/true", {});
    ASSERT_TRUE(p.Valido());
    const std::string abandonado = kInstalador + ".tmp" + std::to_string(p.pid) + "_0";
    plat::EsperaProceso(p);
    EscenarioActualizacion::EscribeArchivo(e.Programa() / abandonado, std::string(100000, '#'));
    EscenarioActualizacion::EscribeArchivo(e.Programa() / kInstalador, "viejo");

    // Construction alone does the cleaning, with no server configured and without showing the
    // window. The finished installer beside it has no temporary suffix and must stay.
    TFormQInter v;
    EXPECT_FALSE(plat::ExisteArchivo(e.Programa() / abandonado));
    EXPECT_TRUE(plat::ExisteArchivo(e.Programa() / kInstalador));
}

TEST_F(VentanaLanzador, DescargaRechazadaDevuelveLosBotonesYDejaElArchivoAnterior)
{
    // The signature is well made but comes from another key, so the download is refused for its
    // signer and not for damaged data.
    OfertaConInstalador(FirmaPublicada::OtraClave);
    EscenarioActualizacion::EscribeArchivo(e.Programa() / kInstalador, "viejo");
    TFormQInter v;
    v.show();
    // Keeps the offer's text so that it can be compared after the refusal: the label must return
    // to it, and the button must be enabled for another try.
    const QString oferta = Control<QLabel>(v, "LActualiza").text();

    Control(v, "BActualiza").click();
    ASSERT_EQ(1u, cajas.Cajas().size());
    EXPECT_EQ("Atenci\xF3n", cajas.Cajas()[0].titulo);
    EXPECT_EQ("La firma del instalador no es v\xE1lida: no se instala.", cajas.Cajas()[0].texto);
    BotonesActivos(v, true);
    EXPECT_TRUE(Control(v, "BActualiza").isEnabled());
    EXPECT_FALSE(Control<QProgressBar>(v, "ProgressBar1").isVisible());
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
    EXPECT_EQ(oferta, Control<QLabel>(v, "LActualiza").text());
    std::string queda;
    EXPECT_TRUE(plat::LeeArchivo(e.Programa() / kInstalador, queda));
    EXPECT_EQ("viejo", queda);
    EXPECT_TRUE(e.Temporales().empty());
    EXPECT_FALSE(plat::ExisteArchivo(e.Programa() / "instalado.txt"));
    SinCuentas(v);
}

// A full disk says so, with the file it could not write, and starts nothing.
TEST_F(VentanaLanzador, UnDiscoLlenoSeDiceConSuMotivoYNoSeArrancaNada)
{
    OfertaConInstalador(FirmaPublicada::Buena);
    EscenarioActualizacion::EscribeArchivo(e.Programa() / kInstalador, "viejo");
    TFormQInter v;
    v.show();
    // The probe answers false for the write step only, which simulates a full disk without filling
    // one; the other steps proceed normally.
    const plat::SondaDisco previa = plat::InstalaSondaDisco(
        [](plat::PasoDisco paso, const fs::path&) { return paso != plat::PasoDisco::Escritura; });
    Control(v, "BActualiza").click();
    // Removed before the first ASSERT, since a failed one leaves the test at once and the probe
    // would go on breaking writes in later tests.
    plat::InstalaSondaDisco(previa);
    ASSERT_EQ(1u, cajas.Cajas().size());
    const std::string& texto = cajas.Cajas()[0].texto;
    EXPECT_EQ(texto.rfind(
                  "No se ha podido guardar el instalador en la carpeta del programa: error al escribir ", 0),
              0u)
        << texto;
    // The file's path depends on the temporary folder, so the message is checked in two pieces:
    // its fixed beginning, and the file name with the reason.
    EXPECT_NE(texto.find(kInstalador + " (no queda espacio en el disco)."), std::string::npos) << texto;
    BotonesActivos(v, true);
    std::string queda;
    EXPECT_TRUE(plat::LeeArchivo(e.Programa() / kInstalador, queda));
    EXPECT_EQ("viejo", queda);
    EXPECT_TRUE(e.Temporales().empty());
    EXPECT_FALSE(plat::ExisteArchivo(e.Programa() / "instalado.txt"));
}

TEST_F(VentanaLanzador, CerrarDuranteLaDescargaLaInterrumpe)
{
    // The slow server and the large installer keep the transfer going long enough to close the
    // window in the middle of it.
    OfertaConInstalador(FirmaPublicada::Buena, {"--lento", "100000"}, std::string(600000, '#'));
    TFormQInter v;
    v.show();
    ASSERT_TRUE(Espera([&] { return v.isVisible(); }));
    int antesDeCerrar = 0;
    QObject::connect(&Control<QProgressBar>(v, "ProgressBar1"), &QProgressBar::valueChanged, [&](int p) {
        // Closes once, at the first progress above zero, and remembers that value; later signals
        // find it already set and do nothing.
        if (p > 0 && antesDeCerrar == 0) {
            antesDeCerrar = p;
            v.close(); // as the title bar's button would
        }
    });

    auto inicio = std::chrono::steady_clock::now();
    Control(v, "BActualiza").click();
    // The click has to return soon after the close instead of waiting for the rest of the slow
    // transfer.
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(4));
    EXPECT_GT(antesDeCerrar, 0);
    EXPECT_LT(antesDeCerrar, 100);
    EXPECT_FALSE(v.isVisible());
    EXPECT_TRUE(cajas.Cajas().empty());
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
    // Neither the final name nor a temporary file may remain, so a partial download can never be
    // taken for a complete installer.
    EXPECT_FALSE(plat::ExisteArchivo(e.Programa() / kInstalador));
    EXPECT_TRUE(e.Temporales().empty());
}

TEST_F(VentanaLanzador, ArrancaElProgramaEnLaCarpetaDelProgramaYTermina)
{
    // The script writes to a temporary name and then renames it, so once arrancado.txt exists its
    // content is complete.
    EscenarioActualizacion::EscribeArchivo(
        e.Programa() / "Tarvel", "#!/bin/sh\npwd > arrancado.tmp && mv arrancado.tmp arrancado.txt\n");
    fs::permissions(e.Programa() / "Tarvel", fs::perms::owner_all, fs::perm_options::add);
    TFormQInter v;
    // Shortens the time between starting the program and closing the launcher. The window is
    // minimized first and goes away only after this wait.
    v.FijaEsperaArranque(200);
    v.show();
    ASSERT_TRUE(Espera([&] { return v.isVisible(); }));

    Control(v, "BHorarios").click();
    EXPECT_TRUE(v.isMinimized());
    EXPECT_TRUE(cajas.Cajas().empty());
    ASSERT_TRUE(Espera([&] { return plat::ExisteArchivo(e.Programa() / "arrancado.txt"); }));
    std::string donde;
    ASSERT_TRUE(plat::LeeArchivo(e.Programa() / "arrancado.txt", donde));
    // canonical resolves symbolic links in the temporary folder's path, and the "\n" is the one
    // that pwd prints.
    EXPECT_EQ(fs::canonical(e.Programa()).string() + "\n", donde);
    EXPECT_TRUE(Espera([&] { return !v.isVisible(); }));
}

TEST_F(VentanaLanzador, ElProgramaQueFaltaSeNombraYElLanzadorSigue)
{
    // The program folder holds no Grupos, so the start fails; the window must stay open, not
    // minimized, with its buttons enabled.
    TFormQInter v;
    v.FijaEsperaArranque(100);
    v.show();
    ASSERT_TRUE(Espera([&] { return v.isVisible(); }));

    Control(v, "BGrupos").click();
    ASSERT_EQ(1u, cajas.Cajas().size());
    EXPECT_EQ("Atenci\xF3n", cajas.Cajas()[0].titulo);
    EXPECT_EQ("No se ha podido iniciar Grupos.", cajas.Cajas()[0].texto);
    EXPECT_FALSE(v.isMinimized());
    BotonesActivos(v, true);
    // The condition never holds, so this simply handles events for 300 ms, longer than the 100 ms
    // start wait. A close wrongly scheduled by the failed start would have happened by then.
    Espera([] { return false; }, 300);
    EXPECT_TRUE(v.isVisible());
}
