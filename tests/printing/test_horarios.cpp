// What the printed timetables show, computed without a report: which
// records print, the slices of a whole view, and the texts, frames and
// blocks of the cells of a small hand-built timetable.
#include "common/HorarioDibujo.h"
#include "model/Conexiones.h"
#include "model/Escuela.h"
#include "printing/Horarios.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace modelo;
using namespace impresion;

namespace {

using tvtest::HorarioDibujo;
using V = std::vector<std::string>;

// Checks which choice wins in ImprimeRegistro: the current timetable alone beats range and list, a
// range with both ends comes next, and otherwise the list of abbreviations decides. With none of
// them set every record prints.
TEST(SeleccionHorarios, QueRegistrosSeImprimen)
{
    struct Caso
    {
        const char* nombre;
        TOpcionesHorario op;
        bool profes;
        // Records 1 "1", 2 "1A", 3 "2B", 4 "A": which print.
        std::vector<bool> imprime;
    };
    // Each case starts from a default TOpcionesHorario and sets only what it tests, so a change to
    // those defaults reaches every row of the table.
    auto op = [](auto ajusta) {
        TOpcionesHorario o;
        ajusta(o);
        return o;
    };
    const Caso casos[] = {
        {"todos", {}, true, {true, true, true, true}},
        {"solo el actual, pese al rango y la lista",
         op([](TOpcionesHorario& o) {
             // The range 1 to 2 and the list ",1," would pick records 1 and 2. Only record 3
             // prints, because its abbreviation equals AbrevActual.
             o.SoloHorarioActual = true;
             o.AbrevActual = "2B";
             o.DesdeHorario = 1;
             o.HastaHorario = 2;
             o.ListaAbrevHorarios = ",1,";
         }),
         true,
         {false, false, true, false}},
        {"rango 2 a 3",
         op([](TOpcionesHorario& o) {
             o.DesdeHorario = 2;
             o.HastaHorario = 3;
         }),
         false,
         {false, true, true, false}},
        {"rango a medias: decide la lista",
         op([](TOpcionesHorario& o) {
             // HastaHorario stays at its default, so the range does not apply: records 2 and 3 are
             // left out although they are not below 2. The list entry "A" matches record 4 but not
             // "1A", since entries are compared whole.
             o.DesdeHorario = 2;
             o.ListaAbrevHorarios = EnmarcaListaAbrev("A");
         }),
         false,
         {false, false, false, true}},
        {"lista 1A,2B",
         op([](TOpcionesHorario& o) { o.ListaAbrevHorarios = EnmarcaListaAbrev("1A,2B  "); }),
         false,
         {false, true, true, false}},
        {"lista con blanco ante 1A",
         op([](TOpcionesHorario& o) { o.ListaAbrevHorarios = EnmarcaListaAbrev(" 1A"); }),
         false,
         {false, false, false, false}},
        {"lista en minusculas",
         op([](TOpcionesHorario& o) { o.ListaAbrevHorarios = EnmarcaListaAbrev("1a"); }),
         false,
         {false, false, false, false}},
    };
    const char* abrevs[] = {"1", "1A", "2B", "A"};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Record numbers start at 1 while the arrays start at 0, hence i + 1. The empty department
        // leaves the choice to the options in the table.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ImprimeRegistro(k.op, i + 1, abrevs[i], "", k.profes),
                      k.imprime[static_cast<size_t>(i)])
                << abrevs[i];
    }
}

TEST(SeleccionHorarios, DepartamentoSinDistinguirMayusculas)
{
    TOpcionesHorario o;
    // The accented letters are single Latin-1 bytes, \xC1 for the capital and \xE1 for the small
    // one, so the comparison has to fold case beyond ASCII. It also ignores blanks at the end of
    // the record's department.
    o.DepartamentoHorario = "MATEM\xC1TICAS";
    EXPECT_TRUE(ImprimeRegistro(o, 1, "P1", "Matem\xE1ticas", true));
    EXPECT_TRUE(ImprimeRegistro(o, 1, "P1", "matem\xE1ticas   ", true));
    EXPECT_FALSE(ImprimeRegistro(o, 1, "P2", "Lengua", true));
    EXPECT_TRUE(ImprimeRegistro(o, 1, "P2", "Lengua", false)) << "only teacher pages choose a department";
}

