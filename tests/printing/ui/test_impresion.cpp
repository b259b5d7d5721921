// The print command's printing side: the paper dialog, the list reports it
// runs, the preview and the file exports.
#include "common/CarpetaTemporal.h"
#include "common/Compilacion.h"
#include "common/FalloEnDisco.h"
#include "common/IdiomaSistema.h"
#include "common/ModalPrueba.h"
#include "common/PdfPrueba.h"
#include "common/SoloLectura.h"
#include "model/Idioma.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "printing/informe/Exportacion.h"
#include "printing/informe/Maquetacion.h"
#include "printing/informe/Render.h"
#include "printing/informe/VistaPrevia.h"
#include "printing/ui/FormConfImp.h"
#include "printing/ui/Impresion.h"
#include "printing/ui/Listas.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace inf;
using namespace modelo;
using namespace impresion;

namespace {

// Date and time texts handed to the layout in place of the clock. Neither contains "12", which
// matters because the first test requires that number to be absent from the PDF text.
const OpcionesMaquetacion Fijas{"01/02/2026", "10:20:30"};
using T = plat::TipoCampo;

// Creates the folder on each call; mkpath also succeeds when the folder is already there, so tests
// may call this in any order.
std::filesystem::path Capturas()
{
    const QString carpeta = QString::fromStdString(tvtest::CarpetaCapturas().string());
    QDir().mkpath(carpeta);
    return carpeta.toStdString();
}

// Binary mode keeps "\r\n" and the byte-order mark exactly as written, which the export checks
// count and compare. A file that cannot be opened reads as an empty string, so a missing export
// fails on its content.
std::string Lee(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Counts matches that don't overlap, since the search resumes after the whole match: "aa" in "aaa"
// gives 1. `que` must not be empty, or the search would find the same position for ever.
size_t Cuenta(const std::string& s, const std::string& que)
{
    size_t n = 0;
    for (size_t i = s.find(que); i != std::string::npos; i = s.find(que, i + que.size()))
        ++n;
    return n;
}

// Restores the printing windows' services and the report runner.
struct Guardas
{
    ServiciosVentanasImpresion ventanas = VentanasImpresion();
    // Installing an empty runner hands back the one in place, so a test has no runner from here
    // until it installs its own.
    EjecutorInforme ejecutor = InstalaEjecutorInforme({});
    // Runs also when an ASSERT_ leaves the test early. The lambdas the tests install capture
    // locals by reference, so they must not stay installed after the test ends.
    ~Guardas()
    {
        VentanasImpresion() = ventanas;
        InstalaEjecutorInforme(ejecutor);
    }
};

// The paper dialog answered by a script: what it showed at the start, then
// the choice made.
struct DialogoPapel
{
    int papel = 0, orienta = 0;
    bool acepta = true;
    std::vector<std::pair<int, int>> vistos; // paper and orientation as shown
    // The lambda keeps `this`, so the object must stay where it is and outlive the last print. The
    // answer is read when the dialog runs, so a test can change papel, orienta or acepta between
    // prints without calling this again.
    void Instala()
    {
        VentanasImpresion().Ejecuta = [this](QDialog& d) {
            auto* c = qobject_cast<TFormConfImp*>(&d);
            // A dialog of another type is rejected and left out of `vistos`, so it shows up as a
            // wrong count there.
            if (!c) return static_cast<int>(QDialog::Rejected);
            EXPECT_EQ(tvtest::VentanaViva<TFormConfImp>("FormConfImp"), c);
            EXPECT_TRUE(c->windowFlags() & Qt::WindowStaysOnTopHint);
            // Recorded before the script sets its own choice, so `vistos` holds the values the
            // dialog opened with.
            vistos.push_back({c->Papel(), c->Orientacion()});
            // The choice is set even when the answer is a rejection, so the cancel case also shows
            // that an abandoned choice does not carry over to the next dialog.
            c->FijaPapel(papel);
            c->FijaOrientacion(orienta);
            return static_cast<int>(acepta ? QDialog::Accepted : QDialog::Rejected);
        };
    }
};

// A teacher table of `n` rows whose last columns lie beyond A4 portrait.
void CreaProfes(const std::string& db, int n)
{
    plat::Tabla t(db, "Prof");
    t.DefCampos() = {{"N", T::EnteroCorto},       {"ID", T::EnteroCorto},      {"NOMBRE", T::Caracter, 40},
                     {"ABREV", T::Caracter, 4},   {"MAXHDIA", T::EnteroCorto}, {"MINHDIA", T::EnteroCorto},
                     {"DEPART", T::Caracter, 40}, {"PREF", T::Caracter, 80}};
    t.CreaTabla();
    t.Abre();
    // ID, MAXHDIA and MINHDIA are left unset in every row; the last two are the empty fields in
    // the expected CSV line.
    for (int i = 1; i <= n; ++i) {
        t.Anade();
        t("N").FijaEntero(i);
        // The comma makes the CSV export quote this field.
        t("NOMBRE").FijaTexto("Profesor, " + std::to_string(i));
        t("ABREV").FijaTexto("P" + std::to_string(i));
        // Texts go in as Windows-1252 bytes. The letter after the escape must not be a hexadecimal
        // digit, or the compiler would take it as part of the escape.
        t("DEPART").FijaTexto("Matem\xE1ticas");
        // The inner quotes must come out doubled in CSV, as &quot; in HTML and unchanged in plain
        // text.
        t("PREF").FijaTexto("L1p \"M2x\"");
        t.Publica();
    }
}

// Seventy teachers: two pages of A4 portrait.
struct ListaDeDosPaginas : ::testing::Test
{
    // Declared before `t`, whose initializer needs the folder to exist.
    tvtest::CarpetaTemporal dir;
    // The comma operator creates and fills the table first, then yields the folder for this second
    // Tabla. The one inside CreaProfes is already destroyed by the time this one is built on the
    // same data.
    plat::Tabla t{(CreaProfes(dir.Ruta().string(), 70), dir.Ruta().string()), "Prof"};
    TOpcionesListado op{PaginaInforme{}, "IES Pruebas", FuenteInforme{}};
    void SetUp() override { t.Abre(); }
};

} // namespace

TEST(Impresion, IncidenciasAPdfConElPapelElegido)
{
    Guardas g;
    DialogoPapel papel;
    papel.papel = 1;
    papel.orienta = 1;
    papel.Instala();
    const std::filesystem::path pdf = Capturas() / "lista-incidencias.pdf";
    // Removes the result of an earlier run, so the PDF read below can only come from this one.
    std::filesystem::remove(pdf);
    int informes = 0;
    // Stands in for the real runner: the report goes to a PDF that can be inspected, and the
    // counter tells whether printing got this far.
    InstalaEjecutorInforme([&](Informe& i) {
        ++informes;
        std::string error;
        EXPECT_TRUE(InformeAPdf(i, pdf, &error, Fijas)) << error;
    });
    InstantaneaImpresion s;
    s.incidenciasActiva = true;
    // The strings are Windows-1252, while the text expected from the PDF is written in UTF-8, so
    // finding it also proves the conversion.
    s.incidencias = {{12, "Sesi\xF3n sin profesor elegido"}, {30, "Otra incidencia"}};
    s.nombreCentro = "IES Pruebas";
    ImprimeEleccion(EligeInforme(s, {}), s);
    EXPECT_EQ(informes, 1);
    const tvtest::InfoPdf info = tvtest::LeeInfoPdf(pdf);
    EXPECT_EQ(info.paginas, 1);
    // Sizes are in points, 72 to the inch: 420 mm / 25.4 * 72 = 1190.6 and 297 mm gives 841.9,
    // rounded to 1191 x 842.
    EXPECT_EQ(info.tamanos.at(0), (std::pair{1191, 842})); // A3 landscape
    const std::string texto = tvtest::TextoPdf(pdf);
    for (const char* t :
         {"Lista de incidencias", "IES Pruebas", "Sesión sin profesor elegido", "Otra incidencia"})
        EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    EXPECT_EQ(texto.find("12"), std::string::npos) << texto; // no line number

    // Cancel: nothing shown, no dialog left; the next print starts at A4 portrait again.
    papel.acepta = false;
    // The script still picks 1 and 1 here but rejects, so the runner must not be called and the
    // count stays at 1.
    ImprimeEleccion(EligeInforme(s, {}), s);
    EXPECT_EQ(informes, 1);
    EXPECT_EQ(tvtest::VentanaViva("FormConfImp"), nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TFormConfImp*>(w), nullptr);
    papel.acepta = true;
    papel.papel = papel.orienta = 0;
    ImprimeEleccion(EligeInforme(s, {}), s);
    EXPECT_EQ(informes, 2);
    // A4 portrait in points: 210 mm gives 595.3 and 297 mm gives 841.9.
    EXPECT_EQ(tvtest::LeeInfoPdf(pdf).tamanos.at(0), (std::pair{595, 842}));
    // One entry per print, the cancelled one included. All three must have opened at 0 and 0,
    // although the first two were set to 1 and 1.
    ASSERT_EQ(papel.vistos.size(), 3u);
    for (auto v : papel.vistos)
        EXPECT_EQ(v, (std::pair{0, 0}));
}

TEST(Impresion, InformesQueAunNoExistenNoImprimen)
{
    Guardas g;
    int dialogos = 0, informes = 0;
    // Counts the dialog and accepts it, so a report type that wrongly asked for paper would go on
    // and could be caught by the second counter too.
    VentanasImpresion().Ejecuta = [&](QDialog&) { return ++dialogos, static_cast<int>(QDialog::Accepted); };
    InstalaEjecutorInforme([&](Informe&) { ++informes; });
    for (TipoInforme t : {TipoInforme::Ninguno, TipoInforme::EstructPr, TipoInforme::ConexPrint,
                          TipoInforme::Listasb, TipoInforme::Listasc, TipoInforme::Listasd,
                          TipoInforme::ListasE, TipoInforme::HorarioEntidad, TipoInforme::HorariosVista})
        ImprimeEleccion({t, ListaDatos::Incidencias, {}}, {});
    EXPECT_EQ(dialogos, 0);
    EXPECT_EQ(informes, 0);
}

TEST_F(ListaDeDosPaginas, Exportaciones)
{
    TFormListas l(ListaDatos::Prof, t, {}, op);
    // A precondition of the test: only if some columns don't fit on the page do the exports below
    // prove that they carry every column and not just the printed ones.
    ASSERT_TRUE(l.Columnas().faltan); // DEPART and PREF lie beyond the page
    const Documento d = Maqueta(l.QR, Fijas);
    ASSERT_EQ(d.paginas.size(), 2u);
    size_t detalles = 0;
    // Adds up the detail bands of both pages, so a row lost or repeated at the page break would
    // change the total of 70.
    for (const PaginaMaquetada& p : d.paginas)
        for (const BandaImpresa& b : p.bandas)
            detalles += b.tipo == TipoBanda::Detalle;
    EXPECT_EQ(detalles, 70u);

    const std::vector<std::string> titulos = {"N\xBA",   "Nombre", "Abrev",       "MaxHDia",
                                              "MinHDia", "DEPART", "Preferencias"};
    for (FormatoExportacion f : {FormatoExportacion::Csv, FormatoExportacion::Texto, FormatoExportacion::Html,
                                 FormatoExportacion::Pdf}) {
        // Indexed by the enum's numeric value, so the order here must follow FormatoExportacion;
        // the FormatoDeArchivo check below fails if the two disagree.
        static const char* const ext[] = {".pdf", ".csv", ".txt", ".html"};
        const std::filesystem::path archivo = dir / (std::string("lista") + ext[static_cast<int>(f)]);
        std::string error;
        ASSERT_TRUE(Exporta(d, f, archivo, &error)) << error;
        EXPECT_EQ(FormatoDeArchivo(archivo), f);
        const std::string bytes = Lee(archivo);
        // CSV and text are UTF-8 with a byte-order mark; HTML says its own charset.
        const bool utf8 = f == FormatoExportacion::Csv || f == FormatoExportacion::Texto;
        if (utf8) {
            // rfind with position 0 can only match at the very start, so a result of 0 means
            // "starts with". The same idiom is used in the other tests.
            EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0u) << int(f);
            EXPECT_TRUE(plat::EsUtf8Valido(bytes.substr(3))) << int(f);
            EXPECT_EQ(bytes.substr(3),
                      plat::Cp1252AUtf8(f == FormatoExportacion::Csv ? TextoCsv(d) : TextoPlano(d)));
        }
        // Turned back into Windows-1252 so that all the expected strings below can be written in
        // one encoding. HTML and PDF are compared as they are.
        const std::string s = utf8 ? plat::Utf8ACp1252(bytes.substr(3)) : bytes;
        switch (f) {
        case FormatoExportacion::Csv: {
            // Captions first, then one row per detail band, every column.
            EXPECT_EQ(Cuenta(s, "\r\n"), 71u);
            EXPECT_EQ(s.substr(0, s.find("\r\n")), "N\xBA,Nombre,Abrev,MaxHDia,MinHDia,DEPART,Preferencias");
            // Row 70 between line ends, so it must be a whole line: the name is quoted for its
            // comma, the two unset numbers are empty, and the quotes inside PREF are doubled.
            EXPECT_NE(s.find("\r\n70,\"Profesor, 70\",P70,,,Matem\xE1ticas,\"L1p \"\"M2x\"\"\"\r\n"),
                      std::string::npos)
                << s.substr(s.size() - 200);
            break;
        }
        case FormatoExportacion::Texto:
            EXPECT_EQ(s.rfind("Lista de profesores\n\nN\xBA", 0), 0u) << s.substr(0, 200);
            // The title line and the blank line, then the captions and 70 rows: 2 + 71 = 73 line
            // ends.
            EXPECT_EQ(Cuenta(s, "\n"), 2u + 71u);
            EXPECT_NE(s.find("Matem\xE1ticas L1p \"M2x\"\n"), std::string::npos);
            break;
        case FormatoExportacion::Html:
            // One row of captions and 70 of data. The next check counts only the caption cells,
            // one per title.
            EXPECT_EQ(Cuenta(s, "<tr>"), 71u);
            EXPECT_EQ(Cuenta(s, "<th>"), titulos.size());
            EXPECT_NE(s.find("<title>Lista de profesores</title>"), std::string::npos);
            EXPECT_NE(s.find("<td>L1p &quot;M2x&quot;</td>"), std::string::npos);
            EXPECT_NE(s.find("<td>Matem\xE1ticas</td>"), std::string::npos);
            EXPECT_NE(s.find("charset=\"windows-1252\""), std::string::npos);
            break;
        case FormatoExportacion::Pdf:
            EXPECT_EQ(tvtest::LeeInfoPdf(archivo).paginas, 2);
            break;
        }
    }
    EXPECT_EQ(d.titulos, titulos);

