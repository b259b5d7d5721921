/*
 * Runs the engine's four placement checks (preferences, contiguity, daily minimum, subject weight)
 * on a small school and compares each answer with a fixed number. The usual flow is to create a
 * line and a session, put other sessions or marks on the grid, then ask whether the session may
 * stand at a cell for a given level. A day has 12 half-hour cells, so Celda(day, hour) is day * 12
 * + hour * 2. The checks also read the shared school and its parameters, so steps within a test
 * depend on the state that earlier steps left.
 */
#include "common/EscuelaSintetica.h"
#include "common/UnoDeCada.h"
#include "model/Condiciones.h"
#include "model/Escuela.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace escuela;
using namespace modelo;

namespace {

// The one group, teacher and room (g, t, r) come from the base fixture; this one adds three
// subjects whose second argument is the weight used by the weighting test.
class Condiciones : public tvtest::ConUnoDeCada
{
  protected:
    void SetUp() override
    {
        ConUnoDeCada::SetUp();
        mat = Asignatura("MAT", 4);
        len = Asignatura("LEN", 2);
        edf = Asignatura("EDF", 3);
    }
    // Runs after every test, including those that never called Arrays(), and frees the arrays
    // before the base takes the school down.
    void TearDown() override
    {
        SueltaArraysNumerar();
        ConUnoDeCada::TearDown();
    }
    // Must be called before a test writes horas[t] or pond[g]: both vectors start empty, and
    // indexing them earlier would be out of range.
    void Arrays() { PreparaArraysNumerar(horas, pond); }
    int mat = 0, len = 0, edf = 0;
    std::vector<int32_t> horas;
    std::vector<uint8_t> pond;
};

} // namespace

TEST_F(Condiciones, PreferenciasPorMarca)
{
    const int s = Sesion(Linea(mat, g, t, r, 1), 2);
    const int c = Celda(2, 1); // cells 26, 27
    struct Caso
    {
        // Only tells which array the mark goes in; the loop turns it into the fixture's own
        // teacher, group or room.
        TEntidad* donde;
        char marca;
        int prohib;
        int avanzada;
        int8_t nivel;
        // 0 refuses the cell and 1 allows it; 2 is the answer for an 'o' mark while Prohib is set,
        // which drops to 1 when Prohib is 0.
        int esperado;
    } casos[] = {
        {Escuela().Profes, '.', 1, 0, 1, 1}, {Escuela().Profes, 'o', 1, 0, 1, 2},
        {Escuela().Grupos, 'o', 1, 0, 0, 2}, {Escuela().Profes, 'p', 1, 0, 0, 1},
        {Escuela().Profes, 'p', 1, 0, 1, 0}, {Escuela().Aulas, 'p', 1, 0, 1, 0},
        {Escuela().Grupos, 'x', 1, 0, 0, 0}, {Escuela().Grupos, 'x', 1, 0, 1, 0},
        {Escuela().Aulas, 'z', 1, 0, 0, 0},  {Escuela().Profes, 'x', 0, 0, 1, 1},
        {Escuela().Profes, 'z', 0, 0, 1, 0}, {Escuela().Profes, 'x', 1, 1, 1, 1},
        {Escuela().Profes, 'z', 1, 1, 0, 0}, {Escuela().Profes, 'o', 0, 0, 1, 1},
    };
    for (const Caso& k : casos) {
        TEntidad& e = k.donde == Escuela().Profes   ? Escuela().Profes[t]
                      : k.donde == Escuela().Grupos ? Escuela().Grupos[g]
                                                    : Escuela().Aulas[r];
        std::memset(e.Cuadro, '.', sizeof e.Cuadro);
        // The mark goes on the session's second cell, 27, so a check that looked only at the
        // starting cell 26 would miss it.
        e.Cuadro[c + 1] = k.marca;
        Escuela().ParamGen.Prohib = static_cast<int8_t>(k.prohib);
        Escuela().ParamGen.Avanzada = k.avanzada;
        EXPECT_EQ(CompruebaPreferencias(&Escuela().Sesiones[s], c, k.nivel), k.esperado)
            << "marca " << k.marca << " prohib " << k.prohib << " avanzada " << k.avanzada << " nivel "
            << int(k.nivel);
        // The next case may mark another entity, and a mark left here would still count against
        // the same session.
        std::memset(e.Cuadro, '.', sizeof e.Cuadro);
    }
}

