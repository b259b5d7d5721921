// Tables made by hand, the way a damaged or hostile file would come: numbers
// that are no numbers, memo pointers outside any memo file, memo bytes 0x1A.
#include "common/CarpetaTemporal.h"
#include "common/RegistroFalso.h"
#include "platform/Archivos.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/Tabla.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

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
        ASSERT_TRUE(EscribeArchivoAtomico(dir / nombre, datos, Enlace::Reemplaza));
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

// A file larger than its header says, or a header that says the table is
// larger than any a program holds: only what the header states is read, and
// a table or memo beyond what can be held is refused with the reason, never
// read into memory whole. The large files are sparse: they take no disk.
TEST_F(DbfHostil, UnaTablaOUnMemoDemasiadoGrandesSeRechazanSinLeerlos)
{
    // Enough 255-byte fields for the longest record a header can state.
    std::vector<CampoCrudo> anchos;
    std::vector<std::string> nombres;
    for (int i = 0; i < 257; ++i)
        nombres.push_back("F" + std::to_string(i));
    for (int i = 0; i < 257; ++i)
        anchos.push_back({nombres[static_cast<size_t>(i)].c_str(), 'C', i < 256 ? 255 : 254});
    std::string miente = Dbf(0x03, anchos, {});
    miente[4] = '\x80';
    miente[5] = '\xF0';
    miente[6] = '\xFA';
    miente[7] = '\x02'; // 50,000,000 rows of 65,535 bytes: 3.3 TB
    const std::string dos = Dbf(0x03, {{"A", 'C', 10}}, {"uno", "dos"});

    // A memo with no end mark, and one whose dBase IV header states a
    // length beyond the longest memo.
    std::string sinFin(512, '\0');
    sinFin[0] = '\x02';
    sinFin += std::string(512, 'x');
    std::string enorme(512, '\0');
    enorme[0] = '\x02';
    enorme[20] = '\x00';
    enorme[21] = '\x02'; // 512-byte blocks
    enorme += std::string("\xFF\xFF\x08\x00", 4) + std::string("\x00\x00\x80\x02", 4) + "texto";

    struct Caso
    {
        const char* nombre;
        std::string dbf;
        uintmax_t tamDbf; // 0: as written
        std::string dbt;
        uintmax_t tamDbt;
        const char* error; // nullptr: opens, and the memo (if any) reads
    };
    const std::vector<Caso> casos = {
        {"miente", miente, 3'300'000'000'000ull, "", 0, "demasiado grande"},
        {"cola", dos, 2ull << 40, "", 0, nullptr},
        {"memo3", Dbf(0x83, {{"NOTAS", 'M', 10}}, {Der("1", 10)}), 0, sinFin, 48ull << 20,
         "memo demasiado largo"},
        {"memo4", Dbf(0x8B, {{"NOTAS", 'M', 10}}, {Der("1", 10)}), 0, enorme, 48ull << 20,
         "memo demasiado largo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string dbf = std::string(c.nombre) + ".dbf";
        Escribe(dbf, c.dbf);
        if (c.tamDbf) {
            ASSERT_EQ(::truncate((dir / dbf).c_str(), static_cast<off_t>(c.tamDbf)), 0);
        }
        if (!c.dbt.empty()) {
            Escribe(std::string(c.nombre) + ".dbt", c.dbt);
            ASSERT_EQ(
                ::truncate((dir / (std::string(c.nombre) + ".dbt")).c_str(), static_cast<off_t>(c.tamDbt)),
                0);
        }
        // What `f` throws is the case's error, or nothing.
        const auto dice = [&](const std::function<void()>& f) {
            std::string error;
            try {
                f();
            } catch (const ErrorTabla& e) {
                error = e.what();
            }
            if (c.error)
                EXPECT_NE(error.find(c.error), std::string::npos) << error;
            else
                EXPECT_EQ(error, "");
        };
        dice([&] {
            Tabla t("Hostil", c.nombre);
            t.Abre();
            t.Primero();
            if (c.dbt.empty())
                EXPECT_EQ(t.NumRegistros(), 2);
            else
                (void)t("NOTAS").ComoTexto();
        });
        // A copy of the table for another program reads no more either.
        if (c.dbt.empty()) dice([&] { CopiaEmpaquetadaDbf(dir / dbf, dir / "copia.dbf"); });
        std::filesystem::remove(dir / dbf);
    }
}

// A record of a batch written in place belongs to a work table, written by
// its own batch. One forged onto any other table (from outside, or the
// program's own but never batched in place) is not followed by any reader:
// the file stays byte for byte as it was, and the rows read are those its
// header states. Nor does a work table read a record larger than any small
// batch writes: its claimed size is refused before anything of it is read.
TEST_F(DbfHostil, UnRegistroDeDeshacerFalsoNoSeSigueFueraDeLasTablasDeTrabajo)
{
    const std::string tres = Dbf(0x03, {{"A", 'C', 10}}, {"uno", "dos", "tres"});
    const auto filas = [](const ArchivoDbf& a) {
        std::vector<std::string> v;
        for (uint32_t i = 0; i < a.NumRegistros(); ++i)
            v.push_back(TextoDeCampo(a.Campos()[0], a.BytesCampo(i, 0)));
        return v;
    };
    const std::vector<std::string> esperadas = {"uno", "dos", "tres"};
    struct Lector
    {
        const char* nombre;
        std::function<std::vector<std::string>(const std::filesystem::path&)> lee;
        bool deTrabajo; // reads as a work table: only the record too large to be one is ignored
    };
    const auto abre = [&](Apertura modo) {
        return [&, modo](const std::filesystem::path& p) {
            ArchivoDbf a;
            a.Abre(p, modo);
            return filas(a);
        };
    };
    const auto copia = [&](Apertura modo) {
        return [&, modo](const std::filesystem::path& p) {
            CopiaEmpaquetadaDbf(p, dir / "copia.dbf", modo);
            ArchivoDbf a;
            a.Abre(dir / "copia.dbf");
            return filas(a);
        };
    };
    const std::vector<Lector> lectores = {
        {"ajena", abre(Apertura::Ajena), false},
        {"propia", abre(Apertura::Propia), false},
        {"tabla ajena",
         [&](const std::filesystem::path& p) {
             Tabla t("Hostil", p.filename().string());
             t.FijaApertura(Apertura::Ajena);
             t.Abre();
             std::vector<std::string> v;
             for (t.Primero(); !t.Eof(); t.Siguiente())
                 v.push_back(t("A").ComoTexto());
             EXPECT_THROW(t.Anade(), ErrorTabla);
             return v;
         },
         false},
        {"copia de una propia", copia(Apertura::Propia), false},
        {"copia de una ajena", copia(Apertura::Ajena), false},
        {"empaquetar una propia",
         [&](const std::filesystem::path& p) {
             std::filesystem::copy_file(p, dir / "empaquetada.dbf",
                                        std::filesystem::copy_options::overwrite_existing);
             EmpaquetaArchivoDbf(dir / "empaquetada.dbf");
             ArchivoDbf a;
             a.Abre(dir / "empaquetada.dbf");
             return filas(a);
         },
         false},
        {"de trabajo", abre(Apertura::Trabajo), true},
        {"copia de una de trabajo", copia(Apertura::Trabajo), true},
    };
    for (const tvtest::RegistroFalso& r : tvtest::RegistrosFalsos())
        for (const Lector& l : lectores) {
            const bool grande = std::string(r.nombre) == "cientos de MB";
            if (l.deTrabajo && !grande) continue;
            SCOPED_TRACE(std::string(r.nombre) + ", " + l.nombre);
            const auto ruta = dir / "falsa.dbf";
            Escribe("falsa.dbf", tres);
            ASSERT_TRUE(r.anade(ruta));
            const std::string antes = tvtest::HuellaArchivo(ruta);
            std::vector<std::string> leidas;
            try {
                leidas = l.lee(ruta);
            } catch (const ErrorTabla& e) {
                ADD_FAILURE() << e.what();
            }
            EXPECT_EQ(leidas, esperadas);
            EXPECT_EQ(tvtest::HuellaArchivo(ruta), antes);
            std::filesystem::remove(ruta);
        }
}
