// The import and export wizards with a stand-in converter (a script that
// copies fixture tables into the exchange folder and reports through
// Velmora.ini), and the import and export commands of the main window.
#include "common/DuenoDetenido.h"
#include "common/EscuelaPrueba.h"
#include "common/FotoCarpeta.h"
#include "common/IdiomaSistema.h"
#include "common/ListadoFallido.h"
#include "common/ModalPrueba.h"
#include "common/NoArchivo.h"
#include "common/NodosRetenidos.h"
#include "common/ProcesoAcabado.h"
#include "common/Restaura.h"
#include "common/SoloLectura.h"
#include "common/TablasDbf.h"
#include "common/VentanaPrincipal.h"
#include "dataentry/Modulo.h"
#include "dataentry/Transferencia.h"
#include "model/Escuela.h"
#include "platform/Archivos.h"
#include "platform/Bombeo.h"
#include "platform/ErrorSistema.h"
#include "platform/Ini.h"
#include "platform/tablas/CerrojoTabla.h"
#include "shell/ui/AsistentesIntercambio.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <vector>

using namespace entrada;
using namespace modelo;

namespace fs = std::filesystem;

namespace {

// Runs the event loop until `cond` holds or `ms` passed; whether it held.
template <class F> bool EsperaA(F cond, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}
void Pausa(int ms)
{
    EsperaA([] { return false; }, ms);
}

const fs::path Script = fs::path(TV_SOURCE_DIR) / "tests/data/intercambio/convertidor.sh";

class AsistentesIntercambio : public tvtest::ConVentanaPrincipal
{
  protected:
    fs::path tablas = carpeta / "tablas";
    fs::path registro = carpeta / "registro.txt";

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConVentanaPrincipal::SetUp());
        fs::create_directories(tablas);
        plat::ArchivoIni ini(prog / "Velmora.ini");
        for (const char* n : {"TransTarvelDelphos", "TarvelIES", "TransTarvelSaga"})
            ini.EscribeCadena("Transformadores", n, Script.string());
        setenv("CONVERTIDOR_REGISTRO", registro.c_str(), 1);
        setenv("CONVERTIDOR_TABLAS", tablas.c_str(), 1);
        unsetenv("CONVERTIDOR_SIGUE");
        Listas();
    }
    void TearDown() override
    {
        for (const char* v :
             {"CONVERTIDOR_REGISTRO", "CONVERTIDOR_TABLAS", "CONVERTIDOR_RESULTADO", "CONVERTIDOR_SIGUE"})
            unsetenv(v);
        ConVentanaPrincipal::TearDown();
    }
    // The master lists and one subject line, as a converter would leave them.
    void Listas() { tvtest::EscribeTablasDeGestion(tablas); }
    int Transformado() const
    {
        return plat::ArchivoIni(prog / "Velmora.ini").LeeEntero("Transformadores", "Transformado", 99);
    }
    int Arranques() const
    {
        std::ifstream f(registro);
        int n = 0;
        for (std::string l; std::getline(f, l);)
            ++n;
        return n;
    }
    static void Elige(QWidget& w, int item)
    {
        auto* r = w.findChild<QRadioButton*>(QStringLiteral("RadioGroup1_%1").arg(item));
        ASSERT_NE(r, nullptr);
        r->setChecked(true);
    }
    static void Pulsa(QWidget& w, const char* boton)
    {
        auto* b = w.findChild<QPushButton*>(QString::fromLatin1(boton));
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible()) << boton;
        b->click();
    }
};

TEST_F(AsistentesIntercambio, ConvertidorQueTerminaBienCierraElAsistente)
{
    TFormAsistenteImportarDatos a;
    a.show();
    EXPECT_EQ(Transformado(), 0) << "page 1 resets the key";
    Elige(a, 4);
    Pulsa(a, "BSiguiente");
    EXPECT_TRUE(EsperaA([&] { return !a.isVisible(); }, 10000));
    EXPECT_EQ(a.result(), QDialog::Accepted);
    EXPECT_EQ(a.Resultado(), 4);
    EXPECT_EQ(Transformado(), 1);
    EXPECT_TRUE(plat::ExisteArchivo(qtemp / "ASIGT.DBF"));
    std::ifstream f(registro);
    std::string args;
    std::getline(f, args);
    EXPECT_EQ(args.rfind("exportar 0x", 0), 0u) << args;
    tvtest::Captura(&a, "asistente_importar.png");
}

// The key the converter reports through cannot be looked for (its file's
// folder fails to be read while the wizard waits): said once, never taken
// for "no report yet", and the wait ends as "Cerrar" ends it, the converter
// with it.
TEST_F(AsistentesIntercambio, UnaClaveQueNoSePuedeBuscarSeDiceYAcabaLaEspera)
{
    setenv("CONVERTIDOR_RESULTADO", "nunca", 1);
    // Found only by reading the folder's names.
    fs::rename(prog / "Velmora.ini", prog / "VELMORA.INI");
    TFormAsistenteImportarDatos a;
    a.show();
    Elige(a, 4);
    Pulsa(a, "BSiguiente");
    ASSERT_TRUE(a.ProcesoDelConvertidor().Valido());
    caja->Limpia();
    const tvtest::ListadoFallido listado(1, prog);
    EXPECT_TRUE(EsperaA([&] { return !a.isVisible(); }, 10000));
    ASSERT_EQ(caja->Cajas().size(), 1u);
    EXPECT_EQ(caja->Cajas()[0].texto,
              "No se puede leer la carpeta " + prog.string() + ": error de entrada/salida en el disco.");
    EXPECT_EQ(a.result(), QDialog::Rejected);
    EXPECT_EQ(a.Resultado(), -1);
    EXPECT_FALSE(a.ProcesoDelConvertidor().Valido());
}