TEST_F(Condiciones, PreferenciasDeLaLineaYCodigos)
{
    const int l = Linea(mat, g, t, r, 1);
    const int s = Sesion(l, 2);
    // the line's own 'p' only refuses through the group, teacher or room grids
    std::memcpy(Escuela().LineasAsig[l].PREF, "@p02", 4);
    EXPECT_EQ(CompruebaPreferencias(&Escuela().Sesiones[s], Celda(1, 0), 1), 1);
    std::memcpy(Escuela().LineasAsig[l].PREF, "@x02", 4);
    EXPECT_EQ(CompruebaPreferencias(&Escuela().Sesiones[s], Celda(1, 0), 1), 0);
    EXPECT_EQ(CompruebaPreferencias(&Escuela().Sesiones[s], Celda(1, 1), 1), 1);
    // Clears the line's own code so that the answers below come from the teacher's and then the
    // room's.
    std::memset(Escuela().LineasAsig[l].PREF, 0, sizeof Escuela().LineasAsig[l].PREF);
    // a teacher's mark code paints its grid; the painted grid follows edits
    std::memcpy(Escuela().Profes[t].PREF, "Bx04", 4);
    EXPECT_EQ(CompruebaPreferencias(&Escuela().Sesiones[s], Celda(1, 1), 0), 0);
    EXPECT_EQ(CompruebaPreferencias(&Escuela().Sesiones[s], Celda(1, 2), 0), 1);
    std::memcpy(Escuela().Profes[t].PREF, "Bo04", 4);
    EXPECT_EQ(CompruebaPreferencias(&Escuela().Sesiones[s], Celda(1, 1), 1), 2);
    // a count code of the room: first hour free on every day
    std::memset(Escuela().Profes[t].PREF, 0, sizeof Escuela().Profes[t].PREF);
    // The teacher's code has just been wiped, which leaves the room's as the one code set in this
    // test.
    std::memcpy(Escuela().Aulas[r].PREF, "5x02", 4);
    EXPECT_EQ(CompruebaPreferencias(&Escuela().Sesiones[s], Celda(3, 0), 0), 0);
    EXPECT_EQ(CompruebaPreferencias(&Escuela().Sesiones[s], Celda(3, 1), 0), 1);
}

TEST_F(Condiciones, ContiguidadBloquesDelDia)
{
    FijaCortes(3); // morning cells 0..5, afternoon 6..11
    Arrays();
    const int l = Linea(mat, g, t, r, 4);
    // These two sessions fill cells 0 to 3 of day 0, so hour 2 (cells 4 and 5) touches them, while
    // hour 4 (cells 8 and 9) falls after the cut.
    ASSERT_TRUE(Pon(Sesion(l, 2), Celda(0, 0)));
    ASSERT_TRUE(Pon(Sesion(l, 2), Celda(0, 1)));
    const int s = Sesion(Linea(len, g, t, r, 1), 2);
    // The class hours the teacher still has to place; at 40 there are plenty to fill a gap, and
    // the test later sets them to 0.
    horas[t] = 40;
    for (int8_t c : {1, 2}) {
        EXPECT_EQ(CompruebaContiguidad(&Escuela().Sesiones[s], Celda(0, 4), c), 0)
            << "alone in the afternoon";
        EXPECT_EQ(CompruebaContiguidad(&Escuela().Sesiones[s], Celda(0, 2), c), 1) << "right after";
        EXPECT_EQ(CompruebaContiguidad(&Escuela().Sesiones[s], Celda(3, 4), c), 1) << "a day without classes";
    }
    EXPECT_EQ(CompruebaContiguidad(&Escuela().Sesiones[s], Celda(0, 4), 0), 1);
    // a gap in Tuesday's morning: refused at the strict level; otherwise
    // allowed while the teacher's remaining class hours can fill it
    ASSERT_TRUE(Pon(Sesion(l, 2), Celda(1, 0)));
    // Day 1 holds cells 0 and 1 and the session would take 4 and 5, leaving 2 and 3 empty.
    EXPECT_EQ(CompruebaContiguidad(&Escuela().Sesiones[s], Celda(1, 2), NivelContiguidadEstricto), 0);
    Escuela().ParamGen.ContigDesde = 2;
    EXPECT_EQ(CompruebaContiguidad(&Escuela().Sesiones[s], Celda(1, 2), 2), 1);
    // Same cell and level as the line above, but with no hours left to fill the gap the answer
    // turns from 1 to 0.
    horas[t] = 0;
    EXPECT_EQ(CompruebaContiguidad(&Escuela().Sesiones[s], Celda(1, 2), 2), 0);
    EXPECT_EQ(CompruebaContiguidad(&Escuela().Sesiones[s], Celda(1, 1), 1), 1) << "level 1: no gap added";
    EXPECT_EQ(CompruebaContiguidad(&Escuela().Sesiones[s], Celda(1, 2), 1), 0);
}

