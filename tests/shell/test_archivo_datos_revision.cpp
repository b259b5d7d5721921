// Cases found when the data-file readers were gone through again: cuts past
// the day, the OEM conversion of a group's name area, and the fields of old
// session records.
#include "shell/ArchivoDatos.h"
#include "shell/FormatosAntiguos.h"

#include "common/CarpetaTemporal.h"
#include "common/ModeloLimpio.h"
#include "model/Estado.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"
#include "shell/test_archivo_datos_escuela.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class Revision : public tvtest::ConModeloLimpio
{
};

void PonI16(std::string& b, size_t off, int v)
{
    b[off] = static_cast<char>(v & 0xFF);
    b[off + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void PonTexto(std::string& b, size_t off, const std::string& t)
{
    std::memcpy(&b[off], t.data(), t.size());
}

// A letter-'E' data file of 5 days x 6 hours with one group, teacher and room
// and no subject names or lines; `cortes` are the header's Corte1, Corte2
// (each carrying a second cut / 21), Corte3 and Corte4.
std::string ArchivoE(int c1, int c2, int c3, int c4)
{
    std::string f = "TARVEL-VE.10E 5 6 " + std::to_string(c1) + " " + std::to_string(c2) + " 5 1 0 1 1 1 0 " +
                    std::to_string(c3) + " " + std::to_string(c4) + " 0 0 ";
    const char* abrevs[3] = {"1A", "ANA", "A1"};
    for (const char* a : abrevs) {
        std::string r(144, '\0');
        PonTexto(r, 43, a);
        f += r + std::string(60, '.');
    }
    f += std::string(1200, '\0');                           // data comment
    f += std::string(static_cast<size_t>(1000 * 16), '\0'); // connection records
    return f;
}

} // namespace

// The general parameters accept cuts 0..20 whatever the hours of the day, so
// a file holding a cut past the last hour is one the program itself wrote.
TEST_F(Revision, CortesMasAllaDelDiaSeLeen)
{
    tvtest::EscuelaCompleta();
    Corte1 = 8; // the day has 6 hours
    Corte2 = 20;
    const std::string actual = ImagenArchivoDatos();
    tvtest::ModeloVacio();
    {
        plat::Contestador resp;
        ASSERT_EQ(LeerImagenDatos(actual), 1) << (resp.Cajas().empty() ? "" : resp.Cajas()[0].texto);
    }
    EXPECT_EQ(Corte1, 8);
    EXPECT_EQ(Corte2, 20);
    EXPECT_EQ(tvtest::DiferenciaImagenes(ImagenArchivoDatos(), actual), "");

    struct Caso
    {
        int c1, c2, c3, c4;
        bool leido;
        int corte1, corte5, corte3;
    } casos[] = {
        {3 + 21 * 5, 0, 4, 0, true, 3, 5, 4},         // all inside the day
        {8 + 21 * 12, 0, 9, 0, true, 8, 12, 9},       // past the 6th hour
        {20 + 21 * 20, 20, 20, 20, true, 20, 20, 20}, // the longest day
        {3 + 21 * 21, 0, 0, 0, false, 0, 0, 0},       // a second cut no day has
        {3, 0, 21, 0, false, 0, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.c1) + " " + std::to_string(c.c3));
        tvtest::ModeloVacio();
        plat::Contestador resp;
        EXPECT_EQ(LeerImagenDatos(ArchivoE(c.c1, c.c2, c.c3, c.c4)), c.leido ? 1 : 0)
            << (resp.Cajas().empty() ? "" : resp.Cajas()[0].texto);
        EXPECT_EQ(resp.Cajas().size(), c.leido ? 0u : 1u);
        if (c.leido) {
            EXPECT_EQ(Corte1, c.corte1);
            EXPECT_EQ(Corte5, c.corte5);
            EXPECT_EQ(Corte3, c.corte3);
            EXPECT_STREQ(Profes[0].ABREV, "ANA");
        }
    }
}