TEST(CortesVista, ColumnasDiasYCortes)
{
    // Five days of six hours with room for twelve columns: days 1-2, 3-4, 5.
    const TCortesVista c = CalculaCortes(100 + 12 * 50 + 30, 100, 50, 5, 6);
    // The names column takes 100 of the 730, and 630 / 50 gives 12 whole columns; the 30 left over
    // stay empty.
    EXPECT_EQ(c.ColumnasPorPagina, 12);
    // Five days of six hours are 30 columns, and 30 / 12 rounds up to 3 slices.
    EXPECT_EQ(c.NumPaginas, 3);
    struct Caso
    {
        // Page, column, day and hour all count from 0, and the column is relative to its own
        // slice.
        int pagina, columna, dia, hora;
        bool nombra;
        int columnasDia;
    };
    const Caso casos[] = {
        {0, 0, 0, 0, true, 6}, {0, 5, 0, 5, false, 1}, {0, 6, 1, 0, true, 6},
        {1, 0, 2, 0, true, 6}, {2, 0, 4, 0, true, 6},  {2, 6, 5, 0, false, 6}, // beyond the week
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.pagina << "/" << k.columna);
        // The column within the week is page * 12 + column; divided by 6 it gives the day, and the
        // remainder gives the hour. Slice 1, column 0 is column 12, so day 2, hour 0. Slice 2,
        // column 6 is column 30, which gives day 5, one past the last day.
        EXPECT_EQ(c.Dia(k.pagina, k.columna), k.dia);
        EXPECT_EQ(c.Hora(k.pagina, k.columna), k.hora);
        EXPECT_EQ(c.NombraDia(k.pagina, k.columna), k.nombra);
        // ColumnasDia is compared only where a day name starts, so the last number in the rows
        // with `nombra` false is never checked.
        if (k.nombra) {
            EXPECT_EQ(c.ColumnasDia(k.pagina, k.columna), k.columnasDia);
        }
    }

    // Room for eight: the second slice starts in the middle of Tuesday and
    // names it over its first column, for the rest of the day only.
    const TCortesVista m = CalculaCortes(100 + 8 * 50, 100, 50, 5, 6);
    EXPECT_EQ(m.NumPaginas, 4);
    // Slice 1 starts at column 8 of the week: 8 / 6 is day 1, with remainder 2 as the hour. Four
    // of Tuesday's six columns are left, and that is the width of its name.
    EXPECT_EQ(m.Dia(1, 0), 1);
    EXPECT_EQ(m.Hora(1, 0), 2);
    EXPECT_TRUE(m.NombraDia(1, 0));
    EXPECT_EQ(m.ColumnasDia(1, 0), 4);
    // Column 4 of this slice is column 12 of the week, Wednesday's first hour. Its name gets the 4
    // columns left in the slice, not the day's 6.
    EXPECT_TRUE(m.NombraDia(1, 4));
    EXPECT_EQ(m.ColumnasDia(1, 4), 4) << "Wednesday runs past the slice";
    EXPECT_EQ(m.ColumnasDia(1, 5), 3) << "from a column inside the day";

    const TCortesVista estrecha = CalculaCortes(120, 100, 50, 5, 6);
    // Only 20 remain beside the names column, less than one column of 50. The count is kept at 1
    // or more, so that 30 columns still give a finite 30 slices.
    EXPECT_EQ(estrecha.ColumnasPorPagina, 1) << "one column cut at the edge when none fits";
    EXPECT_EQ(estrecha.NumPaginas, 30);
    // The width would hold 9999 columns, so the result here comes from the upper limit.
    EXPECT_EQ(CalculaCortes(100000, 10, 10, 7, 20).ColumnasPorPagina, MaxColumnasCorte);
}

// A cell layout of `lineas` lines of `alto` and `ancho` wide.
TFormatoCelda Celda(int ancho, int lineas, int alto)
{
    TFormatoCelda f;
    // The defaults must be loaded first, or they would overwrite the three sizes set below.
    ConfigCeldaPorDefecto(f);
    f.AnchoCelda = ancho;
    f.NumLineas = lineas;
    f.AltoLinea = alto;
    return f;
}

