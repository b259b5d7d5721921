// The solution windows' selection is the one the engine clears with the
// solution and gives back when a regeneration fails.
#include "common/ModeloLimpio.h"
#include "common/Restaura.h"
#include "model/Modelo.h"
#include "solution/Seleccion.h"

#include <gtest/gtest.h>

namespace {

using solucion::SeleccionEdicion;

// Writes four values into the solution windows' selection, reads them back through the engine's
// own access, then clears the solution and expects -1 in all four, which holds only if both sides
// work on one shared selection.
class SeleccionSoluc : public tvtest::ConModeloLimpio
{
};

TEST_F(SeleccionSoluc, EsLaQueElMotorLeeYBorraConLaSolucion)
{
    solucion::Seleccion& s = SeleccionEdicion();
    auto guardada = tvtest::Restaura(s.SesionEditada);
    auto seleccionada = tvtest::Restaura(s.SesionSeleccionada);
    auto texto = tvtest::Restaura(s.TextoLibreEditado);
    auto textoSeleccionado = tvtest::Restaura(s.TextoLibreSeleccionado);
    // Four different values, so that two fields exchanged on the way to the engine's view would
    // fail the checks.
    s.SesionEditada = 1;
    s.SesionSeleccionada = 2;
    s.TextoLibreEditado = 3;
    s.TextoLibreSeleccionado = 4;
    const modelo::EstadoSeleccion vista = modelo::SeleccionActual().Lee();
    EXPECT_EQ(vista.SesionEditada, 1);
    EXPECT_EQ(vista.SesionSeleccionada, 2);
    EXPECT_EQ(vista.TextoLibreEditado, 3);
    EXPECT_EQ(vista.TextoLibreSeleccionado, 4);

    modelo::BorraSolucion(modelo::Escuela(), 1);
    // The reference s taken at the start is read again here: the clearing must reach the windows'
    // object itself, not a copy.
    EXPECT_EQ(s.SesionEditada, -1);
    EXPECT_EQ(s.SesionSeleccionada, -1);
    EXPECT_EQ(s.TextoLibreEditado, -1);
    EXPECT_EQ(s.TextoLibreSeleccionado, -1);
}

} // namespace
