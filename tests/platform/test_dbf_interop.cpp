// Tables written here must read back identically in an independent dBase
// reader (Debian's python3-dbf), and tables it writes must read here.
#include "common/CarpetaTemporal.h"
#include "common/Python.h"
#include "platform/Archivos.h"
#include "platform/Procesos.h"
#include "platform/tablas/Tabla.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

using namespace plat;
using tvtest::CarpetaTemporal;
namespace fs = std::filesystem;

namespace {

// The helper script is found through a path fixed at build time, so the tests don't depend on the
// working directory.
const fs::path kAyudante = fs::path(TV_TEST_DATA_DIR) / "interop" / "dbf_interop.py";

// Puts the script's path ahead of the arguments, so the interpreter runs it with them. Gives -1
// when the process could not be started, and otherwise what the bounded wait returns; the tests
// take 0 as success.
int Ejecuta(const fs::path& python, const std::vector<std::string>& args)
{
    std::vector<std::string> todos{kAyudante.string()};
    todos.insert(todos.end(), args.begin(), args.end());
    Proceso p = IniciaProceso(python, todos);
    if (!p.Valido()) return -1;
    return tvtest::EsperaProcesoAcotado(p);
}

struct Valor
{
    std::string campo, tipo, valor;
};
struct Fila
{
    std::vector<Valor> valores;
    bool borrada = false;
    // A linear search that returns the first field of that name. A missing field gives a marker
    // text rather than an empty one, so a check against "" cannot pass for a field that isn't
    // there. The marker is static because a reference to it is returned.
    const std::string& operator[](const std::string& campo) const
    {
        for (const Valor& v : valores)
            if (v.campo == campo) return v.valor;
        static const std::string nada = "<no existe>";
        return nada;
    }
};

// Undoes the dump's backslash escapes, which keep line breaks inside a value from ending its line.
// Both characters of a pair are consumed together, so backslash, backslash, n becomes a backslash
// and an n, not a line break. A backslash at the very end stays as it is.
std::string Desescapa(const std::string& s)
{
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            r += s[i];
            continue;
        }
        char c = s[++i];
        r += c == 'r' ? '\r' : c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return r;
}

// A row's fields come before the line that closes it, and that line alone says whether the row is
// deleted ("*--") or not ("--"). One row is therefore always open while reading.
std::vector<Fila> LeeVolcado(const fs::path& p)
{
    std::string datos;
    EXPECT_TRUE(LeeArchivo(p, datos));
    std::vector<Fila> filas(1);
    std::stringstream ss(datos);
    std::string linea;
    while (std::getline(ss, linea)) {
        if (linea == "--" || linea == "*--") {
            filas.back().borrada = linea[0] == '*';
            filas.emplace_back();
            continue;
        }
        // Only the first two tabs separate: "SI\tL\tT" has them at 2 and 4, giving "SI", "L" and
        // "T". The name and type are taken raw; only the value is unescaped.
        size_t t1 = linea.find('\t'), t2 = linea.find('\t', t1 + 1);
        filas.back().valores.push_back(
            {linea.substr(0, t1), linea.substr(t1 + 1, t2 - t1 - 1), Desescapa(linea.substr(t2 + 1))});
    }
    // Drops the row opened after the last closing line; an empty dump thus gives no rows.
    filas.pop_back();
    return filas;
}

double Numero(const std::string& s)
{
    return std::strtod(s.c_str(), nullptr);
}

class InteropDbf : public ::testing::Test
{
  protected:
    // A fatal failure here keeps the test body from running, so a missing module shows as a
    // failure and not as a skipped test.
    void SetUp() override
    {
        python_ = tvtest::PythonCon("dbf");
        ASSERT_FALSE(python_.empty()) << "no python3 with the dbf module (Debian package python3-dbf)";
    }
    fs::path python_;
    CarpetaTemporal dir;
    // Must come after `dir`, whose path it is built with; being destroyed in reverse order, it
    // goes before the folder does.
    BaseDatos db{"Interop", dir.Ruta()};
};

} // namespace

