// The work tables as the program recreates them at every start.
#include "dataentry/Esquema.h"

#include "common/CarpetaTemporal.h"
#include "common/DuenoDetenido.h"
#include "common/EnHijo.h"
#include "common/FalloEnDisco.h"
#include "common/FotoCarpeta.h"
#include "common/IdiomaSistema.h"
#include "common/NodosRetenidos.h"
#include "common/Restaura.h"
#include "common/SoloLectura.h"
#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/tablas/CerrojoTabla.h"
#include "platform/tablas/Tabla.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace entrada;

namespace fs = std::filesystem;

namespace {

// Expected layouts, written out by hand from the table descriptions: "S" small
// integer, "I" integer, "F" float, "Cn" character(n). Tags in order; a '-'
// marks a descending tag.
struct Esperada
{
    const char* tabla;
    const char* campos;
    const char* tags;
};

std::string ListaSolucionCampos()
{
    return "POSICION:S NUM:S ASIG:C4 PROF:C4 PROFR:C4 GRUP:C4 GRUPR:C4 AULA:C4 AULAR:C4 SESION:C3 TIPO:C1 "
           "CON:C3 "
           "CONFLEX:C3 NIVELCON:C2 DIAHORA:C15";
}
const char* ListaSolucionTags =
    "POSICION NUM ASIG PROF PROFR GRUP GRUPR AULA AULAR SESION TIPO CON NIVELCON CONFLEX DIAHORA";

std::vector<std::pair<std::string, std::pair<std::string, std::string>>> Esperadas()
{
    std::vector<std::pair<std::string, std::pair<std::string, std::string>>> v = {
        {"NomAsg",
         {"N:S N2:S ID:S ABREV:C4 ABREV8:C8 NOMBRE:C40 POND:S ACTIV:S COLORFUENT:C10 COLORFONDO:C10 "
          "ESTILOFOND:S",
          "N N2 ABREV ABREV8 NOMBRE POND ACTIV"}},
        {"Asig",
         {"N:S N2:S ID:S ASIG:C4 GRUP:C4 PROF:C4 AULA:C4 ACTIV:C4 NALUM:C4 NHORAS:C3 SESI:C28 TIPO:C1 "
          "NCON:C3 "
          "SESICON:C28 NCONFLEX:C3 NIVELCON:C2 EDIFICIO:C1 PREF:C80 PROFN:S GRUPN:S AULAN:S",
          "N N2 ID ASIG GRUP PROF AULA ACTIV NCON NCONFLEX NIVELCON EDIFICIO PROFN GRUPN AULAN"}},
        {"Prof",
         {"N:S ID:S NOMBRE:C40 ABREV:C4 MAXHDIA:S MINHDIA:S DEPART:C40 PREF:C80 CUAD1:C200 CUAD2:C200",
          "N NOMBRE ABREV DEPART"}},
        {"Grup",
         {"N:S ID:S ABREV:C4 TURNO:C1 NIVEL:C5 CURSO:C3 GRUPO:C1 MAXALUM:S PREF:C80 CUAD1:C200 CUAD2:C200",
          "N ABREV TNCG"}},
        {"Aula",
         {"N:S ID:S ABREV:C4 NOMBRE:C40 MAXALUM:S EDIFICIO:C1 PREF:C80 CUAD1:C200 CUAD2:C200",
          "N ABREV NOMBRE EDIFICIO"}},
        {"Conex", {"ABREV:C4 COLORFUENT:C10 COLORFONDO:C10 ESTILOFOND:S", "ABREV"}},
        {"Errores", {"TEXTO:C100 TABLA:C20 LINEA:S ITEM:S", ""}},
        {"Asigprof",
         {"N:S N2:S ID:S ASIG:C4 NIVEL:C5 CURSO:C3 PR1:C4 NGR1:C2 PR2:C4 NGR2:C2 PR3:C4 NGR3:C2 PR4:C4 "
          "NGR4:C2 "
          "PR5:C4 NGR5:C2 PR6:C4 NGR6:C2 PR7:C4 NGR7:C2 PR8:C4 NGR8:C2 PR9:C4 NGR9:C2 PR10:C4 NGR10:C2",
          "N N2 ASIG NIVEL CURSO"}},
        {"Soluc",
         {"ASIG:C4 PROF:C4 CODGRUPO:C4 TURNO:C1 NIVEL:C5 CURSO:C3 GRUPO:C1 AULA:C4 TAREA:C4 DIA:S HORA:F "
          "SESIONES:F",
          "ASIG PROF"}},
    };
    for (const char* n :
         {"SinColoc", "Coloc", "Fijas", "Marcadas", "Reasig", "noprohib", "noprefer", "noalter"})
        v.push_back({n, {ListaSolucionCampos(), ListaSolucionTags}});
    v.push_back({"infoprof",
                 {"NUM:S PROF:C4 NOMPROF:C40 PUESTAS:F SINPONER:F HUECOS:F PERMANEN:F HDISPEXT:F MAXMIN:C10",
                  "NUM PROF NOMPROF -PUESTAS -SINPONER -HUECOS -PERMANEN -HDISPEXT -MAXMIN"}});
    std::string campos = "NUM:S PROF:C4 NOMPROF:C40";
    std::string tags = "NUM PROF NOMPROF";
    for (char d : std::string("LMXJVSD"))
        for (int h = 1; h <= 20; ++h)
            campos += " " + std::string(1, d) + std::to_string(h) + ":C1";
    for (char d : std::string("LMXJV"))
        for (int h = 1; h <= 8; ++h)
            tags += " -" + std::string(1, d) + std::to_string(h);
    v.push_back({"profdisp", {campos, tags}});
    v.push_back({"Textocel", {"TEXTO:C25", "TEXTO"}});
    v.push_back({"Depart", {"DEP:C40", "DEP"}});
    v.push_back({"inciden", {"NASIG:I TEXTO:C200", "NASIG"}});
    return v;
}

std::string Codigo(const plat::CampoDbf& c)
{
    if (c.tipoFisico == 'C') return c.nombre + ":C" + std::to_string(c.longitud);
    if (c.tipo == plat::TipoCampo::EnteroCorto ||
        (c.tipoFisico == 'N' && c.longitud == 6 && c.decimales == 0))
        return c.nombre + ":S";
    if (c.tipo == plat::TipoCampo::Entero || (c.tipoFisico == 'N' && c.decimales == 0))
        return c.nombre + ":I";
    return c.nombre + ":F";
}

std::string CamposDe(const fs::path& dir, const std::string& tabla)
{
    std::string s;
    for (const plat::CampoDbf& c : plat::CamposDeTabla(dir.string(), tabla))
        s += (s.empty() ? "" : " ") + Codigo(c);
    return s;
}

std::string TagsDe(const fs::path& dir, const std::string& tabla)
{
    plat::Tabla t(dir.string(), tabla);
    t.Abre();
    std::string s;
    for (const std::string& n : t.NombresIndices())
        s += (s.empty() ? "" : " ") + n;
    return s;
}

std::string SinMarcas(std::string s)
{
    s.erase(std::remove(s.begin(), s.end(), '-'), s.end());
    return s;
}

// The layout description itself: tags with their descending marks.
std::string TagsEsquema(const TablaTrabajo& t)
{
    std::string s;
    for (const TagTrabajo& g : t.Tags)
        s += (s.empty() ? "" : " ") + std::string(g.Descendente ? "-" : "") + g.Nombre;
    return s;
}

class Esquema : public ::testing::Test
{
  protected:
    tvtest::CarpetaTemporal carpeta;
    fs::path prog = carpeta / "programa";
    fs::path qtemp = carpeta / "QTEMP";
    void SetUp() override
    {
        fs::create_directories(prog);
        fs::create_directories(qtemp);
    }
    void Crea()
    {
        std::string error;
        ASSERT_EQ(1, CreaTablasTrabajo(prog, qtemp, &error)) << error;
    }
};

TEST_F(Esquema, CadaTablaTieneSusCamposYTags)
{
    Crea();
    const auto esperadas = Esperadas();
    ASSERT_EQ(esperadas.size(), EsquemaTablasTrabajo().size());
    for (size_t i = 0; i < esperadas.size(); ++i) {
        const auto& [nombre, def] = esperadas[i];
        SCOPED_TRACE(nombre);
        // Order of creation is the order of the list.
        EXPECT_EQ(nombre, RaizTablaTrabajo(EsquemaTablasTrabajo()[i]));
        EXPECT_TRUE(plat::ExisteArchivo(plat::BuscaEnCarpeta(prog, nombre + ".dbf")));
        EXPECT_EQ(def.first, CamposDe(prog, nombre));
        EXPECT_EQ(SinMarcas(def.second), TagsDe(prog, nombre));
        const TablaTrabajo* t = BuscaTablaTrabajo(nombre);
        ASSERT_NE(nullptr, t);
        EXPECT_EQ(def.second, TagsEsquema(*t));
        plat::Tabla tabla(prog.string(), nombre);
        tabla.Abre();
        EXPECT_EQ(0, tabla.NumRegistros());
    }
    // The tables keep no index files of their own.
    for (const auto& e : fs::directory_iterator(prog))
        EXPECT_NE(".mdx", e.path().extension().string());
}

TEST_F(Esquema, CasosSenalados)
{
    Crea();
    EXPECT_EQ(21u, plat::CamposDeTabla(prog.string(), "Asig").size());
    EXPECT_EQ(15u, BuscaTablaTrabajo("asig")->Tags.size());
    EXPECT_EQ(143u, plat::CamposDeTabla(prog.string(), "profdisp").size());
    EXPECT_EQ(43u, BuscaTablaTrabajo("PROFDISP")->Tags.size());
    const TablaTrabajo* grup = BuscaTablaTrabajo("grup.dbf");
    ASSERT_EQ(3u, grup->Tags.size());
    EXPECT_EQ("TURNO+NIVEL+CURSO+GRUPO", grup->Tags[2].Expresion);
    EXPECT_TRUE(BuscaTablaTrabajo("Errores")->Tags.empty());
}

TEST_F(Esquema, LasCopiasTemporalesRepitenTablaYTags)
{
    Crea();
    for (const char* x : {"asig", "prof", "grup", "aula"}) {
        SCOPED_TRACE(x);
        const std::string temp = std::string(x) + "temp";
        ASSERT_TRUE(fs::exists(prog / (temp + ".dbf")));
        EXPECT_EQ(CamposDe(prog, x), CamposDe(prog, temp));
        EXPECT_EQ(TagsDe(prog, x), TagsDe(prog, temp));
        // The exchange folder keeps its copy until the next start.
        EXPECT_TRUE(plat::ExisteArchivo(plat::BuscaEnCarpeta(qtemp, temp + ".dbf")));
        EXPECT_FALSE(plat::ExisteArchivo(plat::BuscaEnCarpeta(qtemp, std::string(x) + ".dbf")));
        // Each copy holds the bytes of the table it copies.
        std::string tabla, aqui, alli;
        ASSERT_TRUE(plat::LeeArchivo(plat::BuscaEnCarpeta(prog, std::string(x) + ".dbf"), tabla));
        ASSERT_TRUE(plat::LeeArchivo(prog / (temp + ".dbf"), aqui));
        ASSERT_TRUE(plat::LeeArchivo(plat::BuscaEnCarpeta(qtemp, temp + ".dbf"), alli));
        EXPECT_TRUE(aqui == tabla);
        EXPECT_TRUE(alli == tabla);
    }
}

TEST_F(Esquema, LasCopiasDelIntercambioLlevanSusNombres)
{
    Crea();
    // Other programs look for these names in the exchange folder; a second
    // run replaces them rather than piling up.
    for (int vez = 0; vez < 2; ++vez) {
        std::vector<std::string> nombres;
        for (const auto& e : fs::directory_iterator(qtemp))
            nombres.push_back(e.path().filename().string());
        std::sort(nombres.begin(), nombres.end());
        EXPECT_EQ((std::vector<std::string>{"AsigTemp.dbf", "aulaTemp.dbf", "grupTemp.dbf", "profTemp.dbf"}),
                  nombres);
        Crea();
    }
}

TEST_F(Esquema, SinCarpetaDeIntercambioLasCopiasSeHacenIgual)
{
    std::string error;
    ASSERT_EQ(1, CreaTablasTrabajo(prog, carpeta / "noexiste", &error)) << error;
    EXPECT_EQ(CamposDe(prog, "asig"), CamposDe(prog, "asigtemp"));
    EXPECT_EQ(TagsDe(prog, "grup"), TagsDe(prog, "gruptemp"));
}

// An exchange folder that cannot be written (a read-only disk, or one where
// an earlier run's copies cannot be removed) is no reason to stop the start:
// the copies are made in place, and what the folder holds stays.
TEST_F(Esquema, ConCarpetaDeIntercambioDeSoloLecturaLasCopiasSeHacenIgual)
{
    ASSERT_TRUE(
        plat::EscribeArchivoAtomico(qtemp / "AsigTemp.dbf", "de una vez anterior", plat::Enlace::Reemplaza));
    const plat::SondaDisco previa =
        plat::InstalaSondaDisco([&](plat::PasoDisco, const fs::path& a) { return a.parent_path() != qtemp; });
    std::string error;
    const int hecho = CreaTablasTrabajo(prog, qtemp, &error);
    plat::InstalaSondaDisco(previa);
    ASSERT_EQ(1, hecho) << error;
    EXPECT_EQ(CamposDe(prog, "asig"), CamposDe(prog, "asigtemp"));
    EXPECT_EQ(TagsDe(prog, "grup"), TagsDe(prog, "gruptemp"));
    std::string antes;
    EXPECT_TRUE(plat::LeeArchivo(qtemp / "AsigTemp.dbf", antes));
    EXPECT_EQ(antes, "de una vez anterior");
}

// An exchange folder that cannot be looked at is no missing folder: the
// start makes its tables in place, leaves what the folder holds and says
// which folder and why; a command that reserves the tables refuses, holding
// nothing.
TEST_F(Esquema, UnaCarpetaDeIntercambioQueNoSeVeSeDiceYSeDejaComoEsta)
{
    ASSERT_TRUE(
        plat::EscribeArchivoAtomico(qtemp / "AsigTemp.dbf", "de una vez anterior", plat::Enlace::Reemplaza));
    const tvtest::FotoCarpeta antes = tvtest::Fotografia(qtemp);
    std::string error;
    {
        const tvtest::FalloEnDisco fallo(tvtest::LlamadaDisco::Estado, qtemp);
        EXPECT_EQ(0, CreaTablasTrabajo(prog, qtemp, &error));
    }
    EXPECT_EQ(error, plat::TextoNoSeVe(qtemp, EIO));
    EXPECT_EQ(CamposDe(prog, "asig"), CamposDe(prog, "asigtemp"));
    EXPECT_EQ(tvtest::Fotografia(qtemp), antes);

    const tvtest::FalloEnDisco fallo(tvtest::LlamadaDisco::Estado, qtemp);
    EXPECT_THROW({ const plat::ReservaTablas r = ReservaTablasTrabajo(prog, qtemp); }, plat::ErrorTabla);
}

TEST_F(Esquema, LasFilasDeAntesDesaparecenYConfgenSeQueda)
{
    Crea();
    {
        plat::Tabla t(prog.string(), "Prof");
        t.Abre();
        t.Anade();
        t("ABREV").FijaTexto("PEPE");
        t.Publica();
    }
    {
        plat::Tabla c(prog.string(), "confgen");
        c.DefCampos() = {{"NOMBRE", plat::TipoCampo::Caracter, 20}};
        c.CreaTabla();
        c.Abre();
        c.Anade();
        c("NOMBRE").FijaTexto("Rapida");
        c.Publica();
    }
    Crea();
    plat::Tabla t(prog.string(), "Prof");
    t.Abre();
    EXPECT_EQ(0, t.NumRegistros());
    plat::Tabla c(prog.string(), "confgen");
    c.Abre();
    EXPECT_EQ(1, c.NumRegistros());
}

TEST_F(Esquema, CarpetaImport)
{
    const fs::path import = prog / "Import";
    fs::create_directories(import);
    // A prof of the user's own stays as it is.
    {
        plat::Tabla p(import.string(), "prof");
        p.DefCampos() = {{"ABREV", plat::TipoCampo::Caracter, 4}, {"NOMBRE", plat::TipoCampo::Caracter, 40}};
        p.CreaTabla();
        p.Abre();
        p.Anade();
        p("ABREV").FijaTexto("ANA");
        p.Publica();
    }
    Crea();
    EXPECT_EQ("ABREV:C4 NOMBRE:C40", CamposDe(import, "prof"));
    // The missing ones come from the fresh work tables; "Asig" ends in the older layout.
    EXPECT_EQ(CamposDe(prog, "grup"), CamposDe(import, "grup"));
    EXPECT_EQ(CamposDe(prog, "NomAsg"), CamposDe(import, "nomasg"));
    const std::string antigua =
        "N:S ASIG:C4 GRUP:C4 PROF:C4 AULA:C4 NALUM:C4 NHORAS:C3 SESI:C28 TIPO:C1 NCON:C3 "
        "SESICON:C28 TIPOCON:C1 NIVELCON:C2 EDIFICIO:C1 PREF:C80";
    EXPECT_EQ(antigua, CamposDe(import, "asig"));
    EXPECT_EQ("N ASIG GRUP PROF AULA NCON EDIFICIO", TagsDe(import, "asig"));

    // An older-layout "Asig" keeps its rows across starts.
    {
        plat::Tabla a(import.string(), "asig");
        a.Abre();
        a.Anade();
        a("ASIG").FijaTexto("MAT");
        a.Publica();
    }
    Crea();
    plat::Tabla a(import.string(), "asig");
    a.Abre();
    EXPECT_EQ(1, a.NumRegistros());
    plat::Tabla p(import.string(), "prof");
    p.Abre();
    EXPECT_EQ(1, p.NumRegistros());
}

// Tarvel's start with each look at a table of the Import folder failing in
// turn, once (EIO, too many files open): the user's tables there keep their
// rows, never replaced by an empty copy, and the start says what it could
// not look at and why.
TEST_F(Esquema, UnaMiradaFallidaEnImportNoCambiaLasTablasDelUsuario)
{
    const fs::path import = prog / "Import";
    Crea();
    for (const char* t : {"prof", "asig", "nomasg"}) {
        plat::Tabla p(import.string(), t);
        p.Abre();
        for (const char* abrev : {"ANA", "EVA"}) {
            p.Anade();
            p(std::string(t) == "asig" ? "ASIG" : "ABREV").FijaTexto(abrev);
            p.Publica();
        }
    }
    const tvtest::FotoCarpeta antes = tvtest::Fotografia(import);
    // The tables of Import whose bytes changed.
    const auto cambiadas = [&] {
        std::string v;
        for (const auto& [rel, bytes] : tvtest::Fotografia(import))
            if (antes.count(rel) == 0 || antes.at(rel) != bytes) v += rel + " ";
        return v;
    };
    for (const auto& [rel, bytes] : antes) {
        const fs::path tabla = import / rel;
        int miradas = 0;
        {
            const tvtest::FalloEnDisco cuenta(tvtest::LlamadaDisco::Estado, tabla, INT_MAX);
            Crea();
            miradas = cuenta.Vistas();
        }
        ASSERT_EQ(cambiadas(), "");
        for (const int err : {EIO, EMFILE})
            for (int k = 1; k <= (err == EIO ? miradas : 1); ++k) {
                SCOPED_TRACE(rel + ", " + plat::TextoErrorSistema(err) + " en la mirada " +
                             std::to_string(k));
                std::string error;
                int hecho = 0;
                {
                    const tvtest::FalloEnDisco falla(tvtest::LlamadaDisco::Estado, tabla, k, err);
                    hecho = CreaTablasTrabajo(prog, qtemp, &error);
                    EXPECT_TRUE(falla.Fallo());
                }
                EXPECT_EQ(cambiadas(), "");
                if (!hecho) {
                    EXPECT_NE(error.find(import.string()), std::string::npos) << error;
                    EXPECT_NE(error.find(plat::TextoErrorSistema(err)), std::string::npos) << error;
                }
                if (HasFailure()) return;
            }
    }
}

TEST_F(Esquema, OrdenesDescendentesYDeExpresion)
{
    Crea();
    {
        plat::Tabla g(prog.string(), "grup");
        g.Abre();
        for (const char* c : {"2B", "1C", "1A"}) {
            g.Anade();
            g("TURNO").FijaTexto("M");
            g("NIVEL").FijaTexto("ESO");
            g("CURSO").FijaTexto(std::string(1, c[0]));
            g("GRUPO").FijaTexto(std::string(1, c[1]));
            g.Publica();
        }
        g.FijaIndice("TNCG");
        std::string orden;
        for (g.Primero(); !g.Eof(); g.Siguiente())
            orden += g("CURSO").ComoTexto() + g("GRUPO").ComoTexto() + " ";
        EXPECT_EQ("1A 1C 2B ", orden);
    }
    plat::Tabla i(prog.string(), "infoprof");
    i.Abre();
    for (double v : {2.0, 7.5, 4.0}) {
        i.Anade();
        i("PUESTAS").FijaFlotante(v);
        i.Publica();
    }
    i.FijaIndice("PUESTAS");
    std::vector<double> orden;
    for (i.Primero(); !i.Eof(); i.Siguiente())
        orden.push_back(i("PUESTAS").ComoFlotante());
    EXPECT_EQ((std::vector<double>{7.5, 4.0, 2.0}), orden);
}

TEST_F(Esquema, UnaTablaQueNoSePuedeBorrarSeDice)
{
    // A folder where a table file should be is no table to replace.
    fs::create_directories(prog / "Conex.dbf" / "dentro");
    std::string error;
    EXPECT_EQ(0, CreaTablasTrabajo(prog, qtemp, &error));
    EXPECT_FALSE(error.empty());
}

// Folders in the way of some tables (no table's file to replace) stop
// only those: every other table is made, with its copies and the Import
// folder, and the one message names each table that was not.
TEST_F(Esquema, UnaCarpetaEnLugarDeUnaTablaSoloDejaEsaSinHacer)
{
    const std::vector<std::string> ocupadas = {"Prof", "Aula"};
    for (const std::string& n : ocupadas)
        fs::create_directories(prog / (n + ".dbf") / "dentro");
    std::string error;
    EXPECT_EQ(0, CreaTablasTrabajo(prog, qtemp, &error));
    std::string esperado;
    for (const std::string& n : ocupadas)
        esperado += (esperado.empty() ? "" : "\n") +
                    ("Tabla " + n + ".dbf: " + plat::TextoNoEsArchivo(prog / (n + ".dbf")));
    EXPECT_EQ(error, esperado);
    for (const auto& [nombre, def] : Esperadas()) {
        SCOPED_TRACE(nombre);
        if (std::find(ocupadas.begin(), ocupadas.end(), nombre) != ocupadas.end()) {
            EXPECT_TRUE(fs::is_directory(prog / (nombre + ".dbf") / "dentro"));
            continue;
        }
        EXPECT_EQ(def.first, CamposDe(prog, nombre));
    }
    for (const char* x : {"asig", "grup"})
        EXPECT_EQ(CamposDe(prog, x), CamposDe(prog, std::string(x) + "temp")) << x;
    EXPECT_EQ(CamposDe(prog, "grup"), CamposDe(prog / "Import", "grup"));
    EXPECT_FALSE(plat::ExisteArchivo(prog / "Import" / "prof.dbf"));
    EXPECT_TRUE(plat::ExisteArchivo(prog / "Import" / "Asig.dbf"));
}

// Tarvel started in a program folder the system refuses to write, or with a
// folder where a table file is: the message names the table and says why in
// Spanish, whatever the machine's language.
TEST_F(Esquema, UnaCarpetaQueNoSeEscribeSeDiceEnCastellano)
{
    fs::create_directories(carpeta / "ocupada" / "Conex.dbf" / "dentro");
    const fs::path cerrada = carpeta / "cerrada";
    fs::create_directories(cerrada);
    tvtest::SoloLectura ro(cerrada);
    const struct
    {
        fs::path prog;
        std::string inicio, causa;
    } casos[] = {
        {carpeta / "ocupada", "Tabla Conex.dbf: ", plat::TextoNoEsArchivo(carpeta / "ocupada" / "Conex.dbf")},
        {cerrada, "Tabla NomAsg.dbf: ", plat::TextoErrorSistema(ro.Error())},
    };
    for (const char* lang : tvtest::kLangs) {
        tvtest::ConLang l(lang);
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(lang) + ", " + c.prog.string());
            if (c.prog == cerrada && ro.Error() == 0) continue; // nothing here stops a write
            std::string error;
            EXPECT_EQ(0, CreaTablasTrabajo(c.prog, qtemp, &error));
            EXPECT_EQ(error.rfind(c.inicio, 0), 0u) << error;
            EXPECT_NE(error.find(c.causa), std::string::npos) << error;
            EXPECT_EQ(tvtest::TextoIngles(error), "") << error;
        }
    }
}

