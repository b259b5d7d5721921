// What the timetable views draw: the display list of a view over a small
// hand-built timetable, read back as the texts of each cell and the colour
// the orders leave at a pixel.
#include "common/HorarioDibujo.h"
#include "model/Escuela.h"
#include "model/TextoItem.h"
#include "solution/DibujoCelda.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace solucion;
using namespace modelo;

namespace {

using tvtest::HorarioDibujo;

// Each test builds a small timetable, changes the format and calls Dibuja, then queries the
// returned orders by cell. Celda depends on the state and geometry that the last Dibuja left
// behind, so ask for a rectangle after drawing, never before.
class DibujoCelda : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Prepara comes before the entities: the half-hour test calls it a second time and has to
        // create its teacher, group, room and line again.
        h.Prepara();
        p1 = HorarioDibujo::Profe("P1", "Ana Ruiz");
        p2 = HorarioDibujo::Profe("P2", "Luis Gil");
        g1a = HorarioDibujo::Grupo("1A", "A");
        g1b = HorarioDibujo::Grupo("1B", "B");
        a1 = HorarioDibujo::Aula("A1");
        mat = HorarioDibujo::Asignatura("MAT");
        len = HorarioDibujo::Asignatura("LEN");
        // The last argument is the figure the NAI item shows, 20 for this line; the accumulation
        // test adds it up.
        lMat = HorarioDibujo::Linea(mat, g1a, p1, a1, 20);
        lLen = HorarioDibujo::Linea(len, g1b, p2, a1, 12);
        ConfigCeldaPorDefecto(formato);
        // The default items are wiped so that a session of lMat writes exactly two texts, "MAT"
        // and "1A", which the tests compare as a complete list.
        std::memset(formato.Items, 0, sizeof formato.Items);
        CopiaCampo(formato.Items[0], "As4");
        CopiaCampo(formato.Items[1], "Gr");
        formato.RectItems[0] = {4, 2, 44, 20};
        formato.RectItems[1] = {48, 2, 88, 20};
        // Hours in the format count from 1 and both ends are included, unlike the 0-based hours
        // passed to Celda.
        formato.HoraDesde = 1;
        formato.HoraHasta = Escuela().NumHoras;
        formato.EnColor = 0;
        // With -1 there is no current session or day; the colour test sets both, together with the
        // current entity and cell.
        formato.SesionActual = -1;
        formato.DiaActual = -1;
        formato.Entidades = TTipoEntidades::Profes;
        // Index 0 stands for the title row, so the teachers start at row 1: P1 is row 1 and P2 is
        // row 2.
        filas = {-1, p1, p2};
    }

    TEstadoVista Vista(int vista)
    {
        TEstadoVista e;
        e.Vista = vista;
        e.Entidades = TTipoEntidades::Profes;
        e.Entidad = p1;
        // Both ends count, so hours 1 to 6 give 6 - 1 + 1 = 6 periods.
        e.PeriodosVista = formato.HoraHasta - formato.HoraDesde + 1;
        e.Formato = &formato;
        // This is a raw pointer into the fixture's vector. A test that assigns new rows must call
        // Dibuja again before using the view.
        e.FilasVista = filas.data();
        // The placeholder at index 0 is not counted: three elements make two rows.
        e.NumFilasVista = static_cast<int>(filas.size()) - 1;
        return e;
    }

    // Draws the whole view into a large area.
    TListaDibujo Dibuja(int vista)
    {
        // The state is kept in the fixture because Celda needs its kind of view and its number of
        // periods.
        estado = Vista(vista);
        GeometriaVista(estado, 20, 60, g);
        g.FijaVista(4000, 2000);
        return ListaDibujoVista(estado, g);
    }

    // Cell of a day and hour (0-based) in the single view, or in the row of
    // `fila` in an all-entity view.
    TRect Celda(int dia, int hora, int fila = 0) const
    {
        // Here days and hours share one line of columns after the title column. With six periods,
        // Tuesday's third hour (day 1, hour 2) is column 1 + 1 * 6 + 2 = 9. Row 0 holds the
        // titles, so callers must pass a row of 1 or more in this view.
        if (estado.TodasEntidades()) return g.RectCelda(1 + dia * estado.PeriodosVista + hora, fila);
        // In the single view days are columns and hours are rows, both shifted by one for the
        // titles; `fila` is ignored.
        return g.RectCelda(1 + dia, 1 + hora);
    }

    // A text belongs to the cell that contains its starting point, however far it runs. Right and
    // bottom edges are excluded, so a text on a shared edge is not counted twice. The result keeps
    // drawing order, which the comparisons rely on.
    static std::vector<std::string> Textos(const TListaDibujo& l, const TRect& R)
    {
        std::vector<std::string> t;
        for (const TOrdenDibujo& o : l)
            if (o.Tipo == TTipoOrden::Texto && o.X >= R.Left && o.X < R.Right && o.Y >= R.Top &&
                o.Y < R.Bottom)
                t.push_back(o.Texto);
        return t;
    }
    // Returns the first match or null. The pointer refers to an element of the list passed in, so
    // that list must outlive it.
    static const TOrdenDibujo* TextoEn(const TListaDibujo& l, const TRect& R, const std::string& texto)
    {
        for (const TOrdenDibujo& o : l)
            if (o.Tipo == TTipoOrden::Texto && o.Texto == texto && o.X >= R.Left && o.X < R.Right &&
                o.Y >= R.Top && o.Y < R.Bottom)
                return &o;
        return nullptr;
    }
    // The colour the fills and lines leave at a pixel (texts aside).
    static uint32_t Color(const TListaDibujo& l, int x, int y)
    {
        // This value means that no fill or line touched the pixel; the last drawing test compares
        // against it to prove that nothing was painted.
        uint32_t c = 0xFFFFFFFF;
        // Orders are replayed in sequence and later ones overwrite earlier ones, so the result is
        // the topmost colour, not the first one found.
        for (const TOrdenDibujo& o : l)
            if ((o.Tipo == TTipoOrden::Relleno || o.Tipo == TTipoOrden::Linea) && x >= o.Rect.Left &&
                x < o.Rect.Right && y >= o.Rect.Top && y < o.Rect.Bottom)
                c = o.Color;
        return c;
    }

    HorarioDibujo h;
    TFormatoCelda formato;
    std::vector<int> filas;
    TEstadoVista estado;
    TGeometriaRejilla g;
    int p1 = 0, p2 = 0, g1a = 0, g1b = 0, a1 = 0, mat = 0, len = 0, lMat = 0, lLen = 0;
};