    // A report that is not a list saves as PDF only; a failed save keeps the old file.
    Informe solo;
    // One band with one label and no list behind it, so the layout has no table to export and CSV
    // must be refused with a message and no file.
    solo.AnadeBanda(TipoBanda::Detalle, 20).AnadeEtiqueta("Horario", 0, 0);
    const Documento ds = Maqueta(solo, Fijas);
    std::string error;
    EXPECT_FALSE(Exporta(ds, FormatoExportacion::Csv, dir / "x.csv", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "x.csv"));
    // The folder "no-hay" was never created, so this fails on the disk and not on the format: `d`
    // has already been exported as CSV above.
    EXPECT_FALSE(Exporta(d, FormatoExportacion::Csv, dir / "no-hay" / "x.csv", &error));
}

TEST_F(ListaDeDosPaginas, VistaPreviaSinExec)
{
    TFormListas l(ListaDatos::Prof, t, {}, op);
    TFormVistaPrevia v(l.QR);
    v.resize(900, 760);
    v.show();
    // show() returns at once and no modal loop runs here, so the pending events are handled by
    // hand before the page count and label are read.
    QApplication::processEvents();
    EXPECT_EQ(v.Doc().paginas.size(), 2u);
    EXPECT_EQ(v.Vista()->pageCount(), 2);
    auto* pagina = v.findChild<QLabel*>("labPagina");
    ASSERT_NE(pagina, nullptr);
    EXPECT_EQ(pagina->text(), QStringLiteral("Página 1 de 2"));
    v.BUltimaClick();
    EXPECT_EQ(v.PaginaActual(), 2);
    // Going forward from the last page must stay on it, neither wrapping to page 1 nor reaching
    // page 3.
    v.BSiguienteClick();
    EXPECT_EQ(v.PaginaActual(), 2);
    v.BPrimeraClick();
    EXPECT_EQ(v.PaginaActual(), 1);
    // No page setup of its own: paper and orientation are the report's.
    for (const char* b : {"BPrimera", "BAnterior", "BSiguiente", "BUltima", "BAmpliar", "BReducir",
                          "BImprimir", "BGuardar", "BCerrar"})
        EXPECT_NE(v.findChild<QPushButton*>(b), nullptr) << b;
    EXPECT_TRUE(v.grab().save(QString::fromStdString((Capturas() / "vista-previa.png").string())));
    EXPECT_TRUE(v.Guarda(dir / "desde-vista.csv", FormatoExportacion::Csv));
    // Captions plus 70 rows, the same count as the direct export: saving from the preview takes
    // the whole list and not only the page on show.
    EXPECT_EQ(Cuenta(Lee(dir / "desde-vista.csv"), "\r\n"), 71u);
}

