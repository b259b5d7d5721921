// Tables made by hand, the way a damaged or hostile file would come: numbers
// that are no numbers, memo pointers outside any memo file, memo bytes 0x1A.
#include "common/CarpetaTemporal.h"
#include "platform/Archivos.h"
#include "platform/DbfArchivo.h"
#include "platform/Tabla.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace plat;
using tvtest::CarpetaTemporal;

namespace {

struct CampoCrudo
{
    const char* nombre;
    char tipo;
    int longitud;
    int decimales = 0;
};

// A dBase III table as any writer lays it out: header, descriptors, rows
// (each without its deleted flag, padded to the field widths), end mark.
std::string Dbf(uint8_t version, const std::vector<CampoCrudo>& campos, const std::vector<std::string>& filas)
{
    int largo = 1;
    for (const CampoCrudo& c : campos)
        largo += c.longitud;
    const int cabecera = 32 + 32 * static_cast<int>(campos.size()) + 1;
    std::string d(static_cast<size_t>(cabecera), '\0');
    d[0] = static_cast<char>(version);
    d[4] = static_cast<char>(filas.size());
    d[8] = static_cast<char>(cabecera & 0xFF);
    d[9] = static_cast<char>(cabecera >> 8);
    d[10] = static_cast<char>(largo & 0xFF);
    d[11] = static_cast<char>(largo >> 8);
    for (size_t i = 0; i < campos.size(); ++i) {
        std::memcpy(&d[32 + 32 * i], campos[i].nombre, std::strlen(campos[i].nombre));
        d[32 + 32 * i + 11] = campos[i].tipo;
        d[32 + 32 * i + 16] = static_cast<char>(campos[i].longitud);
        d[32 + 32 * i + 17] = static_cast<char>(campos[i].decimales);
    }
    d.back() = '\x0D';
    for (const std::string& f : filas) {
        std::string r = " " + f;
        r.resize(static_cast<size_t>(largo), ' ');
        d += r;
    }
    return d + '\x1A';
}

// A dBase III memo file: header block, then each memo from its own block.
std::string Dbt(const std::vector<std::string>& memos)
{
    std::string d(512, '\0');
    for (const std::string& m : memos) {
        std::string b = m;
        b.resize((b.size() + 511) / 512 * 512, '\0');
        d += b;
    }
    const uint32_t siguiente = static_cast<uint32_t>(d.size() / 512);
    std::memcpy(&d[0], &siguiente, 4); // little-endian hosts only, as the tests run
    return d;
}

// Right-aligned in a field of `ancho`.
std::string Der(const std::string& s, size_t ancho)
{
    return std::string(ancho - s.size(), ' ') + s;
}

class DbfHostil : public ::testing::Test
{
  protected:
    CarpetaTemporal dir;
    BaseDatos db{"Hostil", dir.Ruta()};

    void Escribe(const std::string& nombre, const std::string& datos)
    {
        ASSERT_TRUE(EscribeArchivoAtomico(dir / nombre, datos));
    }
};

} // namespace

TEST_F(DbfHostil, NumerosQueNoSonNumerosLeenComoVacios)
{
    const std::vector<std::string> valores = {"nan", "-nan", "inf", "-inf", "infinity", "1e999", "-1e999"};
    std::vector<std::string> filas;
    for (const std::string& v : valores)
        filas.push_back(Der(v, 11) + Der(v, 20));
    filas.push_back(Der("9e19", 11) + Der("9e19", 20)); // finite: clamped, not wrapped
    Escribe("numeros.dbf", Dbf(0x03, {{"ENTERO", 'N', 11}, {"REAL", 'N', 20, 4}}, filas));

    Tabla t("Hostil", "numeros");
    t.Abre();
    t.Primero();
    for (const std::string& v : valores) {
        SCOPED_TRACE(v);
        EXPECT_EQ(t("ENTERO").ComoEntero(), 0);
        EXPECT_EQ(t("REAL").ComoFlotante(), 0.0);
        EXPECT_EQ(t("REAL").ComoTexto(), "");
        EXPECT_FALSE(t("ENTERO").ComoLogico());
        t.Siguiente();
    }
    EXPECT_EQ(t("ENTERO").ComoEntero(), INT32_MAX);
    EXPECT_EQ(t("REAL").ComoFlotante(), 9e19);

    // Ordering, seeking and filtering on such a field behave as on blanks.
    t.FijaIndice("ENTERO");
    t.Primero();
    EXPECT_EQ(t.NumRegistro(), 1);
    EXPECT_TRUE(t.BuscaClave({0}));
    t.FijaFiltro(Filtro("REAL", ""));
    t.FijaFiltrada(true);
    EXPECT_EQ(t.NumRegistros(), static_cast<int>(valores.size()));
}

