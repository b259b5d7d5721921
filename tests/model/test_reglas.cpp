#include "common/EscuelaSintetica.h"
#include "common/UnoDeCada.h"
#include "model/Escuela.h"
#include "model/Reglas.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace escuela;
using namespace modelo;

namespace {

// Ten 4-character codes from a list like {"2x04", "@B3@"}.
struct Codigos
{
    char c[41] = {};
    Codigos(std::initializer_list<const char*> l)
    {
        int k = 0;
        for (const char* s : l)
            std::memcpy(c + 4 * k++, s, 4);
    }
};

class Reglas : public tvtest::ConUnoDeCada
{
  protected:
    void SetUp() override
    {
        ConUnoDeCada::SetUp();
        mat = Asignatura("MAT");
        len = Asignatura("LEN");
    }
    int mat = 0, len = 0;
};

} // namespace

TEST_F(Reglas, AlternanciaDosSesionesSemanales)
{
    const int l = Linea(mat, g, t, r, 2);
    const int a = Sesion(l, 2), b = Sesion(l, 2);
    ASSERT_TRUE(Pon(a, Celda(1, 0))); // Tuesday
    struct Caso
    {
        int dia;
        uint8_t nivel;
        int avanzada;
        uint8_t esperado;
    } casos[] = {
        {2, 2, 0, 0},               // Wednesday next to Tuesday
        {2, 2, 1, 1},               // advanced: partly met
        {3, 2, 0, 2},               // Thursday
        {3, 2, 1, 2}, {0, 2, 0, 0}, // Monday is next to Tuesday too
        {2, 1, 0, 1},               // level 1 only refuses two neighbouring days
        {2, 0, 0, 2},               // level 0 accepts everything
        {2, 3, 0, 2},
    };
    for (const Caso& c : casos) {
        Escuela().ParamGen.Avanzada = c.avanzada;
        EXPECT_EQ(EvaluaAlternancia(&Escuela().Sesiones[b], Celda(c.dia, 2), c.nivel), c.esperado)
            << "dia " << c.dia << " nivel " << int(c.nivel) << " avanzada " << c.avanzada;
    }
}

TEST_F(Reglas, AlternanciaTresSesionesPrimeraElPrimerDia)
{
    const int l = Linea(mat, g, t, r, 3);
    const int a = Sesion(l, 2);
    Sesion(l, 2);
    Sesion(l, 2);
    for (int d = 1; d < 5; ++d)
        EXPECT_EQ(EvaluaAlternancia(&Escuela().Sesiones[a], Celda(d, 0), 2), 0) << d;
    EXPECT_EQ(EvaluaAlternancia(&Escuela().Sesiones[a], Celda(0, 0), 2), 2);
    // in advanced mode the first session may go anywhere; the second not on a later day
    Escuela().ParamGen.Avanzada = 1;
    EXPECT_EQ(EvaluaAlternancia(&Escuela().Sesiones[a], Celda(3, 0), 2), 2);
    ASSERT_TRUE(Pon(a + 1, Celda(0, 0)));
    EXPECT_EQ(EvaluaAlternancia(&Escuela().Sesiones[a], Celda(3, 0), 2), 0);
}

TEST_F(Reglas, AlternanciaLimitesDeLaSemana)
{
    const int lg = Linea(mat, g, t, r, 2, 'G');
    const int sg = Sesion(lg, 2);
    Sesion(lg, 2);
    ASSERT_TRUE(Pon(sg + 1, Celda(1, 0)));
    EXPECT_EQ(EvaluaAlternancia(&Escuela().Sesiones[sg], Celda(2, 0), 2), 2) << "type G always meets it";

    // a session without any usable grid
    const int l = Linea(len, VACIO, VACIO, VACIO, 2);
    const int s = Sesion(l, 2);
    EXPECT_EQ(EvaluaAlternancia(&Escuela().Sesiones[s], Celda(2, 0), 2), 1);

    // four sessions in five days: nothing to alternate
    const int l4 = Linea(len, g, t, r, 4);
    const int s4 = Sesion(l4, 2);
    Sesion(l4, 2);
    ASSERT_TRUE(Pon(s4 + 1, Celda(1, 3)));
    EXPECT_EQ(EvaluaAlternancia(&Escuela().Sesiones[s4], Celda(2, 0), 2), 2);
}