TEST_F(AsistentesIntercambio, ConvertidorQueSigueVivoSeTerminaTrasAvisar)
{
    setenv("CONVERTIDOR_SIGUE", "1", 1);
    TFormAsistenteImportarDatos a;
    a.show();
    Elige(a, 4);
    Pulsa(a, "BSiguiente");
    EXPECT_TRUE(EsperaA([&] { return !a.isVisible(); }, 20000));
    EXPECT_FALSE(a.ProcesoDelConvertidor().Valido());
    EXPECT_EQ(a.Resultado(), 4);
}

TEST_F(AsistentesIntercambio, CerrarYAnteriorDetienenElConvertidor)
{
    setenv("CONVERTIDOR_RESULTADO", "nunca", 1);
    {
        TFormAsistenteImportarDatos a;
        a.show();
        Elige(a, 7);
        Pulsa(a, "BSiguiente");
        ASSERT_TRUE(EsperaA([&] { return Arranques() == 1; }, 5000));
        EXPECT_TRUE(a.ProcesoDelConvertidor().Valido());
        Pulsa(a, "BAnterior");
        EXPECT_FALSE(a.ProcesoDelConvertidor().Valido());
        EXPECT_EQ(a.Pagina(), 1);
        // Next starts a new one after the key went back to 0.
        EXPECT_EQ(Transformado(), 0);
        Pulsa(a, "BSiguiente");
        ASSERT_TRUE(EsperaA([&] { return Arranques() == 2; }, 5000));
        Pausa(400);
        EXPECT_TRUE(a.isVisible()) << "still waiting";
        Pulsa(a, "BCerrar");
        EXPECT_FALSE(a.isVisible());
        EXPECT_EQ(a.Resultado(), -1);
        EXPECT_FALSE(a.ProcesoDelConvertidor().Valido());
    }
    // "IES 2000" keeps its choice: its tables are read after "Cerrar" too.
    TFormAsistenteImportarDatos ies;
    ies.show();
    Elige(ies, 6);
    Pulsa(ies, "BSiguiente");
    Pulsa(ies, "BCerrar");
    EXPECT_EQ(ies.Resultado(), 6);
}

// A converter that ignores the request to end is killed after a short grace:
// "Cerrar", "Anterior" and closing the window each come back and leave no
// process behind.
TEST_F(AsistentesIntercambio, ConvertidorQueIgnoraElFinNoBloqueaElAsistente)
{
    const fs::path terco = carpeta / "terco.sh";
    std::ofstream(terco)
        << "#!/bin/sh\ntrap '' TERM\necho \"$*\" >> \"$CONVERTIDOR_REGISTRO\"\nexec sleep 300\n";
    fs::permissions(terco, fs::perms::owner_all);
    plat::ArchivoIni(prog / "Velmora.ini")
        .EscribeCadena("Transformadores", "TransTarvelSauce", terco.string());
    const char* const formas[] = {"BCerrar", "BAnterior", "cierre"};
    int arranques = 0;
    for (const char* forma : formas) {
        SCOPED_TRACE(forma);
        pid_t pid = -1;
        {
            TFormAsistenteImportarDatos a;
            a.show();
            Elige(a, 8);
            Pulsa(a, "BSiguiente");
            ASSERT_TRUE(EsperaA([&] { return Arranques() == arranques + 1; }, 5000));
            ++arranques;
            // Its trap is set once it has noted its start.
            ASSERT_TRUE(a.ProcesoDelConvertidor().Valido());
            pid = a.ProcesoDelConvertidor().pid;
            if (std::string(forma) != "cierre") Pulsa(a, forma);
            if (std::string(forma) != "cierre") {
                EXPECT_FALSE(a.ProcesoDelConvertidor().Valido());
            }
        }
        int estado = 0;
        errno = 0;
        EXPECT_EQ(::waitpid(pid, &estado, WNOHANG), -1) << "left running or unreaped";
        EXPECT_EQ(errno, ECHILD);
    }
}

