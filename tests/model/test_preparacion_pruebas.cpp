// Feasibility checks: the rows of the error table and the result.
#include "common/DatosFalsos.h"
#include "common/EscuelaPrueba.h"
#include "model/AuxAsig.h"
#include "model/Claves.h"
#include "model/Escuela.h"
#include "model/Numerar.h"
#include "model/Pruebas.h"
#include "platform/Mensajes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace tvtest;
using namespace modelo;

namespace {

// Runs Pruebas against a small school built afresh for each test and checks its return value, the
// rows it leaves in a fake error table and the figures it computes. A test first alters the model,
// then calls PreparaArrays, which resolves the keys and allocates the arrays that Pruebas fills,
// and then calls Pruebas. DatosFalsos stands in for the tables and views, and the Contestador
// answers the question boxes, with Yes unless a test queues another reply.
class PrepPruebas : public ::testing::Test
{
  protected:
    void SetUp() override { CreaEscuelaPrueba(); }
    void TearDown() override
    {
        // The arrays come from plain new in PreparaArrays, so they are released here even when a
        // test stops at a fatal assertion.
        LiberaArraysNumerar(Escuela());
        LiberaModelo();
    }

    // What Numerar prepares before it runs the checks.
    void PreparaArrays()
    {
        Escuela().RecalcularClaves = 1;
        ASSERT_EQ(AsignaClaves(Escuela()), 1);
        // Sized from the current counts, so a test that changes the number of lines or groups does
        // so before calling PreparaArrays. The trailing () zeroes the elements, which lets a test
        // tell an untouched load from a computed one.
        Escuela().PesosLineas = new TPesoLinea[Escuela().NumLineasAsig + Reserva]();
        Escuela().NumPesosLineas = Escuela().NumLineasAsig + Reserva;
        Escuela().HorasClaseGrupo = new int32_t[Escuela().NumGrupos + 1]();
        Escuela().HorasClaseProf = new int32_t[Escuela().NumProfes + 1]();
        Escuela().HorasClaseAula = new int32_t[Escuela().NumAulas + 1]();
        Escuela().NumHorasClaseGrupo = Escuela().NumGrupos;
        Escuela().NumHorasClaseProf = Escuela().NumProfes;
        Escuela().NumHorasClaseAula = Escuela().NumAulas;
        Escuela().CargaGrupo = new float[Escuela().NumGrupos + Reserva]();
        Escuela().CargaProf = new float[Escuela().NumProfes + Reserva]();
        Escuela().CargaAula = new float[Escuela().NumAulas + Reserva]();
        Escuela().CargaConexion = new float[MaxConexiones]();
    }

    bool HayFila(const std::string& texto, const std::string& tabla, int linea) const
    {
        for (const FilaError& f : datos.filas)
            if (f.texto == texto && f.tabla == tabla && f.linea == linea && f.item == -1) return true;
        return false;
    }

    // Marks the entity's whole grid with 'x', leaving it no cell where class is allowed.
    void Prohibe(TEntidad& e) { std::memset(e.Cuadro, 'x', sizeof e.Cuadro); }

    DatosFalsos datos;
    plat::Contestador contestador{plat::Respuesta::Si};
};

} // namespace

TEST_F(PrepPruebas, SinNombresDeAsignaturaNoEscribeNada)
{
    Escuela().NumNomAsig = 0;
    PreparaArrays();
    // Set beforehand so the test shows that Pruebas clears it: here a return of 0 comes with no
    // error flag and no rows.
    Escuela().HayErrores = 1;
    EXPECT_EQ(Pruebas(Escuela()), 0);
    EXPECT_EQ(Escuela().HayErrores, 0);
    EXPECT_TRUE(datos.filas.empty());
}