TEST_F(Reglas, AlternanciaVeOtrosMiembrosDelAnillo)
{
    // the same subject inside a connection ring counts for the group
    const int g2 = Grupo("1B");
    const int l1 = Linea(mat, g, t, r, 2), l2 = Linea(len, g2, Profe("OTR"), Aula("A2"), 1);
    const int con = Conexion({l2, l1}, 2, 1);
    ASSERT_TRUE(Pon(con, Celda(1, 0)));
    const int s = Sesion(l1, 2);
    EXPECT_EQ(EvaluaAlternancia(&Escuela().Sesiones[s], Celda(2, 0), 2), 0);
    EXPECT_EQ(EvaluaAlternancia(&Escuela().Sesiones[s], Celda(3, 0), 2), 2);
}

TEST_F(Reglas, CodigoDeCuentaDeDias)
{
    // classes in the first two hours of Monday..Thursday; Friday free
    for (int d = 0; d < 4; ++d)
        ASSERT_TRUE(Pon(Sesion(Linea(mat, g, t, r, 4), 4), Celda(d, 0)));
    const int32_t* oc = Escuela().Profes[t].Ocupacion;
    Codigos dos{"2x04"};
    EXPECT_EQ(EvaluaMacrosCuadro(oc, dos.c, Celda(4, 4), 'x'), 1) << "one day free, two needed";
    EXPECT_EQ(EvaluaMacrosCuadro(oc, dos.c, Celda(4, 1), 'x'), 2) << "the candidate takes the free day";
    Codigos uno{"1x04"};
    EXPECT_EQ(EvaluaMacrosCuadro(oc, uno.c, Celda(4, 4), 'x'), 0);
    // weaker than the minimum type: skipped
    Codigos debil{"2p04"};
    EXPECT_EQ(EvaluaMacrosCuadro(oc, debil.c, Celda(4, 4), 'x'), 0);
    EXPECT_EQ(EvaluaMacrosCuadro(oc, debil.c, Celda(4, 4), 'p'), 1);
    EXPECT_EQ(EvaluaMacrosCuadro(oc, Codigos{}.c, Celda(4, 4), 'x'), 0);
    // the present timetable: two days asked, one free
    EXPECT_EQ(CuentaMacrosIncumplidas(oc, dos.c), 1);
    EXPECT_EQ(CuentaMacrosIncumplidas(oc, uno.c), 0);
}

TEST_F(Reglas, CodigoDePareja)
{
    // Monday's first hour or Friday's last hour must stay free
    Codigos par{"AI02", "Ei:<"};
    const int32_t* oc = Escuela().Profes[t].Ocupacion;
    EXPECT_EQ(EvaluaMacrosCuadro(oc, par.c, Celda(0, 3), 'x'), 0);
    ASSERT_TRUE(Pon(Sesion(Linea(mat, g, t, r, 1), 2), Celda(4, 5)));
    EXPECT_EQ(EvaluaMacrosCuadro(oc, par.c, Celda(0, 3), 'x'), 0) << "one interval still free";
    EXPECT_EQ(EvaluaMacrosCuadro(oc, par.c, Celda(0, 0), 'x'), 2) << "the candidate takes the other";
    EXPECT_EQ(EvaluaMacrosCuadro(oc, par.c, Celda(2, 0), 'x'), 0) << "another day: not concerned";
    EXPECT_EQ(CuentaMacrosIncumplidas(oc, par.c), 1);
    // every day: first or last hour of the candidate's day
    Codigos todos{"@I02", "@i:<"};
    ASSERT_TRUE(Pon(Sesion(Linea(len, g, t, r, 1), 2), Celda(2, 0)));
    EXPECT_EQ(EvaluaMacrosCuadro(oc, todos.c, Celda(2, 5), 'x'), 2);
    EXPECT_EQ(EvaluaMacrosCuadro(oc, todos.c, Celda(2, 3), 'x'), 0);
    // a first half with no second half is ignored
    Codigos cojo{"2x04", "2x04", "2x04", "2x04", "2x04", "2x04", "2x04", "2x04", "2x04", "AI02"};
    EXPECT_EQ(EvaluaMacrosCuadro(oc, cojo.c, Celda(0, 0), 'z'), 0);
}

