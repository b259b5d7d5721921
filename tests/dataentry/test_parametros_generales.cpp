// The general parameters: the checks of the dialog's OK and the resizing of
// the week, on a model with placed sessions, free texts and availability marks.
#include "dataentry/ParametrosGenerales.h"

#include "common/ModeloLimpio.h"
#include "common/NombreCaso.h"
#include "common/Restaura.h"
#include "common/SesionPrueba.h"
#include "model/Colocacion.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/FormatoCelda.h"
#include "model/Modelo.h"
#include "platform/Mensajes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace entrada;
using namespace modelo;

namespace {

// Applies changed general parameters to the global model and checks what becomes of sessions,
// occupation, marks, free texts and options. A test takes the current values, alters some, passes
// them to AplicaParametrosGenerales and compares the model afterwards; one calls Redimensiona
// directly. A plat::Contestador answers the message boxes and records them, so it has to exist
// before the call that may ask. SetUp gives five days of six hours and ten sessions, and TearDown
// resets the shape and options because the model outlives each test.
class ParametrosGenerales : public tvtest::ConModeloLimpio
{
  protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function; without this check
        // the lines below would go on with a model that is not ready.
        ASSERT_NO_FATAL_FAILURE(ConModeloLimpio::SetUp());
        Escuela().NumDias = 5;
        Escuela().NumHoras = 6;
        for (TEntidad* e : {Escuela().Grupos, Escuela().Profes, Escuela().Aulas})
            for (int i = 0; i < 3; ++i) {
                e[i].Id = i;
                // The whole array is cleared, not just the 60 cells in use, so marks seen after a
                // resize do not come from leftovers.
                std::memset(e[i].Cuadro, '.', sizeof e[i].Cuadro);
            }
        Escuela().NumGrupos = Escuela().NumProfes = Escuela().NumAulas = 3;
        // The index of the last session, not a count: 9 means ten sessions, hence the <= below.
        // Session i uses group, teacher and classroom i % 3, so session 4 belongs to number 1 of
        // each, and lasts two cells, one hour.
        Escuela().UltimaSesion = 9;
        for (int i = 0; i <= Escuela().UltimaSesion; ++i)
            Sesion(i, i % 3, i % 3, i % 3, 2);
    }
    void TearDown() override
    {
        Escuela().NumDias = 5;
        Escuela().NumHoras = 6;
        Escuela().Corte1 = Escuela().Corte2 = Escuela().Corte3 = Escuela().Corte4 = Escuela().Corte5 =
            Escuela().Corte6 = 0;
        Escuela().MediasHoras = Escuela().VistaPrGrAs = Escuela().ProfIndeterminado =
            Escuela().AulaIndeterminada = 0;
        Escuela().ConexionesFlexibles = Escuela().MacrosPref = Escuela().ImpedirCambiarNombres = 0;
        // Comes after the hours and cuts are reset, since the day's blocks are worked out from
        // them.
        ReconstruyeBloquesDia();
        ConModeloLimpio::TearDown();
    }

    static TSesion& Sesion(int i, int grupo, int prof, int aula, int duracion)
    {
        return tvtest::SesionSuelta(i, grupo, prof, aula, duracion);
    }
    // Days count from 0 and hours from 1. The result depends on NumHoras at the moment of the
    // call: Celda(2, 6) is 2 * 12 + 10 = 34 with six hours and 2 * 16 + 10 = 42 with eight. The
    // same expression before and after a resize therefore means the same day and hour, not the
    // same number.
    static int Celda(int dia, int hora) { return dia * CeldasDia(Escuela()) + 2 * (hora - 1); }
    static ValoresParaGen Forma(int dias, int horas)
    {
        ValoresParaGen v = ValoresParaGenActuales();
        v.Dias = dias;
        v.Horas = horas;
        return v;
    }
};

