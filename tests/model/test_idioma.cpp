/*
 * Checks how texts are looked up in a language file, how they are copied into bounded buffers, and
 * how format markers are matched with their arguments. The open language file is state shared by
 * the whole process: AbreIdioma sets it, the lookups read it and CierraIdioma drops it. Tests on
 * the Idioma fixture get Prueba.IDI opened and closed around them, while the plain tests that need
 * a file or its absence arrange that themselves. The last groups check the format signatures and
 * the mapping from window names to sections.
 */
#include "common/CarpetaTemporal.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace modelo;

namespace {

const std::string Fixture = std::string(TV_TEST_DATA_DIR) + "/idioma/Prueba.IDI";

// TearDown also runs when an ASSERT ends a test early, so the language never stays open for the
// next one.
class Idioma : public ::testing::Test
{
  protected:
    void SetUp() override { AbreIdioma(Fixture); }
    void TearDown() override { CierraIdioma(); }
};

TEST(IdiomaSinArchivo, LasBusquedasDanElTextoPropio)
{
    // An earlier test may have left a language open, and this one needs none.
    CierraIdioma();
    EXPECT_EQ(TraduceTexto("SAtencion", "Atenci\xF3n"), "Atenci\xF3n");
    std::string r;
    char buf[LongTextoMensaje];
    // This overload fills both the string and the buffer; real line breaks pass through both
    // unchanged.
    TraduceTextoSeccion(r, "Generar", "BGenerar", "L\xEDnea 1\nL\xEDnea 2", buf);
    EXPECT_EQ(r, "L\xEDnea 1\nL\xEDnea 2");
    EXPECT_STREQ(buf, "L\xEDnea 1\nL\xEDnea 2");
}

TEST(IdiomaSinArchivo, UnArchivoQueFaltaEnDiscoDaLosValoresPorDefecto)
{
    AbreIdioma(std::string(TV_TEST_DATA_DIR) + "/idioma/NoExiste.IDI");
    EXPECT_EQ(TraduceTexto("SAtencion", "Atenci\xF3n"), "Atenci\xF3n");
    CierraIdioma();
}

// A language file too large to be one (1 TB) is not read: the built-in texts
// stand, the user is told why when it is opened, and no translation written
// afterwards replaces the file.
TEST(IdiomaSinArchivo, UnArchivoDemasiadoGrandeSeDiceYNoSeToca)
{
    tvtest::CarpetaTemporal dir;
    const auto ruta = dir / "Enorme.IDI";
    // The file begins with a valid SAtencion, so getting the built-in text later proves its
    // content was not used, not just that the key was missing.
    ASSERT_TRUE(
        plat::EscribeArchivoAtomico(ruta, "[Otros]\r\nSAtencion=Cuidado\r\n", plat::Enlace::Reemplaza));
    ASSERT_EQ(::truncate(ruta.c_str(), off_t{1} << 40), 0); // sparse: takes no disk
    {
        // It must exist before AbreIdioma, because the message is raised during the opening.
        plat::Contestador resp;
        AbreIdioma(ruta);
        ASSERT_EQ(resp.Cajas().size(), 1u);
        EXPECT_EQ(resp.Cajas()[0].tipo, plat::TipoMensaje::Error);
        EXPECT_NE(resp.Cajas()[0].texto.find("Enorme.IDI no se puede leer: es demasiado grande"),
                  std::string::npos)
            << resp.Cajas()[0].texto;
    }
    EXPECT_EQ(TraduceTexto("SAtencion", "Atenci\xF3n"), "Atenci\xF3n");
    // IniIdioma still gives an object to call after a failed opening; it is the write that has to
    // be refused.
    EXPECT_FALSE(IniIdioma()->EscribeCadena("Otros", "SAtencion", "Otra"));
    CierraIdioma();
    EXPECT_EQ(std::filesystem::file_size(ruta), uintmax_t{1} << 40);
}

// A pipe or a link to a device in place of the language file is a file that
// cannot be read, said as one too large is: the built-in texts stand.
TEST(IdiomaSinArchivo, LoQueNoEsUnArchivoSeDiceYQuedanLosTextosDeSerie)
{
    tvtest::CarpetaTemporal dir;
    // Opening a pipe for reading with no writer normally blocks, and /dev/zero never ends, so a
    // plain read of either would hang instead of failing.
    ASSERT_EQ(::mkfifo((dir / "Tuberia.IDI").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "Cero.IDI");
    for (const char* n : {"Tuberia.IDI", "Cero.IDI"}) {
        SCOPED_TRACE(n);
        {
            plat::Contestador resp;
            AbreIdioma(dir / n);
            ASSERT_EQ(resp.Cajas().size(), 1u);
            EXPECT_EQ(resp.Cajas()[0].tipo, plat::TipoMensaje::Error);
            EXPECT_EQ(resp.Cajas()[0].texto,
                      "El archivo " + (dir / n).string() +
                          " no se puede leer: no es un archivo. Se usan los textos de serie.");
        }
        EXPECT_EQ(TraduceTexto("SAtencion", "Atenci\xF3n"), "Atenci\xF3n");
        EXPECT_FALSE(IniIdioma()->EscribeCadena("Otros", "SAtencion", "Otra"));
        CierraIdioma();
    }
    // A write that replaced the path by renaming a new file over it would leave a regular file
    // here.
    EXPECT_EQ(std::filesystem::status(dir / "Tuberia.IDI").type(), std::filesystem::file_type::fifo);
}

TEST_F(Idioma, ClavesDeOtrosYDeUnaSeccion)
{
    // The literal is split because a hex escape takes every hex digit after it, and the C of
    // Cuidado is one.
    EXPECT_EQ(TraduceTexto("SAtencion", "Atenci\xF3n"), "\xA1"
                                                        "Cuidado!");
    EXPECT_EQ(TraduceTextoSeccion("Generar", "BGenerar", "&Generar"), "&Generar ahora");
    // Keys and sections are found without regard to case.
    EXPECT_EQ(TraduceTextoSeccion("GENERAR", "bgenerar", "&Generar"), "&Generar ahora");
}

TEST_F(Idioma, UnValorVacioOAusenteDaElDefecto)
{
    // An empty value counts as a missing one, so a language file cannot blank out a text.
    EXPECT_EQ(TraduceTexto("SVacio", "Por defecto"), "Por defecto");
    EXPECT_EQ(TraduceTexto("SNoEsta", "Por defecto"), "Por defecto");
    EXPECT_EQ(TraduceTextoSeccion("NoHay", "BGenerar", "X"), "X");
}

TEST_F(Idioma, BarraNEsBlancoYSaltoDeLineaSoloEnElBuffer)
{
    std::string r;
    char buf[LongTextoMensaje];
    TraduceTexto(r, "SLineas", "x", buf);
    // The string keeps the backslash and the n as written, while the buffer gets a blank and a
    // line break. Two characters replace two, so both lengths stay at 16.
    EXPECT_EQ(r, "Primera\\nSegunda");
    EXPECT_STREQ(buf, "Primera \nSegunda");
    EXPECT_EQ(std::strlen(buf), r.size());
    EXPECT_EQ(TraduceTexto("SLineas", "x"), "Primera \nSegunda");
}

TEST(IdiomaLineas, ElBufferSeCortaAntesDeSustituirLosPares)
{
    // A pair that the cut at 499 characters splits stays a backslash.
    tvtest::CarpetaTemporal dir;
    // In largo the 498 letters and the backslash fill the 499 characters, and the n is lost. In
    // justo 497 letters plus the pair make exactly 499, so the pair survives and is substituted.
    const std::string largo = std::string(498, 'a') + "\\n" + std::string(20, 'b');
    const std::string justo = std::string(497, 'a') + "\\n" + std::string(20, 'b');
    ASSERT_TRUE(plat::EscribeArchivoAtomico(dir / "L.IDI",
                                            "[Otros]\r\nSLargo=" + largo + "\r\nSJusto=" + justo + "\r\n",
                                            plat::Enlace::Reemplaza));
    AbreIdioma(dir / "L.IDI");
    std::string r;
    char buf[LongTextoMensaje];
    TraduceTexto(r, "SLargo", "x", buf);
    EXPECT_EQ(r, largo);
    EXPECT_EQ(std::string(buf), std::string(498, 'a') + "\\");
    TraduceTexto(r, "SJusto", "x", buf);
    EXPECT_EQ(std::string(buf), std::string(497, 'a') + " \n");
    CierraIdioma();
}

TEST_F(Idioma, NuncaSeDesbordaElBufferPequenoDelLlamador)
{
    // Some callers keep 21-byte buffers; a long translation is cut, not spilled.
    struct
    {
        // Char arrays need no padding, so guarda starts right after buf and even a single byte too
        // many would change it.
        char buf[21];
        char guarda[8];
    } z;
    std::memset(z.guarda, 'G', sizeof z.guarda);
    std::string r;
    TraduceTexto(r, "SDomingo", "Domingo", z.buf, sizeof z.buf);
    EXPECT_EQ(r, "Un domingo con un nombre largu\xEDsimo");
    EXPECT_EQ(std::strlen(z.buf), 20u);
    EXPECT_EQ(std::string(z.buf), r.substr(0, 20));
    EXPECT_EQ(std::string(z.guarda, 8), std::string(8, 'G'));

    // A buffer of one byte has room for the terminator alone.
    char uno[1];
    TraduceTexto(r, "SDomingo", "Domingo", uno, sizeof uno);
    EXPECT_EQ(uno[0], '\0');
}

TEST_F(Idioma, TitulosYNombresDeDiaSonCopiasAcotadas)
{
    TraduceTitulosYDias();
    EXPECT_EQ(IdiomaActual().TituloAtencion, "\xA1"
                                             "Cuidado!");
    EXPECT_EQ(IdiomaActual().TituloAdvertencia, "Aviso");
    EXPECT_EQ(IdiomaActual().TituloInformacion, "Informaci\xF3n");
    EXPECT_STREQ(IdiomaActual().NombresDias[0], "Lunes-ES");
    EXPECT_STREQ(IdiomaActual().NombresDias[1], "Martes");
    // The week starts on Monday, so index 6 is Sunday, whose long translation is cut to 20
    // characters.
    EXPECT_EQ(std::strlen(IdiomaActual().NombresDias[6]), 20u);
    CierraIdioma();
    // The names are filled by this call, so it is repeated once the file is closed; that also
    // leaves the defaults in place for later tests.
    TraduceTitulosYDias();
    EXPECT_STREQ(IdiomaActual().NombresDias[6], "Domingo");
    EXPECT_EQ(IdiomaActual().TituloAtencion, "Atenci\xF3n");
}

TEST_F(Idioma, LasPalabrasDeImpresionVienenDelArchivoDeIdioma)
{
    TraduceTextosImpresion();
    EXPECT_STREQ(PresentacionActual().TextosImpresion[TextoHorario], "Planificaci\xF3n");
    EXPECT_STREQ(PresentacionActual().TextosImpresion[TextoProfesor], "Profesor");
    EXPECT_STREQ(PresentacionActual().TextosImpresion[TextoAula], "Aula");
    // TearDown only closes the language file, so the shared print words are put back here.
    TextosPresentacionPorDefecto();
}

TEST_F(Idioma, LosMarcadoresQueCasanUsanLaTraduccion)
{
    EXPECT_EQ(TraduceFormato("SFormato", "Archivo %s con %d l\xEDneas", "a.dat", 3),
              "El archivo a.dat tiene 3 l\xEDneas");
}

TEST_F(Idioma, UnMarcadorSueltoVuelveAlTextoPropio)
{
    // Four %s against a built-in text with one: the translation is not used.
    EXPECT_EQ(TraduceFormato("SFormatoMalo", "Archivo %s", "a.dat"), "Archivo a.dat");
    // %d where the built-in text has %s.
    EXPECT_EQ(TraduceFormato("SFormatoTipo", "Archivo %s", "a.dat"), "Archivo a.dat");
}

TEST(FormatoSeguro, Firmas)
{
    struct Caso
    {
        const char* formato;
        // One letter per marker: s for text, f for a real, i for an integer, including %ld and %x.
        // A doubled percent sign adds nothing, and one unacceptable marker turns the whole
        // signature into "!".
        const char* firma;
    } casos[] = {
        {"sin nada", ""},    {"100%% seguro", ""}, {"%s (%1.1f)", "sf"}, {"%d-%5.2f-%-10s-%ld-%x", "ifsii"},
        {"%n", "!"},         {"%*d", "!"},         {"%1$s", "!"},        {"%p", "!"},
        {"%99999999d", "!"}, // a width that would only build a huge string
        {"al final %", "!"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FirmaFormato(c.formato), c.firma) << c.formato;
}

TEST(FormatoSeguro, LosArgumentosSeCompruebanContraLosMarcadores)
{
    std::string s;
    // The signature is "sfi" and matches the three arguments in order; the final %% takes none.
    EXPECT_TRUE(FormateaSeguro("%s (%1.1f) %d%%", {std::string("Lunes"), 1.5, 7LL}, s));
    EXPECT_EQ(s, "Lunes (1.5) 7%");
    EXPECT_TRUE(FormateaSeguro("%2.1f", {3LL}, s)); // an integer may fill a real
    EXPECT_EQ(s, "3.0");
    EXPECT_FALSE(FormateaSeguro("%s %s", {std::string("uno")}, s));
    EXPECT_FALSE(FormateaSeguro("%s", {5LL}, s));
    EXPECT_FALSE(FormateaSeguro("%d", {std::string("x")}, s));
}

TEST(FormatoSeguro, UnTextoPropioQueNoCasaConSusArgumentosSeMuestraTalCual)
{
    CierraIdioma();
    // Two markers with one argument: the text comes back unformatted, markers included.
    EXPECT_EQ(TraduceFormato("SNada", "Faltan %s y %d", "uno"), "Faltan %s y %d");
    EXPECT_EQ(TraduceFormato("SNada", "L\xEDmite (%d)", 3000), "L\xEDmite (3000)");
}

TEST(SeccionDeVentana, LosNombresDanSecciones)
{
    // A leading Form or Marco and a trailing underscore with its number are dropped, but digits
    // without an underscore stay, as in CambioIdioma2. MarcoSoluc and MainForm map to names of
    // their own, and an unknown name is returned as it is.
    struct Caso
    {
        const char* nombre;
        const char* seccion;
    } casos[] = {
        {"FormGenerar", "Generar"},
        {"MarcoDatos", "Datos"},
        {"MarcoSoluc_3", "Soluciones"},
        {"MarcoSoluc", "Soluciones"},
        {"MainForm", "Menu"},
        {"FormCambioIdioma2", "CambioIdioma2"},
        {"FormAsistenteGenerar_1", "AsistenteGenerar"},
        {"Otra", "Otra"},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(SeccionFormulario(c.nombre), c.seccion) << c.nombre;
    // The limit of 50 applies after the prefix is removed: cutting the 64-character name first
    // would leave only 46.
    EXPECT_EQ(SeccionFormulario("Form" + std::string(60, 'x')), std::string(50, 'x'));
}

} // namespace