TEST_F(DbfHostil, PunteroDeMemoMaloEsUnErrorConTablaYCampo)
{
    const std::vector<std::string> malos = {"inf", "nan", "-inf", "9e19", "1e999", "-1",
                                            "1.5", "0x1", "1e2",  "abc",  "  99",  "4294967297"};
    std::vector<std::string> filas = {Der("1", 10)};
    for (const std::string& m : malos)
        filas.push_back(Der(m, 10));
    Escribe("memos.dbf", Dbf(0x83, {{"NOTAS", 'M', 10}}, filas));
    Escribe("memos.dbt", Dbt({"el memo\x1A\x1A"}));

    Tabla t("Hostil", "memos");
    t.Abre();
    t.Primero();
    EXPECT_EQ(t("NOTAS").ComoTexto(), "el memo");
    for (const std::string& m : malos) {
        t.Siguiente();
        SCOPED_TRACE(m);
        try {
            (void)t("NOTAS").ComoTexto();
            ADD_FAILURE() << "leido";
        } catch (const ErrorTabla& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find("memos.dbf"), std::string::npos) << msg;
            EXPECT_NE(msg.find("NOTAS"), std::string::npos) << msg;
        }
    }
    // A search through the field meets the same error, not a wrong memo.
    EXPECT_THROW(t.Localiza(Filtro("NOTAS", "otro")), ErrorTabla);
}

TEST_F(DbfHostil, ElNumeroDeBloqueDeLaCabeceraNoPisaMemos)
{
    // The header's next free block points at the first memo: a new memo must
    // go after what is in the file.
    std::string dbt = Dbt({"primero\x1A\x1A"});
    dbt[0] = 1;
    Escribe("pisa.dbf", Dbf(0x83, {{"NOTAS", 'M', 10}}, {Der("1", 10)}));
    Escribe("pisa.dbt", dbt);
    Tabla t("Hostil", "pisa");
    t.Abre();
    t.Anade();
    t("NOTAS").FijaTexto("segundo");
    t.Publica();
    t.Primero();
    EXPECT_EQ(t("NOTAS").ComoTexto(), "primero");
    t.Siguiente();
    EXPECT_EQ(t("NOTAS").ComoTexto(), "segundo");
}

TEST_F(DbfHostil, MemoConBytes1ASeLeeEntero)
{
    // What this layer writes reads back whole, whatever 0x1A bytes it holds
    // (a pair inside a memo cannot be told from its end in dBase III).
    const std::vector<std::string> memos = {"antes\x1A"
                                            "despues",
                                            "\x1A",
                                            "\x1A"
                                            "a\x1A",
                                            "fin\x1A",
                                            std::string(509, 'x') + "\x1A",
                                            std::string(510, 'x') + "\x1A" + "y"};
    {
        Tabla t("Hostil", "escrito");
        t.DefCampos() = {{"NOTAS", TipoCampo::Memo}};
        t.CreaTabla();
        t.Abre();
        for (const std::string& m : memos) {
            t.Anade();
            t("NOTAS").FijaTexto(m);
            t.Publica();
        }
    }
    {
        Tabla t("Hostil", "escrito");
        t.Abre();
        t.Primero();
        for (const std::string& m : memos) {
            EXPECT_EQ(t("NOTAS").ComoTexto(), m);
            t.Siguiente();
        }
    }
    // An independent writer's memos (a dBase III file made by hand), the
    // second one starting with 0x1A right after the first one's last block.
    Escribe("ajeno.dbf", Dbf(0x83, {{"NOTAS", 'M', 10}}, {Der("1", 10), Der("2", 10), Der("3", 10)}));
    Escribe("ajeno.dbt", Dbt({std::string(510, 'a') + "\x1A\x1A",
                              "\x1A"
                              "b\x1A\x1A",
                              "sin fin\x1A"}));
    Tabla t("Hostil", "ajeno");
    t.Abre();
    t.Primero();
    EXPECT_EQ(t("NOTAS").ComoTexto(), std::string(510, 'a'));
    t.Siguiente();
    EXPECT_EQ(t("NOTAS").ComoTexto(), "\x1A"
                                      "b");
    t.Siguiente();
    EXPECT_EQ(t("NOTAS").ComoTexto(), "sin fin"); // a single mark at the end of the file
}