using V = std::vector<std::string>;

TEST_F(DibujoCelda, SesionDeDosHorasUnaVezEnSuVistaYEnCadaColumnaDeLaVistaDeTodos)
{
    // Anillo returns the index of the ring's first session; the second hour is the next index, as
    // the tests that use s + 1 assume.
    const int s = h.Anillo(lMat, 2);
    HorarioDibujo::Pon(s, 1, 2); // Tuesday, hours 3 and 4

    struct Caso
    {
        const char* nombre;
        int vista;
        bool enTodas;
        V primera, segunda;
        // Whether the session's fill covers the line between its two hours; it is checked for the
        // single view alone.
        bool lineaOculta;
    };
    // View 1 writes the texts once per session unless every cell is asked for, while view 4
    // repeats them in each column even with that option off.
    const Caso casos[] = {
        {"single view", 1, false, {"MAT", "1A"}, {}, true},
        {"single view, every cell", 1, true, {"MAT", "1A"}, {"MAT", "1A"}, false},
        {"all teachers", 4, false, {"MAT", "1A"}, {"MAT", "1A"}, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        formato.EnTodasCeldas = k.enTodas;
        const TListaDibujo l = Dibuja(k.vista);
        const TRect a = Celda(1, 2, 1), b = Celda(1, 3, 1);
        EXPECT_EQ(Textos(l, a), k.primera);
        EXPECT_EQ(Textos(l, b), k.segunda);
        EXPECT_EQ(Color(l, a.Left + 2, a.Top + 1), colores::Ocupada);
        EXPECT_EQ(Color(l, b.Left + 2, b.Bottom - 2), colores::Ocupada);
        // Hours are stacked vertically in the single view alone, so only there is the pixel row at
        // a.Bottom the border between the two hours.
        if (k.vista == 1) {
            // The grid line between the two hours.
            EXPECT_EQ(Color(l, a.Left + 30, a.Bottom),
                      k.lineaOculta ? colores::Ocupada : colores::LineaRejilla);
        }
    }
}

TEST_F(DibujoCelda, ItemsDeHoraDuracionYPreferencia)
{
    std::memset(formato.Items, 0, sizeof formato.Items);
    CopiaCampo(formato.Items[0], "Hora");
    CopiaCampo(formato.Items[1], "Dura");
    CopiaCampo(formato.Items[2], "pref"); // codes are compared without regard to case
    formato.RectItems[0] = {0, 2, 40, 20};
    formato.RectItems[1] = {40, 2, 75, 20};
    formato.RectItems[2] = {76, 2, 88, 20};
    formato.NumLineas = 2;
    // The grid has two places per hour, so 2 * 4 = 8 is the first half of Monday's fifth hour,
    // which is read back below as Celda(0, 4).
    Escuela().Profes[p1].Cuadro[0 * CeldasDia(Escuela()) + 2 * 4] = 'x';
    const int s = h.Anillo(lMat, 2);
    HorarioDibujo::Pon(s, 0, 1); // Monday, hours 2 and 3
    formato.EnTodasCeldas = 1;
    const TListaDibujo l = Dibuja(1);
    // The ring starts at hour 2 and lasts two hours, hence 120 minutes here and 60 in its second
    // cell. The dot is what the preference item shows where none was set.
    EXPECT_EQ(Textos(l, Celda(0, 1)), (V{"02:00", "[120m]", "."}));
    EXPECT_EQ(Textos(l, Celda(0, 2)), (V{"03:00", "[60m]", "."})) << "counted from the cell on";
    EXPECT_EQ(Textos(l, Celda(0, 4)), V{"x"}) << "an empty cell shows only its preference";
}

TEST_F(DibujoCelda, HoraEnMediasHorasDaElInicioDeSuPropiaFila)
{
    // The third argument turns on half-hours, so the lengths given to Anillo below count
    // half-hours.
    h.Prepara(5, 6, 1);
    p1 = HorarioDibujo::Profe("P1");
    g1a = HorarioDibujo::Grupo("1A", "A");
    a1 = HorarioDibujo::Aula("A1");
    mat = HorarioDibujo::Asignatura("MAT");
    lMat = HorarioDibujo::Linea(mat, g1a, p1, a1);
    std::memset(formato.Items, 0, sizeof formato.Items);
    CopiaCampo(formato.Items[0], "Hora");
    formato.NumLineas = 1;
    formato.EnTodasCeldas = 1;
    const int s = h.Anillo(lMat, 1); // half an hour
    HorarioDibujo::Pon(s, 0, 2, 1);  // second half of the third hour
    const int t = h.Anillo(lMat, 1);
    HorarioDibujo::Pon(t, 0, 3, 0); // first half of the fourth
    const TListaDibujo l = Dibuja(1);
    EXPECT_EQ(Textos(l, Celda(0, 2)), V{"03:30"});
    EXPECT_EQ(Textos(l, Celda(0, 3)), V{"04:00"});

    TContextoItem c;
    c.Tipo = TTipoEntidades::Profes;
    c.Entidad = p1;
    // Place 5 is 2 * 2 + 1, the second half of the third hour, where s starts. Asked for the
    // following row, the item gives 04:00 instead of the 03:30 drawn in the cell.
    c.Hueco = 5;
    c.Hora = THoraItem::FilaSiguiente;
    EXPECT_EQ(TextoItem("Hora", s, c), "04:00");
}

TEST_F(DibujoCelda, TextoLibreDesdeVeintePixelesYOcultoPorUnaSesion)
{
    // The text hangs on the teacher alone; the other two entities are left as VACIO.
    HorarioDibujo::TextoLibre(2, 0, p1, VACIO, VACIO, {"Guardia", "", "patio"});
    HorarioDibujo::TextoLibre(2, 2, p1, VACIO, VACIO, {"Recreo"});
    HorarioDibujo::TextoLibre(2, 4, p2, VACIO, VACIO, {"Otro"}); // another teacher's
    HorarioDibujo::Pon(h.Anillo(lMat, 1), 2, 1);
    const TListaDibujo l = Dibuja(1);
    const TRect r = Celda(2, 0);
    EXPECT_EQ(Textos(l, r), (V{"Guardia"})) << "two lines fit; empty lines are not written";
    const TOrdenDibujo* o = TextoEn(l, r, "Guardia");
    ASSERT_TRUE(o);
    EXPECT_EQ(o->X, r.Left + 20);
    EXPECT_EQ(Textos(l, Celda(2, 1)), (V{"MAT", "1A"}));
    EXPECT_TRUE(Textos(l, Celda(2, 2)).empty() || Textos(l, Celda(2, 2)) == V{"Recreo"});
    EXPECT_TRUE(Textos(l, Celda(2, 4)).empty());
}

TEST_F(DibujoCelda, TextoLibreBajoUnaSesionNoSeEscribe)
{
    const int s = h.Anillo(lMat, 1);
    HorarioDibujo::Pon(s, 3, 0);
    HorarioDibujo::TextoLibre(3, 0, p1, VACIO, VACIO, {"Oculto"});
    const TListaDibujo l = Dibuja(1);
    // The comparison is exact, so it fails if "Oculto" appears beside the session's own texts.
    EXPECT_EQ(Textos(l, Celda(3, 0)), (V{"MAT", "1A"}));
}

TEST_F(DibujoCelda, NumeroDePermutacionEnCadaCeldaDelAnillo)
{
    const int s = h.Anillo(lMat, 2);
    HorarioDibujo::Pon(s, 0, 0);
    // The index in the list, 3, is the number drawn. Storing the second session checks that the
    // whole ring is recognised from any member, since both hours must show it.
    EstadoEditor().ListaPermutacion[3] = {s + 1, 0}; // a member of the ring, not its first
    const TListaDibujo l = Dibuja(4);
    for (int hora : {0, 1}) {
        const TRect r = Celda(0, hora, 1);
        const TOrdenDibujo* o = TextoEn(l, r, "3");
        ASSERT_TRUE(o) << "hour " << hora;
        EXPECT_EQ(o->X, r.Left + 1);
        EXPECT_EQ(o->Y, r.Top);
        // An opaque black background with white digits keeps the number readable over whatever the
        // cell already holds.
        EXPECT_TRUE(o->Opaco);
        EXPECT_EQ(o->Fondo, colores::Negro);
        EXPECT_EQ(o->Color, colores::Blanco);
    }
}

TEST_F(DibujoCelda, ColoresDeSeleccionadaFijaYMarcada)
{
    const int sel = h.Anillo(lMat, 2); // Monday 1-2, selected from its second hour
    HorarioDibujo::Pon(sel, 0, 0);
    const int igual = h.Anillo(lMat, 2); // the same line on Wednesday: an equal ring
    HorarioDibujo::Pon(igual, 2, 0);
    // The fixed sessions use a separate line, because a ring of lMat would count as equal to the
    // selected one and turn black.
    const int lMat1b = HorarioDibujo::Linea(mat, g1b, p1, a1);
    const int fija = h.Anillo(lMat1b, 1);
    HorarioDibujo::Pon(fija, 1, 4);
    Escuela().Sesiones[fija].Marcas = MarcaFija;
    const int ambas = h.Anillo(lMat1b, 1);
    HorarioDibujo::Pon(ambas, 1, 5);
    // With both marks set the expected colour is grey, so the second mark takes precedence over
    // the silver of a merely fixed session.
    Escuela().Sesiones[ambas].Marcas = MarcaFija | MarcaMarcada;
    const int a2 = HorarioDibujo::Aula("A2");
    const int otra = h.Anillo(HorarioDibujo::Linea(mat, g1b, p2, a2), 1); // another teacher's, same hour
    HorarioDibujo::Pon(otra, 0, 0);

    formato.EntidadActual = p1;
    formato.DiaActual = 0;
    // Places count half-hours: 2 is the start of the second hour, which agrees with selecting sel
    // + 1 and puts the outline on Celda(0, 1).
    formato.HuecoActual = 2;
    formato.SesionActual = sel + 1;
    for (int vista : {1, 4}) {
        SCOPED_TRACE(vista);
        const TListaDibujo l = Dibuja(vista);
        struct Caso
        {
            int dia, hora;
            uint32_t fondo;
        };
        // Both hours of the selected ring and of its equal on Wednesday are black; the last entry
        // is an empty cell and stays white.
        const Caso casos[] = {{0, 0, colores::Negro}, {0, 1, colores::Negro}, {2, 0, colores::Negro},
                              {2, 1, colores::Negro}, {1, 4, colores::Plata}, {1, 5, colores::Gris},
                              {3, 3, colores::Blanco}};
        for (const Caso& k : casos) {
            const TRect r = Celda(k.dia, k.hora, 1);
            EXPECT_EQ(Color(l, r.Right - 3, r.Bottom - 3), k.fondo) << k.dia << "," << k.hora;
        }
        // Row 2, the other teacher's, exists only in the all-teachers view.
        if (vista == 4) {
            EXPECT_EQ(Color(l, Celda(0, 0, 2).Right - 3, Celda(0, 0, 2).Bottom - 3), colores::Ocupada)
                << "the other teacher's session is not the selected ring";
        }
        // The current cell's outline, in the right row only.
        int focos = 0;
        for (const TOrdenDibujo& o : l)
            if (o.Tipo == TTipoOrden::Foco) {
                ++focos;
                const TRect r = Celda(0, 1, 1);
                EXPECT_EQ(o.Rect, (TRect{r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2}));
            }
        EXPECT_EQ(focos, 1);
    }
}

TEST_F(DibujoCelda, LineasDeCorteTrasLasHorasTresYCinco)
{
    Escuela().Corte1 = 3;
    Escuela().Corte2 = 5;
    formato.DibujarLineas = 1;
    {
        const TListaDibujo l = Dibuja(1);
        for (int hora = 0; hora < 6; ++hora) {
            const TRect r = Celda(1, hora);
            // A cut at 3 falls after the third hour, which is index 2 here, and a cut at 5 after
            // index 4.
            const bool corte = hora == 2 || hora == 4;
            EXPECT_EQ(Color(l, r.Left + 5, r.Bottom), corte ? colores::Negro : colores::LineaRejilla) << hora;
            // Cuts follow the direction of the hours: in this view they are horizontal, so the
            // vertical lines keep the grid colour.
            EXPECT_EQ(Color(l, r.Right, r.Top + 5), colores::LineaRejilla) << hora;
        }
    }
    {
        const TListaDibujo l = Dibuja(4);
        for (int hora = 0; hora < 6; ++hora) {
            const TRect r = Celda(1, hora, 2);
            const bool corte = hora == 2 || hora == 4;
            // Here hours run across, so the cut moves to the right edge of the cell.
            EXPECT_EQ(Color(l, r.Right, r.Top + 5), corte ? colores::Negro : colores::LineaRejilla) << hora;
        }
    }
    // The cuts themselves stay set, which shows that this switch alone brings back the plain grid
    // line.
    formato.DibujarLineas = 0;
    const TListaDibujo l = Dibuja(1);
    EXPECT_EQ(Color(l, Celda(1, 2).Left + 5, Celda(1, 2).Bottom), colores::LineaRejilla);
}

TEST_F(DibujoCelda, AcumularGruposUnaLineaConLosGruposDelProfesor)
{
    std::memset(formato.Items, 0, sizeof formato.Items);
    CopiaCampo(formato.Items[0], "Gru");
    CopiaCampo(formato.Items[1], "NAI");
    formato.RectItems[1] = {48, 2, 88, 20};
    const int g2 = HorarioDibujo::Grupo("2C", "C");
    const int l1b = HorarioDibujo::Linea(mat, g1b, p1, a1, 15);
    const int l2c = HorarioDibujo::Linea(mat, g2, p2, a1, 7); // another teacher in the ring
    // Three lines share one hour in this ring, two of them taught by P1 and one by P2.
    const int s = h.Anillo(lMat, 1, {l1b, l2c});
    HorarioDibujo::Pon(s, 4, 0);

    formato.AcumularGrupos = 1;
    TListaDibujo l = Dibuja(1);
    // P1's groups are joined and their figures added: 20 + 15 = 35. The 7 of P2's line is left out
    // because the view belongs to P1.
    EXPECT_EQ(Textos(l, Celda(4, 0)), (V{"A,B", "35"}));
    formato.AcumularGrupos = 0;
    l = Dibuja(1);
    EXPECT_EQ(Textos(l, Celda(4, 0)), (V{"A", "20", "B", "15"})) << "one line per session of the teacher";
}

TEST_F(DibujoCelda, TitulosYEntidadesFueraDeUso)
{
    TListaDibujo l = Dibuja(1);
    EXPECT_EQ(Textos(l, g.RectCelda(2, 0)), V{"Martes"});
    EXPECT_EQ(Textos(l, g.RectCelda(0, 2)), V{"2"});
    EXPECT_EQ(Color(l, 3, 3), colores::Titulo);
    l = Dibuja(4);
    // Column 1 + 6 + 1 = 8 skips the title column, Monday's six hours and Tuesday's first, so its
    // title is Tuesday's second hour.
    EXPECT_EQ(Textos(l, g.RectCelda(1 + 6 + 1, 0)), V{"Martes-2"});
    EXPECT_EQ(Textos(l, g.RectCelda(0, 2)), V{"Luis Gil"});

    filas = {-1, p1, 57}; // a row whose teacher is not in use draws nothing
    l = Dibuja(4);
    EXPECT_TRUE(Textos(l, g.RectCelda(0, 2)).empty());
    EXPECT_EQ(Color(l, Celda(0, 0, 2).Left + 3, Celda(0, 0, 2).Top + 3), 0xFFFFFFFFu);

    Escuela().NumProfes = 0; // a kind with no entities draws no cell at all
    // The corner pixel that had the title colour above must now be untouched, so even the titles
    // are missing.
    l = Dibuja(1);
    EXPECT_EQ(Color(l, 3, 3), 0xFFFFFFFFu);
}

// A stored colour with the top bit set is negative as a signed 32-bit value and gives way to the
// default passed in; a plain colour such as 0x00123456 is returned unchanged.
TEST(ColorGuardado, LosColoresDeSistemaDibujanElDefecto)
{
    EXPECT_EQ(ColorGuardado(0x00123456, 7), 0x00123456u);
    EXPECT_EQ(ColorGuardado(static_cast<int32_t>(0x80000005), colores::Blanco), colores::Blanco);
    EXPECT_EQ(ColorGuardado(-1, colores::Negro), colores::Negro);
}

} // namespace
