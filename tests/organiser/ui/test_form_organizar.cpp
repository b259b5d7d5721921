// The organisation dialog on a fixture course in a data folder: the checks
// before it, a run started from its buttons, "&Parar", and what closing it
// writes (or does not).
#include "common/CarpetaGrupos.h"
#include "common/Compilacion.h"
#include "common/ControlDeVentana.h"
#include "common/ModalPrueba.h"
#include "organiser/ui/FormOrganizar.h"
#include "platform/Archivos.h"
#include "platform/Bombeo.h"
#include "platform/Mensajes.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/Tabla.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;
using namespace organizador;
using tvtest::AnadeFilas;
using tvtest::Control;
using tvtest::Fila;

namespace {

// The TNC shared by the course's rows in the fixture tables. The first test meets it again as the
// start of TNCG, where group "1" gives "D1ESO1".
const std::string kCurso = "D1ESO";

// A `tipos2` row: `nalum` students who take the same subjects. The subject columns count from 1,
// so Tipo(10, {"LEN", "FRA", "REL"}) fills ASIG1 to ASIG3 and names no further column.
Fila Tipo(int nalum, std::vector<std::string> asigs, const std::string& opcion = "")
{
    Fila f = {{"TNC", kCurso}, {"NALUM", std::to_string(nalum)}, {"OPCION", opcion}};
    for (size_t j = 0; j < asigs.size(); ++j)
        f.push_back({"ASIG" + std::to_string(j + 1), asigs[j]});
    return f;
}

// The five numbers are all plain ints, so a swapped pair still compiles: Asig("FRA", 2, 20, 2, 1,
// 1) reads as NDIV 2, MAXALUM 20, NPROF 2, BLOPT 1, NASALUM 1.
Fila Asig(const std::string& asig, int ndiv, int maxalum, int nprof, int blopt, int nasalum)
{
    return {{"TNC", kCurso},
            {"ASIG", asig},
            {"NDIV", std::to_string(ndiv)},
            {"MAXALUM", std::to_string(maxalum)},
            {"NPROF", std::to_string(nprof)},
            {"BLOPT", std::to_string(blopt)},
            {"NASALUM", std::to_string(nasalum)}};
}

// The whole file, read in binary so that no byte is translated before a comparison. A file that
// cannot be opened gives an empty string.
std::string Bytes(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Holds one course in a temporary program folder, the state handed to the organiser and the
// message boxes it raises. Tests act on the dialog through Organiza and, once that has returned,
// judge the result from the tables on disk.
class FormOrganizarPrueba : public ::testing::Test
{
  public:
    void SetUp() override { Construye(); }

    // A data folder of its own (`carpeta` under the program folder).
    void Construye(const std::string& carpeta = "datos")
    {
        // Must come first, since Datos() builds its path from it.
        carpeta_ = carpeta;
        tvtest::CreaCarpetaActual(Datos());
        // The centre's name comes back in the dialog's title, which the first test compares whole.
        std::ofstream(programa.Ruta() / "Velmora.ini") << "[Centro]\nNombreCentro=IES Las Encinas\n";
        AnadeFilas(Datos(), "NomAsg",
                   {{{"ABREV", "LEN"}},
                    {{"ABREV", "FRA"}},
                    {{"ABREV", "ALE"}},
                    {{"ABREV", "REL"}},
                    {{"ABREV", "ETI"}}});
        AnadeFilas(Datos(), "cursos",
                   {{{"TNC", kCurso}, {"ABREV", "1A"}, {"NGRUP", "2"}, {"MAXALUM", "30"}}});
        // LEN keeps zeros in its columns because the tests never pass it as an optional subject.
        // FRA and ALE share block 1, REL and ETI block 2.
        AnadeFilas(Datos(), "asigcur",
                   {Asig("LEN", 0, 0, 0, 0, 0), Asig("FRA", 2, 20, 2, 1, 1), Asig("ALE", 2, 20, 2, 1, 1),
                    Asig("REL", 2, 20, 2, 2, 1), Asig("ETI", 2, 20, 2, 2, 1)});
        // 10 + 8 + 7 + 5 = 30 students, each with LEN and one subject of each block. That makes 17
        // in FRA, 13 in ALE, 18 in REL and 12 in ETI, all under the 2 x 20 places of a subject.
        AnadeFilas(Datos(), "tipos2",
                   {Tipo(10, {"LEN", "FRA", "REL"}), Tipo(8, {"LEN", "ALE", "REL"}),
                    Tipo(7, {"LEN", "FRA", "ETI"}), Tipo(5, {"LEN", "ALE", "ETI"})});
        // Another course's result, which every write keeps.
        AnadeFilas(Datos(), "tipos", {{{"TNC", "D2ESO"}, {"NALUM", "4"}, {"ASIG1", "MAT"}}});
        // Starts from an empty state because Construye may run several times in one test, and a
        // TncActual changed for one case must not reach the next.
        estado = {};
        estado.CarpetaPrograma = programa.Ruta();
        estado.TncActual = kCurso;
        estado.TurnoActual = "D";
        estado.NivelActual = "1ESO";
        estado.CursoActual = "A";
    }
    // Removes a clock installed by a test, which would otherwise stay for the tests that follow
    // with a reference to a local variable that no longer exists.
    void TearDown() override { plat::InstalaReloj({}); }

    fs::path Datos() const { return programa.Ruta() / carpeta_; }
    std::string Bd() const { return Datos().string(); }

    // Runs the organisation; `enDialogo` acts on the open dialog.
    void Organiza(std::function<void(TFormOrganizar&)> enDialogo,
                  std::vector<std::string> optativas = {"FRA", "ALE", "REL", "ETI"})
    {
        abierto = false;
        // Queued before the call below, which does not come back until the dialog is closed; the
        // timer fires inside the dialog's own event loop. Capturing by reference works because
        // this function is still on the stack then.
        QTimer::singleShot(0, [&] {
            auto* dialogo = tvtest::VentanaViva<TFormOrganizar>("FormOrganizar");
            ASSERT_TRUE(dialogo);
            abierto = true;
            enDialogo(*dialogo);
        });
        OrganizaAutomatico(estado, {"FRA", "ALE", "REL", "ETI"}, optativas, Bd());
        // Had no dialog opened, the queued call would run here, while its references are still
        // valid, and fail for want of a window.
        QApplication::processEvents();
        EXPECT_FALSE(tvtest::VentanaViva("FormOrganizar"));
    }

    // tipgrup rows of the course: students placed, rows.
    std::pair<int, int> Colocados()
    {
        plat::Tabla t(Bd(), "tipgrup");
        t.Abre();
        int n = 0, filas = 0;
        // Rows of other courses are skipped; the pair is the sum of NALUM and the number of rows
        // added up.
        for (t.Primero(); !t.Eof(); t.Siguiente())
            if (t("TNC").ComoTexto() == kCurso) {
                n += t("NALUM").ComoEntero();
                ++filas;
            }
        return {n, filas};
    }

    tvtest::CarpetaTemporal programa;
    EstadoOrganizador estado;
    plat::Contestador cajas;
    bool abierto = false;
    std::string carpeta_;
};

} // namespace

// The click on "BOrganizarTodos" returns when the run is over, so the label and buttons read after
// it show the end state.
TEST_F(FormOrganizarPrueba, UnaCorridaColocaAlCursoYSeEscribeAlCerrar)
{
    // Kept outside the lambda because they are checked after the dialog has gone.
    QImage captura;
    QString titulo, fin;
    Organiza([&](TFormOrganizar& f) {
        titulo = f.windowTitle();
        EXPECT_TRUE(Control<QPushButton>(f, "BOrganizarTodos").isVisibleTo(&f));
        EXPECT_FALSE(Control<QPushButton>(f, "BParar").isVisibleTo(&f));
        // The total is padded on the left to five characters.
        EXPECT_EQ(QStringLiteral("   30"), Control<QLabel>(f, "LabTotAlum").text());
        // Numbers for the groups.
        f.findChild<QWidget*>(QStringLiteral("RGGru1"))->setProperty("checked", true);
        Control<QPushButton>(f, "BOrganizarTodos").click();
        fin = Control<QLabel>(f, "LabTextoGen").text();
        EXPECT_TRUE(Control<QPushButton>(f, "BSalir").isVisibleTo(&f));
        EXPECT_FALSE(Control<QPushButton>(f, "BOrganizarNoCol").isVisibleTo(&f));
        EXPECT_EQ(QStringLiteral("0"), Control<QLabel>(f, "LabSinColAlum").text());
        f.show();
        captura = f.grab().toImage();
        Control<QPushButton>(f, "BSalir").click();
    });
    EXPECT_EQ(QStringLiteral("Generador de grupos (IES Las Encinas)   D 1ESO A"), titulo);
    EXPECT_EQ(QStringLiteral(" \n* * *   F I N   * * * "), fin);
    EXPECT_EQ(std::make_pair(30, 6), Colocados());
    // The choice of numbers made in the dialog has to reach the caller's state, which outlives the
    // window.
    EXPECT_EQ(AlfabetoNum, estado.Alfabetos.Grupos);
    {
        plat::Tabla t(Bd(), "tipgrup");
        t.Abre();
        for (t.Primero(); !t.Eof(); t.Siguiente()) {
            const std::string g = t("GRUPO").ComoTexto();
            EXPECT_TRUE(g == "1" || g == "2") << g;
            EXPECT_EQ(kCurso + g, t("TNCG").ComoTexto());
        }
    }
    EXPECT_TRUE(cajas.Cajas().empty());
    EXPECT_TRUE(
        captura.save(QString::fromStdString((tvtest::CarpetaCapturas() / "form_organizar.png").string())));
}

// `abierto` is checked as well: unchanged files would prove nothing if the dialog had never
// opened.
TEST_F(FormOrganizarPrueba, CerrarSinCorridaNoEscribeNada)
{
    const std::string tipos = Bytes(Datos() / "tipos.dbf"), tipgrup = Bytes(Datos() / "tipgrup.dbf");
    Organiza([](TFormOrganizar& f) { Control<QPushButton>(f, "BSalir").click(); });
    EXPECT_TRUE(abierto);
    EXPECT_EQ(tipos, Bytes(Datos() / "tipos.dbf"));
    EXPECT_EQ(tipgrup, Bytes(Datos() / "tipgrup.dbf"));
}

TEST_F(FormOrganizarPrueba, PararTerminaLaCorridaYSeEscribeLoColocado)
{
    // Every pump runs at once; the first one presses "&Parar".
    auto t = std::chrono::steady_clock::now();
    // Each reading is one second later than the one before, so a wait measured with this clock is
    // over by the next reading.
    plat::InstalaReloj([&] { return t += std::chrono::seconds(1); });
    QString fin;
    Organiza([&](TFormOrganizar& f) {
        const plat::FuncionBomba anterior = plat::InstalaBomba([&] {
            if (auto* parar = &Control<QPushButton>(f, "BParar"); parar->isVisibleTo(&f)) parar->click();
        });
        Control<QPushButton>(f, "BOrganizarTodos").click();
        // The installed pump refers to `f`, so the former one goes back before the dialog is
        // closed.
        plat::InstalaBomba(anterior);
        fin = Control<QLabel>(f, "LabTextoGen").text();
        EXPECT_TRUE(Control<QPushButton>(f, "BSalir").isVisibleTo(&f));
        EXPECT_NE(QStringLiteral("0"), Control<QLabel>(f, "LabSinColAlum").text());
        Control<QPushButton>(f, "BSalir").click();
    });
    // The chunk under way is reported, and stays on screen with the end.
    EXPECT_TRUE(fin.startsWith(QStringLiteral("\nNO PUEDO COLOCAR: "))) << fin.toStdString();
    EXPECT_TRUE(fin.endsWith(QStringLiteral("F I N   * * * "))) << fin.toStdString();
    // What was placed is written; the rest stays in the types.
    const auto [colocados, filas] = Colocados();
    // Where the stop falls is not fixed here, so only the bound and the sum further down are
    // checked.
    EXPECT_LT(colocados, 30);
    (void)filas;
    plat::Tabla tipos(Bd(), "tipos");
    tipos.Abre();
    int sinColocar = 0;
    // The filter matters: the D2ESO row holds 4 students of its own, which would turn the sum into
    // 34.
    for (tipos.Primero(); !tipos.Eof(); tipos.Siguiente())
        if (tipos("TNC").ComoTexto() == kCurso) sinColocar += tipos("NALUM").ComoEntero();
    EXPECT_EQ(30, colocados + sinColocar);
}

// Each case spoils one thing in a fresh folder and expects a single box, no window and both tables
// unchanged.
TEST_F(FormOrganizarPrueba, LasComprobacionesPreviasNoTocanLasTablas)
{
    struct Caso
    {
        const char* que;
        std::function<void(FormOrganizarPrueba&)> prepara;
        std::vector<std::string> optativas;
        std::string caja;
    };
    // The texts are in a single-byte encoding, where \xE1 is "á" and \xF3 is "ó".
    const std::string columnas =
        "Para utilizar el organizador autom\xE1tico, deben rellenarse todas las columnas "
        "de las asignaturas optativas en ASIGNATURAS POR CURSO.";
    auto cambia = [](const char* tabla, const char* clave, const char* valorClave, const char* campo,
                     const char* valor) {
        // Returns the edit instead of making it, as the case's folder does not exist yet. The
        // copied pointers refer to string literals, so they stay valid until then.
        return [=](FormOrganizarPrueba& p) {
            plat::Tabla t(p.Bd(), tabla);
            t.Abre();
            ASSERT_TRUE(t.Localiza(plat::Filtro(clave, valorClave)));
            t.Edita();
            t(campo).FijaTexto(valor);
            t.Publica();
        };
    };
    const std::vector<std::string> todas = {"FRA", "ALE", "REL", "ETI"};
    // 31 is the first number of groups over the limit, and negative values are tried beside zero.
    // The first case changes the state, not a table, which works because it is prepared after
    // Construye has reset it.
    const Caso casos[] = {
        {"sin tipos", [](FormOrganizarPrueba& p) { p.estado.TncActual = "D9ESO"; }, todas,
         "Imposible generar. No hay tipos."},
        {"cero grupos", cambia("cursos", "TNC", "D1ESO", "NGRUP", "0"), todas,
         "El curso tiene cero grupos. Imposible generar."},
        {"grupos negativos", cambia("cursos", "TNC", "D1ESO", "NGRUP", "-2"), todas,
         "El curso tiene cero grupos. Imposible generar."},
        {"bloque 0 de una optativa", cambia("asigcur", "ASIG", "FRA", "BLOPT", "0"), todas, columnas},
        {"divisiones negativas", cambia("asigcur", "ASIG", "ALE", "NDIV", "-1"), todas, columnas},
        {"profesores negativos", cambia("asigcur", "ASIG", "REL", "NPROF", "-3"), todas, columnas},
        {"mas de 30 grupos", cambia("cursos", "TNC", "D1ESO", "NGRUP", "31"), todas,
         "El curso tiene m\xE1s de 30 grupos. Imposible generar."},
    };
    int n = 0;
    for (const Caso& c : casos) {
        // Folders "datos1" to "datos7", so that no case sees another's edit.
        Construye("datos" + std::to_string(++n));
        c.prepara(*this);
        // Taken after the case's own edit, so that only what the organiser does could make a
        // difference.
        const std::string tipos = Bytes(Datos() / "tipos.dbf"), tipgrup = Bytes(Datos() / "tipgrup.dbf");
        cajas.Limpia();
        OrganizaAutomatico(estado, todas, c.optativas, Bd());
        EXPECT_FALSE(tvtest::VentanaViva("FormOrganizar")) << c.que;
        ASSERT_EQ(1u, cajas.Cajas().size()) << c.que;
        EXPECT_EQ(c.caja, cajas.Cajas()[0].texto) << c.que;
        EXPECT_EQ("Atenci\xF3n", cajas.Cajas()[0].titulo);
        EXPECT_EQ(tipos, Bytes(Datos() / "tipos.dbf")) << c.que;
        EXPECT_EQ(tipgrup, Bytes(Datos() / "tipgrup.dbf")) << c.que;
    }
}
