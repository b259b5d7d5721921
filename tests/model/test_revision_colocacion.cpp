// Regeneration corner cases: old cells that no longer lie in the week, and
// old rings whose counterpart changed while an earlier ring was carried over.
#include "common/DatosFalsos.h"
#include "common/EscuelaPrueba.h"
#include "model/Colocacion.h"
#include "model/Numerar.h"
#include "model/Regenerar.h"
#include "platform/Mensajes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tvtest;

namespace {

class RegeneraBordes : public ::testing::Test
{
  protected:
    void TearDown() override
    {
        LiberaArraysNumerar();
        LiberaModelo();
    }

    DatosFalsos datos;
    plat::Contestador contestador{plat::Respuesta::No};
};

// A flexible connection's session takes its old record whole by matrix
// position; when that record's cell is no longer in the (shorter) week the
// session stays unplaced and nothing is written past the week.
TEST_F(RegeneraBordes, SesionFlexibleFueraDeLaSemanaQuedaSinColocar)
{
    CreaEscuelaPrueba();
    ASSERT_EQ(ConstruyeSesiones(), 1);
    ASSERT_EQ(ColocaTodoSinChoques(), 0);
    const int rel = SesionesDeLinea(7).at(0);
    QuitaAnillo(rel);
    int celda = -1;
    for (int c = 4 * CeldasDia(); c < CeldasSemana() && celda < 0; c += 2)
        if (CabeAnillo(rel, c)) celda = c;
    ASSERT_GE(celda, 0);
    ColocaAnillo(rel, celda);
    ASSERT_EQ(Sesiones[rel].Posicion, celda);

    NumDias = 4; // the last day goes
    ASSERT_EQ(Regenerar(), 1);
    for (int linea : {7, 8})
        for (int s : SesionesDeLinea(linea)) {
            EXPECT_EQ(Sesiones[s].Posicion, -1) << "line " << linea;
            EXPECT_EQ(Grupos[Sesiones[s].IdGrupo].Ocupacion[celda], -1);
            EXPECT_LT(Profes[Sesiones[s].IdProf].Ocupacion[celda], 0);
        }
    ASSERT_EQ(contestador.Cajas().size(), 1u) << "more sessions unplaced than before";
}

// An old ring broken up by the user hands its pieces to the first new
// sessions that answer it; when its cell then proves outside the week, that
// new session stays free and a later old ring must still find it, piece
// number and all.
TEST_F(RegeneraBordes, UnaSesionQueCambioDePiezaSigueSiendoCandidata)
{
    ModeloVacio();
    AnadeNomAsig("MAT");
    AnadeGrupo("1A", "ESO", "1");
    AnadeEntidad(Profes, NumProfes, "P1");
    AnadeEntidad(Aulas, NumAulas, "A1");
    const int linea = AnadeLinea("MAT", "1A", "P1", "A1", "2", "11");
    ASSERT_EQ(ConstruyeSesiones(), 1);
    ASSERT_EQ(UltimaSesion, 1);
    ASSERT_EQ(Sesiones[0].Siguiente, 0);
    ASSERT_EQ(Sesiones[1].Siguiente, 1);
    ColocaAnillo(1, 2);
    ASSERT_EQ(Sesiones[1].Posicion, 2);
    // Old record 0: broken up, second piece, at a cell past the week (as a
    // damaged file may leave it). Old record 1: second piece, at cell 2.
    Sesiones[0].Disgregada = 1;
    Sesiones[0].Pieza = 1;
    Sesiones[0].Posicion = CeldasSemana() + 4;
    Sesiones[1].Pieza = 1;

    ASSERT_EQ(Regenerar(), 1);
    const std::vector<int> nuevas = SesionesDeLinea(linea);
    ASSERT_EQ(nuevas.size(), 2u);
    int enDos = 0;
    for (int s : nuevas)
        if (Sesiones[s].Posicion == 2) {
            ++enDos;
            EXPECT_EQ(Grupos[0].Ocupacion[2], s);
        }
    EXPECT_EQ(enDos, 1) << "old record 1 keeps its cell";
}

} // namespace