// Letters before 'B' fill a group's name area with the whole old name; its
// level, course and group lie inside it. Every byte is converted once and the
// name keeps its length.
TEST_F(Revision, ConversionOemDelAreaDeNombreDeGrupo)
{
    struct Caso
    {
        const char* oem;
        const char* ansi;
    } casos[] = {
        // 0xA7 is the masculine ordinal, 0x82 e-acute, 0xA5 capital N-tilde in OEM 850.
        {"1\xA7 BACHILLERATO \x82", "1\xBA BACHILLERATO \xE9"},
        {"\xA5", "\xD1"},
        {"\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82",
         "\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ansi);
        tvtest::ModeloVacio();
        tvtest::Copia(Grupos[0].Nombre, c.oem, sizeof Grupos[0].Nombre);
        ConvertirOemAnsi();
        EXPECT_STREQ(Grupos[0].Nombre, c.ansi);
    }
    // The parts of a group written as parts are converted each.
    tvtest::ModeloVacio();
    tvtest::Copia(Grupos[1].TURNO(), "\xA5", 2);
    tvtest::Copia(Grupos[1].NIVEL(), "1\xA7", 6);
    tvtest::Copia(Grupos[1].CURSO(), "\x82", 4);
    tvtest::Copia(Grupos[1].GRUPO(), "\xA5", 2);
    ConvertirOemAnsi();
    EXPECT_STREQ(Grupos[1].TURNO(), "\xD1");
    EXPECT_STREQ(Grupos[1].NIVEL(), "1\xBA");
    EXPECT_STREQ(Grupos[1].CURSO(), "\xE9");
    EXPECT_STREQ(Grupos[1].GRUPO(), "\xD1");
}

namespace {

// The data file of the old-format tests, reduced to what a session needs: the
// subject MAT, group 1A, teacher ANA, room A1 and one line of them in
// connection 12 (flexible in letter 'D').
std::string DatosParaSesion(char L)
{
    std::string magia = std::string("TARVEL-V") + L + ".10E";
    std::string f = magia + " 5 6 0 0 5 1 1 1 1 1 1 0 0 0 0 ";
    const int tamNom = L <= '4' ? 26 : L <= 'B' ? 47 : L == 'C' ? 56 : 68;
    std::string n(static_cast<size_t>(tamNom), '\0');
    PonTexto(n, 0, "Matematicas");
    PonTexto(n, tamNom == 26 ? 21 : 41, "MAT");
    f += n;
    const int tamEnt = L <= '9' ? 37 : L == 'A' ? 98 : L == 'B' ? 100 : 144;
    const int offAbrev = L <= '9' ? 21 : L <= 'B' ? 41 : 43;
    const size_t celdas = L < '9' ? 30 : 60;
    for (const char* a : {"1A", "ANA", "A1"}) {
        std::string r(static_cast<size_t>(tamEnt), '\0');
        PonTexto(r, static_cast<size_t>(offAbrev), a);
        f += r + std::string(celdas, '.');
    }
    const int tamLin = L <= '8' ? 42 : L <= 'A' ? 100 : L <= 'C' ? 102 : L == 'D' ? 106 : 136;
    std::string l(static_cast<size_t>(tamLin), '\0');
    PonTexto(l, 0, "MAT");
    PonTexto(l, 5, "1A");
    PonTexto(l, 10, "ANA");
    PonTexto(l, 15, "A1");
    const size_t offNcon = L <= '8' ? 32 : L <= 'A' ? 42 : L <= 'D' ? 44 : 58;
    PonI16(l, offNcon, 12);
    if (L == 'D') l[46] = 'F';
    if (L >= 'E') PonI16(l, 60, 29999);
    f += l;
    if (L >= '4') f += std::string(1200, '\0');
    if (L >= 'D') f += std::string(static_cast<size_t>(1000 * 16), '\0');
    return f;
}

// One session at cell 7, two half-hours long, 25 students, type 'N', fixed,
// with ANA as chosen teacher where the letter stores one and connection 12
// where it stores one.
std::string SolucionDeUnaSesion(char L)
{
    std::string s = std::string("TARVEL-V") + L + ".10E 0 ";
    std::string r;
    auto abrevs = [&](std::initializer_list<const char*> v) {
        for (const char* a : v) {
            std::string t(5, '\0');
            PonTexto(t, 0, a);
            r += t;
        }
    };
    if (L == '9') {
        abrevs({"MAT", "1A", "ANA", "A1", ""});
        r.resize(34, '\0');
        r[27] = 1;
        PonI16(r, 28, 7);
        r[30] = 2;
        PonI16(r, 31, 25);
        r[33] = 'N';
    } else if (L == 'A') {
        abrevs({"MAT", "1A", "ANA", "ANA", "A1", ""});
        r.resize(39, '\0');
        r[32] = 1;
        PonI16(r, 33, 7);
        r[35] = 2;
        PonI16(r, 36, 25);
        r[38] = 'N';
    } else if (L == 'B' || L == 'C') {
        abrevs({"MAT", "1A", "ANA", "ANA", "A1", ""});
        r.resize(48, '\0');
        r[33] = 1;
        PonI16(r, 34, 7);
        r[36] = 2;
        PonI16(r, 37, 25);
        r[39] = 'N';
        PonI16(r, 40, 12);
        PonI16(r, 42, 0);
        PonI16(r, 44, 29999);
    } else { // 'D'
        abrevs({"MAT", "1A", "ANA", "ANA", "A1", "", "", "", ""});
        r.resize(68, '\0');
        r[49] = 1;
        PonI16(r, 50, 7);
        r[52] = 2;
        PonI16(r, 53, 25);
        r[56] = 'N';
        PonI16(r, 58, 12);
        PonI16(r, 62, 29999);
        r[65] = 'F';
        PonI16(r, 66, 3);
    }
    return s + r + std::string(1200, '\0');
}

} // namespace

TEST_F(Revision, SesionesAntiguasPorLetra)
{
    for (char L : {'9', 'A', 'B', 'C', 'D'}) {
        SCOPED_TRACE(std::string("letter ") + L);
        tvtest::ModeloVacio();
        tvtest::CarpetaTemporal dir;
        plat::Contestador resp;
        ASSERT_EQ(LeerImagenDatos(DatosParaSesion(L)), 1)
            << (resp.Cajas().empty() ? "" : resp.Cajas()[0].texto);
        const std::string ruta = (dir / "CENTRO.R01").string();
        ASSERT_TRUE(plat::EscribeArchivoAtomico(ruta, SolucionDeUnaSesion(L)));
        ASSERT_EQ(LeerSolucionAntigua(ruta), 1) << (resp.Cajas().empty() ? "" : resp.Cajas()[0].texto);
        const TSesion& s = Sesiones[0];
        EXPECT_EQ(s.Linea, 0);
        EXPECT_EQ(s.IdNomAsig, 0);
        EXPECT_EQ(s.IdGrupo, 0);
        EXPECT_EQ(s.IdProf, 0);
        EXPECT_EQ(s.IdAula, 0);
        EXPECT_EQ(s.IdProfElegido, L >= 'A' ? 0 : VACIO);
        EXPECT_EQ(s.IdProfGuardado, L >= 'A' ? 0 : VACIO);
        EXPECT_EQ(s.IdAulaElegida, VACIO);
        EXPECT_EQ(s.Marcas, 1);
        EXPECT_EQ(s.Posicion, 7);
        EXPECT_EQ(s.Duracion, 2);
        EXPECT_EQ(s.NALUM, 25);
        EXPECT_EQ(s.TIPO, 'N');
        EXPECT_EQ(s.NCON, L == 'D' ? VACIO : 12);
        EXPECT_EQ(s.NCONFLEX, L == 'D' ? 12 : VACIO);
        EXPECT_EQ(s.NIVELCON, L == 'D' ? 3 : VACIO);
        EXPECT_EQ(s.IdAnillo, VACIO);
        EXPECT_EQ(s.Pieza, 0);
        EXPECT_EQ(s.NumPiezas, 1);
        // Letters before 'E' store no matrix row or column: they stay 0.
        EXPECT_EQ(s.Fila, 0);
        EXPECT_EQ(s.Columna, 0);
        EXPECT_EQ(Grupos[0].Ocupacion[7], 0);
        EXPECT_EQ(Grupos[0].Ocupacion[8], 0);
        EXPECT_EQ(Profes[0].Ocupacion[9], -1);
    }
}