// A converter that leaves a writer of its own running and exits, after it
// reported or without a word: the writer ends with it, so nothing goes on
// writing the exchange tables once the wizard has moved on (or while it
// still waits for a report that will not come).
TEST_F(AsistentesIntercambio, ElEscritorQueDejaElConvertidorAcabaConEl)
{
    const fs::path script = carpeta / "deja-escritor.sh", escrito = carpeta / "escrito.txt",
                   escritor = carpeta / "escritor.pid";
    std::ofstream(script)
        << "#!/bin/sh\n"
           "echo \"$*\" >> \"$CONVERTIDOR_REGISTRO\"\n"
           "( while :; do echo x >> \"$ESCRITO\"; sleep 0.05; done ) &\n"
           "echo $! > \"$ESCRITOR\"\n"
           "[ \"$AVISA\" = 1 ] && sed -i \"s/^Transformado=.*/Transformado=1\\r/\" Velmora.ini\n"
           "exit 0\n";
    fs::permissions(script, fs::perms::owner_all);
    plat::ArchivoIni(prog / "Velmora.ini")
        .EscribeCadena("Transformadores", "TransTarvelSeneca", script.string());
    setenv("ESCRITO", escrito.c_str(), 1);
    setenv("ESCRITOR", escritor.c_str(), 1);
    tvtest::AlSalir entorno([] {
        for (const char* v : {"ESCRITO", "ESCRITOR", "AVISA"})
            unsetenv(v);
    });
    for (bool avisa : {true, false}) {
        SCOPED_TRACE(avisa ? "reports" : "says nothing");
        setenv("AVISA", avisa ? "1" : "0", 1);
        fs::remove(escritor);
        TFormAsistenteImportarDatos a;
        a.show();
        Elige(a, 9); // Séneca
        Pulsa(a, "BSiguiente");
        ASSERT_TRUE(EsperaA([&] { return fs::exists(escritor) && fs::file_size(escritor) > 0; }, 5000));
        const pid_t pid = std::stoi([&] {
            std::ifstream f(escritor);
            std::string l;
            std::getline(f, l);
            return l;
        }());
        EXPECT_TRUE(EsperaA([&] { return tvtest::Acabado(pid); }, 8000)) << "the writer still runs";
        if (!tvtest::Acabado(pid)) ::kill(pid, SIGKILL);
        const auto tam = fs::file_size(escrito);
        Pausa(300);
        EXPECT_EQ(fs::file_size(escrito), tam) << "something still writes";
        if (avisa) {
            EXPECT_TRUE(EsperaA([&] { return !a.isVisible(); }, 5000));
            EXPECT_EQ(a.result(), QDialog::Accepted);
        } else {
            EXPECT_TRUE(a.isVisible()) << "still waiting for the report";
            Pulsa(a, "BCerrar");
        }
        if (HasFailure()) return;
    }
}

TEST_F(AsistentesIntercambio, ExportarSinEleccionEsperaHastaCerrar)
{
    TFormAsistenteExportar a;
    a.show();
    Pulsa(a, "BSiguiente");
    Pausa(600);
    EXPECT_TRUE(a.isVisible());
    EXPECT_EQ(Arranques(), 0);
    tvtest::Captura(&a, "asistente_exportar.png");
    Pulsa(a, "BCerrar");
    EXPECT_FALSE(a.isVisible());
}

TEST_F(AsistentesIntercambio, SinProgramaConfiguradoAvisaYEspera)
{
    TFormAsistenteImportarDatos a;
    a.show();
    Elige(a, 12); // DAE: no key in Velmora.ini
    Pulsa(a, "BSiguiente");
    ASSERT_FALSE(caja->Cajas().empty());
    EXPECT_NE(caja->Cajas().back().texto.find("TransTarvelDAE"), std::string::npos);
    // A converter run by hand still ends the wait.
    plat::ArchivoIni(prog / "Velmora.ini").EscribeEntero("Transformadores", "Transformado", 1);
    EXPECT_TRUE(EsperaA([&] { return !a.isVisible(); }, 5000));
    EXPECT_EQ(a.Resultado(), 12);
}

// "Ayuda" of both wizards opens the help as every other "Ayuda" does: the
// box without a help folder, the start page in the browser with one; the
// wizard stays on its page.
TEST_F(AsistentesIntercambio, AyudaDeCadaAsistenteAbreLaPaginaOAvisa)
{
    CreaVentana();
    std::vector<std::string> urls;
    Fabricas().AbreNavegador = [&urls](const std::string& url) {
        urls.push_back(url);
        return true;
    };
    const auto prueba = [&](TAsistenteIntercambio& a, int contexto) {
        fs::remove_all(prog / "ayuda");
        urls.clear();
        caja->Limpia();
        a.show();
        EXPECT_EQ(a.findChild<QPushButton*>(QStringLiteral("BAyuda"))->property("HelpContext").toInt(),
                  contexto);
        Pulsa(a, "BAyuda");
        ASSERT_EQ(caja->Cajas().size(), 1u);
        EXPECT_EQ(caja->Cajas()[0].texto, "No hay ayuda instalada.");
        EXPECT_TRUE(urls.empty());

        fs::create_directories(prog / "ayuda");
        std::ofstream(prog / "ayuda" / "index.html") << "<html></html>";
        caja->Limpia();
        Pulsa(a, "BAyuda");
        ASSERT_EQ(urls.size(), 1u);
        EXPECT_NE(urls[0].find("ayuda/index.html"), std::string::npos) << urls[0];
        EXPECT_TRUE(caja->Cajas().empty());
        EXPECT_TRUE(a.isVisible());
        EXPECT_EQ(a.Pagina(), 1);
        EXPECT_EQ(Arranques(), 0);
    };
    {
        SCOPED_TRACE("importar");
        TFormAsistenteImportarDatos a;
        prueba(a, 10048);
    }
    {
        SCOPED_TRACE("exportar");
        TFormAsistenteExportar a;
        prueba(a, 10050);
    }
}

// ---- the commands ----

