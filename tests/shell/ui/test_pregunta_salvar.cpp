// The question before what is in memory gives way: which answers let the
// command go on, and when the data set is written.
#include "shell/ui/PreguntaSalvar.h"

#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "platform/Mensajes.h"
#include "shell/ui/RutasDatos.h"

#include "common/Restaura.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace modelo;
using plat::Respuesta;

namespace {

class PreguntaSalvar : public ::testing::Test
{
  protected:
    void SetUp() override { ReiniciaEstado(); }
    void TearDown() override { ReiniciaEstado(); }

    tvtest::Restaura<std::string> nombre{NombreArchivoDatos, "CENTRO"};
    int salvados = 0;
    int resultado = 1;
    std::function<int()> Salvar()
    {
        return [this] {
            ++salvados;
            return resultado;
        };
    }
};

// Yes goes on only once the data set is written: a save that failed keeps
// the changes and the command stops, as Cancel does.
TEST_F(PreguntaSalvar, SoloSigueSiNoSePidioGuardarOSiSeGuardo)
{
    const struct
    {
        const char* que;
        Respuesta respuesta;
        int resultado;
        bool sigue;
        int salvados;
    } casos[] = {
        {"Cancelar", Respuesta::Cancelar, 1, false, 0},
        {"No", Respuesta::No, 1, true, 0},
        {"Si, guardado", Respuesta::Si, 1, true, 1},
        {"Si, el guardado falla", Respuesta::Si, 0, false, 1},
    };
    for (const auto& c : casos) {
        for (const plat::Botones botones : {plat::Botones::SiNoCancelar, plat::Botones::SiNo}) {
            SCOPED_TRACE(c.que);
            if (c.respuesta == Respuesta::Cancelar && botones == plat::Botones::SiNo) continue;
            salvados = 0;
            resultado = c.resultado;
            plat::Contestador caja;
            caja.Encola(c.respuesta);
            EXPECT_EQ(comandos::SigueTrasPreguntarSalvar(Salvar(), botones), c.sigue);
            EXPECT_EQ(salvados, c.salvados);
            ASSERT_EQ(caja.Cajas().size(), 1u);
            EXPECT_EQ(caja.Cajas()[0].texto, "Archivo actual (CENTRO) ha sido modificado. \xBFSalvar?");
            EXPECT_EQ(caja.Cajas()[0].titulo, IdiomaActual().TituloAdvertencia);
            EXPECT_EQ(caja.Cajas()[0].tipo, plat::TipoMensaje::Confirmacion);
            EXPECT_EQ(caja.Cajas()[0].botones, botones);
        }
    }
    // Nothing to save with: nothing can be kept, so Yes stops.
    plat::Contestador caja;
    caja.Encola(Respuesta::Si);
    EXPECT_FALSE(comandos::SigueTrasPreguntarSalvar({}));
}

// Before a data set is replaced the question comes only when the data or
// the timetable changed since the file was written.
TEST_F(PreguntaSalvar, AntesDeSustituirSoloPreguntaConCambios)
{
    for (const bool cambios : {false, true}) {
        SCOPED_TRACE(cambios);
        plat::Contestador caja;
        caja.Encola(Respuesta::Cancelar);
        EXPECT_EQ(comandos::SigueAntesDeSustituir([cambios] { return cambios; }, Salvar()), !cambios);
        EXPECT_EQ(caja.Cajas().size(), cambios ? 1u : 0u);
    }
    // Without a window's own view of the changes, the school's flags say.
    for (const int datos : {0, 1})
        for (const int solucion : {0, 1}) {
            Escuela().DatosModificados = static_cast<uint8_t>(datos);
            Escuela().SolucionModificada = static_cast<uint8_t>(solucion);
            plat::Contestador caja;
            caja.Encola(Respuesta::Cancelar);
            EXPECT_EQ(comandos::SigueAntesDeSustituir({}, Salvar()), !(datos || solucion));
        }
    EXPECT_EQ(salvados, 0);
}

} // namespace
