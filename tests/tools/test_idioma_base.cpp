// The stock language file: every key the programs look up is in it, with the
// built-in text, and it is what the tool makes of today's code.
#include "common/CarpetaTemporal.h"
#include "common/Restaura.h"
#include "model/Idioma.h"
#include "platform/Archivos.h"
#include "platform/Ini.h"
#include "tools/IdiomaBase.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace modelo;

namespace fs = std::filesystem;

namespace {

const fs::path Fuentes = TV_SOURCE_DIR;
const fs::path Idi = Fuentes / "resources" / "Castellano.IDI";
const fs::path Ini = Fuentes / "resources" / "Castellano.INI";
constexpr const char* Regenera = " (build/test/bin/idioma-base . resources writes it anew)";

std::string Lee(const fs::path& p)
{
    std::string s;
    plat::LeeArchivo(p, s);
    return s;
}

TEST(IdiomaDeSerie, CadaClaveQueSeConsultaEstaConSuTextoPropio)
{
    std::set<std::string> componentes;
    std::vector<idioma_base::Entrada> todas = idioma_base::TextosDeVentanas(&componentes);
    const size_t deVentanas = todas.size();
    for (auto& e : idioma_base::MensajesEnFuentes(Fuentes, componentes))
        todas.push_back(std::move(e));
    ASSERT_GT(deVentanas, 200u) << "every window's captions, the main window's menus among them";
    ASSERT_GT(todas.size(), deVentanas + 50) << "the messages of the sources";
    const plat::ArchivoIni ini(Idi);
    for (const auto& e : todas) {
        SCOPED_TRACE("[" + e.seccion + "] " + e.clave);
        ASSERT_TRUE(ini.ExisteClave(e.seccion, e.clave)) << Regenera;
    }
    // The main window's captions and names under its section, as its walk reads them.
    for (size_t i = 0; i < deVentanas; ++i) {
        const auto& e = todas[i];
        if (e.seccion != "Menu") continue;
        SCOPED_TRACE(e.clave);
        EXPECT_EQ(e.texto, ini.LeeCadena("Menu", e.clave, "")) << Regenera;
    }
}

TEST(IdiomaDeSerie, ElArchivoEsElQueSaleDelPrograma)
{
    const std::string esperado = idioma_base::ArchivoIdiomaDeSerie(Fuentes);
    EXPECT_EQ(esperado, Lee(Idi)) << Regenera;
    EXPECT_EQ(Lee(Idi), Lee(Ini)) << "the stock copy the editor takes lines back from";
}

TEST(IdiomaDeSerie, LosMensajesSeLeenDeLasFuentes)
{
    tvtest::CarpetaTemporal dir;
    fs::create_directories(dir / "model");
    std::ofstream(dir / "model" / "x.cpp")
        << "// TraduceTexto(\"SComentado\", \"no\")\n"
           "void f() {\n"
           "  TraduceTexto(\"SUno\", \"uno \" \"y dos\");\n"
           "  Aviso(tipo, titulo, \"SDos\",\n      \"Con \\xF1 y\\n salto\");\n"
           "  static const char* dias[] = {\"VIERNES\", \"SABADO\", \"DOMINGO\"};\n"
           "  giro(\"SEHuecos\", \"LHuecos\");\n"
           "  const char c = '\"'; TraduceFormato(\"STres\", R\"(a \"b\")\", n);\n"
           "  TraduceTexto(\"SSinTexto\", variable);\n"
           "}\n";
    const auto m = idioma_base::MensajesEnFuentes(dir.Ruta(), {"SEHuecos"});
    std::vector<std::string> vistas;
    for (const auto& e : m) {
        EXPECT_EQ("Otros", e.seccion);
        vistas.push_back(e.clave + "=" + e.texto);
    }
    EXPECT_EQ((std::vector<std::string>{"SUno=uno y dos", "SDos=Con \xF1 y\n salto", "STres=a \"b\""}),
              vistas);
}

TEST(IdiomaDeSerie, LosValoresSobrevivenAlLectorDeIni)
{
    tvtest::CarpetaTemporal dir;
    const std::vector<idioma_base::Entrada> e = {
        {"Otros", "SBlancos", " - Trabajando . . ."},
        {"Otros", "SLineas", "*\n* NO PUEDO *\n* "},
        {"Otros", "SComillas", "\"citado\""},
        {"Ventana", "LCampo", "Nombre:"},
        {"Ventana", "lcampo", "otro"}, // the same key: the first holds
    };
    plat::EscribeArchivoAtomico(dir / "x.IDI", idioma_base::ArchivoIdioma(e), plat::Enlace::Reemplaza);
    const plat::ArchivoIni ini(dir / "x.IDI");
    EXPECT_EQ(" - Trabajando . . .", ini.LeeCadena("Otros", "SBlancos", ""));
    EXPECT_EQ("* \n* NO PUEDO * \n* ", TextoParaMostrar(ini.LeeCadena("Otros", "SLineas", "")));
    EXPECT_EQ("\"citado\"", ini.LeeCadena("Otros", "SComillas", ""));
    EXPECT_EQ("Nombre:", ini.LeeCadena("Ventana", "LCampo", ""));
    EXPECT_EQ((std::vector<std::string>{"Ventana", "Otros"}), ini.Secciones());
}

// A message key whose places carry different built-in texts: the stock
// file leaves it empty, so with it each place shows its own text, and a
// translation given to the key reaches every place.
TEST(IdiomaDeSerie, UnaClaveConVariosTextosDejaACadaSitioElSuyo)
{
    tvtest::CarpetaTemporal dir;
    const std::vector<idioma_base::Entrada> e = {
        {"Otros", "SCon", "C"},
        {"Otros", "SCon", "Con"},
        {"Otros", "sdia",
         "D\xED"
         "a"},
        {"Otros", "SDia", "Dia"},
        {"Otros", "SIgual", "x"},
        {"Otros", "SIgual", "x"},
        {"Otros", "SBlanco", "Celda "},
        {"Otros", "SBlanco", "Celda"},
    };
    plat::EscribeArchivoAtomico(dir / "x.IDI", idioma_base::ArchivoIdioma(e), plat::Enlace::Reemplaza);
    const plat::ArchivoIni ini(dir / "x.IDI");
    for (const char* k : {"SCon", "SDia", "SBlanco"}) {
        EXPECT_TRUE(ini.ExisteClave("Otros", k)) << k;
        EXPECT_EQ(ini.LeeCadena("Otros", k, "?"), "") << k;
    }
    EXPECT_EQ(ini.LeeCadena("Otros", "SIgual", ""), "x");

    // The stock file of today's code: every message lookup of the windows
    // and the sources shows its own built-in text.
    std::set<std::string> componentes;
    std::vector<idioma_base::Entrada> todas = idioma_base::TextosDeVentanas(&componentes);
    for (auto& m : idioma_base::MensajesEnFuentes(Fuentes, componentes))
        todas.push_back(std::move(m));
    tvtest::AlSalir cierra([] { CierraIdioma(); });
    AbreIdioma(Idi);
    // Line breaks as the file keeps them (a pair, the blank before it dropped).
    auto lineas = [](std::string t) {
        for (size_t i; (i = t.find("\\n")) != std::string::npos;)
            t.replace(i, 2, "\n");
        for (size_t i; (i = t.find(" \n")) != std::string::npos;)
            t.erase(i, 1);
        return t;
    };
    for (const auto& m : todas) {
        if (m.seccion != "Otros") continue;
        EXPECT_EQ(lineas(TextoCrudo("Otros", m.clave, m.texto)), lineas(m.texto)) << m.clave << Regenera;
    }
    // A user's translation reaches every place of the key.
    std::string propio = Lee(Idi);
    const std::string vacia = "\r\nSCon=\r\n";
    const size_t at = propio.find(vacia);
    ASSERT_NE(at, std::string::npos) << "the key of several texts is there, empty" << Regenera;
    propio.replace(at, vacia.size(), "\r\nSCon=Avec\r\n");
    plat::EscribeArchivoAtomico(dir / "Propio.IDI", propio, plat::Enlace::Reemplaza);
    AbreIdioma(dir / "Propio.IDI");
    EXPECT_EQ(TraduceTexto("SCon", "Con"), "Avec");
    EXPECT_EQ(TraduceTexto("SCon", "C"), "Avec");
}

} // namespace