TEST(MedidasHorario, FormasDeLaSemana)
{
    // Text lines of 20, hour names up to 30 wide: a names column of 40 and
    // the grid's top at 1.5 lines + 70 = 100.
    const TPapelHorario papel{20, 30, 1100, 1000};
    const struct
    {
        const char* caso;
        int dias, filas;
        bool medias;
        int ancho, lineas, alto, unoPorHoja;
        double anchoPapel;
        double altoFila, anchoColumna;
        // Timetables side by side need more than their bare widths: two of 540 would take 1080 of
        // 1100, yet only one is placed. One wider than the sheet still counts as 1.
        int columnasPagina;
        double xUltimoDia, topeUnidad3, altoUnidad, yLinea1_1;
    } casos[] = {
        {"5x6", 5, 6, false, 96, 2, 15, 0, 1100, 34, 100, 1, 442, 137, 32, 153},
        {"5x6 half hours", 5, 6, true, 96, 2, 15, 0, 1100, 64, 100, 1, 442, 197, 31, 183},
        {"3x4 three a sheet", 3, 4, false, 46, 1, 20, 0, 800, 24, 50, 3, 142, 127, 22, 148},
        {"3x4 one a sheet", 3, 4, false, 46, 1, 20, 1, 800, 24, 50, 1, 142, 127, 22, 148},
        {"7x12 half hours", 7, 12, true, 56, 1, 10, 0, 1000, 24, 60, 2, 402, 137, 11, 138},
        {"no width: 100", 2, 3, false, -4, 1, 20, 0, 1100, 24, 100, 4, 142, 127, 22, 148},
        {"wider than the sheet", 7, 6, false, 196, 1, 20, 0, 1100, 24, 200, 1, 1242, 127, 22, 148},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TPapelHorario p = papel;
        p.AnchoImprimible = c.anchoPapel;
        TFormatoCelda f = Celda(c.ancho, c.lineas, c.alto);
        // A set UnoPorHoja forces one timetable across, whatever the width: the 3x4 case drops
        // from 3 to 1.
        f.UnoPorHoja = static_cast<uint8_t>(c.unoPorHoja);
        const TMedidasHorario m = CalculaMedidasHorario(f, c.medias, c.dias, c.filas, 0, p);
        EXPECT_EQ(m.AltoFila, c.altoFila);
        EXPECT_EQ(m.AnchoColumna, c.anchoColumna);
        EXPECT_EQ(m.AnchoHoras, 40);
        EXPECT_EQ(m.Rejilla, 100);
        EXPECT_EQ(m.ColumnasPagina, c.columnasPagina);
        EXPECT_EQ(m.XDia(c.dias - 1), c.xUltimoDia);
        // Units count half rows, two to a row even when half hours are off, so unit 3 belongs to
        // row 1. Without half hours it has the same top as the row's first half: 100 + 34 + 3 =
        // 137. With them it moves down by the half's lines: 100 + 64 + 3 + 30 = 197.
        EXPECT_EQ(m.TopeUnidad(3), c.topeUnidad3) << "second half of the second row";
        EXPECT_EQ(m.AltoUnidad(), c.altoUnidad);
        EXPECT_EQ(m.YLinea(1, 1), c.yLinea1_1);
        // The background is kept shorter than its text line, by 1, or by 2 when the row is split
        // into halves.
        EXPECT_EQ(m.AltoFondoLinea(), c.alto - (c.medias ? 2 : 1));
        // The whole view sizes its cells the same way.
        const TMedidasCelda celda = MedidasCelda(f, c.medias);
        EXPECT_EQ(celda.AltoFila, c.altoFila);
        EXPECT_EQ(celda.AnchoColumna, c.anchoColumna);
    }
    // Short hour names still get a column of 20.
    EXPECT_EQ(CalculaMedidasHorario(Celda(96, 1, 20), false, 5, 6, 0, {20, 4, 1100, 1000}).AnchoHoras, 20);
}

