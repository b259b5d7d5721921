// The displacement tree and the order of candidate cells.
#include "common/GeneracionPrueba.h"

#include "model/Escuela.h"
#include "model/Modelo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace gen_prueba;
using namespace modelo;

namespace {

// Checks on small hand-built schools how the search orders the cells it may try for a session and
// how it pushes other rings aside to make room. The ordering tests load a teacher's days or put
// marks in the grids, then read the list that OrdenaCeldasCandidatas fills. The search tests place
// some rings, hang one unplaced session on a root node, store root and depth in RunEnCurso() and
// call Recurre, after which they look at placements, nodes and marks. All of it works on the
// shared Escuela() and RunEnCurso(), so each root is freed with LiberaArbol before the pointer to
// it is cleared.
class Arbol : public ConRunPreparado
{
  protected:
    // The days of the candidate list in the order they first appear.
    static std::vector<int> OrdenDias(const int* lista)
    {
        std::vector<int> dias;
        // A negative entry ends the list, unless all MaxCeldasSemana entries are in use. Cells are
        // half hours numbered through the week, so with six-hour days of 12 cells, cell 26 belongs
        // to day 26 / 12 = 2.
        for (int q = 0; q < MaxCeldasSemana && lista[q] >= 0; ++q) {
            const int d = lista[q] / CeldasDia(Escuela());
            if (std::find(dias.begin(), dias.end(), d) == dias.end()) dias.push_back(d);
        }
        return dias;
    }

