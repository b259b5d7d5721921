// Placing and removing rings of sessions in the occupancy grids.
#include "model/Colocacion.h"

#include "common/ModeloLimpio.h"
#include "common/Restaura.h"
#include "common/SesionPrueba.h"
#include "model/Combinaciones.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"

#include <gtest/gtest.h>

#include <vector>

using namespace modelo;

namespace {

class Colocacion : public tvtest::ConModeloLimpio
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConModeloLimpio::SetUp());
        for (TEntidad* e : {Escuela().Grupos, Escuela().Profes, Escuela().Aulas})
            for (int i = 0; i < 4; ++i)
                e[i].Id = i;
        Escuela().NumGrupos = Escuela().NumProfes = Escuela().NumAulas = 4;
        Escuela().UltimaSesion = 40;
        for (int i = 0; i <= Escuela().UltimaSesion; ++i)
            Sesion(i, 0, 0, 0, 2);
    }

    static TSesion& Sesion(int i, int grupo, int prof, int aula, int duracion)
    {
        return tvtest::SesionSuelta(i, grupo, prof, aula, duracion);
    }
    // Records first..last as one ring, member k at offset k.
    static void Anillo(int primero, int ultimo)
    {
        Escuela().Sesiones[primero].Siguiente = ultimo;
        for (int r = primero + 1; r <= ultimo; ++r)
            Escuela().Sesiones[r].Siguiente = r - 1;
        for (int r = primero; r <= ultimo; ++r)
            Escuela().Sesiones[r].Desplazamiento = static_cast<int16_t>(r - primero);
    }
    static std::vector<int32_t> Grid(const TEntidad* e, int i)
    {
        return {e[i].Ocupacion, e[i].Ocupacion + 60};
    }
    // Every grid of the first records, with a teacher's or room's free value
    // (-1 or -2) written as -1, so grids compare by what they hold.
    static std::vector<int32_t> Foto()
    {
        std::vector<int32_t> r;
        for (const TEntidad* e : {Escuela().Grupos, Escuela().Profes, Escuela().Aulas})
            for (int i = 0; i < 4; ++i)
                for (int c = 0; c < MaxCeldasSemana; ++c)
                    r.push_back(e != Escuela().Grupos && e[i].Ocupacion[c] < 0 ? -1 : e[i].Ocupacion[c]);
        return r;
    }
};

TEST_F(Colocacion, ColocaUnAnilloDeUnoYLoQuita)
{
    Sesion(3, 1, 2, 3, 2);
    const std::vector<int32_t> antes = Foto();
    ColocaAnillo(3, 4);
    EXPECT_EQ(Escuela().SolucionModificada, 1);
    EXPECT_EQ(Escuela().Sesiones[3].Posicion, 4);
    for (const TEntidad* e : {Escuela().Grupos, Escuela().Profes, Escuela().Aulas}) {
        const int i = e == Escuela().Grupos ? 1 : e == Escuela().Profes ? 2 : 3;
        EXPECT_EQ(e[i].Ocupacion[3], -1);
        EXPECT_EQ(e[i].Ocupacion[4], 3);
        EXPECT_EQ(e[i].Ocupacion[5], 3);
        EXPECT_EQ(e[i].Ocupacion[6], -1);
    }
    Escuela().SolucionModificada = 0;
    EXPECT_EQ(QuitaAnillo(3), 4);
    EXPECT_EQ(Escuela().SolucionModificada, 1);
    EXPECT_EQ(Escuela().Sesiones[3].Posicion, -1);
    EXPECT_EQ(Escuela().Grupos[1].Ocupacion[4], -1);
    EXPECT_EQ(Escuela().Profes[2].Ocupacion[4], -2);
    EXPECT_EQ(Escuela().Aulas[3].Ocupacion[5], -2);
    EXPECT_EQ(Foto(), antes);
    EXPECT_EQ(QuitaAnillo(3), -1) << "nothing placed any more";
}