TEST(MedidasHorario, ComentarioListaYAltoDeBanda)
{
    // Six rows of 34 from 100: the grid ends at 304.
    const struct
    {
        const char* caso;
        bool comentarios, lista;
        double altoPapel;
        // The comment starts 20 under the grid and takes 120, which pushes the list from 324 to
        // 444. The band is 304 + 40, plus 120 and 200 when shown, limited to the sheet height less
        // 54. A height of 40 would give -14, and the band is then raised to 1.
        double comentario, listaArriba, altoBanda;
    } casos[] = {
        {"grid only", false, false, 1000, 324, 324, 344},
        {"comment", true, false, 1000, 324, 324 + 120, 344 + 120},
        {"subject list of 10", false, true, 1000, 324, 324, 344 + 200},
        {"both", true, true, 1000, 324, 444, 664},
        {"cut at the sheet", true, true, 500, 324, 444, 500 - 54},
        {"never empty", false, false, 40, 324, 324, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TFormatoCelda f = Celda(96, 2, 15);
        f.Comentarios = c.comentarios;
        f.ListaProf = c.lista;
        // Ten list rows are passed in every case, but they add height only when ListaProf is set.
        const TMedidasHorario m = CalculaMedidasHorario(f, false, 5, 6, 10, {20, 30, 1100, c.altoPapel});
        EXPECT_EQ(m.Comentario, c.comentario);
        EXPECT_EQ(m.Lista, c.listaArriba);
        EXPECT_EQ(m.YLista(2), c.listaArriba + 40);
        EXPECT_EQ(m.AltoBanda, c.altoBanda);
    }
}

TEST(MedidasHorario, AreaNecesariaAunqueLaHojaNoLaDe)
{
    // Seven days of 200 beside hour names of 40; six rows of 34 from 100,
    // 40 under the grid, a comment of 120 and 10 list rows of 20: a band of
    // 664 under the page heading (24) and a margin (30).
    TFormatoCelda f = Celda(196, 2, 15);
    f.Comentarios = f.ListaProf = 1;
    const TMedidasHorario m = CalculaMedidasHorario(f, false, 7, 6, 10, {20, 30, 1100, 500});
    // The needed sizes come from the contents alone and may exceed the sheet, here 1440 against
    // 1100 wide; only AltoBanda is limited by it.
    EXPECT_EQ(m.AnchoNecesario, 1440);
    EXPECT_EQ(m.AltoNecesario, 718);
    EXPECT_EQ(m.AltoBanda, 500 - 54) << "this sheet cuts the band; the report shrinks the page instead";
}

TEST(MedidasHorario, CortesDentroDeLasHorasMostradas)
{
    TFormatoCelda f = Celda(96, 2, 15);
    // Hours count from 1 and both ends are shown, so the 4 rows passed below must agree with hours
    // 2 to 5.
    f.HoraDesde = 2;
    f.HoraHasta = 5;
    const TMedidasHorario m = CalculaMedidasHorario(f, false, 5, 4, 0, {20, 30, 1100, 1000});
    const struct
    {
        // A cut lies after the hour of its number. Cut 1 would fall above the first row shown and
        // is hidden; cut 5 closes the last row and is visible.
        int corte;
        bool visible;
    } casos[] = {{0, false}, {1, false}, {2, true}, {5, true}, {6, false}};
    for (const auto& c : casos)
        EXPECT_EQ(m.CorteVisible(c.corte), c.visible) << c.corte;
    // After the first hour shown: under its row.
    EXPECT_EQ(m.YCorte(2), 100 + 34);
    // The cut lies below corte - HoraDesde + 1 rows: 5 - 2 + 1 = 4, so 100 + 136 = 236.
    EXPECT_EQ(m.YCorte(5), 100 + 4 * 34);
    // Across the five days, from beside the hour names.
    EXPECT_EQ(m.XCortes(), 41);
    EXPECT_EQ(m.AnchoCortes(), 5 * 100 - 1);
}

// Builds a small school in the shared Escuela() for each test: two teachers, three groups, one
// room and two subject lines. Tests then make sessions with Anillo, put them in cells with Pon,
// and read the result through a TContenidoHorario built from `formato`.
class ContenidoHorario : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        h.Prepara();
        Monta();
    }
    // Kept apart from SetUp so that a test can prepare a school of another shape and fill it
    // again. It must run after Prepara, because it adds to the school and reads its NumHoras.
    void Monta()
    {
        p1 = HorarioDibujo::Profe("P1", "Ana Ruiz");
        p2 = HorarioDibujo::Profe("P2", "Luis Gil");
        g1a = HorarioDibujo::Grupo("1A", "A");
        g1b = HorarioDibujo::Grupo("1B", "B");
        g1c = HorarioDibujo::Grupo("1C", "C");
        a1 = HorarioDibujo::Aula("A1");
        // The room's "N" is what the Edif item prints when the line has no building of its own.
        CopiaCampo(Escuela().Aulas[a1].Texto2, "N");
        mat = HorarioDibujo::Asignatura("MAT", 0x0000FF00, 0x000000FF);
        len = HorarioDibujo::Asignatura("LEN");
        lMat = HorarioDibujo::Linea(mat, g1a, p1, a1, 20, 7);
        lLen = HorarioDibujo::Linea(len, g1b, p2, a1, 12);
        ConfigCeldaPorDefecto(formato);
        // Drops the default items, so a cell prints only what the test asks for through Items.
        std::memset(formato.Items, 0, sizeof formato.Items);
        formato.NumLineas = 2;
        formato.HoraDesde = 1;
        formato.HoraHasta = Escuela().NumHoras;
        formato.EnColor = 0;
    }
    void Items(std::initializer_list<const char*> codigos)
    {
        // Clears the codes of an earlier call, which a shorter list would otherwise leave in
        // place.
        std::memset(formato.Items, 0, sizeof formato.Items);
        int i = 0;
        for (const char* c : codigos)
            CopiaCampo(formato.Items[i++], c);
    }
    // The non-empty item texts of a line.
    static V Textos(const TLineaHorario& l)
    {
        // Empty items are skipped, so an expected list shows order but not item position. The free
        // text of a line, if there is one, comes last.
        V r;
        for (const std::string& t : l.Items)
            if (!t.empty()) r.push_back(t);
        if (!l.Libre.empty()) r.push_back(l.Libre);
        return r;
    }

    HorarioDibujo h;
    TFormatoCelda formato;
    int p1 = 0, p2 = 0, g1a = 0, g1b = 0, g1c = 0, a1 = 0, mat = 0, len = 0, lMat = 0, lLen = 0;
};