// The inode and bytes of the file at `p`.
std::pair<ino_t, std::string> Huella(const fs::path& p)
{
    struct stat st
    {
    };
    std::string bytes;
    if (::stat(p.c_str(), &st) != 0 || !plat::LeeArchivo(p, bytes)) return {0, "<no hay>"};
    return {st.st_ino, bytes};
}

// Whether another process takes the lock of the file at `p` at once.
bool OtroLaToma(const fs::path& p)
{
    return tvtest::EnHijo([&](int) {
               const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
               if (fd < 0) return 2;
               return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1;
           }).estado == 0;
}

// A table of the making that another program keeps (stopped while it holds
// its lock) at start: after the bounded wait the making leaves that table's
// part as it stands (the table, its empty copies here and in the exchange
// folder, their files' inodes and bytes) and names it, in use by another
// program and left as it was, in the one message that tells that every
// other table was made afresh and what to do. Once that
// program is gone the next making makes it too.
TEST_F(Esquema, UnaTablaRetenidaSeDejaComoEstaYSeDice)
{
    Crea();
    const auto espera = tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(150));
    const struct
    {
        fs::path retenida;
        std::vector<fs::path> suyas; // the files of its part, left as they are
    } casos[] = {
        {prog / "Asig.dbf", {prog / "Asig.dbf", prog / "asigtemp.dbf", qtemp / "AsigTemp.dbf"}},
        {prog / "NomAsg.dbf", {prog / "NomAsg.dbf"}},
        {qtemp / "profTemp.dbf", {prog / "Prof.dbf", prog / "proftemp.dbf", qtemp / "profTemp.dbf"}},
        {prog / "Import" / "Asig.dbf", {prog / "Import" / "Asig.dbf"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.retenida.string());
        std::map<fs::path, std::pair<ino_t, std::string>> antes;
        for (const fs::path& p : c.suyas)
            antes[p] = Huella(p);
        const auto otra = Huella(prog / "Errores.dbf");
        const tvtest::NodosRetenidos vieja({prog / "Errores.dbf"});
        std::string error;
        {
            const tvtest::DuenoDetenido dueno(c.retenida);
            ASSERT_TRUE(dueno.Detenido());
            EXPECT_EQ(0, CreaTablasTrabajo(prog, qtemp, &error));
        }
        // What the making did, not a command's refusal that changed nothing.
        EXPECT_EQ(error,
                  "La tabla " + c.retenida.filename().string() +
                      " la est\xE1 usando otro programa, que no la deja libre: se ha dejado como estaba; "
                      "las dem\xE1s tablas de trabajo se han hecho de nuevo. Cuando ese programa acabe, "
                      "abra unos datos o empiece unos nuevos para que se haga de nuevo tambi\xE9n.");
        EXPECT_EQ(error.find("no se ha cambiado nada"), std::string::npos) << error;
        for (const fs::path& p : c.suyas)
            EXPECT_TRUE(Huella(p) == antes[p]) << p << " changed";
        EXPECT_NE(Huella(prog / "Errores.dbf").first, otra.first) << "the other tables were not made";
        Crea();
    }
}