class ComandosIntercambio : public AsistentesIntercambio
{
  protected:
    QWidget* datos = nullptr;
    int soluciones = 0;
    void Arranca()
    {
        Fabricas().MarcoDatos = [&](TMainForm&, QWidget* panel, int modo) {
            // As the real frame: mode 0 writes the model into the work
            // tables, mode 1 reads them into the model.
            if (modo == 1 && DataMod) LeeTablas(*DataMod);
            if (modo == 0 && DataMod) {
                EscribeNomAsig(*DataMod);
                EscribeProfes(*DataMod);
                EscribeGrupos(*DataMod);
                EscribeAulas(*DataMod);
                EscribeAsig(*DataMod);
            }
            return tvtest::SinPuerta{datos = new QWidget(panel)};
        };
        Fabricas().MarcoSoluc = [&](TMainForm&, QWidget* panel, int) {
            ++soluciones;
            return tvtest::SinPuerta{new QWidget(panel)};
        };
        CreaVentana();
        w->show();
    }
    // The test school saved to a data file and opened as the user would.
    const fs::path ruta = carpeta / "Escuela.DAT";
    void AbreEscuela()
    {
        tvtest::CreaEscuelaPrueba();
        ASSERT_EQ(1, entorno::SalvarArchivoDatos(ruta.string()));
        Fabricas().DialogoAbrir = [&](TMainForm&, const std::string&, const std::string&) {
            return ruta.string();
        };
        w->Archivo().Abre();
    }
    // The management system's tables and the organiser's, with one
    // connection for the import to renumber in CONEX.
    void TablasDelOrganizador()
    {
        using namespace tvtest;
        for (const auto& e : fs::directory_iterator(tablas))
            fs::copy_file(e.path(), qtemp / e.path().filename());
        std::vector<plat::DefCampo> tipo = {CampoC("TNCG", 11), CampoC("TNC", 9)};
        for (const char* raiz : {"ASIG", "DIV", "CON"})
            for (int n = 1; n <= 20; ++n)
                tipo.push_back(CampoC(raiz + std::to_string(n), 4));
        EscribeTablaDbf(qtemp / "TIPGRUP.DBF", tipo, {{"DESO1A", "DESO1", "MAT"}});
        EscribeTablaDbf(qtemp / "CONEX.DBF", {CampoC("TNCCON", 12), CampoN("NCON")}, {{"DESO1C1", "0"}});
        EscribeTablaDbf(qtemp / "ASIGCURT.DBF",
                        {CampoC("NIVEL", 5), CampoC("CURSO", 3), CampoC("ASIG", 4), CampoN("HORAS")},
                        {{"ESO", "1", "MAT", "4"}});
    }
    // "Exportar", counting the wizards it opens (each closed at once). The
    // watch lasts only while the command runs: one left waiting would close
    // the next test's first window.
    int ExportaContandoAsistentes()
    {
        int asistentes = 0;
        QTimer cierra;
        cierra.setInterval(5);
        QObject::connect(&cierra, &QTimer::timeout, [&] {
            if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible()) {
                ++asistentes;
                Pulsa(*m, "BCerrar");
            }
        });
        cierra.start();
        w->Item(ItemMenu::MExportar).trigger();
        return asistentes;
    }
    void ImportaItem(int item, bool cerrar = false)
    {
        tvtest::AlAparecerModal([item, cerrar](QWidget* m) {
            Elige(*m, item);
            Pulsa(*m, cerrar ? "BCerrar" : "BSiguiente");
        });
        w->Item(ItemMenu::MImportarDatos0).trigger();
    }
};

TEST_F(ComandosIntercambio, ImportarItem0AbreLosMarcos)
{
    Arranca();
    for (const auto& e : fs::directory_iterator(tablas))
        fs::copy_file(e.path(), qtemp / e.path().filename());
    ImportaItem(0);
    EXPECT_EQ(Escuela().NumLineasAsig, 1);
    EXPECT_EQ(Escuela().NumGrupos, 1);
    EXPECT_STREQ(Escuela().Profes[0].ABREV, "P1");
    EXPECT_NE(datos, nullptr);
    EXPECT_EQ(soluciones, 1) << "the sessions were built";
    EXPECT_EQ(Escuela().DatosModificados, 1);
    EXPECT_EQ(Escuela().ImpedirCambiarNombres, 1);
    EXPECT_EQ(NombreArchivoDatos, "anonimo");
    EXPECT_TRUE(w->Item(ItemMenu::MExportar).isEnabled());
}

TEST_F(ComandosIntercambio, ConvertidorFallidoOTablaMalaDejanLosDatos)
{
    Arranca();
    ASSERT_NO_FATAL_FAILURE(AbreEscuela());
    const int lineas = Escuela().NumLineasAsig;
    ASSERT_GT(lineas, 1);

    setenv("CONVERTIDOR_RESULTADO", "-1", 1);
    ImportaItem(4);
    EXPECT_EQ(Escuela().NumLineasAsig, lineas);
    EXPECT_EQ(RutaArchivoDatos, ruta.string());

    ImportaItem(0, true); // "Cerrar"
    EXPECT_EQ(Escuela().NumLineasAsig, lineas);

    tvtest::EscribeTablaDbf(qtemp / "ASIGT.DBF",
                            {tvtest::CampoC("CASIG", 4), tvtest::CampoC("CPROF", 4),
                             tvtest::CampoC("CGRUP", 4), tvtest::CampoC("CAULA", 4),
                             tvtest::CampoC("HORAS", 4), tvtest::CampoC("SESIONES", 4)},
                            {{"MAT", "P1", "1A", "A1", "tres", "1"}});
    ImportaItem(0);
    EXPECT_EQ(Escuela().NumLineasAsig, lineas);
    EXPECT_EQ(RutaArchivoDatos, ruta.string());
    ASSERT_FALSE(caja->Cajas().empty());
    EXPECT_NE(caja->Cajas().back().texto.find("ASIGT"), std::string::npos);
}