TEST(Impresion, ElArchivoGuardadoLlevaLaExtensionDeLoQueContiene)
{
    // `tabular` is the only difference between the two documents, so it alone decides which group
    // of rules applies below.
    Documento lista, soloPdf;
    lista.tabular = true;
    using F = FormatoExportacion;
    // What was typed and the filter chosen go in; the file name and format to be used come out.
    struct Caso
    {
        const Documento* doc;
        const char* escrito;
        F elegido;
        const char* archivo;
        F formato;
    };
    // An extension that names an export format is replaced when the document cannot be saved that
    // way: "a.csv" becomes "a.pdf". Other endings count as part of the name and get the extension
    // added, so "curso.2026" becomes "curso.2026.pdf" and "a.doc" with the CSV filter becomes
    // "a.doc.csv". A matching extension keeps its case, as in "a.PDF".
    const Caso casos[] = {
        // A report that is no list holds a PDF, whatever name or filter.
        {&soloPdf, "a.csv", F::Pdf, "a.pdf", F::Pdf},
        {&soloPdf, "a.TXT", F::Pdf, "a.pdf", F::Pdf},
        {&soloPdf, "a.html", F::Csv, "a.pdf", F::Pdf},
        {&soloPdf, "a", F::Pdf, "a.pdf", F::Pdf},
        {&soloPdf, "a.", F::Pdf, "a.pdf", F::Pdf},
        {&soloPdf, "curso.2026", F::Pdf, "curso.2026.pdf", F::Pdf},
        {&soloPdf, "a.PDF", F::Pdf, "a.PDF", F::Pdf},
        // A list: the extension typed says what it holds, else the filter does.
        {&lista, "a.csv", F::Pdf, "a.csv", F::Csv},
        {&lista, "a.htm", F::Csv, "a.htm", F::Html},
        {&lista, "a.pdf", F::Texto, "a.pdf", F::Pdf},
        {&lista, "a", F::Texto, "a.txt", F::Texto},
        {&lista, "a.doc", F::Csv, "a.doc.csv", F::Csv},
    };
    for (const Caso& c : casos) {
        const ArchivoExportacion a = ArchivoParaGuardar(*c.doc, c.escrito, c.elegido);
        EXPECT_EQ(a.archivo, std::filesystem::path(c.archivo)) << c.escrito;
        EXPECT_EQ(a.formato, c.formato) << c.escrito;
    }
}