TEST_F(Reglas, CodigoDeBloques)
{
    FijaCortes(3); // two blocks: cells 0..5 and 6..11
    Codigos tres{"@B3@"};
    const int32_t* oc = Escuela().Profes[t].Ocupacion;
    // three asked on a day of two blocks: treated as one
    EXPECT_EQ(EvaluaMacrosCuadro(oc, tres.c, Celda(1, 0), 'x'), 0);
    ASSERT_TRUE(Pon(Sesion(Linea(mat, g, t, r, 1), 2), Celda(1, 4)));
    EXPECT_EQ(EvaluaMacrosCuadro(oc, tres.c, Celda(1, 1), 'x'), 1) << "both blocks would be taken";
    EXPECT_EQ(EvaluaMacrosCuadro(oc, tres.c, Celda(1, 3), 'x'), 0);
    Codigos viernes{"EB1@"};
    EXPECT_EQ(EvaluaMacrosCuadro(oc, viernes.c, Celda(1, 3), 'x'), 0) << "only on Friday";
    // present state: Tuesday lost one of its two blocks; each of the seven
    // day slots adds b - free blocks, and the total never goes below 0
    Codigos dos{"@B2@"};
    EXPECT_EQ(CuentaMacrosIncumplidas(oc, dos.c), 1);
}

TEST_F(Reglas, MacrosDeSesionSoloSuLinea)
{
    const int l = Linea(mat, g, t, r, 2), otra = Linea(len, g, t, r, 2);
    const int s = Sesion(l, 2);
    for (int d = 0; d < 4; ++d)
        ASSERT_TRUE(Pon(Sesion(otra, 2), Celda(d, 0)));
    Codigos dos{"2x02"};
    EXPECT_EQ(EvaluaMacrosSesion(&Escuela().Sesiones[s], dos.c, Celda(4, 3), 'x'), 0)
        << "other lines do not occupy";
    EXPECT_GT(EvaluaMacrosCuadro(Escuela().Grupos[g].Ocupacion, dos.c, Celda(4, 3), 'x'), 0);
    ASSERT_TRUE(Pon(Sesion(l, 2), Celda(0, 1)));
    EXPECT_EQ(EvaluaMacrosSesion(&Escuela().Sesiones[s], Codigos{"5x06"}.c, Celda(1, 1), 'x'), 2);
}

TEST_F(Reglas, CodigoDeBloquesSinCortes)
{
    // Without breaks the table of block limits holds -1 after its first
    // entry; the day's only block is then the whole day, so a code asking for
    // a free block on a day is not met once anything stands on that day.
    ASSERT_EQ(Escuela().NumBloquesDia, 1);
    ASSERT_TRUE(Pon(Sesion(Linea(mat, g, t, r, 1), 2), Celda(4, 0)));
    const int32_t* oc = Escuela().Profes[t].Ocupacion;
    struct Caso
    {
        const char* cod;
        int mismoDia, otroDia, incumplidas;
    };
    // "@B3@" asks more blocks than the day has: lowered to none.
    for (const Caso& k : {Caso{"EB1@", 1, 0, 1}, Caso{"@B1@", 1, 1, 1}, Caso{"@B3@", 0, 0, 0}}) {
        Codigos c{k.cod};
        EXPECT_EQ(EvaluaMacrosCuadro(oc, c.c, Celda(4, 3), 'x'), k.mismoDia) << k.cod;
        EXPECT_EQ(EvaluaMacrosCuadro(oc, c.c, Celda(1, 0), 'x'), k.otroDia) << k.cod;
        EXPECT_EQ(CuentaMacrosIncumplidas(oc, c.c), k.incumplidas) << k.cod;
    }
}