// An import whose tables cannot be written (a full disk) brings back the
// data set that was open, with its frames, and says which table failed; the
// frame never opens on a half-written import.
TEST_F(ComandosIntercambio, ImportacionQueNoSePuedeEscribirDejaLosDatos)
{
    Arranca();
    ASSERT_NO_FATAL_FAILURE(AbreEscuela());
    const int lineas = Escuela().NumLineasAsig, profes = Escuela().NumProfes;
    for (const auto& e : fs::directory_iterator(tablas))
        fs::copy_file(e.path(), qtemp / e.path().filename());
    // The disk fills up right after the general parameters are given.
    int fallos = 0;
    Fabricas().ParametrosGenerales = [&](TMainForm&) {
        plat::InstalaSondaDisco([&](plat::PasoDisco, const fs::path&) { return fallos++ > 0; });
        return 1;
    };
    std::vector<int> modos;
    const auto marco = Fabricas().MarcoDatos;
    Fabricas().MarcoDatos = [&](TMainForm& v, QWidget* panel, int modo) {
        modos.push_back(modo);
        return marco(v, panel, modo);
    };
    ImportaItem(0);
    plat::InstalaSondaDisco({});
    EXPECT_EQ(fallos > 1, true) << "the import wrote nothing";
    EXPECT_EQ(modos, std::vector<int>{0}) << "the old data set's frame, written from the model";
    EXPECT_EQ(Escuela().NumLineasAsig, lineas);
    EXPECT_EQ(Escuela().NumProfes, profes);
    EXPECT_EQ(RutaArchivoDatos, ruta.string());
    EXPECT_EQ(Escuela().DatosModificados, 0);
    EXPECT_EQ(Escuela().HayDatos, 1);
    EXPECT_EQ(tvtest::LeeFilasDbf(plat::BuscaEnCarpeta(prog, "Prof.dbf")).size(),
              static_cast<size_t>(profes));
    ASSERT_FALSE(caja->Cajas().empty());
    EXPECT_NE(caja->Cajas().back().texto.find("tabla"), std::string::npos) << caja->Cajas().back().texto;
    for (const auto& e : fs::directory_iterator(prog))
        EXPECT_EQ(e.path().filename().string().find("tmp"), std::string::npos) << e.path();
}

// An exchange folder that cannot be written (a read-only disk): the start
// says nothing (the scratch tables are made in place); the import of the
// organiser's tables, which renumbers CONEX there, and the export say so
// before any question or wizard, and change nothing.
TEST_F(ComandosIntercambio, CarpetaDeIntercambioDeSoloLectura)
{
    using namespace tvtest;
    TablasDelOrganizador();
    const FotoCarpeta antes = Fotografia(qtemp);
    const plat::SondaDisco previa =
        plat::InstalaSondaDisco([&](plat::PasoDisco, const fs::path& a) { return a.parent_path() != qtemp; });
    AlSalir quitaSonda([&] { plat::InstalaSondaDisco(previa); });

    Arranca();
    for (const plat::CajaMensaje& m : caja->Cajas())
        ADD_FAILURE() << "at start: " << m.texto;
    ASSERT_NO_FATAL_FAILURE(AbreEscuela());
    const int lineas = Escuela().NumLineasAsig;
    int preguntas = 0;
    Fabricas().ParametrosGenerales = [&](TMainForm&) {
        ++preguntas;
        return 1;
    };
    caja->Limpia();
    ImportaItem(2);
    EXPECT_EQ(preguntas, 0) << "the general parameters were asked for";
    EXPECT_EQ(Escuela().NumLineasAsig, lineas);
    EXPECT_EQ(RutaArchivoDatos, ruta.string());

    ASSERT_TRUE(w->Item(ItemMenu::MExportar).isEnabled());
    EXPECT_EQ(ExportaContandoAsistentes(), 0);
    EXPECT_FALSE(fs::exists(prog / "Export")) << "half an export";

    ASSERT_EQ(caja->Cajas().size(), 2u);
    for (const plat::CajaMensaje& m : caja->Cajas())
        EXPECT_EQ(m.texto.rfind(
                      "No se pueden escribir las tablas de la carpeta de intercambio " + qtemp.string(), 0),
                  0u)
            << m.texto;
    EXPECT_EQ(Fotografia(qtemp), antes);
}

// The same on a folder the system itself refuses to write, under each
// language a machine may have: "Importar Datos" > "Organizador de grupos" >
// "Siguiente" and "Exportar" give the system's reason in Spanish.
TEST_F(ComandosIntercambio, CarpetaDeIntercambioDeSoloLecturaSeDiceEnCastellano)
{
    TablasDelOrganizador();
    tvtest::SoloLectura ro(qtemp);
    if (ro.Error() == 0) GTEST_SKIP() << "nothing here stops a write";
    const std::string aviso = "No se pueden escribir las tablas de la carpeta de intercambio " +
                              qtemp.string() + ": " + plat::TextoErrorSistema(ro.Error()) + ".";
    Arranca();
    for (const plat::CajaMensaje& m : caja->Cajas())
        ADD_FAILURE() << "at start: " << m.texto;
    ASSERT_NO_FATAL_FAILURE(AbreEscuela());
    Fabricas().ParametrosGenerales = [&](TMainForm&) { return 1; };
    int asistentes = 0;
    for (const char* lang : tvtest::kLangs) {
        tvtest::ConLang l(lang);
        SCOPED_TRACE(lang);
        caja->Limpia();
        ImportaItem(2);
        asistentes += ExportaContandoAsistentes();
        ASSERT_EQ(caja->Cajas().size(), 2u) << (caja->Cajas().empty() ? "" : caja->Cajas()[0].texto);
        EXPECT_EQ(caja->Cajas()[0].texto,
                  aviso + "\nNo se ha importado nada: los datos siguen como estaban.");
        EXPECT_EQ(caja->Cajas()[1].texto, aviso);
        for (const plat::CajaMensaje& m : caja->Cajas())
            EXPECT_EQ(tvtest::TextoIngles(m.texto), "") << m.texto;
    }
    EXPECT_EQ(asistentes, 0);
}