TEST(Impresion, GuardarComoNoEscribeUnPdfConNombreDeCsv)
{
    tvtest::CarpetaTemporal carpeta;
    const std::filesystem::path dir = carpeta.Ruta();
    Informe horario;
    horario.AnadeBanda(TipoBanda::Detalle, 20).AnadeEtiqueta("Horario", 0, 0);
    TFormVistaPrevia v(horario);
    // Answers No to any question without a queued answer, so nothing is replaced unless the test
    // queues a Yes.
    plat::Contestador contesta(plat::Respuesta::No);

    // GuardaComo returns the path really written, or an empty path when nothing was saved. The PDF
    // does not exist yet, so no question is asked.
    EXPECT_EQ(v.GuardaComo(dir / "horario.csv", FormatoExportacion::Pdf), dir / "horario.pdf");
    EXPECT_FALSE(std::filesystem::exists(dir / "horario.csv"));
    EXPECT_EQ(Lee(dir / "horario.pdf").rfind("%PDF", 0), 0u);
    EXPECT_TRUE(contesta.Cajas().empty());

    // The dialog asked about "horario.txt", not about the PDF it becomes:
    // that one is replaced only when the user says so.
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next save looks at the file.
        std::ofstream(dir / "horario.pdf") << "antes";
    }
    EXPECT_EQ(v.GuardaComo(dir / "horario.txt", FormatoExportacion::Pdf), std::filesystem::path());
    ASSERT_EQ(contesta.Cajas().size(), 1u);
    EXPECT_NE(contesta.Cajas()[0].texto.find("horario.pdf"), std::string::npos);
    EXPECT_EQ(Lee(dir / "horario.pdf"), "antes");
    // One that cannot be looked at is not taken for none: said, and left.
    {
        // Makes the status call on this file fail while the object lives; the message expected
        // below carries EIO. The closing brace ends the failure before the later saves.
        const tvtest::FalloEnDisco fallo(tvtest::LlamadaDisco::Estado, dir / "horario.pdf");
        EXPECT_EQ(v.GuardaComo(dir / "horario.txt", FormatoExportacion::Pdf), std::filesystem::path());
    }
    ASSERT_EQ(contesta.Cajas().size(), 2u);
    EXPECT_EQ(contesta.Cajas()[1].texto, plat::TextoNoSeVe(dir / "horario.pdf", EIO));
    EXPECT_EQ(Lee(dir / "horario.pdf"), "antes");
    // Used up by the next question, so only the following save may replace the file.
    contesta.Encola(plat::Respuesta::Si);
    EXPECT_EQ(v.GuardaComo(dir / "horario.txt", FormatoExportacion::Pdf), dir / "horario.pdf");
    EXPECT_EQ(Lee(dir / "horario.pdf").rfind("%PDF", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "horario.txt"));
}

