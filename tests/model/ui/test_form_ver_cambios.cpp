// The change viewer on a combination of the fixture school's generated
// timetable: which teachers, groups and rooms it shows, the colours of an
// offscreen rendering of their grids, the window's two uses and navigation.
#include "common/ControlDeVentana.h"
#include "common/FormularioGeneracion.h"

#include "common/Restaura.h"
#include "model/Combinaciones.h"
#include "model/Escuela.h"
#include "model/ui/FormVerCambios.h"
#include "platform/qt/TextoQt.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>

using namespace form_prueba;
using namespace modelo;

namespace {

using tvtest::Control;

// The tests expect Lima where a movement leaves a cell, Aqua where one enters, Amarillo where both
// happen and Blanco where none does.
const QColor Aqua(0, 255, 255), Lima(0, 255, 0), Amarillo(255, 255, 0), Blanco(255, 255, 255);

// Writes two combinations by hand over a freshly generated timetable, so the tests know the
// movements in advance. Combination 0 moves two hours of one line and places LEN; combination 1
// places LEN alone. Tests that need other movements overwrite these entries before building the
// form.
class VisorCambios : public FormularioGeneracion
{
  protected:
    void SetUp() override
    {
        FormularioGeneracion::SetUp();
        GeneraSinVentana();
        LimpiaDesplazadas(0);
        a1 = RingDeLinea(0, 0); // MAT 1A P1 A1
        a2 = RingDeLinea(0, 1); // the same line's next hour
        len = RingDeLinea(2);   // LEN 1A P2 A1
        ASSERT_GE(a1, 0);
        ASSERT_GE(a2, 0);
        ASSERT_GE(len, 0);
        // origen depends on the generated timetable while the three destinations are fixed. The
        // loop below stops the set-up if they coincide, since a cell both left and entered has
        // another colour.
        origen = Escuela().Sesiones[a1].Posicion;
        entra = Celda(4, 5);
        sigue = Celda(3, 5);
        nueva = Celda(2, 5);
        for (int c : {entra, sigue, nueva})
            ASSERT_NE(c, origen);
        // a1 leaves its cell for `entra`; a2 leaves `entra` for `sigue`; LEN
        // is placed for the first time at `nueva`.
        TCombinacion& c = Escuela().Combinaciones[0];
        // The fields are session, destination cell and origin cell. a1 enters the cell a2 leaves,
        // which gives one cell with both kinds of change; an origin of -1 means the session had no
        // place before.
        c.Movimientos[0] = {a1, entra, origen};
        // It sits between real movements and counts towards NumMovimientos, so a loop that stopped
        // here instead of passing over it would miss a2 and LEN.
        c.Movimientos[1] = {20000, 0, 0}; // skipped
        c.Movimientos[2] = {a2, sigue, entra};
        c.Movimientos[3] = {len, nueva, -1};
        c.NumMovimientos = 4;
        Escuela().Combinaciones[1].Movimientos[0] = {len, nueva, -1};
        Escuela().Combinaciones[1].NumMovimientos = 1;
        Escuela().NumCombinaciones = 2;
        Escuela().CombinacionActual = 0;
    }
    void TearDown() override
    {
        LimpiaDesplazadas(0);
        FormularioGeneracion::TearDown();
    }
    // Each hour takes two consecutive cells, one per half, so adding 1 to the result gives the
    // second half. If a day had 12 cells, Celda(3, 5) would be 3 * 12 + 10 = 46.
    static int Celda(int dia, int hora) { return dia * CeldasDia(Escuela()) + 2 * hora; }

    // The colour of the data cell of `celda` in the grid, away from its texts.
    static QColor ColorEn(TRejillaCambios* g, int celda)
    {
        const QImage img = g->grab().toImage();
        // Undoes Celda: with 12 cells a day, 46 / 12 is day 3 and (46 % 12) / 2 is hour 5. Cell 47
        // gives the same hour, so both halves share one rectangle.
        const QRect r =
            TRejillaCambios::RectCelda(celda / CeldasDia(Escuela()), (celda % CeldasDia(Escuela())) / 2);
        return img.pixelColor(r.right(), r.center().y());
    }