TEST_F(PrepPruebas, SinLineasDosFilasYFalla)
{
    Escuela().NumLineasAsig = 0;
    PreparaArrays();
    EXPECT_EQ(Pruebas(Escuela()), 0);
    ASSERT_EQ(datos.filas.size(), 2u);
    EXPECT_TRUE(HayFila("ERRORES:", "", -1));
    EXPECT_TRUE(HayFila("No hay asignaturas para colocar.", "", -1));
    EXPECT_EQ(Escuela().HayErrores, 1);
}

TEST_F(PrepPruebas, DatosLimpiosSinAdvertencias)
{
    PreparaArrays();
    // The queued No is used before the default Yes, so the optional checks are declined and the
    // loads stay at zero.
    contestador.Encola(plat::Respuesta::No);
    EXPECT_EQ(Pruebas(Escuela()), 1);
    ASSERT_EQ(contestador.Cajas().size(), 1u);
    EXPECT_EQ(contestador.Cajas()[0].texto, " \xBF HACER COMPROBACIONES ? ");
    EXPECT_EQ(contestador.Cajas()[0].botones, plat::Botones::SiNo);
    ASSERT_EQ(datos.filas.size(), 1u);
    EXPECT_EQ(Escuela().CargaGrupo[0], 0.0f);
    EXPECT_EQ(Escuela().CargaProf[0], 0.0f);
    // What the weights and the search need is computed all the same.
    EXPECT_EQ(Escuela().HorasClaseGrupo[0], 4 * 2 + 3 * 2 + 2 * 2 + 2 * 2);
    EXPECT_EQ(Escuela().PesosLineas[0].CeldasPermitidas, 60);
    EXPECT_EQ(Escuela().CargaConexion[1], 2.0f);
    EXPECT_EQ(Escuela().CargaConexion[2], 2.0f);
    EXPECT_EQ(Escuela().RecalcularClaves, 1);
    // The lines are numbered by slot when no subject table is open.
    EXPECT_EQ(ObtenAuxAsig(3)->N, 4);
}

TEST_F(PrepPruebas, ConAdvertenciasLimpiasCalculaCargas)
{
    PreparaArrays();
    EXPECT_EQ(Pruebas(Escuela()), 1);
    EXPECT_TRUE(HayFila("ADVERTENCIAS", "", -1));
    // The load is class cells over permitted cells: 22 / 60, about 0.37.
    EXPECT_FLOAT_EQ(Escuela().CargaGrupo[0], 22.0f / 60.0f);
    EXPECT_EQ(Escuela().HayErrores, 0);
}

// Several faults are planted at once, to show that one does not hide the rest. The teacher's grid
// repeats two free cells and two blocked ones, so the longest free run is 2 cells, while a
// three-hour session needs 6.
TEST_F(PrepPruebas, FilasDeLasAdvertencias)
{
    // Line 0 of 1A: six one-hour sessions, but only five days.
    Pon(Escuela().LineasAsig[0].SESI, "111111");
    Pon(Escuela().LineasAsig[0].NHORAS, "6");
    // Line 2 (LEN 1A, a three-hour session): its teacher has at most one free hour in a row.
    for (int c = 0; c < 280; ++c)
        Escuela().Profes[1].Cuadro[c] = (c % 4 < 2) ? '.' : 'x';
    // Group 2A may not have class at all.
    Prohibe(Escuela().Grupos[2]);
    // Gives the table row for group index 2, the line under which the GRUPOS errors are then
    // expected.
    datos.filasEntidad[{TablaEntidades::Grupos, 2}] = 2;
    PreparaArrays();
    EXPECT_EQ(Pruebas(Escuela()), 0);
    EXPECT_EQ(Escuela().HayErrores, 1);
    EXPECT_TRUE(HayFila("N\xBA de dias libres insuf. para las sesiones de asig n\xBA  1", "ASIG", 0));
    EXPECT_TRUE(HayFila("No cabe la sesi\xF3n de 3.0 horas de la asig. n\xBA 3", "ASIG", 2));
    EXPECT_TRUE(HayFila("N\xBA de huecos menor que n\xBA de horas de clase en grupo:  2A", "GRUPOS", 2));
    EXPECT_TRUE(HayFila("N\xBA de huecos insuficiente para asig. n\xBA  8", "ASIG", 7));
    EXPECT_TRUE(HayFila("N\xBA de h. de clase mayor que n\xBA de h. permit. en grupo  2A", "GRUPOS", 2));
}

