// The free-text helpers the engine needs of the solution editor.
#include "common/ModeloLimpio.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "model/ServiciosSolucion.h"

#include <gtest/gtest.h>

using namespace modelo;

namespace {

class ModeloServicios : public tvtest::ConModeloLimpio
{
  protected:
    // Overwrites slot i and hands back a reference into the shared array. The narrowing to int16_t
    // keeps negatives, so the bad position -3 reaches the code as it is.
    static TTextoLibre& Texto(int i, int pos, int prof, int grupo, int aula)
    {
        TTextoLibre& t = Escuela().TextosLibres[i];
        t.Posicion = static_cast<int16_t>(pos);
        t.IdProf = prof;
        t.IdGrupo = grupo;
        t.IdAula = aula;
        return t;
    }
};

TEST_F(ModeloServicios, DepuraTextosLibres)
{
    Texto(0, 5, 1, VACIO, VACIO);
    Texto(1, -3, 1, VACIO, VACIO);            // outside the week
    Texto(2, 60, VACIO, 2, VACIO);            // one past the last cell of 5 x 6 hours
    Texto(3, 59, VACIO, 2, VACIO);            // the last cell
    Texto(4, 7, VACIO, VACIO, 3);             // over a session
    Texto(5, 8, MaxProfes + 9, VACIO, VACIO); // a damaged reference is no session
    // Text 4 lies in room 3 at cell 7, so this occupancy must clear it. Teacher 1 is busy at cell
    // 6, next to text 0 at cell 5, which must survive.
    Escuela().Aulas[3].Ocupacion[7] = 12;
    Escuela().Profes[1].Ocupacion[6] = -2;
    DepuraTextosLibres();
    EXPECT_EQ(Escuela().SolucionModificada, 1);
    for (int i : {1, 2, 4}) {
        EXPECT_EQ(Escuela().TextosLibres[i].Posicion, -1) << i;
        EXPECT_EQ(Escuela().TextosLibres[i].IdProf, VACIO);
        EXPECT_EQ(Escuela().TextosLibres[i].IdGrupo, VACIO);
        EXPECT_EQ(Escuela().TextosLibres[i].IdAula, VACIO);
    }
    for (int i : {0, 3, 5})
        EXPECT_NE(Escuela().TextosLibres[i].Posicion, -1) << i;

    // Back to 0 first, so that the flag shows whether the second pass changed anything.
    Escuela().SolucionModificada = 0;
    DepuraTextosLibres();
    EXPECT_EQ(Escuela().SolucionModificada, 0) << "nothing more to clear";
}

TEST_F(ModeloServicios, BuscaTextoLibre)
{
    // Six hours of two cells make 12 cells a day, so day 1, cell 3 is position 15. Slots 4 and 9
    // share it and differ in teacher and group.
    Texto(4, 1 * 12 + 3, 2, 1, VACIO);
    Texto(9, 1 * 12 + 3, VACIO, 2, VACIO);
    EXPECT_EQ(BuscaTextoLibre(1, 3, Escuela().Profes, 2), 4);
    EXPECT_EQ(BuscaTextoLibre(1, 3, Escuela().Grupos, 1), 4);
    EXPECT_EQ(BuscaTextoLibre(1, 3, Escuela().Grupos, 2), 9);
    EXPECT_EQ(BuscaTextoLibre(1, 3, Escuela().Aulas, 2), -1);
    EXPECT_EQ(BuscaTextoLibre(1, 4, Escuela().Profes, 2), -1);
    // Text 9 in this very cell has VACIO as its teacher, yet a search for VACIO must not find it.
    EXPECT_EQ(BuscaTextoLibre(1, 3, Escuela().Profes, VACIO), -1);
    EXPECT_EQ(BuscaTextoLibre(1, 3, nullptr, 2), -1);
}

} // namespace