TEST_F(ParametrosGenerales, LosCortesVanALaIzquierdaYDanLosBloquesDelDia)
{
    plat::Contestador cajas;
    ValoresParaGen v = ValoresParaGenActuales();
    // Cuts 3, 0, 5 leave a gap in the second place, which is refused.
    v.Cortes[0] = 3;
    v.Cortes[2] = 5;
    v.VistaPrGrAs = 1;
    EXPECT_EQ(AplicaParametrosGenerales(v), ParaGenRepetir);
    ASSERT_EQ(cajas.Cajas().size(), 1u);
    EXPECT_EQ(cajas.Cajas()[0].texto, "Los cortes deben estar acumulados a la izquierda");
    // Refused: nothing of the dialog is kept.
    EXPECT_EQ(Escuela().Corte1, 0);
    EXPECT_EQ(Escuela().Corte3, 0);
    EXPECT_EQ(Escuela().VistaPrGrAs, 0);

    v.Cortes[1] = 5;
    v.Cortes[2] = 0;
    EXPECT_EQ(AplicaParametrosGenerales(v), ParaGenAceptado);
    EXPECT_EQ(Escuela().Corte1, 3);
    EXPECT_EQ(Escuela().Corte2, 5);
    EXPECT_EQ(Escuela().NumBloquesDia, 3);
    // Block limits in cells: cuts after hours 3 and 5 of a six-hour day give 0, 6, 10 and 12, that
    // is three blocks, and -1 fills the unused places.
    const int esperados[10] = {0, 6, 10, 12, -1, -1, -1, -1, -1, -1};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Escuela().LimitesBloquesDia[i], esperados[i]) << i;
}

// The options live in the data file: changed ones are offered to save; the
// dialog closed with the values it showed changes nothing to save.
TEST_F(ParametrosGenerales, SoloLasOpcionesCambiadasMarcanLosDatos)
{
    plat::Contestador cajas;
    // Starts at 0, so a 1 afterwards can only come from the values applied.
    tvtest::Restaura modificados(Escuela().DatosModificados, 0);
    EXPECT_EQ(AplicaParametrosGenerales(ValoresParaGenActuales()), ParaGenAceptado);
    EXPECT_EQ(Escuela().DatosModificados, 0);
    ValoresParaGen v = ValoresParaGenActuales();
    v.MaxHoras = 6;
    v.MinHoras = 1;
    v.ProfIndeterminado = v.AulaIndeterminada = v.ConexionesFlexibles = v.MacrosPref = 1;
    v.ImpedirCambiarNombres = v.VistaPrGrAs = 1;
    EXPECT_EQ(AplicaParametrosGenerales(v), ParaGenAceptado);
    EXPECT_EQ(Escuela().DatosModificados, 1);
    EXPECT_TRUE(cajas.Cajas().empty());
    EXPECT_EQ(Escuela().MaxHorasProfDia, 6);
    EXPECT_EQ(Escuela().MinHorasProfDia, 1);
    for (int o : {Escuela().ProfIndeterminado, Escuela().AulaIndeterminada, Escuela().ConexionesFlexibles,
                  Escuela().MacrosPref, Escuela().ImpedirCambiarNombres, Escuela().VistaPrGrAs})
        EXPECT_EQ(o, 1);
}