    int a1 = -1, a2 = -1, len = -1;
    int origen = 0, entra = 0, sigue = 0, nueva = 0;
};

TEST_F(VisorCambios, MuestraCadaProfesorGrupoYAulaTocadosEnOrdenDeIndice)
{
    TFormVerCambios v;
    EXPECT_EQ(v.windowTitle(), "Cambios");
    EXPECT_EQ(v.Lista(CambioProfesor), (std::vector<int>{0, 1})) << "P1 and P2";
    EXPECT_EQ(v.Lista(CambioGrupo), (std::vector<int>{0}));
    EXPECT_EQ(v.Lista(CambioAula), (std::vector<int>{0}));
    ASSERT_EQ(v.Rejillas(CambioProfesor).size(), 2u);
    // The tags start at 1000, 2000 and 3000 by kind and add the index of the teacher, group or
    // room: teacher 1 gives 1001.
    EXPECT_EQ(v.Rejillas(CambioProfesor)[1]->Tag(), 1001);
    EXPECT_EQ(v.Rejillas(CambioGrupo)[0]->Tag(), 2000);
    EXPECT_EQ(v.Rejillas(CambioAula)[0]->Tag(), 3000);
    EXPECT_EQ(v.Captions(CambioProfesor)[0]->text(), " (P1)-");
    EXPECT_EQ(v.Captions(CambioGrupo)[0]->text(), " 1A");
    EXPECT_EQ(v.Captions(CambioAula)[0]->text(), " A1");
    EXPECT_EQ(Control<QLabel>(v, "LNCombinaciones").text(), "2");
    EXPECT_EQ(Control<QLabel>(v, "LNActual").text(), "1");
    EXPECT_EQ(Control<QTabWidget>(v, "PageControl1").tabText(0), "Profesores");
    EXPECT_EQ(Control<QTabWidget>(v, "PageControl1").tabText(2), "Aulas");

    TRejillaCambios* g = v.Rejillas(CambioProfesor)[0];
    EXPECT_EQ(g->size(), QSize(Escuela().NumDias * 32 + 28, 13 * Escuela().NumHoras + 21));
    EXPECT_EQ(g->parentWidget(), Control<QScrollArea>(v, "ScrollBoxProfesores").widget());
}

TEST_F(VisorCambios, LasCeldasSeColoreanPorLosMovimientosQueSalenYEntran)
{
    TFormVerCambios v;
    struct Caso
    {
        int tipo, indice;
        int celda;
        QColor color;
    };
    // A cell no movement touches: entra, sigue and nueva lie on days 4, 3 and 2, so only origen
    // can clash with day 0, and then day 1 is free of it.
    const int libre = Celda(0, 5) == origen ? Celda(1, 5) : Celda(0, 5);
    for (const Caso& c : {Caso{CambioProfesor, 0, origen, Lima}, Caso{CambioProfesor, 0, entra, Amarillo},
                          Caso{CambioProfesor, 0, sigue, Aqua}, Caso{CambioProfesor, 0, libre, Blanco},
                          Caso{CambioGrupo, 0, entra, Amarillo}, Caso{CambioAula, 0, origen, Lima},
                          Caso{CambioProfesor, 1, nueva, Aqua}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.tipo << " cell " << c.celda);
        EXPECT_EQ(ColorEn(v.Rejillas(c.tipo)[c.indice], c.celda), c.color);
    }
    // A move placed for the first time leaves no cell of its own.
    const QImage img = v.Rejillas(CambioProfesor)[1]->grab().toImage();
    // LEN's origin is -1, which is no cell at all, so a stray mark could fall anywhere and the
    // whole grid is looked at.
    for (int d = 0; d < Escuela().NumDias; ++d)
        for (int h = 0; h < Escuela().NumHoras; ++h) {
            const QRect r = TRejillaCambios::RectCelda(d, h);
            EXPECT_NE(img.pixelColor(r.right(), r.center().y()), Lima);
        }
}

TEST_F(VisorCambios, LaCeldaMuestraElHorarioComoQuedariaTrasLosMovimientos)
{
    // The result is the entering session's index, -2 when a movement only leaves the cell and -1
    // when none of this teacher's touches it.
    EXPECT_EQ(BuscaCambioEnCelda(CambioProfesor, 0, origen), -2) << "left: shown free";
    EXPECT_EQ(BuscaCambioEnCelda(CambioProfesor, 0, entra), a1) << "an entering session wins";
    EXPECT_EQ(BuscaCambioEnCelda(CambioProfesor, 0, sigue), a2);
    EXPECT_EQ(BuscaCambioEnCelda(CambioProfesor, 1, nueva), len);
    const int libre = Celda(0, 5) == origen ? Celda(1, 5) : Celda(0, 5);
    EXPECT_EQ(BuscaCambioEnCelda(CambioProfesor, 0, libre), -1);
    EXPECT_EQ(BuscaCambioEnCelda(CambioProfesor, 3, entra), -1) << "another teacher";
    const CambioEnCelda ambos = CambiosEnCelda(CambioGrupo, 0, entra);
    EXPECT_TRUE(ambos.origen && ambos.destino);
}

TEST_F(VisorCambios, UnaCombinacionDeMovimientosSaltadosMuestraTresPestanasVacias)
{
    LimpiaDesplazadas(0);
    // The numbers 3 to 6 could pass for ordinary cells, so it is the session number 20000 that
    // gets these entries skipped.
    Escuela().Combinaciones[0].Movimientos[0] = {20000, 3, 4};
    Escuela().Combinaciones[0].Movimientos[1] = {20000, 5, 6};
    Escuela().Combinaciones[0].NumMovimientos = 2;
    TFormVerCambios v;
    for (int t = 0; t < 3; ++t) {
        EXPECT_TRUE(v.Lista(t).empty());
        EXPECT_TRUE(v.Rejillas(t).empty());
    }
}

TEST_F(VisorCambios, DelInformeDeColocacionSoloSeVenLosBotonesDeDecision)
{
    struct Caso
    {
        OrigenVerCambios origen;
        bool navegacion;
    };
    for (const Caso& c : {Caso{OrigenVerCambios::Informe, false}, Caso{OrigenVerCambios::Navegador, true}}) {
        SCOPED_TRACE(static_cast<int>(c.origen));
        TFormVerCambios v;
        v.FijaOrigen(c.origen);
        // The form is never shown, so its activation step is called by hand once the origin is
        // set. The checks use isVisibleTo because isVisible would be false for every control of a
        // hidden window.
        v.FormActivate();
        for (const char* n :
             {"BAlto", "BAnterior", "BSiguiente", "BPrimera", "BUltima", "LCombinaciones", "LActual"})
            EXPECT_EQ(Control<QWidget>(v, n).isVisibleTo(&v), c.navegacion) << n;
        EXPECT_EQ(Control(v, "BPonerDesplazadas").isVisibleTo(&v), !c.navegacion);
        EXPECT_TRUE(Control(v, "BPoner").isVisibleTo(&v));
        EXPECT_TRUE(Control(v, "BNoPoner").isVisibleTo(&v));
    }
}

TEST_F(VisorCambios, LaNavegacionRehaceLasRejillasYLasDisponeEnFilas)
{
    TFormVerCambios v;
    v.resize(1000, 700);
    // Qt holds back the resize event of a hidden widget until it is shown, so the layout is run by
    // hand. The pages start at y 30 and take the remaining 700 - 30 = 670.
    v.FormResize();
    EXPECT_EQ(Control<QTabWidget>(v, "PageControl1").geometry(), QRect(0, 30, 1000, 670));
    EXPECT_EQ(v.Rejillas(CambioProfesor)[0]->pos(), QPoint(5, 20));
    EXPECT_EQ(v.Captions(CambioProfesor)[0]->pos(), QPoint(5, 2));
    EXPECT_EQ(v.Rejillas(CambioProfesor)[1]->pos(), QPoint(5 + Escuela().NumDias * 32 + 28 + 5, 20));

    Control(v, "BSiguiente").click();
    EXPECT_EQ(Escuela().CombinacionActual, 1);
    EXPECT_EQ(Control<QLabel>(v, "LNActual").text(), "2");
    EXPECT_EQ(v.Lista(CambioProfesor), (std::vector<int>{1})) << "only LEN's teacher now";
    // With two combinations the index stays within 0 and 1: a step past the last changes nothing,
    // nor does BAnterior at the first.
    Control(v, "BSiguiente").click();
    EXPECT_EQ(Escuela().CombinacionActual, 1);
    Control(v, "BPrimera").click();
    EXPECT_EQ(Escuela().CombinacionActual, 0);
    Control(v, "BAnterior").click();
    EXPECT_EQ(Escuela().CombinacionActual, 0);
    Control(v, "BUltima").click();
    EXPECT_EQ(Escuela().CombinacionActual, 1);
}

TEST_F(VisorCambios, ElModoMediaHoraDoblaLasFilasYColoreaCadaMitad)
{
    // The mode is switched on before the form is built, and medias lives until the test ends, so
    // sizes and drawing both see it.
    tvtest::Restaura medias(Escuela().MediasHoras, 1);
    // a1 leaves only the second half of its first hour.
    Escuela().Combinaciones[0].Movimientos[0] = {a1, entra, origen + 1};
    TFormVerCambios v;
    TRejillaCambios* g = v.Rejillas(CambioProfesor)[0];
    EXPECT_EQ(TRejillaCambios::AltoFila(), 24);
    // Half-hour rows add 12 pixels to each hour: six hours would give 78 + 21 + 72 = 171, against
    // 99 without them.
    EXPECT_EQ(g->height(), 13 * Escuela().NumHoras + 21 + Escuela().NumHoras * 12);
    const QImage img = g->grab().toImage();
    const QRect r =
        TRejillaCambios::RectCelda(origen / CeldasDia(Escuela()), (origen % CeldasDia(Escuela())) / 2);
    EXPECT_NE(img.pixelColor(r.right(), r.top() + 3), Lima) << "upper half untouched";
    EXPECT_EQ(img.pixelColor(r.right(), r.bottom() - 3), Lima) << "lower half left";
}

TEST_F(VisorCambios, EnModoMediaHoraLaMitadInferiorNoRepiteNadaDeLasMismasLineas)
{
    // Two rings back to back in the two halves of one hour of P1: the lower
    // half gets its own name and the dividing line only when they hold other
    // subject lines.
    const int tercera = RingDeLinea(0, 2);
    const int otraLinea = RingDeLinea(1);
    ASSERT_GE(tercera, 0);
    ASSERT_GE(otraLinea, 0);
    tvtest::Restaura medias(Escuela().MediasHoras, 1);
    const int* ocup = Escuela().Profes[0].Ocupacion;
    std::vector<int> libres; // hour cells of P1 free in both halves
    for (int d = 0; d < Escuela().NumDias; ++d)
        for (int h = 0; h < Escuela().NumHoras; ++h)
            if (ocup[Celda(d, h)] < 0 && ocup[Celda(d, h) + 1] < 0) libres.push_back(Celda(d, h));
    // Two cells are needed: libres[0] holds the pair under test and libres[1] receives tercera, so
    // the movement never touches the pair's cell.
    ASSERT_GE(libres.size(), 2u);
    const int celda = libres[0];
    LimpiaDesplazadas(0);
    // Only P1's third MAT ring moves, elsewhere, so P1's grid is shown.
    Escuela().Combinaciones[0].Movimientos[0] = {tercera, libres[1], Escuela().Sesiones[tercera].Posicion};
    Escuela().Combinaciones[0].NumMovimientos = 1;
    Escuela().NumCombinaciones = 1;
    Escuela().CombinacionActual = 0;

    struct Caso
    {
        const char* que;
        int abajo;
        bool linea;
    };
    for (const Caso& c :
         {Caso{"the same subject line", a2, false}, Caso{"another subject line", otraLinea, true}}) {
        SCOPED_TRACE(c.que);
        // Each ring is entered both in the teacher's Ocupacion and as its own Posicion, upper half
        // first, before the form is built on them.
        Escuela().Profes[0].Ocupacion[celda] = a1;
        Escuela().Profes[0].Ocupacion[celda + 1] = c.abajo;
        Escuela().Sesiones[a1].Posicion = celda;
        Escuela().Sesiones[c.abajo].Posicion = celda + 1;
        TFormVerCambios v;
        ASSERT_EQ(v.Lista(CambioProfesor), (std::vector<int>{0}));
        const QImage img = v.Rejillas(CambioProfesor)[0]->grab().toImage();
        const QRect r =
            TRejillaCambios::RectCelda(celda / CeldasDia(Escuela()), (celda % CeldasDia(Escuela())) / 2);
        // Half of AltoFila down is the border between the two halves, where the dividing line is
        // drawn in black: 12 pixels for a row of 24.
        const QColor entre = img.pixelColor(r.right() - 1, r.top() + TRejillaCambios::AltoFila() / 2);
        EXPECT_EQ(entre == QColor(Qt::black), c.linea) << plat::DeQString(entre.name());
        EXPECT_EQ(img.pixelColor(r.right() - 1, r.top() + 3), Blanco) << "no move touches the cell";
    }
}

} // namespace