TEST_F(Colocacion, NoSeEscribenCeldasMasAllaDelDia)
{
    Sesion(2, 0, 0, 0, 4);
    ColocaAnillo(2, 10); // day of 12 cells: 10 and 11 fit
    EXPECT_EQ(Escuela().Sesiones[2].Posicion, 10);
    EXPECT_EQ(Escuela().Grupos[0].Ocupacion[11], 2);
    EXPECT_EQ(Escuela().Grupos[0].Ocupacion[12], -1);
    EXPECT_EQ(Escuela().Profes[0].Ocupacion[13], -1);
}

TEST_F(Colocacion, LasCeldasLibresVarianSegunElTipoDeRejilla)
{
    // A teacher or room cell left at -2 by a removal is free; a group cell only at -1.
    Sesion(1, 0, 0, 0, 2);
    Escuela().Profes[0].Ocupacion[0] = -2;
    Escuela().Aulas[0].Ocupacion[1] = -7;
    ColocaAnillo(1, 0);
    EXPECT_EQ(Escuela().Sesiones[1].Posicion, 0);
    EXPECT_EQ(Escuela().Profes[0].Ocupacion[0], 1);
    EXPECT_EQ(Escuela().Aulas[0].Ocupacion[1], 1);

    Sesion(2, 1, 1, 1, 2);
    Escuela().Grupos[1].Ocupacion[7] = -2;
    ColocaAnillo(2, 6);
    EXPECT_EQ(Escuela().Sesiones[2].Posicion, -1) << "-2 in a group cell is not free";
    EXPECT_EQ(Escuela().Grupos[1].Ocupacion[6], -1);
    EXPECT_EQ(Escuela().Grupos[1].Ocupacion[7], -2);
    EXPECT_LT(Escuela().Profes[1].Ocupacion[6], 0);
}

TEST_F(Colocacion, ElChoqueEnLaCabezaDejaElAnilloSinColocar)
{
    // Ring 5..7: heads at offset 0; another session holds the head's room cell 13.
    for (int i = 5; i <= 7; ++i)
        Sesion(i, 1, i - 4, 2, 2);
    Anillo(5, 7);
    Sesion(9, 3, 3, 2, 2);
    ColocaAnillo(9, 12);
    ASSERT_EQ(Escuela().Aulas[2].Ocupacion[13], 9);
    const std::vector<int32_t> antes = Foto();

    // The head (5) is written first and clashes at once; nothing of the ring stays.
    ColocaAnillo(6, 12);
    for (int i = 5; i <= 7; ++i)
        EXPECT_EQ(Escuela().Sesiones[i].Posicion, -1) << i;
    EXPECT_EQ(Foto(), antes);
    EXPECT_EQ(Escuela().Aulas[2].Ocupacion[13], 9);
}

TEST_F(Colocacion, ElChoqueDeOtroMiembroConservaAlOcupante)
{
    for (int i = 5; i <= 7; ++i)
        Sesion(i, 1, i - 4, 0, 2);
    Anillo(5, 7);
    // Member 6 (offset 1: cells 14, 15) meets session 9 in its teacher's cell 15.
    Sesion(9, 3, 2, 3, 1);
    ColocaAnillo(9, 15);
    ColocaAnillo(5, 12);
    EXPECT_EQ(Escuela().Sesiones[5].Posicion, 12);
    EXPECT_EQ(Escuela().Sesiones[6].Posicion, 14);
    EXPECT_EQ(Escuela().Sesiones[7].Posicion, 16);
    EXPECT_EQ(Escuela().Profes[2].Ocupacion[14], 6);
    EXPECT_EQ(Escuela().Profes[2].Ocupacion[15], 9) << "the other ring's session stays";
    EXPECT_EQ(Escuela().Grupos[1].Ocupacion[15], 6);
    EXPECT_EQ(Escuela().Grupos[1].Ocupacion[17], 7);

    // Removing the ring from any member frees every cell of the ring, and only those.
    EXPECT_EQ(QuitaAnillo(6), 14) << "the first placed member met from 6";
    for (int c = 12; c < 18; ++c)
        EXPECT_EQ(Escuela().Grupos[1].Ocupacion[c], -1) << c;
    EXPECT_EQ(Escuela().Profes[2].Ocupacion[15], 9);
    EXPECT_EQ(Escuela().Profes[2].Ocupacion[14], -2);
    for (int i = 5; i <= 7; ++i)
        EXPECT_EQ(Escuela().Sesiones[i].Posicion, -1);
}