TEST_F(ContenidoHorario, TextosDeLosItems)
{
    Items({"As4", "Pr4", "Gru", "Edif", "Con", "NAI", "Dura", "Hora"});
    // A three-group session with P1: one line in the teachers' timetable.
    const int lb = HorarioDibujo::Linea(mat, g1b, p1, a1, 10);
    const int lc = HorarioDibujo::Linea(mat, g1c, p1, a1, 5);
    const int s = h.Anillo(lMat, 1, {lb, lc});
    HorarioDibujo::Pon(s, 0, 0);
    // P2's session reassigned to P1; a session of a teacher still to be
    // chosen, chosen P1.
    const int r = h.Anillo(lLen, 1);
    // P2 stays as the line's own teacher; the cases below expect the session in P1's timetable,
    // under P1's name, and no longer in P2's.
    Escuela().Sesiones[r].IdProfR = p1;
    HorarioDibujo::Pon(r, 1, 0);
    const int sinProf = HorarioDibujo::Linea(len, g1a, INDETERMINADO, a1);
    // A building set on the line wins over the room's: this session prints "S" and not the "N" of
    // A1.
    Escuela().LineasAsig[sinProf].EDIFICIO = 'S';
    const int e = h.Anillo(sinProf, 1);
    Escuela().Sesiones[e].IdProfElegido = p1;
    HorarioDibujo::Pon(e, 2, 0);

    struct Caso
    {
        const char* nombre;
        TTipoEntidades tipo;
        int entidad, dia;
        bool acumula;
        std::vector<V> lineas;
    };
    // The ring starts at group C and goes on to A and B. Accumulated, it makes one line with the
    // numbers added, 5 + 20 + 10 = 35. Otherwise each group takes a line, and with NumLineas at 2
    // group B does not appear. Duration and hour are printed on the first line only, and A's line
    // adds its connection, 7.
    const Caso casos[] = {
        // The ring is walked from the member the cell holds (the last placed).
        {"profesor con grupos acumulados",
         TTipoEntidades::Profes,
         p1,
         0,
         true,
         {{"MAT", "P1", "C,A,B", "N", "35", "[60m]", "01:00"}, {}}},
        {"profesor sin acumular: un grupo por linea",
         TTipoEntidades::Profes,
         p1,
         0,
         false,
         {{"MAT", "P1", "C", "N", "5", "[60m]", "01:00"}, {"MAT", "P1", "A", "N", "7", "20"}}},
        {"reasignada al profesor",
         TTipoEntidades::Profes,
         p1,
         1,
         false,
         {{"LEN", "P1", "B", "N", "12", "[60m]", "01:00"}, {}}},
        {"reasignada: ya no del titular", TTipoEntidades::Profes, p2, 1, false, {{}, {}}},
        {"profesor elegido; edificio de la linea",
         TTipoEntidades::Profes,
         p1,
         2,
         false,
         {{"LEN", "P1", "A", "S", "[60m]", "01:00"}, {}}},
        {"grupo: conexion vacia, edificio del aula",
         TTipoEntidades::Grupos,
         g1b,
         1,
         false,
         {{"LEN", "P1", "B", "N", "12", "[60m]", "01:00"}, {}}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Must be set before the content object is built from `formato`, so each case builds its
        // own.
        formato.AcumularGrupos = k.acumula;
        TContenidoHorario c(formato, k.tipo, false);
        const TCeldaHorario celda = c.Dia(k.entidad, k.dia).at(0);
        // Stops the test on a wrong line count, before the loop indexes the cell's lines.
        ASSERT_EQ(celda.Lineas.size(), k.lineas.size());
        for (size_t i = 0; i < k.lineas.size(); ++i)
            EXPECT_EQ(Textos(celda.Lineas[i]), k.lineas[i]) << "line " << i;
    }
}

TEST_F(ContenidoHorario, BloquesMarcosYTextosLibres)
{
    Items({"As4", "Dura", "Pref"});
    const int dos = h.Anillo(lMat, 2);
    HorarioDibujo::Pon(dos, 1, 2); // Tuesday, hours 3 and 4
    const int una = h.Anillo(lMat, 1);
    HorarioDibujo::Pon(una, 0, 0); // Monday, hour 1
    HorarioDibujo::TextoLibre(0, 0, p1, VACIO, VACIO, {"TAPADO"});
    // Free texts and Cuadro are placed by half-hour slot, two to an hour, whereas Pon takes the
    // hour. Slot 4 is therefore the third hour, read below as lunes[2], and Cuadro[2] is the
    // second, lunes[1].
    HorarioDibujo::TextoLibre(0, 4, p1, VACIO, VACIO, {"Guardia", "patio"});
    Escuela().Profes[p1].Cuadro[2] = 'x'; // Monday, hour 2: unavailable

    TContenidoHorario c(formato, TTipoEntidades::Profes, false);
    const std::vector<TCeldaHorario> martes = c.Dia(p1, 1);
    EXPECT_EQ(Textos(martes[2].Lineas[0]), (V{"MAT", "[120m]", "."}));
    EXPECT_TRUE(martes[2].Mitades[0].Marco);
    // FinBloque is the last unit of the block, itself included, at two units per row. The block
    // ends in row 3, whose first half is unit 6.
    EXPECT_EQ(martes[2].Mitades[0].FinBloque, 2 * 3) << "one frame over both hours";
    EXPECT_FALSE(martes[3].Mitades[0].Marco);
    EXPECT_EQ(Textos(martes[3].Lineas[0]), V{});
    EXPECT_EQ(Textos(martes[4].Lineas[0]), V{"."}) << "an empty cell shows its mark";

    const std::vector<TCeldaHorario> lunes = c.Dia(p1, 0);
    EXPECT_EQ(Textos(lunes[0].Lineas[0]), (V{"MAT", "[60m]", "."})) << "a session wins over a free text";
    EXPECT_EQ(Textos(lunes[1].Lineas[0]), V{"x"});
    EXPECT_EQ(Textos(lunes[2].Lineas[0]), V{"Guardia"});
    EXPECT_EQ(Textos(lunes[2].Lineas[1]), V{"patio"});

    // With a frame in each cell the block is split: both hours repeat the text, and each shows its
    // own 60 minutes instead of 120 for the pair.
    formato.EnTodasCeldas = 1;
    TContenidoHorario todas(formato, TTipoEntidades::Profes, false);
    const std::vector<TCeldaHorario> cada = todas.Dia(p1, 1);
    EXPECT_TRUE(cada[3].Mitades[0].Marco) << "every cell its own frame";
    EXPECT_EQ(cada[2].Mitades[0].FinBloque, 2 * 2);
    EXPECT_EQ(Textos(cada[3].Lineas[0]), (V{"MAT", "[60m]", "."}));

    // Shown from hour 4 (or 2): the session running in from hour 3 (or 1)
    // still prints.
    HorarioDibujo::Pon(h.Anillo(lMat, 2), 3, 0);
    formato.EnTodasCeldas = 0;
    // From hour 4 the first row holds the second hour of Tuesday's session; from hour 2, that of
    // Thursday's. The cell gets text and frame although the block began earlier, and the duration
    // counts only the hour shown, 60 of 120 minutes.
    for (int desde : {4, 2}) {
        SCOPED_TRACE(desde);
        formato.HoraDesde = desde;
        TContenidoHorario c(formato, TTipoEntidades::Profes, false);
        EXPECT_EQ(c.NumFilas(), Escuela().NumHoras - desde + 1);
        EXPECT_EQ(Textos(c.Dia(p1, desde == 4 ? 1 : 3).at(0).Lineas[0]), (V{"MAT", "[60m]", "."}));
        EXPECT_TRUE(c.Dia(p1, desde == 4 ? 1 : 3).at(0).Mitades[0].Marco);
    }
}

TEST_F(ContenidoHorario, DuraSeDetieneAlFinDelDia)
{
    Items({"Dura"});
    const int s = h.Anillo(lMat, 2);
    HorarioDibujo::Pon(s, 0, 5); // the last hour of Monday and, wrongly, Tuesday's first
    // Writes straight into both half-hour slots of Tuesday's first hour. CeldasDia is the number
    // of slots in a day, so that index is the first slot after Monday.
    Escuela().Profes[p1].Ocupacion[CeldasDia(Escuela())] =
        Escuela().Profes[p1].Ocupacion[CeldasDia(Escuela()) + 1] = s + 1;
    TContenidoHorario c(formato, TTipoEntidades::Profes, false);
    // Counting on past the end of the day would give [120m].
    EXPECT_EQ(Textos(c.Dia(p1, 0).at(5).Lineas[0]), V{"[60m]"});
}

TEST_F(ContenidoHorario, MediasHorasEnLaVistaCompleta)
{
    // Prepares the school again with half hours on; Monta then has to run again to renew the ids
    // and the format.
    h.Prepara(5, 6, 1);
    Monta();
    Items({"As4", "Dura"});
    formato.NumLineas = 1;
    const int entera = h.Anillo(lMat, 2); // both halves of an hour
    HorarioDibujo::Pon(entera, 0, 1);
    const int a = h.Anillo(lMat, 1);
    // The last argument picks the half of the hour: 0 the first, 1 the second.
    HorarioDibujo::Pon(a, 0, 3, 0);
    const int b = h.Anillo(lLen, 1);
    // Moves the second session to P1, so that two different sessions share one hour of the same
    // timetable.
    Escuela().Sesiones[b].IdProf = p1;
    HorarioDibujo::Pon(b, 0, 3, 1);

    TContenidoHorario c(formato, TTipoEntidades::Profes, true);
    const TCeldaHorario una = c.Columna(p1, 0, 1);
    EXPECT_TRUE(una.Mitades[0].Marco);
    EXPECT_FALSE(una.Mitades[1].Marco) << "one frame over the whole cell";
    EXPECT_EQ(una.Mitades[0].FinBloque, 3);
    // The 90 is the first half's 60 plus the second half's 30, the same figures the two separate
    // sessions show below.
    EXPECT_EQ(Textos(una.Lineas[0]), (V{"MAT", "[90m]"}));
    EXPECT_EQ(Textos(una.Lineas[1]), V{});
    const TCeldaHorario dos = c.Columna(p1, 0, 3);
    EXPECT_TRUE(dos.Mitades[1].Marco) << "two sessions, two frames";
    EXPECT_EQ(Textos(dos.Lineas[0]), (V{"MAT", "[60m]"}));
    // With half hours, Lineas holds the first half's lines and then the second's; at one line
    // each, index 1 is the second half.
    EXPECT_EQ(Textos(dos.Lineas[1]), (V{"LEN", "[30m]"}));

    // The timetable of the entity joins the halves into one block too.
    TContenidoHorario e(formato, TTipoEntidades::Profes, false);
    const std::vector<TCeldaHorario> lunes = e.Dia(p1, 0);
    EXPECT_EQ(lunes[1].Mitades[0].FinBloque, 3);
    EXPECT_FALSE(lunes[1].Mitades[1].Marco);
    EXPECT_TRUE(lunes[3].Mitades[1].Marco);
}

TEST_F(ContenidoHorario, ListaDeAsignaturasYFilasReservadas)
{
    const int r = h.Anillo(lLen, 1);
    Escuela().Sesiones[r].IdProfR = p1;
    // No session in this test is placed in a cell: the list is drawn from the sessions themselves,
    // not from the occupied hours.
    h.Anillo(lMat, 3); // three sessions of one line: listed once
    const int otra = HorarioDibujo::Linea(mat, g1a, p1, a1);
    h.Anillo(otra, 1); // same subject, teacher and group: listed once
    TContenidoHorario grupos(formato, TTipoEntidades::Grupos, false);
    // A group's list names the teacher and leaves the group blank; a teacher's list does the
    // opposite.
    EXPECT_EQ(grupos.ListaAsignaturas(g1a), (std::vector<TFilaListaAsig>{{"MAT", "", "MAT", "Ana Ruiz"}}));
    TContenidoHorario profes(formato, TTipoEntidades::Profes, false);
    EXPECT_EQ(profes.ListaAsignaturas(p1),
              (std::vector<TFilaListaAsig>{{"LEN", "1B", "LEN", ""}, {"MAT", "1A", "MAT", ""}}));
    // The rows reserved may be more than the rows listed, here 4 against 2.
    EXPECT_EQ(profes.FilasListaReservadas(), 4) << "the reassigned session counts";
    // The second argument limits the number of rows returned.
    EXPECT_EQ(profes.ListaAsignaturas(p1, 1).size(), 1u);
}

TEST_F(ContenidoHorario, EntidadDeAbreviatura)
{
    EXPECT_EQ(EntidadDeAbrev(TTipoEntidades::Profes, "P2"), p2);
    // Blanks at the end are ignored, but the rest must match whole: "P*" is not a pattern, and an
    // unknown abbreviation gives -1.
    EXPECT_EQ(EntidadDeAbrev(TTipoEntidades::Profes, "P2  "), p2);
    EXPECT_EQ(EntidadDeAbrev(TTipoEntidades::Profes, "P*"), -1);
    EXPECT_EQ(EntidadDeAbrev(TTipoEntidades::Profes, "P9"), -1);
    EXPECT_EQ(EntidadDeAbrev(TTipoEntidades::Grupos, "1C"), g1c);
}

TEST_F(ContenidoHorario, ComentarioSinBlancosOUnBlanco)
{
    TContenidoHorario c(formato, TTipoEntidades::Profes, false);
    // An empty comment comes back as one blank, not as an empty string.
    EXPECT_EQ(c.Comentario(p1), " ");
    std::memset(Escuela().ComentarioEntidad, 0, LongComentarioEntidad);
    std::strcpy(Escuela().ComentarioEntidad, "Tutor de 1A   ");
    // GuardaComentario is given no text: it takes it from the shared ComentarioEntidad buffer,
    // which must be filled first. `c` was built before this and still returns the new comment, so
    // Comentario reads the school when called.
    GuardaComentario(Escuela().Profes, p1);
    EXPECT_EQ(c.Comentario(p1), "Tutor de 1A");
}

} // namespace
