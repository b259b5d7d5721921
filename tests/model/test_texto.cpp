// Text utilities and the lookups by abbreviation.
#include "common/ModeloLimpio.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "model/Texto.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace modelo;

namespace {

// Exercises the text helpers (trimming, fixed-column writes, wildcard matching, the sort driver)
// and then the searches that turn abbreviations into table indices. The first tests use only local
// buffers and counters. Those on TextoBusquedas fill the global tables of Escuela() through small
// static helpers, and the searches read them back. BuscaEntidad takes its entry count through the
// pointer NumEntidadesBusqueda, so a test points it at the count of the table it searches before
// calling.
TEST(Texto, QuitaEspacios)
{
    struct Caso
    {
        const char* entrada;
        const char* dcha;
    };
    const Caso casos[] = {
        {"   ", ""},
        {"", ""},
        {" ab c  ", " ab c"},
        {"abc", "abc"},
    };
    for (const Caso& c : casos) {
        char a[16];
        std::strcpy(a, c.entrada);
        EXPECT_STREQ(QuitaEspaciosDcha(a), c.dcha) << '"' << c.entrada << '"';
    }
}

TEST(Texto, EscribeEnColumnaCopiaSinTerminador)
{
    char b[12];
    std::memset(b, '-', sizeof b);
    // The function writes no terminator, so the buffer carries its own for the string comparisons.
    // "MAT" at column 2 fills bytes 2 to 4 and the dashes from 5 on survive.
    b[11] = '\0';
    EscribeEnColumna(b, "MAT", 2);
    EXPECT_STREQ(b, "--MAT------");
    // The bounded form never writes past the buffer.
    EscribeEnColumna(b, "ABCDEFGH", 8, 11);
    // Columns 8, 9 and 10 take A, B and C; the limit 11 drops the other five letters and spares
    // the terminator in b[11].
    EXPECT_STREQ(b, "--MAT---ABC");
    EscribeEnColumna(b, "Z", 11, 11);
    // A start column equal to the limit leaves no room, so nothing is written; the Z would have
    // landed on the terminator.
    EXPECT_STREQ(b, "--MAT---ABC");
}

TEST(Texto, CoincidePatron)
{
    struct Caso
    {
        const char* patron;
        const char* texto;
        bool mayusculas;
        int esperado;
    };
    // A star counts only at an end of the pattern: in "M*E" it is a plain character. With a star
    // at both ends the last one wins and the first is literal, so "*AT*" asks for texts beginning
    // with "*AT" and meets "*ATE" but not "MATE". The accented text is split in two literals
    // because B is a hex digit and would be read into the escape before it.
    const Caso casos[] = {
        {"MAT*", "MATE", false, 1},
        {"*TE", "MATE", false, 1},
        {"M*E", "MATE", false, 0},
        {"*", "", false, 1},
        {"mat", "MAT", false, 0},
        {"mat", "MAT", true, 1},
        {"MAT", "MAT", false, 1},
        {"MAT*", "MA", false, 0},
        {"*", "XYZ", false, 1},
        {"*AT*", "MATE", false, 0},
        {"*AT*", "*ATE", false, 1},
        {"m*", "MATE", true, 1},
        {"\xe1*",
         "\xc1"
         "B",
         true, 1}, // á / Á
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CoincidePatron(c.patron, c.texto, c.mayusculas), c.esperado)
            << c.patron << " / " << c.texto << " / " << c.mayusculas;
}

TEST(Texto, CoincidePatronLeeComoMucho127Caracteres)
{
    // The two texts differ only after character 300, so a match proves that the comparison stopped
    // before the end.
    const std::string largo(300, 'A');
    EXPECT_EQ(CoincidePatron(largo.c_str(), (largo + "B").c_str(), false), 1);
}

TEST(Texto, OrdenaShellConCeroOUnElementoNoLlamaANada)
{
    int llamadas = 0;
    // The comma expression counts the call and still returns 0, "equal". Both callbacks share the
    // counter, so a single check covers them.
    auto compara = [&](int, int) { return ++llamadas, 0; };
    auto cambia = [&](int, int) { ++llamadas; };
    EXPECT_EQ(OrdenaShell(0, compara, cambia), 0);
    EXPECT_EQ(OrdenaShell(1, compara, cambia), 0);
    EXPECT_EQ(llamadas, 0);
}

class TextoBusquedas : public tvtest::ConModeloLimpio
{
  protected:
    void TearDown() override
    {
        ConModeloLimpio::TearDown();
        // The pointer is global state that tests redirect; putting it back keeps a later test from
        // searching with another table's count.
        Escuela().NumEntidadesBusqueda = &Escuela().NumGrupos;
    }
    static void Pon(TEntidad* e, int& num, int i, const char* abrev)
    {
        e[i].Id = i;
        std::strcpy(e[i].ABREV, abrev);
        // The count is the highest used index plus one, so slots may be filled in any order and
        // gaps lie inside the searched range.
        if (num < i + 1) num = i + 1;
    }
    static void PonNomAsig(int i, const char* abrev)
    {
        Escuela().NomAsig[i].Id = i;
        std::strcpy(Escuela().NomAsig[i].ABREV, abrev);
        if (Escuela().NumNomAsig < i + 1) Escuela().NumNomAsig = i + 1;
    }
    static void PonLinea(int i, int asig, int grupo, int prof, int ncon = VACIO)
    {
        Escuela().LineasAsig[i].ID = i;
        Escuela().LineasAsig[i].IdNomAsig = asig;
        Escuela().LineasAsig[i].IdGrupo = grupo;
        Escuela().LineasAsig[i].IdProf = prof;
        Escuela().LineasAsig[i].NCON = static_cast<int16_t>(ncon);
        if (Escuela().NumLineasAsig < i + 1) Escuela().NumLineasAsig = i + 1;
    }
};

TEST_F(TextoBusquedas, BuscaEntidad)
{
    Pon(Escuela().Profes, Escuela().NumProfes, 0, "MAR");
    Pon(Escuela().Profes, Escuela().NumProfes, 2, "MAT"); // slot 1 stays free
    Escuela().NumEntidadesBusqueda = &Escuela().NumProfes;
    struct Caso
    {
        const char* abrev;
        int salta;
        int esperado;
    };
    // An exact match yields the index. Failing that, a pattern match yields INDETERMINADO, which
    // tells that something fits but not which entry. Without a star the whole abbreviation must
    // agree, so "MA" finds nothing.
    const Caso casos[] = {
        {"MAT", -1, 2},
        {"MAR", -1, 0},
        {"M*", -1, INDETERMINADO},
        {"*", -1, INDETERMINADO},
        {"X", -1, VACIO},
        {"", -1, VACIO},
        {"MAT", 2, INDETERMINADO}, // the pattern pass meets it by equality
        {"*AT", -1, INDETERMINADO},
        {"MA", -1, VACIO},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(BuscaEntidad(Escuela().Profes, c.abrev, c.salta), c.esperado) << c.abrev;
}

TEST_F(TextoBusquedas, BuscaEntidadNoSaleDelArray)
{
    Pon(Escuela().Grupos, Escuela().NumGrupos, MaxGrupos - 1, "1A");
    // The entry sits in the last slot and the count points 50 past the array, so the search must
    // stop at MaxGrupos by itself. The miss below is the case that walks the entire range.
    Escuela().NumGrupos = MaxGrupos + 50; // a count read from a damaged file
    Escuela().NumEntidadesBusqueda = &Escuela().NumGrupos;
    EXPECT_EQ(BuscaEntidad(Escuela().Grupos, "1A", -1), MaxGrupos - 1);
    EXPECT_EQ(BuscaEntidad(Escuela().Grupos, "2B", -1), VACIO);
    // A stored abbreviation without its terminator still compares on its 5 bytes.
    std::memcpy(Escuela().Grupos[3].ABREV, "ABCDE", 5);
    Escuela().Grupos[3].Id = 3;
    EXPECT_EQ(BuscaEntidad(Escuela().Grupos, "ABCDE", -1), 3);
}

TEST_F(TextoBusquedas, BuscaNomAsig)
{
    PonNomAsig(0, "MAT");
    PonNomAsig(1, "LEN");
    EXPECT_EQ(BuscaNomAsig("LEN", -1), 1);
    EXPECT_EQ(BuscaNomAsig("LEN", 1), VACIO);
    EXPECT_EQ(BuscaNomAsig("M*", -1), VACIO) << "no patterns";
    EXPECT_EQ(BuscaNomAsig("", -1), VACIO);
}

TEST_F(TextoBusquedas, BuscaLineaAsig)
{
    PonNomAsig(0, "MAT");
    PonNomAsig(1, "LEN");
    Pon(Escuela().Grupos, Escuela().NumGrupos, 0, "1A");
    Pon(Escuela().Grupos, Escuela().NumGrupos, 1, "1B");
    Pon(Escuela().Profes, Escuela().NumProfes, 0, "ANA");
    PonLinea(0, 0, 0, 0);
    PonLinea(1, 1, 1, INDETERMINADO);
    PonLinea(2, 0, 1, 0, 5);
    PonLinea(3, 0, 1, 0, 7);
    PonLinea(4, VACIO, 0, VACIO);
    struct Caso
    {
        const char* asig;
        const char* grupo;
        const char* prof;
        int esperado;
    };
    const Caso casos[] = {
        {"MAT", "1A", "ANA", 0}, {"LEN", "1B", "LUIS", 1}, // an undetermined teacher matches any text
        {"LEN", "1B", "", 1},    {"MAT", "1B", "ANA", 2},  {"", "1A", "", 4}, {"MAT", "1A", "LUIS", VACIO},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(BuscaLineaAsig(c.asig, c.grupo, c.prof), c.esperado) << c.asig << c.grupo << c.prof;
    EXPECT_EQ(BuscaLineaAsigConex("MAT", "1B", "ANA", 7), 3);
    EXPECT_EQ(BuscaLineaAsigConex("MAT", "1B", "ANA", 9), 2) << "falls back to the first line";
    // The fallback needs some line that fits the three texts; no group is called "1C", so there is
    // none.
    EXPECT_EQ(BuscaLineaAsigConex("MAT", "1C", "ANA", 7), VACIO);
}

} // namespace