TEST_F(Condiciones, ContiguidadMediaHora)
{
    // Rebuilds the school, so the indexes taken in SetUp no longer apply and g, t, r and mat are
    // assigned again below.
    Reinicia(5, 6);
    Escuela().MediasHoras = 1;
    g = Grupo("1A");
    t = Profe("PRO");
    r = Aula("AUL");
    mat = Asignatura("MAT");
    Arrays();
    const int l = Linea(mat, g, t, r, 2);
    const int base = Celda(1, 0);
    ASSERT_TRUE(Pon(Sesion(l, 1), base + 3)); // second half of the second hour
    ASSERT_TRUE(Pon(Sesion(l, 1), base + 6)); // first half of the fourth hour
    const int media = Sesion(Linea(mat, g, VACIO, r, 1), 1);
    EXPECT_EQ(CompruebaContiguidad(&Escuela().Sesiones[media], base + 2, 1), 1) << "right before, same hour";
    EXPECT_EQ(CompruebaContiguidad(&Escuela().Sesiones[media], base + 7, 1), 1) << "right after, same hour";
    // Cell 4 touches the occupied cell 3, but 3 belongs to hour 1 (cells 2 and 3) and 4 to hour 2,
    // so touching is not enough here.
    EXPECT_EQ(CompruebaContiguidad(&Escuela().Sesiones[media], base + 4, 1), 0) << "after, but the next hour";
    EXPECT_EQ(CompruebaContiguidad(&Escuela().Sesiones[media], base + 0, 1), 0);
    EXPECT_EQ(CompruebaContiguidad(&Escuela().Sesiones[media], base + 0, 0), 1);
}

TEST_F(Condiciones, MinimoDeSesiones)
{
    // Given in hours, while the weekly figures below are in cells: a minimum of 2 hours is 4 cells
    // a day.
    Escuela().Profes[t].MINHDIA = 2;
    Escuela().Profes[t].MAXHDIA = 6;
    const int l = Linea(mat, g, t, r, 5);
    ASSERT_TRUE(Pon(Sesion(l, 2), Celda(0, 0)));
    ASSERT_TRUE(Pon(Sesion(l, 2), Celda(0, 1)));
    const int s = Sesion(l, 2);
    struct Caso
    {
        // Worked for 20 on day 0: the day already has 4 cells and the session adds 2, leaving 20 -
        // 6 = 14, under the 4 * 4 = 16 the other days need. With 24, 18 remain. With 8, even 5 * 4
        // = 20 was out of reach.
        int horasSemana;
        int dia;
        int8_t nivel;
        int esperado;
    } casos[] = {
        {20, 0, 1, 0}, // 14 cells left for 4 days below the minimum of 4
        {24, 0, 1, 1}, // 18 left: enough
        {20, 1, 1, 1}, // the day stays at or below its minimum
        {20, 0, 0, 1}, // level 0
        {8, 0, 1, 1},  // the week cannot give every day its minimum anyway
    };
    for (const Caso& k : casos) {
        // Each case changes the teacher's weekly total directly, so what the check cached for the
        // previous case has to be dropped first.
        ReiniciaCachesMinimoSesiones(Escuela());
        Escuela().HorasSemanaProf[t] = k.horasSemana;
        EXPECT_EQ(CompruebaMinimoSesiones(-1, &Escuela().Sesiones[s], Celda(k.dia, 3), k.nivel), k.esperado)
            << k.horasSemana << " dia " << k.dia;
    }
    // a later piece of a split session is counted with its first
    const int doble = Sesion(l, 4);
    EXPECT_EQ(CompruebaMinimoSesiones(-1, &Escuela().Sesiones[doble + 1], Celda(0, 3), 1), 1);
    // the whole week: a day above the maximum
    Escuela().Profes[t].MAXHDIA = 1;
    // With no session and cell -1 the check judges the week of the teacher given first: day 0
    // holds 4 cells, over a maximum of 1 hour (2 cells).
    EXPECT_EQ(CompruebaMinimoSesiones(t, nullptr, -1, 1), 0);
    Escuela().Profes[t].MAXHDIA = 2;
    Escuela().HorasSemanaProf[t] = 8;
    EXPECT_EQ(CompruebaMinimoSesiones(t, nullptr, -1, 1), 1);
}

