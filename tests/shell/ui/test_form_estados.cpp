// Saved states: the save command and the dialog that lists, restores and
// deletes them.
#include "shell/ui/FormEstados.h"

#include "common/CarpetaTemporal.h"
#include "common/ControlDeVentana.h"
#include "common/EscuelaPrueba.h"
#include "common/FalloEnDisco.h"
#include "common/ModalPrueba.h"
#include "common/ProgramaConIdioma.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "platform/qt/TextoQt.h"
#include "shell/ArchivoDatos.h"
#include "shell/Estados.h"
#include "shell/LecturaDatos.h"
#include "shell/ui/MainForm.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace entorno;
using namespace modelo;

namespace fs = std::filesystem;

namespace {

// The fixture points the program's globals at a scratch folder and records what the dialog asks of
// the main window. SetUp builds a school and names a data file that isn't written, the tests save
// or plant state files beside it, and the dialog gets the recorder from Ventana(). Checks then
// compare llamadas, the Escuela() flags and the folder contents. The model, the paths and the file
// services are process-wide, so TearDown resets them before another test runs.
class FormEstadosPrueba : public ::testing::Test
{
  protected:
    tvtest::CarpetaTemporal dir;
    std::vector<std::string> llamadas;
    // Setting this to 0 makes the recorded save fail without touching the disk; any other value
    // lets the real save run on RutaArchivoDatos.
    int resultadoSalvar = 1;

    void SetUp() override
    {
        tvtest::CreaEscuelaPrueba();
        UsaDatos("CENTRO.DAT");
    }
    void TearDown() override
    {
        InstalaServiciosArchivo({});
        LiberaModelo();
        ReiniciaEstado();
        RutaArchivoDatos.clear();
        NombreArchivoDatos.clear();
    }

    // Sets the globals that a loaded data set would leave, without creating the file. The name is
    // the path's stem, so "no/existe/CENTRO.DAT" gives CENTRO, the name the question box later
    // shows.
    void UsaDatos(const std::string& archivo)
    {
        RutaArchivoDatos = (dir / archivo).string();
        NombreArchivoDatos = fs::path(archivo).stem().string();
        Escuela().HayDatos = 1;
    }
    // The file holds one byte, and an existing file is cut down to it. Tests rely on that size to
    // tell an untouched placeholder from a state that was really written.
    void Toca(const std::string& nombre) { std::ofstream(dir / nombre) << "x"; }
    bool Existe(const std::string& nombre) { return fs::exists(dir / nombre); }

    // A main window that only records what is asked of it.
    VentanaPrincipal Ventana()
    {
        // The callbacks capture the fixture, so copies of the window still write to the same
        // llamadas, in call order. The fixture has to outlive any dialog holding them.
        VentanaPrincipal v;
        v.CerrarMarcosSoluc = [this] { llamadas.push_back("CerrarMarcosSoluc"); };
        v.CerrarVentanasHijas = [this] { llamadas.push_back("CerrarVentanasHijas"); };
        v.AbrirMarcoDatos = [this](int modo) {
            llamadas.push_back("AbrirMarcoDatos " + std::to_string(modo));
        };
        v.AbrirMarcoSoluc = [this] { llamadas.push_back("AbrirMarcoSoluc"); };
        v.ActualizarTitulo = [this] { llamadas.push_back("ActualizarTitulo " + RutaArchivoDatos); };
        v.SalvarArchivoDatos = [this] {
            // Recorded before the outcome is known, so a failed save appears in llamadas as well.
            llamadas.push_back("SalvarArchivoDatos");
            return resultadoSalvar ? ::SalvarArchivoDatos(RutaArchivoDatos) : 0;
        };
        return v;
    }