// A one-label report in its preview, and a folder to save it in.
class GuardarHorario : public ::testing::Test
{
  protected:
    static Informe DeUnaEtiqueta()
    {
        Informe i;
        i.AnadeBanda(TipoBanda::Detalle, 20).AnadeEtiqueta("Horario", 0, 0);
        return i;
    }
    // The order of these members matters: `dir` is taken from `carpeta` and `v` is built from
    // `horario`, and members are initialized in the order declared.
    tvtest::CarpetaTemporal carpeta;
    const std::filesystem::path dir = carpeta.Ruta();
    Informe horario = DeUnaEtiqueta();
    TFormVistaPrevia v{horario};
};

// "Guardar como" into a folder the system refuses to write: the message names
// the file and the folder and says why in Spanish, whatever the machine's
// language, and nothing is written.
TEST_F(GuardarHorario, EnUnaCarpetaDeSoloLecturaLoDiceEnCastellano)
{
    tvtest::SoloLectura ro(dir);
    // The skip covers systems where the folder can still be written, for there the save would
    // succeed and no message would appear.
    if (ro.Error() == 0) GTEST_SKIP() << "nothing here stops a write";
    for (const char* lang : tvtest::kLangs) {
        tvtest::ConLang l(lang);
        SCOPED_TRACE(lang);
        // A new one for each language, so the count of one message starts afresh on every pass.
        plat::Contestador contesta;
        EXPECT_EQ(v.GuardaComo(dir / "horario.pdf", FormatoExportacion::Pdf), std::filesystem::path());
        ASSERT_EQ(contesta.Cajas().size(), 1u);
        const std::string& texto = contesta.Cajas()[0].texto;
        // The whole message is compared: file, folder and, in brackets, the text for the very
        // error the folder gives on a write.
        EXPECT_EQ(texto, (dir / "horario.pdf").string() + ": no se puede crear un archivo en la carpeta " +
                             dir.string() + " (" + plat::TextoErrorSistema(ro.Error()) + ")");
        EXPECT_EQ(tvtest::TextoIngles(texto), "") << texto;
        EXPECT_FALSE(std::filesystem::exists(dir / "horario.pdf"));
    }
}