// A command that makes the work tables afresh holds every table the making
// writes before it changes anything, and the making goes through under the
// hold: no other program takes one before it is made, nor a table of the
// program folder until the command ends (each new file at a table's name is
// held in its turn; the exchange folder's copies are made under other names
// and renamed, and are the command's no more). One another program keeps
// stops the hold, holding nothing.
TEST_F(Esquema, LaReservaDeLasTablasDeTrabajoLasTieneTodasHastaQueAcaba)
{
    Crea();
    const std::vector<fs::path> aqui = {prog / "NomAsg.dbf", prog / "Asig.dbf", prog / "asigtemp.dbf",
                                        prog / "inciden.dbf", prog / "Import" / "Asig.dbf"},
                                alli = {qtemp / "AsigTemp.dbf", qtemp / "aulaTemp.dbf"};
    {
        const plat::ReservaTablas trabajo = ReservaTablasTrabajo(prog, qtemp);
        for (const auto* v : {&aqui, &alli})
            for (const fs::path& p : *v)
                EXPECT_FALSE(OtroLaToma(p)) << p;
        const auto espera = tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(5000));
        const auto inicio = std::chrono::steady_clock::now();
        std::string error;
        EXPECT_EQ(1, CreaTablasTrabajo(prog, qtemp, &error)) << error;
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(4))
            << "it waited for its own hold";
        for (const fs::path& p : aqui)
            EXPECT_FALSE(OtroLaToma(p)) << p << " is free before the command ends";
    }
    for (const fs::path& p : aqui)
        EXPECT_TRUE(OtroLaToma(p)) << p;

    const auto espera = tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(150));
    const tvtest::DuenoDetenido dueno(prog / "Conex.dbf");
    ASSERT_TRUE(dueno.Detenido());
    try {
        const plat::ReservaTablas trabajo = ReservaTablasTrabajo(prog, qtemp);
        ADD_FAILURE() << "held with a table another program keeps";
    } catch (const plat::ErrorTabla& e) {
        EXPECT_EQ(std::string(e.what()), "Tabla Conex.dbf: " + plat::TextoCerrojoOcupado());
    }
    EXPECT_TRUE(OtroLaToma(prog / "NomAsg.dbf")) << "a table stayed held after the refusal";
}

} // namespace