// "Exportar" while another program that holds a work table's lock is
// stopped: the window is not frozen; after a bounded wait a message says
// another program is using the table and nothing was changed, and once that
// program is gone the same command exports.
TEST_F(ComandosIntercambio, ExportarConUnaTablaRetenidaLoDiceYLuegoExporta)
{
    Arranca();
    for (const auto& e : fs::directory_iterator(tablas))
        if (e.path().filename() != "ASIGT.DBF") fs::copy_file(e.path(), qtemp / e.path().filename());
    ASSERT_NO_FATAL_FAILURE(AbreEscuela());
    auto espera = tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(300));
    int bombeos = 0;
    auto bomba = tvtest::Instalado(plat::InstalaBombaEspera, plat::FuncionBomba([&] {
                                       ++bombeos;
                                       QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                   }));
    auto exporta = [&] {
        tvtest::AlAparecerModal([](QWidget* m) {
            Elige(*m, 0);
            Pulsa(*m, "BSiguiente");
        });
        w->Item(ItemMenu::MExportar).trigger();
    };
    const tvtest::FotoCarpeta antes = tvtest::Fotografia(qtemp);
    {
        tvtest::DuenoDetenido dueno(plat::BuscaEnCarpeta(prog, "Prof.dbf"));
        ASSERT_TRUE(dueno.Detenido());
        caja->Limpia();
        exporta();
        ASSERT_EQ(caja->Cajas().size(), 1u);
        const std::string& texto = caja->Cajas()[0].texto;
        // The table held is the program folder's, named where it is.
        EXPECT_NE(texto.find(plat::BuscaEnCarpeta(prog, "Prof.dbf").string()), std::string::npos) << texto;
        EXPECT_EQ(texto.find("Export/Prof.dbf"), std::string::npos) << texto;
        EXPECT_NE(texto.find("la est\xE1 usando otro programa"), std::string::npos) << texto;
        EXPECT_NE(texto.find("no se ha cambiado nada"), std::string::npos) << texto;
        EXPECT_GT(bombeos, 0);
        EXPECT_FALSE(plat::ExisteArchivo(plat::BuscaEnCarpeta(prog / "Export", "Soluc.dbf")));
        EXPECT_EQ(tvtest::Fotografia(qtemp), antes);
    }
    caja->Limpia();
    exporta();
    for (const plat::CajaMensaje& m : caja->Cajas())
        ADD_FAILURE() << m.texto;
    EXPECT_TRUE(plat::ExisteArchivo(plat::BuscaEnCarpeta(prog / "Export", "Soluc.dbf")));
    EXPECT_TRUE(plat::ExisteArchivo(plat::BuscaEnCarpeta(qtemp, "SOLUC.DBF")));
}

// "Exportar" while another program keeps the exchange folder's solution
// table: it says so and changes nothing in either folder; Export's tables,
// which the export writes before it reaches the exchange folder's, keep
// their bytes and inodes too. Once that program is gone both are written.
TEST_F(ComandosIntercambio, ExportarConUnaTablaDeIntercambioRetenidaNoCambiaNingunaCarpeta)
{
    Arranca();
    for (const auto& e : fs::directory_iterator(tablas))
        if (e.path().filename() != "ASIGT.DBF") fs::copy_file(e.path(), qtemp / e.path().filename());
    ASSERT_NO_FATAL_FAILURE(AbreEscuela());
    ASSERT_EQ(ExportaContandoAsistentes(), 1);
    const fs::path soluc = plat::BuscaEnCarpeta(qtemp, "SOLUC.DBF");
    ASSERT_TRUE(plat::ExisteArchivo(soluc));
    ASSERT_TRUE(plat::ExisteArchivo(plat::BuscaEnCarpeta(prog / "Export", "Prof.dbf")));
    auto espera = tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(300));
    {
        tvtest::DuenoDetenido dueno(soluc);
        ASSERT_TRUE(dueno.Detenido());
        const auto antes = tvtest::HuellaCarpetas({prog, qtemp});
        caja->Limpia();
        EXPECT_EQ(ExportaContandoAsistentes(), 0);
        ASSERT_EQ(caja->Cajas().size(), 1u);
        EXPECT_EQ(caja->Cajas()[0].texto, "No se puede sustituir la tabla SOLUC (" + soluc.string() +
                                              "): " + plat::TextoCerrojoOcupado());
        EXPECT_TRUE(tvtest::HuellaCarpetas({prog, qtemp}) == antes);
    }
    const auto antes = tvtest::HuellaCarpetas({prog, qtemp});
    const std::vector<fs::path> rehechas = {soluc, plat::BuscaEnCarpeta(prog / "Export", "Prof.dbf")};
    const tvtest::NodosRetenidos viejas(rehechas);
    caja->Limpia();
    EXPECT_EQ(ExportaContandoAsistentes(), 1);
    for (const plat::CajaMensaje& m : caja->Cajas())
        ADD_FAILURE() << m.texto;
    const auto despues = tvtest::HuellaCarpetas({prog, qtemp});
    for (const fs::path& t : rehechas)
        EXPECT_NE(despues.at(t.string()).first, antes.at(t.string()).first) << t;
}