TEST_F(ParametrosGenerales, AlargarElDiaConservaCadaSesionYAnadeCeldasLibres)
{
    plat::Contestador cajas;
    tvtest::Restaura modificados(Escuela().DatosModificados, 0);
    ColocaAnillo(0, Celda(0, 1));
    ColocaAnillo(1, Celda(2, 6));
    // Friday's hour 6 is cell 58 now and cell 74 with eight hours, so the mark has to move with
    // its day.
    Escuela().Profes[0].Cuadro[Celda(4, 6)] = 'x';
    Escuela().TextosLibres[0].Posicion = static_cast<int16_t>(Celda(1, 3));
    // One format is made to end at hour 6; after the change all of them must span hours 1 to 8.
    PresentacionActual().FormatosCelda[2].HoraHasta = 6;

    EXPECT_EQ(AplicaParametrosGenerales(Forma(5, 8)), ParaGenAceptado);
    EXPECT_TRUE(cajas.Cajas().empty());
    EXPECT_EQ(Escuela().NumHoras, 8);
    EXPECT_EQ(Escuela().DatosModificados, 1);
    EXPECT_EQ(Escuela().Sesiones[0].Posicion, Celda(0, 1));
    EXPECT_EQ(Escuela().Sesiones[1].Posicion, Celda(2, 6));
    // Ocupacion holds the index of the session in each cell, here 1 in both halves of the hour,
    // and -1 where the cell is free.
    EXPECT_EQ(Escuela().Grupos[1].Ocupacion[Celda(2, 6)], 1);
    EXPECT_EQ(Escuela().Grupos[1].Ocupacion[Celda(2, 6) + 1], 1);
    EXPECT_EQ(Escuela().Grupos[1].Ocupacion[Celda(2, 7)], -1);
    EXPECT_EQ(Escuela().TextosLibres[0].Posicion, Celda(1, 3));
    EXPECT_EQ(Escuela().Profes[0].Cuadro[Celda(4, 6)], 'x');
    for (int d = 0; d < 5; ++d)
        for (int h : {7, 8}) {
            EXPECT_EQ(Escuela().Profes[0].Cuadro[Celda(d, h)], '.');
            EXPECT_EQ(Escuela().Profes[0].Cuadro[Celda(d, h) + 1], '.');
        }
    for (const TFormatoCelda& f : PresentacionActual().FormatosCelda) {
        EXPECT_EQ(f.HoraDesde, 1);
        EXPECT_EQ(f.HoraHasta, 8);
    }
}

TEST_F(ParametrosGenerales, AcortarElDiaPreguntaYDescolocaLoQueQuedaFuera)
{
    // Set directly, before anything is placed, so the cells below are computed for eight-hour
    // days.
    Escuela().NumHoras = 8;
    ColocaAnillo(0, Celda(0, 7)); // Monday, hour 7
    ColocaAnillo(1, Celda(1, 1)); // Tuesday, hour 1
    // Cell 14 here. In a six-hour week 14 is Tuesday's hour 2, so a text that merely kept its
    // number would show up on the wrong day.
    Escuela().TextosLibres[0].Posicion = static_cast<int16_t>(Celda(0, 8));
    Escuela().Grupos[1].Cuadro[Celda(1, 2)] = 'p';
    // Counts sessions only: the free text in hour 8 falls outside too but adds nothing.
    ASSERT_EQ(SesionesFueraDeSemana(5, 6), 1);

    {
        // The braces end this Contestador before the accepting one is created.
        plat::Contestador cajas(plat::Respuesta::Cancelar);
        ValoresParaGen v = Forma(5, 6);
        // A cut is changed along with the shape, to show that cancelling keeps none of the
        // dialog's values.
        v.Cortes[0] = 2;
        EXPECT_EQ(AplicaParametrosGenerales(v), ParaGenCancelado);
        ASSERT_EQ(cajas.Cajas().size(), 1u);
        // Message texts are single-byte: \xE1 is the accented a. A hex escape runs on through any
        // hex digits after it, so take care when the next letter is one of a to f.
        EXPECT_EQ(cajas.Cajas()[0].texto, "Se han quitar\xE1n algunas sesiones.");
        EXPECT_EQ(cajas.Cajas()[0].botones, plat::Botones::AceptarCancelar);
        EXPECT_EQ(Escuela().NumHoras, 8);
        EXPECT_EQ(Escuela().Corte1, 0);
        EXPECT_EQ(Escuela().Sesiones[0].Posicion, Celda(0, 7));
    }

    plat::Contestador cajas(plat::Respuesta::Aceptar);
    EXPECT_EQ(AplicaParametrosGenerales(Forma(5, 6)), ParaGenAceptado);
    EXPECT_EQ(Escuela().NumHoras, 6);
    EXPECT_EQ(Escuela().Sesiones[0].Posicion, -1);
    EXPECT_EQ(Escuela().Sesiones[1].Posicion, Celda(1, 1));
    EXPECT_EQ(Escuela().Grupos[1].Ocupacion[Celda(1, 1)], 1);
    // The free text of Monday's hour 8 is gone, not moved to Tuesday.
    EXPECT_EQ(Escuela().TextosLibres[0].Posicion, -1);
    EXPECT_EQ(Escuela().Grupos[1].Cuadro[Celda(1, 2)], 'p');
    // Session 0 must be gone from the whole array, including the cells beyond the shorter week.
    for (int c = 0; c < MaxCeldasSemana; ++c)
        EXPECT_NE(Escuela().Grupos[0].Ocupacion[c], 0) << c;
}