// The same six sessions in five days that raise an error in FilasDeLasAdvertencias pass when the
// line is of type B or G.
TEST_F(PrepPruebas, TiposBYGNoPidenDias)
{
    Pon(Escuela().LineasAsig[0].SESI, "111111");
    Pon(Escuela().LineasAsig[0].NHORAS, "6");
    for (char tipo : {'B', 'G'}) {
        Escuela().LineasAsig[0].TIPO = tipo;
        PreparaArrays();
        EXPECT_EQ(Pruebas(Escuela()), 1) << tipo;
        // PreparaArrays allocates anew on each pass, so the previous arrays go first. TearDown
        // releases once more after the loop, so LiberaArraysNumerar must accept arrays already
        // released.
        LiberaArraysNumerar(Escuela());
    }
}

TEST_F(PrepPruebas, GrupoProhibidoSinHorasTambienAvisa)
{
    AnadeGrupo("3C", "ESO", "3");
    Prohibe(Escuela().Grupos[3]);
    datos.filasEntidad[{TablaEntidades::Grupos, 3}] = 3;
    PreparaArrays();
    EXPECT_EQ(Pruebas(Escuela()), 0);
    EXPECT_TRUE(HayFila("N\xBA de huecos menor que n\xBA de horas de clase en grupo:  3C", "GRUPOS", 3));
}

TEST_F(PrepPruebas, ErroresDeLasComprobacionesDeDatos)
{
    // The hook adds its row while the subject data is being checked. That alone makes Pruebas
    // return 0, even though the optional checks are declined.
    datos.alComprobarAsig = [] { AnadeError("asignatura mala", "ASIG", 4, -1); };
    PreparaArrays();
    contestador.Encola(plat::Respuesta::No);
    EXPECT_EQ(Pruebas(Escuela()), 0);
    EXPECT_EQ(Escuela().HayErrores, 1);
    EXPECT_TRUE(HayFila("asignatura mala", "ASIG", 4));
    // The checks that follow still ran: the class hours are there.
    EXPECT_GT(Escuela().HorasClaseGrupo[0], 0);
}

TEST_F(PrepPruebas, NumeraEnElOrdenDeLaTablaYRestauraLasVistas)
{
    datos.tablaAbierta = true;
    // The table lists the slots backwards, so the last slot must get number 1 and slot 0 the
    // highest.
    for (int i = Escuela().NumLineasAsig - 1; i >= 0; --i)
        datos.ordenTabla.push_back(i);
    PreparaArrays();
    contestador.Encola(plat::Respuesta::No);
    EXPECT_EQ(Pruebas(Escuela()), 1);
    EXPECT_EQ(ObtenAuxAsig(Escuela().NumLineasAsig - 1)->N, 1);
    EXPECT_EQ(ObtenAuxAsig(0)->N, Escuela().NumLineasAsig);
    EXPECT_EQ(datos.comprobando, 0);
    EXPECT_TRUE(datos.vistasActivas);
}

TEST_F(PrepPruebas, UnaSalidaTempranaTambienRestauraLasVistas)
{
    datos.tablaAbierta = true;
    // Called before the extra lines are added, because it requires AsignaClaves to succeed.
    PreparaArrays();
    // A connection with 100 members makes the resolution fail inside the renumbering.
    for (int i = 0; i < 100; ++i)
        AnadeLinea("EF", "1A", "P3", "GIM", "1", "1", 9, VACIO, VACIO, "1");
    EXPECT_EQ(Pruebas(Escuela()), 0);
    EXPECT_EQ(datos.comprobando, 0);
    EXPECT_TRUE(datos.vistasActivas);
    EXPECT_EQ(datos.estado, "");
    EXPECT_FALSE(datos.espera);
}
