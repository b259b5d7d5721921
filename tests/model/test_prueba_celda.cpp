/*
 * Checks the decision on whether a session can go in a cell of a small timetable of five days and
 * six hours. Cells are half hours, so a day has 12 and Celda(1, 0) is cell 12. The tests build
 * lines and sessions in the global Escuela(), often place some with Pon, and then test another.
 * The answer is the number of rings that would have to leave, gathered in lista, or a named
 * constant for a refusal. Ocupacion looks at one session and gives the reason; Prueba takes the
 * whole ring and answers a refusal with CeldaImposible.
 */
#include "common/EscuelaSintetica.h"
#include "model/Escuela.h"
#include "model/Incidencias.h"
#include "model/PruebaCelda.h"

#include <gtest/gtest.h>

using namespace escuela;
using namespace modelo;

namespace {

// Two groups, two teachers and two rooms let a test make lines clash in just one of them. The
// indexes belong to the timetable built by SetUp, so a test that calls Reinicia again must refill
// those it uses.
class PruebasDeCelda : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Reinicia(5, 6);
        OlvidaIncidencias();
        Escuela().ParamGen.Poniendo = 1;
        g = Grupo("1A");
        g2 = Grupo("1B");
        t = Profe("PRO");
        t2 = Profe("OTR");
        r = Aula("AUL");
        r2 = Aula("AU2");
        mat = Asignatura("MAT");
        len = Asignatura("LEN");
        ing = Asignatura("ING");
        PreparaArraysNumerar(horas, pond);
    }
    void TearDown() override
    {
        // Done while horas and pond, handed over in SetUp, still exist, and before the globals are
        // put back.
        SueltaArraysNumerar();
        OlvidaIncidencias();
        RestauraGlobales();
    }
    // Tests this session alone, at preference level 1. The list is emptied first: AnadeDesplazado
    // does not count a ring already listed, so leftovers would lower the result.
    int Ocupacion(int sesion, int celda)
    {
        for (int& x : lista)
            x = -1;
        return CompruebaOcupacion(&Escuela().Sesiones[sesion], celda, lista, 1);
    }
    int Prueba(int sesion, int celda) { return PruebaCelda(sesion, celda, 0, 0, 0, 0, lista); }
    int Listados() const
    {
        int n = 0;
        while (n < MaxDesplazados && lista[n] != -1)
            ++n;
        return n;
    }
    int g = 0, g2 = 0, t = 0, t2 = 0, r = 0, r2 = 0, mat = 0, len = 0, ing = 0;
    int lista[MaxDesplazados];
    std::vector<int32_t> horas;
    std::vector<uint8_t> pond;
};

} // namespace

TEST_F(PruebasDeCelda, FinDelDiaYCortes)
{
    // Four cells long: from Celda(0, 5), cell 10, it would need cells 10 to 13 and the day ends at
    // 11. From cell 8 it ends exactly on 11.
    const int dos = Sesion(Linea(mat, g, t, r, 1), 4);
    EXPECT_EQ(Prueba(dos, Celda(0, 5)), CeldaImposible);
    EXPECT_EQ(Ocupacion(dos, Celda(0, 5)), OcupaFueraDia);
    EXPECT_EQ(Ocupacion(dos, Celda(0, 4)), 0);
    EXPECT_EQ(Prueba(dos, -1), CeldaImposible);

    FijaCortes(2, 4); // cut cells 4 and 8
    const int una = Sesion(Linea(len, g, t, r, 1), 2);
    const int cuatro = Sesion(Linea(ing, g2, t2, r2, 1), 8);
    // The cuts leave the blocks 0-3, 4-7 and 8-11. The two-hour session at cell 2 covers 2 to 5
    // and is refused, as it would fit in a block; the four-hour one at 6 would reach cell 13.
    struct Caso
    {
        int sesion;
        int celdaDia;
        int esperado;
    } casos[] = {
        {una, 2, 0},                // inside the first block
        {dos, 2, OcupaFueraDia},    // crosses the cut at cell 4
        {dos, 4, 0},                // exactly the second block
        {dos, 6, OcupaFueraDia},    // crosses the cut at cell 8
        {cuatro, 2, 0},             // longer than every block: may cross
        {cuatro, 6, OcupaFueraDia}, // but not the end of the day
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Ocupacion(c.sesion, Celda(1, 0) + c.celdaDia), c.esperado) << "celda " << c.celdaDia;
    }
    // the ring's later pieces are members too: from cell 2 the third piece
    // (two hours) would cross the cut at cell 8
    EXPECT_EQ(Prueba(cuatro, Celda(1, 0)), 0);
    // Here the third piece covers cells 6 to 9. Its four cells would fit in a block, so it may not
    // cross the cut, unlike the eight-cell head. One hour earlier it covers 4 to 7.
    EXPECT_EQ(Prueba(cuatro, Celda(1, 1)), CeldaImposible);
}