TEST_F(InteropDbf, LoEscritoAquiLoLeeOtroLector)
{
    // Each value makes one row. 1/3 and 0.1 have no exact binary form, so they show any digit lost
    // on the way.
    const std::vector<double> reales = {2.5, -0.125, 1.0 / 3.0, 1234.5678, 0.1, 0};
    const std::string memoLargo = std::string(1500, 'm') + "\xBD";
    // The literal is split because "d" is a hexadecimal digit and would otherwise be read as part
    // of the \x1A escape.
    const std::string memo1A = "antes\x1A"
                               "despues";
    {
        // The inner block ends the table object's life before the other reader opens the file.
        Tabla t("Interop", "todos");
        t.DefCampos() = {{"TEXTO", TipoCampo::Caracter, 40}, {"CORTO", TipoCampo::EnteroCorto},
                         {"LARGO", TipoCampo::Entero},       {"REAL", TipoCampo::Flotante},
                         {"SI", TipoCampo::Logico},          {"DIA", TipoCampo::Fecha},
                         {"NOTAS", TipoCampo::Memo},         {"ANCHO", TipoCampo::Caracter, 256}};
        t.DefIndices() = {{"CORTO", "", IxNinguna}};
        t.CreaTabla();
        t.Abre();
        for (size_t i = 0; i < reales.size(); ++i) {
            t.Anade();
            t("TEXTO").FijaTexto(i == 0 ? "1\xBD horas de Espa\xF1ol" : "fila " + std::to_string(i));
            t("CORTO").FijaEntero(i == 0 ? -32768 : static_cast<int>(i));
            t("LARGO").FijaEntero(i == 0 ? 2147483647 : -static_cast<int>(i));
            t("REAL").FijaFlotante(reales[i]);
            // Rows from 2 on never set this field, and rows from 1 on never set the date; both
            // must read as empty in the other reader.
            if (i < 2) t("SI").FijaLogico(i == 0);
            if (i == 0) t("DIA").FijaTexto("20240229");
            t("NOTAS").FijaTexto(i == 0   ? "Memo \xBD\r\ncon salto"
                                 : i == 1 ? memoLargo
                                 : i == 2 ? memo1A
                                          : "");
            // Gives 300 characters to a field declared 256 wide; 254 of them are expected back
            // below.
            t("ANCHO").FijaTexto(std::string(300, static_cast<char>('a' + i)));
            t.Publica();
        }
        t.FijaIndice("CORTO");
        // CORTO equals the loop index in every row but the first, so key 3 is row 3, the one
        // expected to be marked deleted.
        ASSERT_TRUE(t.BuscaClave({3}));
        t.Borra();
    }
    const fs::path volcado = dir / "volcado.txt";
    ASSERT_EQ(Ejecuta(python_, {"volcar", (dir / "todos.dbf").string(), volcado.string()}), 0);
    std::vector<Fila> filas = LeeVolcado(volcado);
    // The deleted row still counts: deleting marks it and leaves it in the file.
    ASSERT_EQ(filas.size(), reales.size());
    for (size_t i = 0; i < filas.size(); ++i) {
        SCOPED_TRACE(i);
        const Fila& f = filas[i];
        EXPECT_EQ(f.borrada, i == 3);
        EXPECT_EQ(f["TEXTO"], i == 0 ? "1\xBD horas de Espa\xF1ol" : "fila " + std::to_string(i));
        EXPECT_EQ(f["CORTO"], i == 0 ? "-32768" : std::to_string(i));
        EXPECT_EQ(f["LARGO"], i == 0 ? "2147483647" : std::to_string(-static_cast<int>(i)));
        // Compared exactly, with no tolerance: the double must survive both the file and the
        // dump's text.
        EXPECT_EQ(Numero(f["REAL"]), reales[i]);
        EXPECT_EQ(f["SI"], i == 0 ? "T" : i == 1 ? "F" : "");
        EXPECT_EQ(f["DIA"], i == 0 ? "20240229" : "");
        EXPECT_EQ(f["NOTAS"], i == 0 ? "Memo \xBD\r\ncon salto" : i == 1 ? memoLargo : i == 2 ? memo1A : "");
        EXPECT_EQ(f["ANCHO"], std::string(254, static_cast<char>('a' + i)));
    }
}

