// The school in use: a scope puts a school of its own in use and gives the
// one before back at its end; the model's allocation and reset, and the
// solution editor's state, work on the school in use and leave the
// program's alone.
#include "model/Escuela.h"
#include "model/Modelo.h"
#include "model/ServiciosSolucion.h"

#include <gtest/gtest.h>

#include <memory>

using namespace modelo;

namespace {

TEST(EscuelaEnUso, UnaEscuelaPropiaYLaDelProgramaVuelve)
{
    TEscuela& programa = Escuela();
    TNombreAsig* const nomAsigPrograma = programa.NomAsig;
    const int diasPrograma = programa.NumDias;
    const int porPonerPrograma = EstadoEditor().SesionPorPoner;
    auto propia = std::make_unique<TEscuela>();
    {
        EscuelaEnUso enUso(*propia);
        EXPECT_EQ(&Escuela(), propia.get());
        ASSERT_EQ(CreaModelo(), 1);
        EXPECT_NE(Escuela().NomAsig, nullptr);
        EXPECT_NE(Escuela().NomAsig, nomAsigPrograma);
        Escuela().NumDias = 3;
        Escuela().NumGrupos = 2;
        EstadoEditor().SesionPorPoner = porPonerPrograma + 7;
        EstadoEditor().ListaPermutacion[1] = {4, 2};
        {
            auto otra = std::make_unique<TEscuela>();
            EscuelaEnUso anidada(*otra);
            EXPECT_EQ(&Escuela(), otra.get());
            EXPECT_EQ(Escuela().NumDias, tv::DefDias) << "a new school starts with the default week";
            EXPECT_EQ(EstadoEditor().SesionPorPoner, -1) << "nor does it see another school's session to put";
            EXPECT_EQ(EstadoEditor().ListaPermutacion[1].Sesion, -1);
        }
        EXPECT_EQ(&Escuela(), propia.get());
        EXPECT_EQ(EstadoEditor().SesionPorPoner, porPonerPrograma + 7);
        BorraModelo();
        EXPECT_EQ(Escuela().NumGrupos, 0);
        LiberaModelo();
        EXPECT_EQ(Escuela().NomAsig, nullptr);
    }
    EXPECT_EQ(&Escuela(), &programa);
    EXPECT_EQ(programa.NomAsig, nomAsigPrograma);
    EXPECT_EQ(programa.NumDias, diasPrograma);
    EXPECT_EQ(EstadoEditor().SesionPorPoner, porPonerPrograma);
}

// A new school counts the entities the search walks in its own groups.
TEST(EscuelaEnUso, LasEntidadesDeBusquedaSonLasDeLaEscuela)
{
    auto propia = std::make_unique<TEscuela>();
    EXPECT_EQ(propia->NumEntidadesBusqueda, &propia->NumGrupos);
}

} // namespace