TEST_F(ParametrosGenerales, UnaSesionQuePasaDelNuevoFinSaleConSuAnillo)
{
    Escuela().NumHoras = 8;
    // Sessions 2 and 3: two two-hour sessions of two groups taught together.
    Sesion(2, 0, 0, 0, 4).Siguiente = 3;
    // Siguiente closes the ring, 2 to 3 and back to 2, so placing one session places both. Four
    // cells are two hours: the pair begins in hour 5, inside the new day, but ends in hour 6,
    // outside it.
    Sesion(3, 1, 1, 1, 4).Siguiente = 2;
    ColocaAnillo(2, Celda(0, 5)); // hours 5 and 6 of Monday
    ASSERT_EQ(Escuela().Sesiones[3].Posicion, Celda(0, 5));
    ColocaAnillo(4, Celda(0, 1));
    plat::Contestador cajas(plat::Respuesta::Aceptar);
    EXPECT_EQ(AplicaParametrosGenerales(Forma(5, 5)), ParaGenAceptado);
    EXPECT_EQ(cajas.Cajas().size(), 1u);
    EXPECT_EQ(Escuela().Sesiones[2].Posicion, -1);
    EXPECT_EQ(Escuela().Sesiones[3].Posicion, -1);
    EXPECT_EQ(Escuela().Sesiones[4].Posicion, Celda(0, 1));
    for (const TEntidad* e : {Escuela().Grupos, Escuela().Profes, Escuela().Aulas})
        for (int i : {0, 1})
            for (int c = 0; c < MaxCeldasSemana; ++c) {
                // A cell is either free or held by session 4, the one still placed. A 2 or 3 left
                // behind would keep an hour taken by a session that is no longer there.
                const int32_t v = e[i].Ocupacion[c];
                EXPECT_TRUE(v < 0 || v == 4) << i << " " << c << " " << v;
            }
}

TEST_F(ParametrosGenerales, MenosDiasDescolocanLasSesionesDelUltimoDia)
{
    ColocaAnillo(0, Celda(4, 1));
    // The last hour that survives: cell 3 * 12 + 10 = 46 of the 48 in a four-day week, while
    // Friday's first hour starts at 48.
    ColocaAnillo(1, Celda(3, 6));
    plat::Contestador cajas;
    EXPECT_EQ(AplicaParametrosGenerales(Forma(4, 6)), ParaGenAceptado);
    EXPECT_EQ(Escuela().Sesiones[0].Posicion, -1);
    EXPECT_EQ(Escuela().Sesiones[1].Posicion, Celda(3, 6));
    EXPECT_EQ(Escuela().NumDias, 4);
}

// Half hours in use, by a line, a session or a free text: each keeps the
// option on and says which.
struct CasoMediasHoras
{
    const char* nombre;
    // A plain function pointer, so the cases can only use lambdas without captures. They run
    // inside the test, once SetUp has built the model.
    void (*prepara)();
    const char* texto;
};