TEST_F(InteropDbf, LoEscritoPorOtroLectorSeLeeAqui)
{
    ASSERT_EQ(Ejecuta(python_, {"escribir", (dir / "deotro.dbf").string()}), 0);
    // The name is in capitals while the file is "deotro.dbf", so opening it must not depend on
    // case.
    Tabla t("Interop", "DEOTRO");
    t.Abre();
    ASSERT_EQ(t.NumRegistros(), 2); // the deleted one is hidden
    // No fields are defined here, so these types can only come from the file itself.
    EXPECT_EQ(t("CORTO").Tipo(), TipoCampo::EnteroCorto);
    EXPECT_EQ(t("LARGO").Tipo(), TipoCampo::Entero);
    EXPECT_EQ(t("REAL").Tipo(), TipoCampo::Flotante);
    EXPECT_EQ(t("NOTAS").Tipo(), TipoCampo::Memo);
    EXPECT_EQ(t("NOMBRE").ComoTexto(), "Mar\xED"
                                       "a \xBD");
    EXPECT_EQ(t("CORTO").ComoEntero(), -32768);
    EXPECT_EQ(t("LARGO").ComoEntero(), 2147483647);
    EXPECT_EQ(t("REAL").ComoFlotante(), 2.5);
    EXPECT_TRUE(t("SI").ComoLogico());
    EXPECT_EQ(t("DIA").ComoTexto(), "20240229");
    EXPECT_EQ(t("NOTAS").ComoTexto(), "Memo con \xBD y\r\nsalto");
    t.Siguiente();
    EXPECT_EQ(t("NOMBRE").ComoTexto(), "\xD1"
                                       "and\xFA");
    EXPECT_EQ(t("REAL").ComoFlotante(), 1234.5678);
    EXPECT_TRUE(t("SI").EsNulo());
    // A lone 0x1A is text, in their memos as in ours.
    EXPECT_EQ(t("NOTAS").ComoTexto(), std::string(350, 'x') + "\x1A" + std::string(349, 'x'));

    // And it keeps working on what we write into it.
    t.FijaIndice("CORTO");
    // Adds a row with a memo to the other writer's table, with an index chosen, to see that its
    // file can be extended as well as read.
    t.Anade();
    t("NOMBRE").FijaTexto("nueva");
    t("CORTO").FijaEntero(-1);
    t("NOTAS").FijaTexto("otro memo");
    t.Publica();
    // Closed before the other reader opens the file.
    t.Cierra();
    const fs::path volcado = dir / "volcado.txt";
    ASSERT_EQ(Ejecuta(python_, {"volcar", (dir / "deotro.dbf").string(), volcado.string()}), 0);
    std::vector<Fila> filas = LeeVolcado(volcado);
    // Two visible rows, the deleted one and the new one: the dump includes what `NumRegistros`
    // hides. The new row is last, at 3, though its key of -1 is not the highest, since the dump
    // follows the file's order and not the index's.
    ASSERT_EQ(filas.size(), 4u);
    EXPECT_EQ(filas[3]["NOMBRE"], "nueva");
    EXPECT_EQ(filas[3]["NOTAS"], "otro memo");
    // An older memo is read again to show that adding one did not overwrite it.
    EXPECT_EQ(filas[0]["NOTAS"], "Memo con \xBD y\r\nsalto");
}