TEST_F(Condiciones, PonderacionPrincipioFinalYAlternas)
{
    Arrays();
    pond[g] = 3;                                          // lim = 3 * 12 / 5 = 7
    const int pesada = Sesion(Linea(mat, g, t, r, 1), 2); // weight 4
    const int ligera = Sesion(Linea(len, g, t, r, 1), 2); // weight 2
    const int media = Sesion(Linea(edf, g, t, r, 1), 2);  // weight 3
    struct Caso
    {
        // 'P' wants heavy subjects early and light ones late, 'F' the reverse. The answers change
        // between day cells 6 and 8 for 'P' and between 4 and 6 for 'F', in line with the limit of
        // 7 and its mirror, 12 - 7 = 5. A subject weighing the same as the group (3) fits either
        // way, and '?' sets no order.
        char modo;
        int sesion;
        int celdaDia;
        int esperado;
    } casos[] = {
        {'P', pesada, 6, 1}, {'P', pesada, 8, 0}, {'P', ligera, 6, 0},  {'P', ligera, 8, 1},
        {'F', pesada, 4, 0}, {'F', pesada, 6, 1}, {'F', ligera, 4, 1},  {'F', ligera, 6, 0},
        {'P', media, 10, 1}, {'F', media, 0, 1},  {'?', pesada, 10, 1},
    };
    for (const Caso& k : casos) {
        Escuela().ParamGen.AsigPondAlta = k.modo;
        EXPECT_EQ(CompruebaPonderacion(&Escuela().Sesiones[k.sesion], Celda(2, 0) + k.celdaDia, 1),
                  k.esperado)
            << k.modo << " celda " << k.celdaDia;
    }
    EXPECT_EQ(CompruebaPonderacion(&Escuela().Sesiones[pesada], Celda(2, 5), 0), 1) << "level 0";
    // alternate: two heavy subjects cannot stand together
    Escuela().ParamGen.AsigPondAlta = 'A';
    const int otraPesada = Sesion(Linea(mat, g, t, r, 1), 2);
    // Takes day cells 4 and 5, so the next two checks at cell 6 stand right beside it.
    ASSERT_TRUE(Pon(otraPesada, Celda(3, 2)));
    EXPECT_EQ(CompruebaPonderacion(&Escuela().Sesiones[pesada], Celda(3, 2) + 2, 1), 0);
    EXPECT_EQ(CompruebaPonderacion(&Escuela().Sesiones[ligera], Celda(3, 2) + 2, 1), 1);
    // Starts at day cell 8, so cells 6 and 7 separate the two heavy subjects and the rule no
    // longer applies.
    EXPECT_EQ(CompruebaPonderacion(&Escuela().Sesiones[pesada], Celda(3, 4), 1), 1);
    // the day's weight: a group weight of 1 leaves no room for weight 4 on 2 cells
    pond[g] = 1;
    Escuela().ParamGen.AsigPondAlta = '?';
    for (int x = 0; x < 12; ++x)
        Escuela().Grupos[g].Cuadro[Celda(4, 0) + x] = x < 8 ? '.' : 'x';
    EXPECT_EQ(CompruebaPonderacion(&Escuela().Sesiones[pesada], Celda(4, 0), 1), 1); // 1 * 8 >= 4 * 2
    // Closes two more of the 8 open cells, leaving 6: 1 * 6 is below 4 * 2, so the same placement
    // is now refused.
    Escuela().Grupos[g].Cuadro[Celda(4, 0)] = 'x';
    Escuela().Grupos[g].Cuadro[Celda(4, 1)] = 'x';
    EXPECT_EQ(CompruebaPonderacion(&Escuela().Sesiones[pesada], Celda(4, 0), 1), 0);
    pond[g] = 2;
    EXPECT_EQ(CompruebaPonderacion(&Escuela().Sesiones[pesada], Celda(4, 0), 1), 1) << "weight 2 is neutral";
}