    // A teacher busy for one cell on every day but `libre`, so the candidate
    // order starts there.
    static void CargaDias(int prof, int libre)
    {
        // Ocupacion holds session indices, so 0 means taken by record 0, not free. Only the grid
        // is written; no session is placed behind it.
        for (int d = 0; d < Escuela().NumDias; ++d)
            if (d != libre) Escuela().Profes[prof].Ocupacion[d * CeldasDia(Escuela())] = 0;
    }
};

TEST_F(Arbol, ElOrdenDeDiasEmpiezaPorElMenosCargadoYTomaUnDiaDeCadaDos)
{
    struct Caso
    {
        int dias;
        std::vector<int> orden;
    };
    // From the lightest day, 2, the order advances two days at a time and wraps. With five days
    // that gives 2, 4, 6 % 5 = 1, 3, 0. With six days the step returns to 2 after 2, 4, 0, so the
    // days left out follow as 3, 5, 1.
    for (const Caso& c : {Caso{5, {2, 4, 1, 3, 0}}, Caso{6, {2, 4, 0, 3, 5, 1}}}) {
        escuela::Reinicia(c.dias, 6);
        const int g = escuela::Grupo("G1"), p = escuela::Profe("P1"), a = escuela::Aula("A1");
        const int l = escuela::Linea(escuela::Asignatura("MAT"), g, p, a, 2);
        const int s = escuela::Sesion(l, 2);
        CargaDias(p, 2);
        int lista[MaxCeldasSemana];
        OrdenaCeldasCandidatas(s, lista);
        EXPECT_EQ(OrdenDias(lista), c.orden) << c.dias << " days";
        // Every cell of the week is offered once (one-hour sessions start on the hour).
        int n = 0;
        while (n < MaxCeldasSemana && lista[n] >= 0)
            ++n;
        // One start per hour, not per half hour: 30 cells for five days and 36 for six.
        EXPECT_EQ(n, c.dias * 6);
    }
}

// Day 2 is again the lightest, but the line is created with 3 instead of 2 as its last argument,
// and the order then ignores the load. It starts at day 0 and advances by two: 0, 2, 4, 6 % 5 = 1,
// 3.
TEST_F(Arbol, TresSesionesEnCincoDiasEmpiezanElPrimerDia)
{
    const int g = escuela::Grupo("G1"), p = escuela::Profe("P1"), a = escuela::Aula("A1");
    const int l = escuela::Linea(escuela::Asignatura("MAT"), g, p, a, 3);
    const int s = escuela::Sesion(l, 2);
    CargaDias(p, 2);
    int lista[MaxCeldasSemana];
    OrdenaCeldasCandidatas(s, lista);
    EXPECT_EQ(OrdenDias(lista), (std::vector<int>{0, 2, 4, 1, 3}));
}

TEST_F(Arbol, LasCeldasDeUnDiaSiguenSusMarcas)
{
    escuela::Reinicia(1, 7);
    const int g = escuela::Grupo("G1"), p = escuela::Profe("P1"), a = escuela::Aula("A1");
    const int l = escuela::Linea(escuela::Asignatura("MAT"), g, p, a, 1);
    const int s = escuela::Sesion(l, 2);
    // hour: 0 'x', 1 'p', 2 'd', 3 'a', 4 '.', 5 'o', 6 'z'. A 'd' only
    // survives the merge over an 'a' (the room's grid goes after the group's).
    const char marcas[7] = {'x', 'p', 'a', 'a', '.', 'o', 'z'};
    // Both half hours of each hour get the same mark, so a one-hour session meets a single mark
    // whichever of its cells is read.
    for (int h = 0; h < 7; ++h)
        Escuela().Grupos[g].Cuadro[2 * h] = Escuela().Grupos[g].Cuadro[2 * h + 1] = marcas[h];
    Escuela().Aulas[a].Cuadro[4] = Escuela().Aulas[a].Cuadro[5] = 'd';
    int lista[MaxCeldasSemana];
    OrdenaCeldasCandidatas(s, lista);
    std::vector<int> obtenida;
    for (int q = 0; q < MaxCeldasSemana && lista[q] >= 0; ++q)
        obtenida.push_back(lista[q]);
    // The list runs from the best mark to the worst: 'o' at cell 10, '.' at 8, 'a' at 6, 'd' at 4,
    // 'p' at 2 and 'x' at 0. An 'x' is therefore still listed, in last place, while the hour with
    // 'z' (cell 12) is missing and leaves six entries for seven hours.
    EXPECT_EQ(obtenida, (std::vector<int>{10, 8, 6, 4, 2, 0})) << "'z' is never a candidate";
}

TEST_F(Arbol, CeldasTardiasPrimeroParaLaMarcaD)
{
    escuela::Reinicia(1, 4);
    const int g = escuela::Grupo("G1"), p = escuela::Profe("P1"), a = escuela::Aula("A1");
    const int l = escuela::Linea(escuela::Asignatura("MAT"), g, p, a, 1);
    const int s = escuela::Sesion(l, 2);
    // Every cell carries the same pair of marks, so the marks cannot decide and only the rule
    // among equal 'd' cells shows: the latest start comes first, 6, 4, 2, 0.
    for (int c = 0; c < 8; ++c) {
        Escuela().Grupos[g].Cuadro[c] = 'a';
        Escuela().Aulas[a].Cuadro[c] = 'd';
    }
    int lista[MaxCeldasSemana];
    OrdenaCeldasCandidatas(s, lista);
    EXPECT_EQ((std::vector<int>(lista, lista + 4)), (std::vector<int>{6, 4, 2, 0}));
    EXPECT_EQ(lista[4], -1);
}

TEST_F(Arbol, UnaSesionPartidaSoloSeOfreceDondeCabeEnElDia)
{
    escuela::Reinicia(2, 4);
    const int g = escuela::Grupo("G1"), p = escuela::Profe("P1"), a = escuela::Aula("A1");
    const int l = escuela::Linea(escuela::Asignatura("MAT"), g, p, a, 1);
    const int s = escuela::Sesion(l, 6); // three hours in a four-hour day
    int lista[MaxCeldasSemana];
    OrdenaCeldasCandidatas(s, lista);
    std::vector<int> obtenida;
    for (int q = 0; q < MaxCeldasSemana && lista[q] >= 0; ++q)
        obtenida.push_back(lista[q] % CeldasDia(Escuela()));
    std::sort(obtenida.begin(), obtenida.end());
    // The session takes 6 of the day's 8 cells, so it can start at 0 or 2; from 4 it would need
    // cells up to 9. Each of the two days offers both starts. The day is removed by the modulo and
    // the list is sorted because only the starts matter here, not their order.
    EXPECT_EQ(obtenida, (std::vector<int>{0, 0, 2, 2}));
}

TEST_F(Arbol, ProfundidadCeroSoloTomaCeldasLibres)
{
    escuela::Reinicia(1, 2);
    ReservaArraysBusqueda(8, 8);
    const int g1 = escuela::Grupo("G1"), g2 = escuela::Grupo("G2");
    const int p = escuela::Profe("P1"), a1 = escuela::Aula("A1"), a2 = escuela::Aula("A2");
    const int asig = escuela::Asignatura("MAT"), asig2 = escuela::Asignatura("LEN");
    const int x = escuela::Sesion(escuela::Linea(asig, g1, p, a1, 1), 2);
    const int z = escuela::Sesion(escuela::Linea(asig2, g2, p, a2, 1), 2);
    ASSERT_TRUE(escuela::Pon(x, 0));

    TNodoColoca* raiz = NuevoNodo();
    // The root level has one entry in use: the session to place, -1 in both number fields, and no
    // child or parent.
    raiz[0] = {z, -1, -1, nullptr, nullptr};
    RunEnCurso().RaizBusqueda = raiz;
    RunEnCurso().ProfundidadActual = 0;
    EXPECT_EQ(Recurre(raiz, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(Escuela().Sesiones[z].Posicion, 2) << "cell 0 would displace the teacher's other class";
    EXPECT_EQ(Escuela().Sesiones[x].Posicion, 0);
    // The search mark stays on a ring that was placed successfully; Recurre does not take it off
    // before returning.
    EXPECT_EQ(Escuela().Sesiones[z].Marcas & MarcaBusqueda, MarcaBusqueda);
    LiberaArbol(raiz);
    RunEnCurso().RaizBusqueda = nullptr;
    EXPECT_EQ(CompruebaHorario(), "");

    // With every cell taken, depth 0 gives up.
    QuitaAnillo(z);
    // X stays at cell 0 and its index is also written into the teacher's second hour, which fills
    // the day without placing a third session. The grid then no longer agrees with the placements,
    // so CompruebaHorario is not called after this part. Z has to be taken off first, since the
    // next search must start with it unplaced.
    Escuela().Profes[p].Ocupacion[2] = Escuela().Profes[p].Ocupacion[3] = x;
    raiz = NuevoNodo();
    raiz[0] = {z, -1, -1, nullptr, nullptr};
    RunEnCurso().RaizBusqueda = raiz;
    EXPECT_EQ(Recurre(raiz, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(Escuela().Sesiones[z].Posicion, -1);
    LiberaArbol(raiz);
    RunEnCurso().RaizBusqueda = nullptr;
}

// Teacher P has X at hour 0 and Y at hour 1 of the only day; Z (same
// teacher) needs a cell. At depth 1 every branch fails, since a displaced
// ring finds no free cell; everything must come back as it was.
TEST_F(Arbol, UnaRamaFallidaRestauraCeldasEleccionesYMarcas)
{
    escuela::Reinicia(1, 2);
    ReservaArraysBusqueda(8, 8);
    const int g1 = escuela::Grupo("G1"), g2 = escuela::Grupo("G2"), g3 = escuela::Grupo("G3");
    const int p = escuela::Profe("P1");
    const int a1 = escuela::Aula("A1"), a2 = escuela::Aula("A2"), a3 = escuela::Aula("A3");
    const int m1 = escuela::Asignatura("MAT"), m2 = escuela::Asignatura("LEN"),
              m3 = escuela::Asignatura("ING");
    const int x = escuela::Sesion(escuela::Linea(m1, g1, p, INDETERMINADO, 1), 2);
    const int y = escuela::Sesion(escuela::Linea(m2, g2, p, a2, 1), 2);
    const int z = escuela::Sesion(escuela::Linea(m3, g3, p, a3, 1), 2);
    // The choice has to be made before Pon, because placing X is what occupies the chosen room.
    // The later assertion on A1 confirms that the starting state really has it.
    Escuela().Sesiones[x].IdAulaElegida = a1; // a room chosen earlier for an undetermined one
    ASSERT_TRUE(escuela::Pon(x, 0));
    ASSERT_TRUE(escuela::Pon(y, 2));
    ASSERT_EQ(Escuela().Aulas[a1].Ocupacion[0], x);
    // Taken after both placements and before the search, so any cell, choice or mark that a failed
    // branch leaves behind shows up as a difference.
    const Foto antes = Foto::Toma();

    TNodoColoca* raiz = NuevoNodo();
    raiz[0] = {z, -1, -1, nullptr, nullptr};
    RunEnCurso().RaizBusqueda = raiz;
    RunEnCurso().ProfundidadActual = 1;
    // P1 has three one-hour classes and only two hours, so no sequence of moves can succeed. Z
    // over cell 0 pushes out X and over cell 2 pushes out Y, and the ring pushed out has nowhere
    // to go.
    EXPECT_EQ(Recurre(raiz, 1, 0, 0, 0, 0), 0);
    // A failed branch must also detach its child level, or the root would still point to it.
    EXPECT_EQ(raiz[0].Hijo, nullptr);
    LiberaArbol(raiz);
    RunEnCurso().RaizBusqueda = nullptr;

    Escuela().Sesiones[z].IdAulaElegida = VACIO; // the root ring's own room is chosen afresh by every search
    EXPECT_TRUE(Foto::Toma() == antes);
    EXPECT_EQ(Escuela().Sesiones[x].IdAulaElegida, a1);
    EXPECT_EQ(Escuela().Aulas[a1].Ocupacion[0], x);
    EXPECT_EQ(CompruebaHorario(), "");
    EXPECT_EQ(RunEnCurso().MemoriaNodos, 0);
}

// Same teacher, but Y can move to the free hour 2 at depth 1.
TEST_F(Arbol, UnDesplazamientoAProfundidadUnoMueveElOtroAnillo)
{
    escuela::Reinicia(1, 3);
    ReservaArraysBusqueda(8, 8);
    const int g1 = escuela::Grupo("G1"), g2 = escuela::Grupo("G2");
    const int p = escuela::Profe("P1"), q = escuela::Profe("P2");
    const int a1 = escuela::Aula("A1"), a2 = escuela::Aula("A2");
    const int m1 = escuela::Asignatura("MAT"), m2 = escuela::Asignatura("LEN");
    // Y is taught by P2 and Z by P1, so the teachers do not clash. What they share is group G1,
    // and that is why Z can take cell 0 only if Y leaves it.
    const int y = escuela::Sesion(escuela::Linea(m1, g1, q, a1, 1), 2);
    const int z = escuela::Sesion(escuela::Linea(m2, g1, p, a2, 1), 2);
    // G1 is free only at hour 0, which Y holds; Z's teacher is blocked at hours 1 and 2.
    ASSERT_TRUE(escuela::Pon(y, 0));
    for (int c = 2; c < 6; ++c)
        Escuela().Profes[p].Cuadro[c] = 'x';
    (void)g2;

    TNodoColoca* raiz = NuevoNodo();
    raiz[0] = {z, -1, -1, nullptr, nullptr};
    RunEnCurso().RaizBusqueda = raiz;
    RunEnCurso().ProfundidadActual = 1;
    EXPECT_EQ(Recurre(raiz, 1, 0, 0, 0, 0), 1);
    ASSERT_NE(raiz[0].Hijo, nullptr);
    // The child level lists the rings pushed out for the parent's move, each with the cell it held
    // before.
    EXPECT_EQ(raiz[0].Hijo[0].Sesion, y);
    EXPECT_EQ(raiz[0].Hijo[0].PosicionPrevia, 0);
    EXPECT_EQ(Escuela().Sesiones[z].Posicion, 0);
    // Cells 2 and 4 are both open to Y, so the test does not fix which one is taken, only that Y
    // has moved and is still placed.
    EXPECT_NE(Escuela().Sesiones[y].Posicion, 0);
    EXPECT_NE(Escuela().Sesiones[y].Posicion, -1);
    LiberaArbol(raiz);
    RunEnCurso().RaizBusqueda = nullptr;
    EXPECT_EQ(CompruebaHorario(), "");
}

TEST_F(Arbol, SeHallanLosAnillosQueYaEstanEnElArbol)
{
    escuela::Reinicia(5, 6);
    const int g = escuela::Grupo("G1"), p = escuela::Profe("P1"), a = escuela::Aula("A1");
    const int l = escuela::Linea(escuela::Asignatura("MAT"), g, p, a, 1);
    const int s1 = escuela::Sesion(l, 4); // a ring of two records
    const int s2 = escuela::Sesion(l, 2);
    const int s3 = escuela::Sesion(l, 2);
    TNodoColoca* raiz = NuevoNodo();
    TNodoColoca* hijo = NuevoNodo();
    raiz[0] = {s2, -1, -1, hijo, nullptr};
    // The ring sits in entry 3, so the lookup has to go on past the child's earlier entries as
    // well as down from the root.
    hijo[3] = {s1, -1, -1, nullptr, raiz};
    // BuscaEnArbol reports through this flag, so it is cleared before each call; otherwise the
    // second lookup could show the result of the first.
    RunEnCurso().EnArbol = 0;
    BuscaEnArbol(raiz, s1 + 1); // the other member of the ring in the child
    EXPECT_EQ(RunEnCurso().EnArbol, 1);
    RunEnCurso().EnArbol = 0;
    // S3 has the same line and length as S2, which is in the tree, but it is another ring and must
    // not be found.
    BuscaEnArbol(raiz, s3);
    EXPECT_EQ(RunEnCurso().EnArbol, 0);
    // Freeing the root also frees the child linked to it, as the count of zero shows.
    LiberaArbol(raiz);
    EXPECT_EQ(RunEnCurso().MemoriaNodos, 0);
}

TEST_F(Arbol, LasMarcasSoloTocanElBitDeEnArbol)
{
    const int g = escuela::Grupo("G1"), p = escuela::Profe("P1"), a = escuela::Aula("A1");
    const int s = escuela::Sesion(escuela::Linea(escuela::Asignatura("MAT"), g, p, a, 1), 4);
    // The two records start with different marks, so a write that replaced the whole field would
    // be noticed. Marking enters by the second record and clearing by the first: either member
    // reaches the whole ring.
    Escuela().Sesiones[s].Marcas = MarcaFija;
    Escuela().Sesiones[s + 1].Marcas = MarcaMarcada;
    MarcaEnArbol(s + 1);
    EXPECT_EQ(Escuela().Sesiones[s].Marcas, MarcaFija | MarcaBusqueda);
    EXPECT_EQ(Escuela().Sesiones[s + 1].Marcas, MarcaMarcada | MarcaBusqueda);
    DesmarcaEnArbol(s);
    EXPECT_EQ(Escuela().Sesiones[s].Marcas, MarcaFija);
    EXPECT_EQ(Escuela().Sesiones[s + 1].Marcas, MarcaMarcada);
}

TEST_F(Arbol, DiaMenosCargadoDelProfesor)
{
    const int g = escuela::Grupo("G1"), p = escuela::Profe("P1"), a = escuela::Aula("A1");
    const int s = escuela::Sesion(escuela::Linea(escuela::Asignatura("MAT"), g, p, a, 1), 2);
    EXPECT_EQ(DiaMenosCargado(&Escuela().Sesiones[s]), 0) << "ties go to the lowest day";
    // Day d gets 12 - d busy cells, that is 12, 11, 10, 9 and 8, so day 4 has the fewest.
    for (int d = 0; d < 5; ++d)
        for (int c = 0; c < 12 - d; ++c)
            Escuela().Profes[p].Ocupacion[d * 12 + c] = 0;
    EXPECT_EQ(DiaMenosCargado(&Escuela().Sesiones[s]), 4);
    Escuela().Sesiones[s].IdProf = INDETERMINADO;
    // Day 0 is now the fullest day of P1, so this 0 is the answer for a missing teacher and not a
    // computed minimum.
    EXPECT_EQ(DiaMenosCargado(&Escuela().Sesiones[s]), 0) << "no teacher yet";
}

} // namespace