// "Exportar" and "Importar Datos" when the exchange folder's names cannot be
// read as a table is looked for there (once, EIO): said with the folder and
// the reason, no wizard, nothing written in the program folder (no Export
// made), the exchange folder or the open school.
TEST_F(ComandosIntercambio, UnaCarpetaDeIntercambioQueNoSePuedeLeerLoDiceYNoCambiaNada)
{
    Arranca();
    for (const auto& e : fs::directory_iterator(tablas))
        fs::copy_file(e.path(), qtemp / e.path().filename());
    ASSERT_NO_FATAL_FAILURE(AbreEscuela());
    const std::string imagen = entorno::ImagenArchivoDatos();
    const std::string mensaje =
        "No se puede leer la carpeta " + qtemp.string() + ": error de entrada/salida en el disco.";
    // The wizard's own key aside (its first page resets it).
    const auto huella = [&] {
        auto h = tvtest::HuellaCarpetas({prog, qtemp});
        h.erase((prog / "Velmora.ini").string());
        return h;
    };
    const auto antes = huella();
    {
        const tvtest::ListadoFallido listado(1, qtemp);
        caja->Limpia();
        EXPECT_EQ(ExportaContandoAsistentes(), 0);
        ASSERT_EQ(caja->Cajas().size(), 1u);
        EXPECT_EQ(caja->Cajas()[0].texto, mensaje);
        EXPECT_FALSE(fs::exists(prog / "Export"));
        EXPECT_TRUE(huella() == antes);
    }
    {
        const tvtest::ListadoFallido listado(1, qtemp);
        caja->Limpia();
        ImportaItem(0);
        ASSERT_EQ(caja->Cajas().size(), 1u);
        // Said before the open school gives way: nothing to bring back.
        EXPECT_EQ(caja->Cajas()[0].texto, mensaje);
        EXPECT_EQ(entorno::ImagenArchivoDatos(), imagen);
        EXPECT_EQ(RutaArchivoDatos, ruta.string());
        EXPECT_TRUE(huella() == antes);
    }
}