    static QListWidget& Lista(const TFormEstados& f)
    {
        return tvtest::Control<QListWidget>(f, "ListBoxEstados");
    }
    static QPushButton& Boton(const TFormEstados& f, const char* nombre)
    {
        return tvtest::Control<QPushButton>(f, nombre);
    }
    // Rows begin with a two-digit number, so sorting the text puts them in state order and the
    // checks don't depend on the order the list shows.
    static QStringList Lineas(const TFormEstados& f)
    {
        QStringList l;
        for (int i = 0; i < Lista(f).count(); ++i)
            l << Lista(f).item(i)->text();
        l.sort();
        return l;
    }
    // Matches the start of the row text, so "01" finds the row "01   ...". If no row matches, the
    // selection stays as it was and no failure is raised here.
    static void Selecciona(TFormEstados& f, const QString& numero)
    {
        for (int i = 0; i < Lista(f).count(); ++i)
            if (Lista(f).item(i)->text().startsWith(numero)) Lista(f).item(i)->setSelected(true);
    }
    // Reads the folder through EstadosDe instead of the dialog's rows, so a test can compare what
    // is on disk with what is listed. Being a set, it merges two files that carry the same number.
    std::set<int> Numeros() const
    {
        std::set<int> s;
        for (const EstadoGuardado& e : EstadosDe(RutaArchivoDatos))
            s.insert(e.numero);
        return s;
    }
};

// ---- saving ----

TEST_F(FormEstadosPrueba, GuardaEnElPrimerNumeroLibreSinDarLosDatosPorGuardados)
{
    // 01 and 04 are taken, and 02 is taken by a lower-case name. QOM and Q123 aren't state numbers
    // and OTRO belongs to another data set, so the first gap is 3.
    for (const char* f : {"CENTRO.Q01", "centro.q02", "CENTRO.Q04", "CENTRO.QOM", "CENTRO.Q123", "OTRO.Q03"})
        Toca(f);
    Escuela().DatosModificados = 1;
    Escuela().SolucionModificada = 1;
    plat::Contestador caja;
    EXPECT_EQ(3, comandos::MSalvarestadoactualClick());
    EXPECT_TRUE(caja.Cajas().empty());
    // A placeholder from Toca has 1 byte, so a size over 1000 shows that the model was written
    // here.
    EXPECT_GT(fs::file_size(dir / "CENTRO.Q03"), 1000u);
    EXPECT_FALSE(Existe("CENTRO.DAT")) << "the data file itself is not written";
    // Only saving the data file counts as saved: the user is still offered it.
    EXPECT_EQ(1, Escuela().DatosModificados);
    EXPECT_EQ(1, Escuela().SolucionModificada);
    EXPECT_EQ(1u, fs::file_size(dir / "CENTRO.Q04")) << "other states untouched";
}

TEST_F(FormEstadosPrueba, ConLos99EstadosAvisaYNoEscribe)
{
    // Names come from RutaEstado, the program's own naming, so the 99 files fill exactly the
    // numbers 1 to 99 and leave no gap to save into.
    for (int n = 1; n <= 99; ++n)
        Toca(fs::path(RutaEstado(RutaArchivoDatos, n)).filename().string());
    const auto antes = fs::file_size(dir / "CENTRO.Q50");
    plat::Contestador caja;
    EXPECT_EQ(0, comandos::MSalvarestadoactualClick());
    ASSERT_EQ(1u, caja.Cajas().size());
    EXPECT_EQ(plat::TipoMensaje::Advertencia, caja.Cajas()[0].tipo);
    EXPECT_EQ(IdiomaActual().TituloAtencion, caja.Cajas()[0].titulo);
    EXPECT_NE(std::string::npos, caja.Cajas()[0].texto.find("Se ha alcanzado el limite de estados"));
    EXPECT_NE(std::string::npos, caja.Cajas()[0].texto.find("\nDeben ser borrados"));
    // The size is still that of the placeholder: a full set of numbers must not make the command
    // reuse one of them.
    EXPECT_EQ(antes, fs::file_size(dir / "CENTRO.Q50"));
    EXPECT_EQ(99u, Numeros().size());
}

TEST_F(FormEstadosPrueba, UnAnonimoGuardaSuEstadoSinPreguntar)
{
    UsaDatos("anonimo.dat");
    // The answer No is ready in case a question comes up. The save has to succeed without asking,
    // so the list of boxes stays empty.
    plat::Contestador caja(plat::Respuesta::No);
    EXPECT_EQ(1, comandos::MSalvarestadoactualClick());
    EXPECT_TRUE(caja.Cajas().empty());
    EXPECT_TRUE(Existe("anonimo.Q01"));
}

TEST_F(FormEstadosPrueba, SinArchivoDeDatosNoHayEstado)
{
    RutaArchivoDatos.clear();
    NombreArchivoDatos.clear();
    Escuela().HayDatos = 0;
    plat::Contestador caja;
    EXPECT_EQ(0, comandos::MSalvarestadoactualClick());
    EXPECT_TRUE(fs::is_empty(dir.Ruta()));
    // With an empty path, a state name built from it would be just ".Q01", relative to the working
    // directory. Checking the scratch folder alone would miss such a file.
    EXPECT_FALSE(fs::exists(".Q01"));
}

TEST_F(FormEstadosPrueba, CarpetaInexistenteNoHaceNada)
{
    UsaDatos("no/existe/CENTRO.DAT");
    plat::Contestador caja;
    EXPECT_EQ(0, comandos::MSalvarestadoactualClick());
    EXPECT_TRUE(caja.Cajas().empty());
    // Building the dialog also has to cope with the missing folder: it ends with an empty list
    // instead of an exception.
    TFormEstados f(nullptr, Ventana());
    EXPECT_EQ(0, Lista(f).count());
}

// ---- the dialog ----

TEST_F(FormEstadosPrueba, ComponentesYTextos)
{
    TFormEstados f(nullptr, Ventana());
    EXPECT_EQ(QStringLiteral("FormEstados"), f.objectName());
    EXPECT_EQ(QStringLiteral("Estados anteriores"), f.windowTitle());
    EXPECT_EQ(1014, f.property("HelpContext").toInt());
    // A null texto marks the list box, which has no caption and is checked by its type instead.
    const struct
    {
        const char* nombre;
        const char* texto;
    } esperados[] = {
        {"LFechayhora", "Fecha y hora de los archivos conservados"},
        {"ListBoxEstados", nullptr},
        {"BRecuperar", "Recuperar"},
        {"BCancelar", "Cancelar"},
        {"BBorrar", "Borrar"},
        {"BBorrartodos", "Borrar todos"},
    };
    for (const auto& e : esperados) {
        SCOPED_TRACE(e.nombre);
        auto* w = f.findChild<QWidget*>(QString::fromLatin1(e.nombre));
        ASSERT_NE(nullptr, w);
        // The control must belong to this dialog's window, not merely be found by name.
        EXPECT_EQ(&f, w->window());
        if (!e.texto) {
            EXPECT_NE(nullptr, qobject_cast<QListWidget*>(w));
            continue;
        }
        // A failed cast gives null, so at most one of the two branches sets the text. A control of
        // some other class leaves it empty and fails the comparison.
        QString texto;
        if (auto* l = qobject_cast<QLabel*>(w)) texto = l->text();
        if (auto* b = qobject_cast<QPushButton*>(w)) texto = b->text();
        EXPECT_EQ(QString::fromLatin1(e.texto), texto);
    }
}

TEST_F(FormEstadosPrueba, ListaSoloLosEstadosDelConjuntoDeDatos)
{
    ASSERT_EQ(1, comandos::MSalvarestadoactualClick());
    ASSERT_EQ(2, comandos::MSalvarestadoactualClick());
    // None of these is a state of CENTRO: no digits, three digits, one digit, another data set,
    // and a different extension letter.
    for (const char* f : {"CENTRO.QOM", "CENTRO.Q123", "CENTRO.Q5", "OTRO.Q07", "CENTRO.R01"})
        Toca(f);
    // A lower-case name does count, which makes three rows with the two real saves: 01, 02 and 09.
    Toca("centro.q09");
    TFormEstados f(nullptr, Ventana());
    const QStringList l = Lineas(f);
    ASSERT_EQ(3, l.size()) << l.join(QLatin1Char('|')).toStdString();
    // The row format is number, three spaces, date, two spaces, time, as in "01   2001-02-03
    // 04:05:06". Selecciona and Lineas both depend on the number coming first.
    const QRegularExpression forma(QStringLiteral("^\\d\\d   \\d{4}-\\d\\d-\\d\\d  \\d\\d:\\d\\d:\\d\\d$"));
    for (const QString& s : l)
        EXPECT_TRUE(forma.match(s).hasMatch()) << s.toStdString();
    EXPECT_TRUE(l[0].startsWith(QStringLiteral("01   ")));
    EXPECT_TRUE(l[1].startsWith(QStringLiteral("02   ")));
    EXPECT_TRUE(l[2].startsWith(QStringLiteral("09   ")));
}

TEST_F(FormEstadosPrueba, ElComandoTraduceMuestraYLibera)
{
    tvtest::ProgramaConIdioma programa(dir.Ruta(), "prueba");
    std::ofstream(dir / "Prueba.IDI") << "[Estados]\nBBorrartodos=Delete all\nLFechayhora=Saved files\n";
    ASSERT_EQ(1, comandos::MSalvarestadoactualClick());
    bool ejecutado = false;
    // The callback takes the place of showing the dialog, and the checks sit inside it because the
    // dialog is gone once the command returns.
    comandos::MRecuperarEstadosAnterioresClick(Ventana(), [&](TFormEstados& f) {
        ejecutado = true;
        EXPECT_EQ(&f, tvtest::VentanaViva<TFormEstados>("FormEstados"));
        EXPECT_EQ(QStringLiteral("Delete all"), Boton(f, "BBorrartodos").text());
        EXPECT_EQ(QStringLiteral("Saved files"), tvtest::Control<QLabel>(f, "LFechayhora").text());
        // The language file has no entry for this button, so it keeps its built-in Spanish text.
        EXPECT_EQ(QStringLiteral("Recuperar"), Boton(f, "BRecuperar").text());
        EXPECT_EQ(1, Lista(f).count());
        return 0;
    });
    // Guards against a command that skips the callback, which would let the test pass with none of
    // the inner checks run.
    EXPECT_TRUE(ejecutado);
    EXPECT_EQ(nullptr, tvtest::VentanaViva("FormEstados"));
}

// ---- restoring ----

TEST_F(FormEstadosPrueba, RecuperaElEstadoComoElArchivoDeDatos)
{
    // Mixed case on purpose for the checks at the end: restoring and then saving must keep the
    // name as it was given, not an upper-case form of it.
    UsaDatos("Centro.dat");
    ASSERT_EQ(1, comandos::MSalvarestadoactualClick());
    // The model as read back from the state (reading derives a few flags).
    ASSERT_EQ(1, LeerArchivoDatos(RutaEstado(RutaArchivoDatos, 1)));
    const std::string guardado = ImagenArchivoDatos();
    // Later work that the state does not hold.
    tvtest::AnadeNomAsig("FIS");
    Escuela().NumHoras = 7;
    // The dialog finds its states from RutaArchivoDatos, so it must name the data file here,
    // whatever the direct read of the state left in it.
    RutaArchivoDatos = (dir / "Centro.dat").string();
    // No pending changes means no question before restoring. HaySolucion is cleared so that the 1
    // expected later can come only from the restore.
    Escuela().DatosModificados = 0;
    Escuela().HaySolucion = 0;

    plat::Contestador caja;
    TFormEstados f(nullptr, Ventana());
    Selecciona(f, QStringLiteral("01"));
    Boton(f, "BRecuperar").click();
    EXPECT_TRUE(caja.Cajas().empty());
    EXPECT_EQ(QDialog::Accepted, f.result()) << "Recuperar closes the dialog";
    // Compared inside EXPECT_TRUE so that a failure doesn't print two whole file images.
    EXPECT_TRUE(guardado == ImagenArchivoDatos()) << "the model as the state holds it";
    EXPECT_EQ(6, Escuela().NumHoras);
    // The data file again, not the state: a later save writes the .dat.
    EXPECT_EQ((dir / "Centro.dat").string(), RutaArchivoDatos);
    EXPECT_EQ(1, Escuela().HaySolucion);
    EXPECT_EQ(0, Escuela().DatosModificados);
    EXPECT_EQ(0, Escuela().SolucionModificada);
    // The title entry carries the path as it stood at the call, so this also checks that the path
    // names the data file again before the title is refreshed and the frames are opened.
    const std::vector<std::string> esperado = {"CerrarVentanasHijas",
                                               "ActualizarTitulo " + (dir / "Centro.dat").string(),
                                               "AbrirMarcoDatos 0", "AbrirMarcoSoluc"};
    EXPECT_EQ(esperado, llamadas);
    ASSERT_EQ(1, ::SalvarArchivoDatos(RutaArchivoDatos));
    EXPECT_TRUE(Existe("Centro.dat"));
    EXPECT_FALSE(Existe("CENTRO.DAT"));
}

TEST_F(FormEstadosPrueba, LaConfiguracionYLaHistoriaSonLasDelArchivoDeDatos)
{
    ASSERT_EQ(1, comandos::MSalvarestadoactualClick());
    std::string config, historia;
    ServiciosArchivo s;
    // These callbacks refer to locals of this test, so they must not run after it ends; TearDown
    // replaces them with empty services.
    s.LeerConfiguracion = [&](const std::string& r) { config = r; };
    s.ActualizarHistoria = [&](const std::string& r) { historia = r; };
    InstalaServiciosArchivo(s);
    TFormEstados f(nullptr, Ventana());
    Selecciona(f, QStringLiteral("01"));
    // Calling the handler directly gives its result, 1 for a completed restore, which a click on
    // the button would discard.
    EXPECT_EQ(1, f.BRecuperarClick());
    EXPECT_EQ(RutaArchivoDatos, config);
    EXPECT_EQ(RutaArchivoDatos, historia);
    EXPECT_EQ((dir / "CENTRO.DAT").string(), RutaArchivoDatos);
}

// One row of the table below: the answer given, whether the save works, and what must follow.
// leido says the state replaced the model; datosEscritos says the data file exists afterwards.
struct CasoModificado
{
    const char* nombre;
    plat::Respuesta respuesta;
    int salvarFunciona;
    bool leido;
    bool datosEscritos;
};

TEST_F(FormEstadosPrueba, ConDatosModificadosPreguntaAntes)
{
    // The state may be read only after No, or after Yes with a save that worked. With Yes and a
    // failed save, NumHoras stays 8 and DatosModificados stays 1, so the user's work survives.
    const CasoModificado casos[] = {
        {"cancelar no recupera", plat::Respuesta::Cancelar, 1, false, false},
        {"no recupera sin guardar", plat::Respuesta::No, 1, true, false},
        {"si guarda y recupera", plat::Respuesta::Si, 1, true, true},
        {"si con guardado fallido no pierde los cambios", plat::Respuesta::Si, 0, false, false},
    };
    // Saved once, before the loop, with NumHoras at 6. The cases set 8 in memory, so afterwards 6
    // means the state was read and 8 means it was not.
    ASSERT_EQ(1, comandos::MSalvarestadoactualClick());
    for (const CasoModificado& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A data file written by an earlier case would pass for one written by this case. Removing
        // a file that isn't there is harmless.
        fs::remove(dir / "CENTRO.DAT");
        llamadas.clear();
        resultadoSalvar = c.salvarFunciona;
        Escuela().NumHoras = 8;
        Escuela().DatosModificados = 1;
        plat::Contestador caja;
        caja.Encola(c.respuesta);
        TFormEstados f(nullptr, Ventana());
        Selecciona(f, QStringLiteral("01"));
        Boton(f, "BRecuperar").click();
        // Only the first box, the question, is checked; further boxes are allowed.
        ASSERT_GE(caja.Cajas().size(), 1u);
        EXPECT_EQ(plat::TipoMensaje::Confirmacion, caja.Cajas()[0].tipo);
        EXPECT_EQ(plat::Botones::SiNoCancelar, caja.Cajas()[0].botones);
        EXPECT_EQ(IdiomaActual().TituloAdvertencia, caja.Cajas()[0].titulo);
        // The text is in a single-byte encoding, where \xBF is the inverted question mark. The
        // escape ends at the S because that isn't a hex digit; a letter from A to F there would be
        // absorbed into it.
        EXPECT_EQ("Archivo actual (CENTRO) ha sido modificado. \xBFSalvar?", caja.Cajas()[0].texto);
        EXPECT_EQ(QDialog::Accepted, f.result()) << "the dialog closes in every case";
        EXPECT_EQ(c.leido ? 6 : 8, Escuela().NumHoras);
        EXPECT_EQ(c.leido ? 0 : 1, Escuela().DatosModificados);
        EXPECT_EQ(c.datosEscritos, Existe("CENTRO.DAT"));
        // An empty llamadas wouldn't be a fair test of "not restored", since a failed save also
        // leaves an entry. Closing the child windows is the sign that the restore went past the
        // question.
        const bool cerro = !llamadas.empty() && std::find(llamadas.begin(), llamadas.end(),
                                                          "CerrarVentanasHijas") != llamadas.end();
        EXPECT_EQ(c.leido, cerro);
    }
}

// A timetable changed by hand or by a generation goes with the data set the
// state replaces: the same question, Cancel keeps it.
TEST_F(FormEstadosPrueba, ConElHorarioModificadoPreguntaAntes)
{
    ASSERT_EQ(1, comandos::MSalvarestadoactualClick());
    Escuela().NumHoras = 8;
    Escuela().DatosModificados = 0;
    // DatosModificados is 0, so the question can come only from this flag.
    Escuela().SolucionModificada = 1;
    plat::Contestador caja;
    caja.Encola(plat::Respuesta::Cancelar);
    TFormEstados f(nullptr, Ventana());
    Selecciona(f, QStringLiteral("01"));
    EXPECT_EQ(0, f.BRecuperarClick());
    ASSERT_EQ(1u, caja.Cajas().size());
    EXPECT_EQ("Archivo actual (CENTRO) ha sido modificado. \xBFSalvar?", caja.Cajas()[0].texto);
    EXPECT_EQ(8, Escuela().NumHoras) << "nothing was read";
    EXPECT_TRUE(llamadas.empty()) << "nothing was closed";
    EXPECT_EQ(1, Escuela().SolucionModificada);
}

TEST_F(FormEstadosPrueba, GuardarUnEstadoNoEvitaLaPreguntaAlRecuperar)
{
    Escuela().DatosModificados = 1;
    ASSERT_EQ(1, comandos::MSalvarestadoactualClick());
    // Saving the state left DatosModificados at 1, so the question still comes. No then restores
    // without writing the data file, and the handler returns 1.
    plat::Contestador caja(plat::Respuesta::No);
    TFormEstados f(nullptr, Ventana());
    Selecciona(f, QStringLiteral("01"));
    EXPECT_EQ(1, f.BRecuperarClick());
    ASSERT_EQ(1u, caja.Cajas().size());
    EXPECT_EQ(plat::Botones::SiNoCancelar, caja.Cajas()[0].botones);
}

TEST_F(FormEstadosPrueba, SinSeleccionOEstadoDesaparecidoNoHaceNada)
{
    ASSERT_EQ(1, comandos::MSalvarestadoactualClick());
    Escuela().NumHoras = 8;
    plat::Contestador caja;
    {
        TFormEstados f(nullptr, Ventana());
        Boton(f, "BRecuperar").click();
        EXPECT_EQ(QDialog::Accepted, f.result());
    }
    EXPECT_TRUE(llamadas.empty()) << "without a selection nothing is touched";
    {
        TFormEstados f(nullptr, Ventana());
        Selecciona(f, QStringLiteral("01"));
        // Removed after the dialog has filled its list, so the selected row names a file that no
        // longer exists.
        fs::remove(dir / "CENTRO.Q01");
        EXPECT_EQ(0, f.BRecuperarClick());
    }
    EXPECT_TRUE(caja.Cajas().empty());
    // The windows close before the state is looked for; a vanished state
    // then ends the command with nothing read and nothing reopened.
    const std::vector<std::string> esperado = {"CerrarVentanasHijas"};
    EXPECT_EQ(esperado, llamadas);
    EXPECT_EQ(8, Escuela().NumHoras);
    EXPECT_EQ((dir / "CENTRO.DAT").string(), RutaArchivoDatos);
}

TEST_F(FormEstadosPrueba, UnEstadoIlegibleDejaLosDatosAbiertos)
{
    // The contents break off after a few fields, yet the row is listed, because the list goes by
    // file name. The fault shows only when the state is read.
    std::ofstream(dir / "CENTRO.Q01", std::ios::binary) << "TARVEL-VK.00E 5 6 1 1 1";
    Escuela().NumHoras = 8;
    Escuela().HaySolucion = 1;
    // Taken after the two edits above, so the comparison would reveal a refused read that had
    // altered part of the model.
    const std::string antes = ImagenArchivoDatos();
    plat::Contestador caja;
    TFormEstados f(nullptr, Ventana());
    ASSERT_EQ(1, Lista(f).count());
    Selecciona(f, QStringLiteral("01"));
    EXPECT_EQ(0, f.BRecuperarClick());
    ASSERT_EQ(1u, caja.Cajas().size());
    EXPECT_EQ(plat::TipoMensaje::Error, caja.Cajas()[0].tipo);
    EXPECT_TRUE(antes == ImagenArchivoDatos());
    EXPECT_EQ((dir / "CENTRO.DAT").string(), RutaArchivoDatos);
    // The refused file changed nothing: the open data set gets its windows back.
    const std::vector<std::string> esperado = {"CerrarVentanasHijas", "AbrirMarcoDatos 0", "AbrirMarcoSoluc"};
    EXPECT_EQ(esperado, llamadas);
}

// ---- deleting ----

TEST_F(FormEstadosPrueba, BorraUnoOTodosYDejaLoQueNoEsEstado)
{
    for (const char* f : {"CENTRO.Q01", "CENTRO.Q02", "centro.q03", "CENTRO.QOM", "CENTRO.Q123", "OTRO.Q01"})
        Toca(f);
    TFormEstados f(nullptr, Ventana());
    ASSERT_EQ(3, Lista(f).count());

    // With no row selected, Borrar leaves both the list and the folder as they were.
    Boton(f, "BBorrar").click();
    EXPECT_EQ(3, Lista(f).count()) << "nothing selected";
    EXPECT_EQ((std::set<int>{1, 2, 3}), Numeros());

    Selecciona(f, QStringLiteral("02"));
    Boton(f, "BBorrar").click();
    EXPECT_EQ((std::set<int>{1, 3}), Numeros());
    const QStringList quedan = Lineas(f);
    ASSERT_EQ(2, quedan.size());
    EXPECT_TRUE(quedan[0].startsWith(QStringLiteral("01")));
    EXPECT_TRUE(quedan[1].startsWith(QStringLiteral("03")));
    EXPECT_EQ(0, f.result()) << "Borrar keeps the dialog open";

    // No row is selected after the last deletion, so a call with 0 removes nothing; 0 isn't a
    // request to delete them all.
    f.BorraEstados(0);
    EXPECT_EQ((std::set<int>{1, 3}), Numeros());

    // This also takes the state with the lower-case name, while the files that merely resemble
    // states stay.
    Boton(f, "BBorrartodos").click();
    EXPECT_EQ(0, Lista(f).count());
    EXPECT_TRUE(Numeros().empty());
    for (const char* n : {"CENTRO.QOM", "CENTRO.Q123", "OTRO.Q01"})
        EXPECT_TRUE(Existe(n)) << n;
}

// A state whose file cannot be removed (the disk refuses) stays listed, by
// "Borrar" and by "Borrar todos", and the message names its file and why;
// the others go. The list shows what the folder holds.
TEST_F(FormEstadosPrueba, UnEstadoQueNoSePuedeBorrarSigueEnLaListaYSeNombra)
{
    for (const char* n : {"CENTRO.Q01", "CENTRO.Q02", "CENTRO.Q03"})
        Toca(n);
    TFormEstados f(nullptr, Ventana());
    ASSERT_EQ(3, Lista(f).count());
    const fs::path q02 = dir / "CENTRO.Q02";
    // An ASSERT that fails in here leaves only the lambda, and the test itself goes on. The lambda
    // returns nothing because gtest's ASSERT macros need a void function.
    const auto nombra = [&](const plat::Contestador& cajas) {
        ASSERT_EQ(cajas.Cajas().size(), 1u);
        const std::string& m = cajas.Cajas()[0].texto;
        EXPECT_NE(m.find(q02.string()), std::string::npos) << m;
        EXPECT_NE(m.find(plat::TextoErrorSistema(EIO)), std::string::npos) << m;
    };
    // The fault lasts as long as this object, so it covers both blocks below, and Siempre makes
    // each attempt on 02 fail, not just the first.
    const tvtest::FalloEnDisco falla(tvtest::LlamadaDisco::Borrado, q02, 1, EIO,
                                     tvtest::FalloEnDisco::Veces::Siempre);
    {
        plat::Contestador cajas;
        Selecciona(f, QStringLiteral("02"));
        Boton(f, "BBorrar").click();
        nombra(cajas);
        EXPECT_EQ(3, Lista(f).count());
        EXPECT_EQ((std::set<int>{1, 2, 3}), Numeros());
    }
    {
        // A fresh recorder, so that nombra's count of exactly one box applies to this command
        // alone. States 01 and 03 are deleted despite the failure on 02.
        plat::Contestador cajas;
        Boton(f, "BBorrartodos").click();
        nombra(cajas);
        EXPECT_EQ((std::set<int>{2}), Numeros());
        const QStringList quedan = Lineas(f);
        ASSERT_EQ(1, quedan.size());
        EXPECT_TRUE(quedan[0].startsWith(QStringLiteral("02")));
    }
}

TEST_F(FormEstadosPrueba, CancelarCierraSinTocarNada)
{
    ASSERT_EQ(1, comandos::MSalvarestadoactualClick());
    TFormEstados f(nullptr, Ventana());
    // A row is selected so that Cancel has something it could wrongly restore or delete.
    Selecciona(f, QStringLiteral("01"));
    Boton(f, "BCancelar").click();
    EXPECT_EQ(QDialog::Rejected, f.result());
    EXPECT_TRUE(llamadas.empty());
    EXPECT_TRUE(Existe("CENTRO.Q01"));
}

} // namespace