TEST_F(Colocacion, LosDesplazamientosSiguenElModoMediaHora)
{
    struct Caso
    {
        int medias;
        int posicionSegundo;
    };
    tvtest::Restaura medias(Escuela().MediasHoras);
    for (const Caso c : {Caso{0, 8}, Caso{1, 7}}) {
        BorraSolucion(0);
        Escuela().MediasHoras = c.medias;
        Escuela().UltimaSesion = 10;
        Sesion(1, 0, 0, 0, 1);
        Sesion(2, 0, 0, 0, 1);
        Anillo(1, 2);
        ColocaAnillo(1, 6);
        EXPECT_EQ(Escuela().Sesiones[1].Posicion, 6);
        EXPECT_EQ(Escuela().Sesiones[2].Posicion, c.posicionSegundo) << c.medias;
        EXPECT_EQ(Escuela().Grupos[0].Ocupacion[c.posicionSegundo], 2);
    }
}

TEST_F(Colocacion, LosMarcadoresNoOcupanNadaYLaCabezaEsElMenorDesplazamiento)
{
    for (int i = 1; i <= 3; ++i)
        Sesion(i, 0, 0, 0, 2);
    Anillo(1, 3);
    Escuela().Sesiones[1].Linea = VACIO; // offset 0 is an empty matrix cell; the head is member 2
    Sesion(8, 0, 2, 2, 2);
    ColocaAnillo(8, 0); // takes the empty cell's place only
    ColocaAnillo(3, 0);
    EXPECT_EQ(Escuela().Sesiones[2].Posicion, 2);
    EXPECT_EQ(Escuela().Sesiones[3].Posicion, 4);
    EXPECT_EQ(Escuela().Grupos[0].Ocupacion[0], 8);
    EXPECT_EQ(Escuela().Grupos[0].Ocupacion[2], 2);
    EXPECT_EQ(Escuela().Grupos[0].Ocupacion[5], 3);

    QuitaAnillo(3);
    QuitaAnillo(8);
    ColocaAnillo(8, 2); // now on the head's cells
    ColocaAnillo(3, 0);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Escuela().Sesiones[i].Posicion, -1) << i;
    EXPECT_EQ(Escuela().Grupos[0].Ocupacion[2], 8);
    EXPECT_EQ(Escuela().Grupos[0].Ocupacion[4], -1);
}

TEST_F(Colocacion, UnMiembroTrasLaUltimaSesionDetieneLaColocacion)
{
    for (int i = 1; i <= 3; ++i)
        Sesion(i, 0, 0, 0, 2);
    Anillo(1, 3);
    Escuela().UltimaSesion = 2;
    ColocaAnillo(1, 0);
    // Walk from head 1: 1, 3 (refused: beyond UltimaSesion), stop.
    EXPECT_EQ(Escuela().Sesiones[1].Posicion, 0);
    EXPECT_EQ(Escuela().Sesiones[3].Posicion, -1);
    EXPECT_EQ(Escuela().Sesiones[2].Posicion, -1);
}