// Whole hours begin on even cells, so cells 1 and 3 below start at a half hour. In the first case
// \xBD is the one-half sign, making the line's hours one and a half.
const CasoMediasHoras CasosMediasHoras[] = {
    {"linea",
     [] {
         std::strcpy(Escuela().LineasAsig[0].NHORAS, "1\xBD");
         Escuela().NumLineasAsig = 1;
     },
     "Se ha encontrado alguna asignatura que utiliza medias horas.\n No se puede cambiar esta "
     "opci\xF3n."},
    {"sesion", [] { ColocaAnillo(0, 1); },
     "Se han encontrado sesiones puestas en medias horas.\n No se puede cambiar esta opci\xF3n."},
    {"texto libre", [] { Escuela().TextosLibres[0].Posicion = 3; },
     "Se ha encontrado textos libres puestos en medias horas.\n No se puede cambiar esta opci\xF3n."},
};

class MediasHorasEnUso : public ParametrosGenerales, public ::testing::WithParamInterface<CasoMediasHoras>
{
};

TEST_P(MediasHorasEnUso, NoSePuedenQuitar)
{
    const CasoMediasHoras& c = GetParam();
    tvtest::Restaura solucion(Escuela().HaySolucion, 1);
    // Must be on before ValoresParaGenActuales is read, so that the 0 set in v is a real change.
    Escuela().MediasHoras = 1;
    // No free text is placed, so only what the case prepares can hold the option on.
    Escuela().TextosLibres[0].Posicion = -1;
    c.prepara();
    plat::Contestador cajas;
    ValoresParaGen v = ValoresParaGenActuales();
    v.MediasHoras = 0;
    // A second change that is harmless by itself, to show that the refusal drops it too.
    v.VistaPrGrAs = 1;
    EXPECT_EQ(AplicaParametrosGenerales(v), ParaGenCancelado);
    ASSERT_EQ(cajas.Cajas().size(), 1u);
    EXPECT_EQ(cajas.Cajas()[0].texto, c.texto);
    EXPECT_EQ(Escuela().MediasHoras, 1);
    EXPECT_EQ(Escuela().VistaPrGrAs, 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, MediasHorasEnUso, ::testing::ValuesIn(CasosMediasHoras),
                         tvtest::NombreCaso());

TEST_F(ParametrosGenerales, RedimensionarFueraDeLosLimitesNoCambiaNada)
{
    ColocaAnillo(0, Celda(0, 6));
    // Each pair has one value out of range and one good one. The first pair fixes the type that
    // the bare braces after it take.
    for (auto [d, h] : {std::pair{0, 6}, {8, 6}, {5, 0}, {5, 21}}) {
        Redimensiona(d, h);
        EXPECT_EQ(Escuela().Sesiones[0].Posicion, Celda(0, 6));
        // The 0 is session 0 still in its place; a free cell would hold -1.
        EXPECT_EQ(Escuela().Grupos[0].Ocupacion[Celda(0, 6)], 0);
    }
}

TEST_F(ParametrosGenerales, AcortarYLuegoAlargarLiberaLasHorasQuitadas)
{
    Escuela().Profes[2].Cuadro[Celda(0, 6)] = 'x';
    // Tuesday's hour 2 goes from cell 14 to cell 10 with four-hour days and back to 14. Cell 10 is
    // also where the 'x' of Monday's hour 6 was, so neither mark may be mistaken for the other.
    Escuela().Profes[2].Cuadro[Celda(1, 2)] = 'z';
    plat::Contestador cajas;
    ASSERT_EQ(AplicaParametrosGenerales(Forma(5, 4)), ParaGenAceptado);
    EXPECT_EQ(Escuela().Profes[2].Cuadro[Celda(1, 2)], 'z');
    ASSERT_EQ(AplicaParametrosGenerales(Forma(5, 6)), ParaGenAceptado);
    // The mark went away with its hour and does not return when the day is lengthened again.
    EXPECT_EQ(Escuela().Profes[2].Cuadro[Celda(0, 6)], '.');
    EXPECT_EQ(Escuela().Profes[2].Cuadro[Celda(1, 2)], 'z');
    // Losing marks alone asks nothing, as no session was placed.
    EXPECT_TRUE(cajas.Cajas().empty());
}

} // namespace