// A report saved over a file of the user's, through a link and owned by
// another: the link stays, the file it points to takes the report and keeps
// its owner, group and mode, as every other file the programs rewrite.
TEST_F(GuardarHorario, ConservaElEnlaceElDuenoYElModo)
{
    std::filesystem::create_directory(dir / "real");
    Documento lista;
    // Needed for the CSV case, since a document that is not tabular saves as PDF only.
    lista.tabular = true;
    lista.titulos = {"Nombre"};
    lista.filas = {{"Ana"}};
    // Changing a file's owner needs root, so the owner and group are only set and checked when the
    // test runs as root; link, content and mode are checked either way.
    const bool root = ::geteuid() == 0;
    // The writers take different arguments, so each is wrapped to take just a path and an error
    // text. `inicio` holds the first bytes that prove the old "antes" was replaced.
    const struct
    {
        const char* nombre;
        std::function<bool(const std::filesystem::path&, std::string*)> guarda;
        const char* inicio;
    } casos[] = {
        {"horario.pdf", [&](const auto& a, std::string* e) { return EscribePdf(v.Doc(), a, e); }, "%PDF"},
        {"horario.png", [&](const auto& a, std::string* e) { return EscribePng(v.Doc(), 0, a, 96, e); },
         "\x89PNG"},
        {"lista.csv",
         [&](const auto& a, std::string* e) { return Exporta(lista, FormatoExportacion::Csv, a, e); },
         "\xEF\xBB\xBF"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::filesystem::path real = dir / "real" / c.nombre;
        {
            std::ofstream(real) << "antes";
        }
        // 0640 differs from the 0644 a new file gets under the common umask 022, so a file created
        // anew would be noticed.
        ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
        if (root) {
            ASSERT_EQ(::chown(real.c_str(), 65534, 65534), 0);
        }
        std::filesystem::create_symlink(real, dir / c.nombre);
        std::string error;
        ASSERT_TRUE(c.guarda(dir / c.nombre, &error)) << error;
        // Renaming a finished temporary file over the path given would turn the link into a plain
        // file; this and the content check on `real` show that the write went through it.
        EXPECT_TRUE(std::filesystem::is_symlink(dir / c.nombre));
        EXPECT_EQ(Lee(real).rfind(c.inicio, 0), 0u);
        struct stat st
        {
        };
        ASSERT_EQ(::stat(real.c_str(), &st), 0);
        // The mask drops the file type and keeps the permission, set-id and sticky bits.
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        if (root) {
            EXPECT_EQ(st.st_uid, 65534u);
            EXPECT_EQ(st.st_gid, 65534u);
        }
    }
}

TEST(Impresion, PaginaParaOtraImpresora)
{
    PaginaInforme a4;
    // The layout made from the page itself needs no change, and an empty result says so.
    auto igual = PaginaParaImpresora(a4, DisposicionPagina(a4));
    EXPECT_FALSE(igual.has_value());
    QPageLayout apaisada(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF());
    auto p = PaginaParaImpresora(a4, apaisada);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->orientacion, Orientacion::Horizontal);
    // Only the orientation differs, so the paper must stay as it was.
    EXPECT_EQ(p->papel, Papel::A4);
    QPageLayout carta(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF());
    p = PaginaParaImpresora(a4, carta);
    ASSERT_TRUE(p.has_value());
    // Letter is checked by its measurements, in pixels converted from millimetres, with one pixel
    // allowed for rounding.
    EXPECT_NEAR(p->Ancho(), MmAPixeles(215.9), 1);
    EXPECT_NEAR(p->Alto(), MmAPixeles(279.4), 1);
    QPageLayout a3(QPageSize(QPageSize::A3), QPageLayout::Portrait, QMarginsF());
    p = PaginaParaImpresora(a4, a3);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->papel, Papel::A3);
    // A3 is expressed by its Papel value, so the explicit width in millimetres stays at zero.
    EXPECT_EQ(p->anchoPapelMm, 0);
}