// An import of nothing through the wizard, for each routine: the folder it
// reads missing or holding none of the tables it reads, and the older
// layout's Import as the program's start leaves it (its tables without a
// row). The message names the folder before anything is asked; the open
// school (its name, file and data) stays as it was.
TEST_F(ComandosIntercambio, ImportarDeUnaCarpetaSinNadaLoDiceYDejaLaEscuela)
{
    Arranca();
    ASSERT_NO_FATAL_FAILURE(AbreEscuela());
    int preguntas = 0;
    Fabricas().ParametrosGenerales = [&](TMainForm&) {
        ++preguntas;
        return 1;
    };
    const std::string nombre = NombreArchivoDatos, imagen = entorno::ImagenArchivoDatos();
    std::string archivo;
    ASSERT_TRUE(plat::LeeArchivo(ruta, archivo));
    const QWidget* marco = datos;
    const fs::path import = plat::BuscaEnCarpeta(prog, "Import");
    const fs::path importInicial = carpeta / "import-inicial";
    fs::copy(import, importInicial, fs::copy_options::recursive);

    enum class Estado { Falta, SinTablas, ComoAlArrancar };
    struct Caso
    {
        int item;
        Estado estado;
        std::string mensaje;
    };
    const std::string ninguna = " no contiene ninguna de las tablas que se importan (",
                      buscadas = ", donde se buscan las tablas que se importan (";
    const std::string q = qtemp.string(), i = import.string();
    const std::vector<Caso> casos = {
        {0, Estado::Falta,
         "No existe la carpeta de intercambio " + q + buscadas +
             "AsigNomt, GRUPOST, proft, AULAT, ASIGT, DIASHORAST)."},
        {0, Estado::SinTablas,
         "La carpeta de intercambio " + q + ninguna + "AsigNomt, GRUPOST, proft, AULAT, ASIGT, DIASHORAST)."},
        {2, Estado::Falta,
         "No existe la carpeta de intercambio " + q + buscadas +
             "AsigNomt, GRUPOST, proft, AULAT, TIPGRUP)."},
        {2, Estado::SinTablas,
         "La carpeta de intercambio " + q + ninguna + "AsigNomt, GRUPOST, proft, AULAT, TIPGRUP)."},
        {1, Estado::Falta,
         "No existe la carpeta de importaci\xF3n " + i + buscadas + "ASIG, NOMASG, GRUP, PROF, aula)."},
        {1, Estado::SinTablas,
         "La carpeta de importaci\xF3n " + i + ninguna + "ASIG, NOMASG, GRUP, PROF, aula)."},
        {1, Estado::ComoAlArrancar,
         "Las tablas que se importan de la carpeta de importaci\xF3n " + i +
             " (ASIG, NOMASG, GRUP, PROF, aula) est\xE1n vac\xED"
             "as: no hay nada que "
             "importar."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE("caso " + std::to_string(&c - casos.data()));
        const fs::path lugar = c.item == 1 ? import : qtemp;
        fs::remove_all(lugar);
        if (c.estado == Estado::SinTablas) {
            fs::create_directories(lugar);
            plat::EscribeArchivoAtomico(lugar / "notas.txt", "del usuario", plat::Enlace::Reemplaza);
            // Read only beside TIPGRUP: no import on its own.
            if (c.item != 1)
                tvtest::EscribeTablaDbf(lugar / "CONEX.DBF",
                                        {tvtest::CampoC("TNCCON", 12), tvtest::CampoN("NCON")},
                                        {{"DESO1C1", "1"}});
        } else if (c.estado == Estado::ComoAlArrancar) {
            fs::copy(importInicial, import, fs::copy_options::recursive);
        }
        caja->Limpia();
        ImportaItem(c.item);
        ASSERT_EQ(caja->Cajas().size(), 1u);
        EXPECT_EQ(caja->Cajas()[0].tipo, plat::TipoMensaje::Error);
        EXPECT_EQ(caja->Cajas()[0].texto, c.mensaje);
        EXPECT_EQ(preguntas, 0) << "the general parameters were asked for";
        EXPECT_EQ(NombreArchivoDatos, nombre);
        EXPECT_EQ(RutaArchivoDatos, ruta.string());
        EXPECT_EQ(entorno::ImagenArchivoDatos(), imagen);
        EXPECT_EQ(Escuela().DatosModificados, 0);
        EXPECT_EQ(datos, marco) << "the data frame was made again";
        std::string ahora;
        EXPECT_TRUE(plat::LeeArchivo(ruta, ahora));
        EXPECT_EQ(ahora, archivo);
        if (HasFailure()) break;
    }
}

// "Exportar" with a pipe where an exchange table is: named as no file before
// anything is written, the program folder's Export included, and never
// waited on.
TEST_F(ComandosIntercambio, ExportarConUnaTuberiaEnLugarDeUnaTablaLaNombraSinEscribirNada)
{
    for (const auto& e : fs::directory_iterator(tablas))
        fs::copy_file(e.path(), qtemp / e.path().filename());
    const fs::path tuberia = qtemp / "PROFT.DBF";
    ASSERT_TRUE(tvtest::PonNoArchivo(tuberia, tvtest::NoArchivo::Tuberia));
    Arranca();
    ASSERT_NO_FATAL_FAILURE(AbreEscuela());
    caja->Limpia();
    const tvtest::FotoCarpeta antes = tvtest::Fotografia(qtemp);
    tvtest::DesatascaTuberias desatasca({tuberia});
    ASSERT_TRUE(w->Item(ItemMenu::MExportar).isEnabled());
    EXPECT_EQ(ExportaContandoAsistentes(), 0);
    EXPECT_FALSE(desatasca.Esperado());
    ASSERT_EQ(caja->Cajas().size(), 1u);
    EXPECT_EQ(caja->Cajas()[0].texto, "La tabla proft (" + tuberia.string() +
                                          ") no es un archivo, sino una tuber\xED"
                                          "a.");
    EXPECT_FALSE(fs::exists(prog / "Export")) << "half an export";
    EXPECT_EQ(tvtest::Fotografia(qtemp), antes);
}

// Without the exchange folder the export says where it looked, a name out of
// plain letters as the windows show it.
TEST_F(ComandosIntercambio, ExportarSinCarpetaDeIntercambioLaNombra)
{
    const fs::path q = carpeta / "Intercambio a\xC3\xB1o";
    setenv("QTEMP", q.c_str(), 1);
    Arranca();
    ASSERT_NO_FATAL_FAILURE(AbreEscuela());
    caja->Limpia();
    ASSERT_TRUE(w->Item(ItemMenu::MExportar).isEnabled());
    EXPECT_EQ(ExportaContandoAsistentes(), 1);
    ASSERT_EQ(caja->Cajas().size(), 1u);
    EXPECT_EQ(caja->Cajas()[0].texto.rfind("No existe la carpeta de intercambio " +
                                               (carpeta / "Intercambio a").string() + "\xF1o: ",
                                           0),
              0u)
        << caja->Cajas()[0].texto;
}

TEST_F(ComandosIntercambio, ExportarYVolverAImportar)
{
    Arranca();
    for (const auto& e : fs::directory_iterator(tablas))
        if (e.path().filename() != "ASIGT.DBF") fs::copy_file(e.path(), qtemp / e.path().filename());
    ASSERT_NO_FATAL_FAILURE(AbreEscuela());
    const int grupos = Escuela().NumGrupos, profes = Escuela().NumProfes, aulas = Escuela().NumAulas,
              nombres = Escuela().NumNomAsig;
    tvtest::AlAparecerModal([](QWidget* m) {
        Elige(*m, 0);
        Pulsa(*m, "BSiguiente");
    });
    w->Item(ItemMenu::MExportar).trigger();
    EXPECT_TRUE(plat::ExisteArchivo(plat::BuscaEnCarpeta(prog / "Export", "Soluc.dbf")));
    EXPECT_TRUE(plat::ExisteArchivo(plat::BuscaEnCarpeta(qtemp, "SOLUC.DBF")));
    // The master lists now hold what was there and the school's own.
    Escuela().DatosModificados = 0;
    ImportaItem(0);
    EXPECT_EQ(Escuela().NumGrupos, grupos);
    EXPECT_EQ(Escuela().NumProfes, profes);
    EXPECT_EQ(Escuela().NumAulas, aulas);
    EXPECT_EQ(Escuela().NumNomAsig, nombres);
    EXPECT_STREQ(Escuela().Grupos[0].ABREV, "1A");
    EXPECT_STREQ(Escuela().Grupos[2].ABREV, "2A");
    EXPECT_STREQ(Escuela().Aulas[3].ABREV, "GIM");
}

} // namespace
