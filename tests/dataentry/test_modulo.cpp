// The data module's tables closed when a data set gives way (the work
// tables made again) and when the program ends: a row left in edit that the
// disk refuses then is said and dropped with its table, the other tables
// close all the same, and nothing leaves the close (out of the module's
// destructor it would end the program, and with it whatever was unsaved).
#include "common/CajasEnHijo.h"
#include "common/DiscoLleno.h"
#include "common/ModuloPrueba.h"
#include "dataentry/Modulo.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace entrada;

namespace {

class CierreModulo : public tvtest::ConModulo
{
};

TEST_F(CierreModulo, UnaFilaQueElDiscoRechazaSeDiceYCadaTablaSeCierra)
{
    struct Caso
    {
        const char* nombre;
        std::function<void()> cierra;
    };
    const Caso casos[] = {
        {"al cambiar de datos", [this] { M().CierraTablas(); }},
        {"al acabar el programa", [this] { modulo.reset(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        tvtest::CreaEscuelaPrueba();
        EscribeModelo();
        const std::vector<std::string> nombres = tvtest::ColumnaTabla("prof.dbf", "NOMBRE");
        ASSERT_FALSE(nombres.empty());
        const tvtest::DichoEnHijo d = tvtest::CajasEnHijo([&] {
            // The teacher table and tables after it in the module open, a
            // teacher's name typed and not yet written.
            const std::vector<plat::Tabla*> abiertas = {&M().TablaProf, &M().TablaAula, &M().TablaAsig,
                                                        &M().TablaErrores};
            for (plat::Tabla* t : abiertas)
                if (!t->Activa()) t->Abre();
            plat::Tabla& prof = M().TablaProf;
            prof.Primero();
            prof.Edita();
            prof("NOMBRE").FijaTexto("Cambiado");
            tvtest::DiscoLleno lleno(prof.Ruta());
            c.cierra();
            if (modulo)
                for (plat::Tabla* t : abiertas)
                    if (t->Activa()) throw std::runtime_error("abierta: " + t->NombreTabla());
        });
        EXPECT_TRUE(d.acabo) << "the close let the error out and ended the program";
        EXPECT_EQ(d.error, "");
        // Said once, with the disk's reason.
        ASSERT_EQ(d.cajas.size(), 1u);
        EXPECT_NE(d.cajas[0].find(plat::TextoErrorSistema(ENOSPC)), std::string::npos) << d.cajas[0];
        // The row refused left the file as it was.
        EXPECT_EQ(tvtest::ColumnaTabla("prof.dbf", "NOMBRE"), nombres);
    }
}

} // namespace