TEST_F(PruebasDeCelda, MiembroQueEmpiezaOtroDia)
{
    // a connection member offset by two hours starts on the next day
    const int l1 = Linea(mat, g, t, r, 1), l2 = Linea(len, g2, t2, r2, 1);
    const int anillo = Conexion({l1, l2}, 2, 1);
    // Counted in hours, not cells: from hour 4 the member starts at 4 + 2 = 6, past the last hour
    // (5); from hour 3 it starts at 5 and fits.
    Escuela().Sesiones[anillo + 1].Desplazamiento = 2;
    EXPECT_EQ(Ocupacion(anillo + 1, Celda(0, 4)), OcupaFueraDia);
    EXPECT_EQ(Ocupacion(anillo + 1, Celda(0, 3)), 0);
}

// tipoPrimera is the type of the line already placed and tipoSegunda that of the line tested, so
// swapping them is a different case. esperado is the number of rings to displace.
struct CasoMismoDia
{
    char tipoPrimera, tipoSegunda;
    int esperado;
};

class MismaAsignaturaMismoDia : public PruebasDeCelda, public ::testing::WithParamInterface<CasoMismoDia>
{
};

TEST_P(MismaAsignaturaMismoDia, SegunLosTiposDeLasLineas)
{
    const CasoMismoDia& c = GetParam();
    // Teachers, rooms and hours differ, so only the shared group and subject on the same day can
    // cause a clash.
    const int primera = Sesion(Linea(mat, g, t, r, 2, c.tipoPrimera), 2);
    const int segunda = Sesion(Linea(mat, g, t2, r2, 2, c.tipoSegunda), 2);
    ASSERT_TRUE(Pon(primera, Celda(2, 0)));
    EXPECT_EQ(Prueba(segunda, Celda(2, 3)), c.esperado)
        << "tipos " << int(c.tipoPrimera) << "," << int(c.tipoSegunda);
    if (c.esperado == 1) {
        EXPECT_EQ(lista[0], primera);
    }
    // On another day the types no longer matter.
    EXPECT_EQ(Prueba(segunda, Celda(3, 3)), 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, MismaAsignaturaMismoDia,
                         ::testing::Values(CasoMismoDia{0, 0, 1}, CasoMismoDia{'B', 'B', 0},
                                           CasoMismoDia{'G', 'G', 0}, CasoMismoDia{'G', 0, 1},
                                           CasoMismoDia{0, 'B', 0}));

TEST_F(PruebasDeCelda, MismaFormaYFijadas)
{
    const int l = Linea(mat, g, t, r, 2);
    const int a = Sesion(l, 2), b = Sesion(l, 2);
    ASSERT_TRUE(Pon(a, Celda(1, 1)));
    EXPECT_EQ(Ocupacion(b, Celda(1, 1)), OcupaMismaForma);
    EXPECT_EQ(Prueba(b, Celda(1, 1)), CeldaImposible);

    // Shares only the teacher with the placed session, so a clash can come from nowhere else.
    const int otra = Sesion(Linea(len, g2, t, r2, 1), 2);
    EXPECT_EQ(Prueba(otra, Celda(1, 1)), 1) << "the teacher's class can be displaced";
    EXPECT_EQ(lista[0], a);
    for (uint8_t marca : {MarcaFija, MarcaBusqueda}) {
        Escuela().Sesiones[a].Marcas = marca;
        EXPECT_EQ(Ocupacion(otra, Celda(1, 1)), OcupaFijada) << int(marca);
    }
    Escuela().Sesiones[a].Marcas = MarcaMarcada;
    EXPECT_EQ(Ocupacion(otra, Celda(1, 1)), 1) << "a marked ring may move";
}

TEST_F(PruebasDeCelda, MaximoDiarioDelProfesor)
{
    // The limit is in hours: 3 allows 6 cells. The teacher has 4 + 2 cells on the day, less the
    // one marked -2 below, which makes 5; two more give 7 and are refused. A limit of 4 allows 8.
    Escuela().Profes[t].MAXHDIA = 3;
    // five cells of the teacher on Tuesday, in other groups' classes
    const int g3 = Grupo("1C");
    ASSERT_TRUE(Pon(Sesion(Linea(len, g2, t, r2, 1), 4), Celda(1, 0)));
    ASSERT_TRUE(Pon(Sesion(Linea(ing, g3, t, r2, 1), 2), Celda(1, 3)));
    Escuela().Sesiones[Escuela().UltimaSesion].Duracion = 2;
    Escuela().Profes[t].Ocupacion[Celda(1, 3) + 1] = -2; // a half hour freed by the search
    const int s = Sesion(Linea(mat, g, t, r, 1), 2);
    EXPECT_EQ(Ocupacion(s, Celda(1, 4)), OcupaMaximoDiario);
    // The class at that hour leaves, so its one remaining cell is not counted: 4 + 2 = 6, just
    // within the limit.
    EXPECT_EQ(Ocupacion(s, Celda(1, 3)), 1) << "displacing a class frees its cells";
    Escuela().Profes[t].MAXHDIA = 4;
    EXPECT_EQ(Ocupacion(s, Celda(1, 4)), 0);
    // Cells of a session of type 'G' are busy but do not count.
    Escuela().Profes[t].MAXHDIA = 3;
    // The record before the last is the ING session, as s was created after it. Without its cell
    // the sum is again 4 + 2 = 6.
    Escuela().Sesiones[Escuela().UltimaSesion - 1].TIPO = 'G';
    EXPECT_EQ(Ocupacion(s, Celda(1, 4)), 0);
}

TEST_F(PruebasDeCelda, DemasiadosDesplazados)
{
    // High enough that the daily limit does not decide the result. Each hour then gets one class
    // of the teacher and another of the group, 12 rings in all, too many to displace.
    Escuela().Profes[t].MAXHDIA = 12;
    const int todo = Sesion(Linea(mat, g, t, r, 1), 12); // the whole day
    std::vector<int> rings;
    for (int h = 0; h < 6; ++h) {
        const int gh = Grupo(("X" + std::to_string(h)).c_str());
        const int s = Sesion(Linea(len, gh, t, VACIO, 1), 2);
        ASSERT_TRUE(Pon(s, Celda(0, h)));
        const int s2 = Sesion(Linea(ing, g, t2, VACIO, 1), 2);
        ASSERT_TRUE(Pon(s2, Celda(0, h)));
    }
    EXPECT_GE(Ocupacion(todo, Celda(0, 0)), 10);
    EXPECT_EQ(Prueba(todo, Celda(0, 0)), CeldaImposible);
}

TEST_F(PruebasDeCelda, AnadeDesplazado)
{
    const int l = Linea(mat, g, t, r, 1);
    const int tres = Sesion(l, 6); // pieces at consecutive records
    for (int& x : lista)
        x = -1;
    EXPECT_EQ(AnadeDesplazado(lista, tres + 2), 1);
    // What is stored is the head of the ring, not the record passed in, which is why another piece
    // of the same ring is recognised below.
    EXPECT_EQ(lista[0], BuscaCabezaAnillo(tres + 2));
    EXPECT_EQ(AnadeDesplazado(lista, tres + 1), 0) << "same ring";
    for (int i = 1; i < MaxDesplazados; ++i)
        lista[i] = 500 + i;
    const int otra = Sesion(l, 2);
    EXPECT_EQ(AnadeDesplazado(lista, otra), 0) << "full";
}

TEST_F(PruebasDeCelda, ProfesorIndeterminadoUnaIncidenciaPorLinea)
{
    const int l = Linea(mat, g, INDETERMINADO, r, 2);
    const int a = Sesion(l, 2), b = Sesion(l, 2);
    // Both sessions of the line are tested on five days, ten refusals in total, and still leave a
    // single incidence.
    for (int d = 0; d < 5; ++d) {
        EXPECT_EQ(Ocupacion(a, Celda(d, 0)), OcupaSinProfesor);
        EXPECT_EQ(Prueba(b, Celda(d, 2)), CeldaImposible);
    }
    ASSERT_EQ(NumIncidencias(), 1);
    const auto inc = ListaIncidencias();
    EXPECT_EQ(inc[0].NASIG, l);
    EXPECT_EQ(inc[0].TEXTO.rfind("Compruebe si el profesor de la asignatura MAT", 0), 0u) << inc[0].TEXTO;
    EXPECT_EQ(inc[0].TEXTO.size(), 42u + 31u + 13u);
    // with a chosen teacher there is nothing to report
    Escuela().Sesiones[b].IdProfElegido = t;
    EXPECT_EQ(Prueba(b, Celda(0, 2)), 0);
}

TEST_F(PruebasDeCelda, EleccionDeAula)
{
    // rooms A1..A3 match "A*"; B1 does not
    Reinicia(5, 6);
    // The timetable was started again because the fixture's rooms AUL and AU2 would match "A*" as
    // well. Of the fixture's indexes only g, t and mat are refilled.
    Escuela().ParamGen.Poniendo = 1;
    g = Grupo("1A");
    t = Profe("PRO");
    mat = Asignatura("MAT");
    const int a1 = Aula("A1", 30), a2 = Aula("A2", 30), a3 = Aula("A3", 10);
    Aula("B1", 100);
    const int l = Linea(mat, g, t, INDETERMINADO, 2, 0, 20, "A*");
    const int s = Sesion(l, 2);
    // equal rooms: the last one wins; A3 is too small
    EXPECT_EQ(Prueba(s, Celda(0, 0)), 0);
    EXPECT_EQ(Escuela().Sesiones[s].IdAulaElegida, a2);
    // Seats less students: 30 - 20 = 10 here and 10 - 20 = -10 for A3. A room keeps its seats in
    // MAXHDIA, the field that holds the daily limit of a teacher.
    EXPECT_EQ(Escuela().AulasBusqueda[a2].Holgura, 10);
    EXPECT_EQ(Escuela().AulasBusqueda[a3].Holgura, -10) << "more students than seats: never chosen";
    // the tightest fit wins when it is not busier
    Escuela().Aulas[a2].MAXHDIA = 40;
    // The choice of the last call stays in the session, so it is cleared to make the next call
    // choose afresh.
    Escuela().Sesiones[s].IdAulaElegida = VACIO;
    EXPECT_EQ(Prueba(s, Celda(0, 0)), 0);
    EXPECT_EQ(Escuela().Sesiones[s].IdAulaElegida, a1);
    // ... but not when it has more occupied cells than the current choice
    const int otra = Sesion(Linea(mat, Grupo("1B"), Profe("OTR"), a2, 1), 2);
    // Placed on another day, so A2 stays free at the tested cell and is only busier. It is then
    // the tighter room, 10 against 20, and still loses to A1.
    ASSERT_TRUE(Pon(otra, Celda(3, 0)));
    Escuela().Aulas[a1].MAXHDIA = 40;
    Escuela().Aulas[a2].MAXHDIA = 30;
    Escuela().Sesiones[s].IdAulaElegida = VACIO;
    EXPECT_EQ(Prueba(s, Celda(0, 0)), 0);
    EXPECT_EQ(Escuela().Sesiones[s].IdAulaElegida, a1);
    // a room not preferred is taken only at preference level 0
    Escuela().Aulas[a2].Cuadro[Celda(1, 0)] = 'p';
    Escuela().Aulas[a1].Cuadro[Celda(1, 0)] = 'x';
    Escuela().Sesiones[s].IdAulaElegida = VACIO;
    EXPECT_EQ(Ocupacion(s, Celda(1, 0)), OcupaSinAula);
    Escuela().Sesiones[s].IdAulaElegida = VACIO;
    for (int& x : lista)
        x = -1;
    EXPECT_EQ(CompruebaOcupacion(&Escuela().Sesiones[s], Celda(1, 0), lista, 0), 0);
    EXPECT_EQ(Escuela().Sesiones[s].IdAulaElegida, a2);
    // a failed basic test forgets the room chosen on the way
    Escuela().Sesiones[s].IdAulaElegida = VACIO;
    Escuela().Sesiones[s].TIPO = 0;
    // The teacher cannot teach there, so the refusal does not come from the rooms.
    Escuela().Profes[t].Cuadro[Celda(2, 0)] = 'x';
    EXPECT_EQ(Prueba(s, Celda(2, 0)), CeldaImposible);
    EXPECT_EQ(Escuela().Sesiones[s].IdAulaElegida, VACIO);
}

TEST_F(PruebasDeCelda, AulaDeLaLineaYaColocada)
{
    Reinicia(5, 6);
    Escuela().ParamGen.Poniendo = 1;
    g = Grupo("1A");
    t = Profe("PRO");
    mat = Asignatura("MAT");
    const int a1 = Aula("A1", 30), a2 = Aula("A2", 30);
    const int l = Linea(mat, g, t, INDETERMINADO, 2, 0, 20, "A*");
    const int primera = Sesion(l, 2), segunda = Sesion(l, 2);
    // A1 is given on purpose: between equal rooms the last one, A2, would win, so finding A1 below
    // shows that the line decided.
    Escuela().Sesiones[primera].IdAulaElegida = a1;
    ASSERT_TRUE(Pon(primera, Celda(0, 0)));
    EXPECT_EQ(Prueba(segunda, Celda(2, 0)), 0);
    EXPECT_EQ(Escuela().Sesiones[segunda].IdAulaElegida, a1) << "the line keeps its room";
    // The room of the line counts as empty although the first session occupies it, and the other
    // gets 30000, so the comparison by occupied cells favours A1.
    EXPECT_EQ(Escuela().AulasBusqueda[a1].CeldasOcupadas, 0);
    EXPECT_EQ(Escuela().AulasBusqueda[a2].CeldasOcupadas, 30000);
}

TEST_F(PruebasDeCelda, RecuentoDeAlumnosPorProfesor)
{
    const int l1 = Linea(mat, g, t, r, 1, 0, 12), l2 = Linea(len, g2, t, r, 1, 0, 9);
    const int l3 = Linea(ing, Grupo("1C"), t2, r2, 1, 0, 7);
    // One ring of three lines at the same time. Teacher t has two of them, so the students add up:
    // 12 + 9 = 21. Sharing teacher and room inside a ring is no clash.
    const int anillo = Conexion({l1, l2, l3}, 2, 1);
    EXPECT_EQ(Prueba(anillo, Celda(0, 0)), 0);
    EXPECT_EQ(Escuela().ProfesBusqueda[t], 21);
    EXPECT_EQ(Escuela().ProfesBusqueda[t2], 7);
    EXPECT_EQ(Escuela().AulasBusqueda[r].Profesor, t);
    EXPECT_EQ(Escuela().AulasBusqueda[r2].Profesor, t2);
}

TEST_F(PruebasDeCelda, MismaAsignaturaLaPrimeraDelDiaDecide)
{
    // two 'G' lines may share a day; the first ring of the day with the
    // subject decides, so a later ring of another type is not listed
    const int primera = Sesion(Linea(mat, g, t, r, 2, 'G'), 2);
    const int segunda = Sesion(Linea(mat, g, t2, r2, 2), 2);
    const int prueba = Sesion(Linea(mat, g, Profe("TER"), Aula("AU3"), 2, 'G'), 2);
    ASSERT_TRUE(Pon(primera, Celda(2, 0)));
    ASSERT_TRUE(Pon(segunda, Celda(2, 3)));
    EXPECT_EQ(Ocupacion(prueba, Celda(2, 5)), 0);
}

TEST_F(PruebasDeCelda, MismaAsignaturaLaPrimeraDelDiaDeOtroTipoSale)
{
    // the other way round the first ring is of another type: it must leave
    const int a = Sesion(Linea(mat, g, t, r, 2), 2);
    const int b = Sesion(Linea(mat, g, t2, r2, 2, 'G'), 2);
    const int c = Sesion(Linea(mat, g, Profe("TER"), Aula("AU3"), 2, 'G'), 2);
    ASSERT_TRUE(Pon(a, Celda(2, 0)));
    ASSERT_TRUE(Pon(b, Celda(2, 3)));
    EXPECT_EQ(Ocupacion(c, Celda(2, 5)), 1);
    EXPECT_EQ(lista[0], a);
}
