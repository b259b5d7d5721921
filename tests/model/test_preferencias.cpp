// Preference texts and codes, grid merges and the per-hour summary.
#include "common/ModeloLimpio.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "model/Preferencias.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace modelo;

namespace {

class Preferencias : public tvtest::ConModeloLimpio
{
  protected:
    // Encodes a text and returns the ten slots of four bytes. The input is copied first because
    // CodificaMacros changes its text, and it must fit in 128 bytes with its terminator. The 'Q'
    // filling exposes slots left unwritten and a write to byte 40.
    static std::string Codifica(const char* texto)
    {
        char t[128];
        std::strcpy(t, texto);
        char codigos[LongCodigosPref];
        std::memset(codigos, 'Q', sizeof codigos);
        CodificaMacros(codigos, t);
        EXPECT_EQ(codigos[40], 'Q') << "the terminator's byte is the caller's";
        // The length is given because unused slots hold zero bytes, at which a plain C string
        // would stop.
        return std::string(codigos, 40);
    }
    // Ten code slots from a list of codes, unused ones zero.
    static std::string Codigos(std::initializer_list<std::string> lista)
    {
        std::string r;
        for (const std::string& c : lista)
            r += c;
        r.resize(40, '\0');
        return r;
    }
    static std::string Semana(char c = '.') { return std::string(MaxCeldasSemana, c); }
};

// Builds one code of four bytes: day, type, and start and end in half hours, each added to '0'.
// C('A', 'x', 0, 12) is "Ax0<", since '0' + 12 is '<'. '@' as the day means every day.
std::string C(char dia, char tipo, int desde, int hasta)
{
    return {dia, tipo, static_cast<char>('0' + desde), static_cast<char>('0' + hasta)};
}

TEST_F(Preferencias, TextoACodigos)
{
    struct Caso
    {
        const char* texto;
        std::string codigos;
    };
    // Hours are stored doubled: "3p(1,2\xBD)", where \xBD is the half sign, gives 2 and 5. A lone
    // number counts from 0, so x(2) is 0 to 4. Ends are clipped to the six-hour day, 30 becoming
    // 12, and the number of a B code is held between 1 and 7. A type that is not known, such as q,
    // ends the reading, so the x(4) after it is lost.
    const std::vector<Caso> casos = {
        {"x(2)", Codigos({"@x04"})},
        {"3p(1,2\xBD)", Codigos({"3p25"})},
        {"Lx(0,30)", Codigos({C('A', 'x', 0, 12)})},
        {"b(9)", Codigos({"@B7@"})},
        {"VB(0)", Codigos({"EB1@"})},
        {"LI(0,2)V(4,6)", Codigos({C('A', 'I', 0, 4), C('E', 'i', 8, 12)})},
        {"I(0,2)V(4,6)", Codigos({C('@', 'I', 0, 4), C('@', 'i', 8, 12)})}, // a half without day: both '@'
        {"Lx(0,1) Mp(2,1) 7x(0,1)", Codigos({C('A', 'x', 0, 2), C('B', 'p', 2, 4), C('@', 'x', 0, 2)})},
        {"lX(0,1)", Codigos({C('A', 'x', 0, 2)})}, // case of day and type ignored
        {"x(1) p(2) q(3) x(4)", Codigos({C('@', 'x', 0, 2), C('@', 'p', 0, 4)})},
        {"(1) x(2)", Codigos({})}, // '(' first: nothing read
        {"x(2) p(3,", Codigos({"@x04", C('@', 'p', 0, 6)})},
        {"5z(1)", Codigos({C('5', 'z', 0, 2)})},
        {"6z(1)", Codigos({C('@', 'z', 0, 2)})}, // more days than the week: every day
        {"", Codigos({})},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Codifica(c.texto), c.codigos) << c.texto;
}

TEST_F(Preferencias, CodificaPoneEnMayusculasLasLetrasDelDia)
{
    // An array and not a pointer to a literal, because CodificaMacros writes to it. Only the day
    // letters change; the type letters x and i stay in lower case.
    char t[] = "lx(0,1) vi(0,1)m(2,3)";
    char codigos[LongCodigosPref];
    CodificaMacros(codigos, t);
    EXPECT_STREQ(t, "Lx(0,1) Vi(0,1)M(2,3)");
}

TEST_F(Preferencias, ComoMuchoDiezCodigos)
{
    std::string texto;
    for (int i = 0; i < 9; ++i)
        texto += "x(1)";
    texto += "LI(0,1)V(1,2)"; // the pair's first half is the tenth code
    const std::string codigos = Codifica(texto.c_str());
    // Nine codes fill bytes 0 to 35. Only the first half of the pair fits in the slot at 36, and
    // the second is dropped.
    EXPECT_EQ(codigos.substr(36, 4), C('A', 'I', 0, 2));
    // Entries past the 80th character are not read.
    std::string largo(79, ' ');
    // The x is the 80th character and its "(1)" lies beyond the limit, so the entry is cut short
    // and gives no code.
    largo += "x(1)";
    EXPECT_EQ(Codifica(largo.c_str()), Codigos({}));
}

TEST_F(Preferencias, CodigosATexto)
{
    struct Caso
    {
        std::string codigos;
        const char* texto;
    };
    // Decoding writes both ends of a range, so "@x04" comes back as x(0,2) and not as x(2).
    // Entries are separated by a line break, except the two halves of a pair, which stay together.
    // A skipped code leaves no empty line behind.
    const std::vector<Caso> casos = {
        {Codigos({"@x04"}), "x(0,2)"},
        {Codigos({"3p25"}), "3p(1,2\xBD)"},
        {Codigos({"@B7@"}), "B(7)"},
        {Codigos({C('A', 'I', 0, 4), C('E', 'i', 8, 12)}), "LI(0,2)V(4,6)"},
        {Codigos({C('@', 'I', 0, 4), C('@', 'i', 8, 12)}), "I(0,2)(4,6)"},
        {Codigos({C('A', 'x', 1, 3), "EB2@", C('G', 'o', 0, 12)}), "Lx(\xBD,1\xBD)\r\nVB(2)\r\nDo(0,6)"},
        {Codigos({"Zx04", "@p01"}), "p(0,\xBD)"}, // an unknown day is skipped
        {Codigos({}), ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(DecodificaMacros(c.codigos.c_str()), c.texto) << c.texto;
}

TEST_F(Preferencias, ElTextoVaYVuelve)
{
    // Ten hours are needed for x(\xBD,10); with six its end would be clipped and the text would
    // not come back the same. The texts are all in the full form that decoding writes.
    Escuela().NumHoras = 10;
    for (const char* t : {"Lx(0,2)", "3p(1,2\xBD)", "VB(1)", "LI(0,2)V(4,6)", "x(\xBD,10)"}) {
        char texto[128];
        std::strcpy(texto, t);
        char codigos[LongCodigosPref];
        CodificaMacros(codigos, texto);
        EXPECT_EQ(DecodificaMacros(codigos), t);
    }
}

TEST_F(Preferencias, DecodificaNuncaEscribeFueraDelBuffer)
{
    // Ten long entries decode to far more than the 80 characters a user types.
    std::string codigos;
    // Each entry reads Dz(19\xBD,20), 10 characters, so ten of them with nine two-character line
    // breaks come to 118.
    for (int i = 0; i < 10; ++i)
        codigos += C('G', 'z', 39, 40);
    const std::string completo = DecodificaMacros(codigos.c_str());
    EXPECT_GT(completo.size(), 80u);
    EXPECT_LT(completo.size(), static_cast<size_t>(LongTextoPrefDecodificado));

    char grande[LongTextoPrefDecodificado];
    DecodificaMacros(codigos.c_str(), grande);
    EXPECT_EQ(completo, grande);

    // The eight extra bytes are guards beyond the size passed. Of the 32 allowed, 31 hold text and
    // the last holds the terminator, so the result is a cut prefix of the full text.
    std::vector<char> pequeno(32 + 8, '#');
    DecodificaMacros(codigos.c_str(), pequeno.data(), 32);
    EXPECT_EQ(std::string(pequeno.data()), completo.substr(0, 31));
    for (size_t i = 32; i < pequeno.size(); ++i)
        EXPECT_EQ(pequeno[i], '#');
}

TEST_F(Preferencias, ExpandeMacros)
{
    std::string g = Semana();
    // The 'p' range runs to 40 but must stop at the end of its own day, at cell 12, instead of
    // running on into the next one. "2z04" has a digit for its day, so it names a number of days
    // and no particular cells.
    const std::string codigos =
        Codigos({C('B', 'x', 0, 2), C('@', 'o', 10, 12), C('@', 'p', 11, 40), "2z04"});
    ExpandeMacros(g.data(), codigos.c_str(), 0);
    EXPECT_EQ(g.substr(12, 12), "xx.........p") << "Tuesday";
    EXPECT_EQ(g.substr(0, 12), "...........p") << "'o' waits for pass 1; count codes paint nothing";
    EXPECT_EQ(g.substr(60), std::string(MaxCeldasSemana - 60, '.')) << "nothing past the week";
    // Pass 1 works on the grid left by pass 0 and adds the 'o' at cell 10. Cell 11 is covered by
    // both the 'o' and the 'p' codes and still shows 'p'.
    ExpandeMacros(g.data(), codigos.c_str(), 1);
    EXPECT_EQ(g.substr(0, 12), "..........op");

    // A day letter beyond the week paints nothing.
    std::string h = Semana();
    ExpandeMacros(h.data(), C('F', 'x', 0, 12).c_str(), 0);
    EXPECT_EQ(h, Semana());
}

TEST_F(Preferencias, FundeCuadroPrecedencia)
{
    struct Caso
    {
        char grid, fuente;
        int pasada;
        char resultado;
    };
    // In pass 0 'z' beats 'x', 'x' beats 'o', 'p' beats 'a', and an 'o' in the source is ignored.
    // In pass 1 'o' replaces 'p' and 'a' but not 'x'; 'a' and 'd' replace each other, but of the
    // two only 'a' fills an empty cell. An 'x' in the source counts in pass 0 alone.
    const Caso casos[] = {
        {'x', 'z', 0, 'z'}, {'z', 'x', 0, 'z'}, {'o', 'x', 0, 'x'}, {'.', 'p', 0, 'p'}, {'p', '.', 0, 'p'},
        {'a', 'p', 0, 'p'}, {'a', '.', 0, 'a'}, {'.', 'o', 0, '.'}, {'p', 'o', 1, 'o'}, {'x', 'o', 1, 'x'},
        {'.', 'a', 1, 'a'}, {'d', 'a', 1, 'a'}, {'p', 'a', 1, 'p'}, {'a', 'd', 1, 'd'}, {'.', 'd', 1, '.'},
        {'a', 'o', 1, 'o'}, {'.', 'x', 1, '.'}, {'.', 'x', 2, '.'},
    };
    for (const Caso& c : casos) {
        std::string g = Semana(c.grid);
        const std::string f = Semana(c.fuente);
        FundeCuadro(g.data(), f.c_str(), c.pasada);
        EXPECT_EQ(g[0], c.resultado) << c.grid << " <- " << c.fuente << " pass " << c.pasada;
        EXPECT_EQ(g[59], c.resultado);
        EXPECT_EQ(g[60], c.grid) << "cells past the week are left alone";
    }
}

TEST_F(Preferencias, FundeMacrosNoDebilitaLaRejilla)
{
    std::string g = Semana();
    g[0] = 'z';
    g[1] = 'o';
    // The code covers cells 0 to 3: the stronger 'z' stays, while the 'o' gives way to 'x'.
    FundeMacros(g.data(), Codigos({C('A', 'x', 0, 4)}).c_str(), 0);
    EXPECT_EQ(g.substr(0, 5), "zxxx.");
}

// Uses i as both slot and Id, and raises the count only when needed, so slots can be filled in any
// order. The abbreviation must fit in ABREV.
void PonEntidad(TEntidad* e, int& num, int i, const char* abrev)
{
    e[i].Id = i;
    std::strcpy(e[i].ABREV, abrev);
    if (num < i + 1) num = i + 1;
}

// The line holds copies of the abbreviations beside the ids, so its group, teacher and room must
// be set up first. An undetermined teacher has no slot to look up and gets "*" instead.
void PonLinea(int i, int grupo, int prof, int aula, int ncon = VACIO)
{
    TLineaAsig& l = Escuela().LineasAsig[i];
    l.ID = i;
    l.IdGrupo = grupo;
    l.IdProf = prof;
    l.IdAula = aula;
    l.NCON = static_cast<int16_t>(ncon);
    std::strcpy(l.ASIG, "MAT");
    std::strcpy(l.GRUP, Escuela().Grupos[grupo].ABREV);
    std::strcpy(l.PROF, prof < INDETERMINADO ? Escuela().Profes[prof].ABREV : "*");
    std::strcpy(l.AULA, Escuela().Aulas[aula].ABREV);
    if (Escuela().NumLineasAsig < i + 1) Escuela().NumLineasAsig = i + 1;
}

TEST_F(Preferencias, CalculaCuadroAsigFundeLaLineaYSuConexion)
{
    PonEntidad(Escuela().Grupos, Escuela().NumGrupos, 0, "1A");
    PonEntidad(Escuela().Grupos, Escuela().NumGrupos, 1, "1B");
    PonEntidad(Escuela().Profes, Escuela().NumProfes, 0, "ANA");
    PonEntidad(Escuela().Profes, Escuela().NumProfes, 1, "LUIS");
    PonEntidad(Escuela().Aulas, Escuela().NumAulas, 0, "A1");
    Escuela().Profes[0].Cuadro[0] = 'x';
    std::memcpy(Escuela().Profes[0].PREF, "@o24", 4);
    Escuela().Grupos[0].Cuadro[5] = 'z';
    Escuela().Grupos[1].Cuadro[7] = 'p';
    Escuela().Aulas[0].Cuadro[9] = 'a';
    PonLinea(0, 0, 0, 0);
    std::memcpy(Escuela().LineasAsig[0].PREF, "Bx01", 4);
    PonLinea(1, 1, 1, 0, 4);
    PonLinea(2, 0, 0, 0, 4);
    PonLinea(3, 1, INDETERMINADO, 0);

    std::string g = Semana();
    // Pass 0 has to come first, since pass 1 merges into its result. On Monday x comes from the
    // teacher's grid, z from the group, oo from the teacher's "@o24" and a from the room; on
    // Tuesday the x comes from the line's own "Bx01".
    CalculaCuadroAsig(&Escuela().LineasAsig[0], g.data(), 0);
    CalculaCuadroAsig(&Escuela().LineasAsig[0], g.data(), 1);
    EXPECT_EQ(g.substr(0, 12), "x.oo.z...a..");
    EXPECT_EQ(g.substr(12, 12), "x.oo........");
    EXPECT_EQ(g[7], '.') << "the other group is not part of a line without connection";

    // A connected line merges every line of its connection.
    std::string h = Semana();
    CalculaCuadroAsig(&Escuela().LineasAsig[1], h.data(), 0);
    EXPECT_EQ(h.substr(0, 12), "x....z.p....");

    // An undetermined teacher brings no grid.
    std::string k = Semana();
    CalculaCuadroAsig(&Escuela().LineasAsig[3], k.data(), 0);
    EXPECT_EQ(k.substr(0, 12), ".......p....");
}

TEST_F(Preferencias, AcumulaResumenPref)
{
    Escuela().NumDias = 2;
    Escuela().NumHoras = 2;
    std::string g = Semana();
    // With two hours a day the week is 8 cells, four per day. Each cell has two counters: the
    // first for cells that are neither 'x' nor 'z', the second for those that are. The first two
    // cells, ".x", give 1, 0, 0, 1, and the second call doubles them because the totals are added
    // to.
    g.replace(0, 8, ".xzoadp.");
    std::vector<int> cont(2 * 2 * 4, 0);
    AcumulaResumenPref(g.c_str(), cont.data());
    AcumulaResumenPref(g.c_str(), cont.data());
    const std::vector<int> esperado = {2, 0, 0, 2, 0, 2, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0};
    EXPECT_EQ(cont, esperado);
}

TEST_F(Preferencias, ResumenCuentaUnaConexionUnaVez)
{
    Escuela().NumDias = 1;
    Escuela().NumHoras = 2;
    PonEntidad(Escuela().Grupos, Escuela().NumGrupos, 0, "1A");
    PonEntidad(Escuela().Grupos, Escuela().NumGrupos, 1, "2B");
    PonEntidad(Escuela().Profes, Escuela().NumProfes, 0, "ANA");
    PonEntidad(Escuela().Aulas, Escuela().NumAulas, 0, "A1");
    Escuela().Grupos[0].Cuadro[0] = 'x';
    Escuela().Grupos[1].Cuadro[3] = 'z';
    PonLinea(0, 0, 0, 0, 5);
    PonLinea(1, 1, 0, 0, 5);
    PonLinea(2, 1, 0, 0);
    Escuela().LineasAsig[3].ID = VACIO; // a free slot below the count
    Escuela().NumLineasAsig = 4;

    // The filling of -7 shows that CalculaResumenPref clears the counters itself, unlike
    // AcumulaResumenPref.
    std::vector<int> cont(1 * 2 * 4, -7);
    CalculaResumenPref("*", "*", "*", "*", 0, cont.data());
    // The connection (lines 0 and 1) counts once with both groups' cells; line 2 once more.
    const std::vector<int> todas = {1, 1, 2, 0, 2, 0, 0, 2};
    EXPECT_EQ(cont, todas);

    CalculaResumenPref("*", "2*", "*", "*", 0, cont.data());
    // Line 1 matches and brings the connection (line 0 is not marked counted: its group
    // does not match); line 0 itself does not match the group pattern.
    EXPECT_EQ(cont, todas);

    CalculaResumenPref("LEN", "*", "*", "*", 0, cont.data());
    EXPECT_EQ(cont, std::vector<int>(8, 0));

    // With 1 as the fifth argument the groups' own grids are counted, once per group. "1*" leaves
    // just 1A, whose only 'x' is in cell 0; with "*" 1B is added once, although two lines use it.
    CalculaResumenPref("*", "1*", "*", "*", 1, cont.data());
    EXPECT_EQ(cont, (std::vector<int>{0, 1, 1, 0, 1, 0, 1, 0}));
    CalculaResumenPref("*", "*", "*", "*", 1, cont.data());
    EXPECT_EQ(cont, (std::vector<int>{1, 1, 2, 0, 2, 0, 1, 1}));
    // With 2 the teachers' grids are counted: ANA is on three lines but adds her empty grid once.
    CalculaResumenPref("*", "*", "ANA", "*", 2, cont.data());
    EXPECT_EQ(cont, (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0}));
}

} // namespace
