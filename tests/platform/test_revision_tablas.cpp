#include "common/CarpetaTemporal.h"
#include "common/TablaAsig.h"
#include "platform/Tabla.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plat;
using tvtest::CamposAsig;
using tvtest::CarpetaTemporal;

namespace {

using tvtest::Columna;

class RevisionTablas : public ::testing::Test
{
  protected:
    CarpetaTemporal dir;
    BaseDatos db{"RevTablas", dir.Ruta()};

    void CreaAsig()
    {
        Tabla t("RevTablas", "asig");
        t.DefCampos() = CamposAsig();
        t.DefIndices() = {{"N", "", IxNinguna}, {"ASIG", "", IxNinguna}};
        t.CreaTabla();
    }

    static void Fila(Tabla& t, const char* asig, int n)
    {
        t.Anade();
        t("ASIG").FijaTexto(asig);
        t("N").FijaEntero(n);
        t.Publica();
    }
};

} // namespace

// The subject-line handlers fill the new row's defaults and then put the table
// on its number order; the row must still be there for the user to type in,
// neither dropped (its defaults do not make it "modified") nor posted.
TEST_F(RevisionTablas, CambiarDeIndiceEnElManejadorDeNuevoRegistroNoDescartaLaFila)
{
    CreaAsig();
    Tabla t("RevTablas", "asig");
    t.FijaIndice("ASIG");
    t.Abre();
    Fila(t, "MAT", 2);
    Fila(t, "LEN", 1);
    for (bool alFinal : {false, true}) {
        SCOPED_TRACE(alFinal ? "append" : "insert");
        t.FijaIndice("ASIG");
        t.Primero();
        t.AlNuevoRegistro = [](Tabla& x) {
            x("N").FijaEntero(x.NumRegistros() + 1);
            x("ASIG").FijaTexto(".");
            x.FijaIndice("N");
        };
        alFinal ? t.Anade() : t.Inserta();
        EXPECT_EQ(t.Estado(), EstadoTabla::Insertando);
        EXPECT_FALSE(t.Modificado());
        EXPECT_EQ(t.Indice(), "N");
        EXPECT_EQ(t("ASIG").ComoTexto(), ".");
        EXPECT_EQ(t.NumRegistros(), 2); // not posted by the handler
        t.AlNuevoRegistro = nullptr;
        t("PROF").FijaTexto("P1");
        t.Publica();
        EXPECT_EQ(t("N").ComoEntero(), 3);
        EXPECT_EQ(Columna(t, "ASIG"), (std::vector<std::string>{"LEN", "MAT", "."}));
        // Back to two rows for the next pass.
        t.Ultimo();
        t.Borra();
    }
    // Outside the handler an index change still leaves the row as navigation
    // does: an untouched insert is dropped.
    t.Inserta();
    t.FijaIndice("ASIG");
    EXPECT_EQ(t.Estado(), EstadoTabla::Navegando);
    EXPECT_EQ(t.NumRegistros(), 2);
}