TEST_F(Colocacion, UsosReasignadosYReferenciasElegidasEnUso)
{
    Sesion(4, 0, INDETERMINADO, INDETERMINADO, 2);
    Escuela().Sesiones[4].IdGrupoR = 2;
    Escuela().Sesiones[4].IdProfElegido = 3;
    Escuela().Sesiones[4].IdAulaElegida = 1;
    Escuela().Sesiones[4].IdAulaR = 3;
    Escuela().Aulas[3].Id = VACIO; // a reassignment to a free slot is not usable
    ColocaAnillo(4, 0);
    EXPECT_EQ(Escuela().Grupos[2].Ocupacion[0], 4);
    EXPECT_EQ(Escuela().Grupos[0].Ocupacion[0], -1);
    EXPECT_EQ(Escuela().Profes[3].Ocupacion[1], 4);
    EXPECT_EQ(Escuela().Aulas[1].Ocupacion[1], 4);
    EXPECT_EQ(Escuela().Aulas[3].Ocupacion[1], -1);
    QuitaAnillo(4);
    EXPECT_EQ(Escuela().Grupos[2].Ocupacion[0], -1);
    EXPECT_EQ(Escuela().Profes[3].Ocupacion[1], -2);
    EXPECT_EQ(Escuela().Aulas[1].Ocupacion[1], -2);
}

TEST_F(Colocacion, ReferenciasYAnillosCorruptosSonSeguros)
{
    Sesion(1, MaxGrupos + 3, -5, 29997, 2);
    ColocaAnillo(1, 0);
    EXPECT_EQ(Escuela().Sesiones[1].Posicion, 0);
    QuitaAnillo(1);
    // A ring whose links never come back to the start ends its walk.
    Sesion(2, 0, 0, 0, 1);
    Sesion(3, 0, 0, 0, 1);
    Escuela().Sesiones[2].Siguiente = 3;
    Escuela().Sesiones[3].Siguiente = 3;
    ColocaAnillo(2, 0);
    QuitaAnillo(2);
    Escuela().Sesiones[3].Siguiente = MaxSesiones + 9;
    ColocaAnillo(3, 0);
    QuitaAnillo(3);
    ColocaAnillo(-1, 0);
    ColocaAnillo(MaxSesiones, 0);
    EXPECT_EQ(QuitaAnillo(MaxSesiones), -1);
    ColocaAnillo(1, -4);
    ColocaAnillo(1, MaxCeldasSemana + 10);
}

TEST_F(Colocacion, AplicaCombinacionQuitaPrimeroYLuegoColoca)
{
    Sesion(1, 0, 0, 0, 2);
    Sesion(2, 0, 1, 1, 2);
    ColocaAnillo(1, 0);
    ColocaAnillo(2, 4);
    // Move 0: session 1 goes to 4; move 1: session 2 leaves 4 for 8. Applied from
    // the last move, but every removal comes first, so 1 finds cell 4 free.
    TCombinacion& c = Escuela().Combinaciones[3];
    tvtest::Restaura combinacion(c);
    c.NumMovimientos = 2;
    c.Movimientos[0] = {1, 4, 0};
    c.Movimientos[1] = {2, 8, 4};
    AplicaCombinacion(3);
    EXPECT_EQ(Escuela().Sesiones[1].Posicion, 4);
    EXPECT_EQ(Escuela().Sesiones[2].Posicion, 8);
    EXPECT_EQ(Escuela().Grupos[0].Ocupacion[4], 1);
    EXPECT_EQ(Escuela().Grupos[0].Ocupacion[8], 2);
    EXPECT_EQ(Escuela().Grupos[0].Ocupacion[0], -1);

    // Only removals; only placements.
    c.NumMovimientos = 1;
    c.Movimientos[0] = {1, -1, 4};
    AplicaCombinacion(3);
    EXPECT_EQ(Escuela().Sesiones[1].Posicion, -1);
    c.Movimientos[0] = {1, 10, -1};
    AplicaCombinacion(3);
    EXPECT_EQ(Escuela().Sesiones[1].Posicion, 10);
    // Damaged counts and indices do nothing harmful.
    c.NumMovimientos = 100000;
    AplicaCombinacion(NumRegistrosCombinacion);
    AplicaCombinacion(-1);
}

} // namespace
