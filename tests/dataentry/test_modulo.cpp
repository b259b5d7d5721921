// The data module's tables closed when a data set gives way (the work
// tables made again) and when the program ends: a row left in edit that the
// disk refuses then is said and dropped with its table, the other tables
// close all the same, and nothing leaves the close (out of the module's
// destructor it would end the program, and with it whatever was unsaved).
#include "common/DiscoLleno.h"
#include "common/EnHijo.h"
#include "common/ModuloPrueba.h"
#include "dataentry/Modulo.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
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
        // In a process of its own: an error let out of the module's
        // destructor ends the process, which the test then sees.
        const tvtest::SalidaHijo r = tvtest::EnHijo([&](int fd) {
            std::string dicho;
            try {
                plat::Contestador caja;
                // The teacher table and tables after it in the module open,
                // a teacher's name typed and not yet written.
                const std::vector<plat::Tabla*> abiertas = {&M().TablaProf, &M().TablaAula, &M().TablaAsig,
                                                            &M().TablaErrores};
                for (plat::Tabla* t : abiertas)
                    if (!t->Activa()) t->Abre();
                plat::Tabla& prof = M().TablaProf;
                prof.Primero();
                prof.Edita();
                prof("NOMBRE").FijaTexto("Cambiado");
                tvtest::DiscoLleno lleno(prof.Ruta());
                try {
                    c.cierra();
                } catch (...) {
                    dicho += "LANZADO\n";
                }
                if (modulo)
                    for (plat::Tabla* t : abiertas)
                        if (t->Activa()) dicho += "ABIERTA " + t->NombreTabla() + "\n";
                for (const plat::CajaMensaje& m : caja.Cajas())
                    dicho += "CAJA " + m.texto + "\n";
            } catch (const std::exception& e) {
                dicho += std::string("PREPARACION ") + e.what() + "\n";
            }
            return tvtest::EscribeEnTubo(fd, dicho) ? 0 : 2;
        });
        EXPECT_EQ(r.estado, 0) << "the close let the error out and ended the program:\n" << r.escrito;
        EXPECT_EQ(r.escrito.find("PREPARACION"), std::string::npos) << r.escrito;
        EXPECT_EQ(r.escrito.find("LANZADO"), std::string::npos) << r.escrito;
        EXPECT_EQ(r.escrito.find("ABIERTA"), std::string::npos) << r.escrito;
        // Said once, with the disk's reason.
        const size_t caja = r.escrito.find("CAJA ");
        EXPECT_NE(caja, std::string::npos) << r.escrito;
        EXPECT_EQ(r.escrito.find("CAJA ", caja + 1), std::string::npos) << r.escrito;
        EXPECT_NE(r.escrito.find(plat::TextoErrorSistema(ENOSPC)), std::string::npos) << r.escrito;
        // The row refused left the file as it was.
        EXPECT_EQ(tvtest::ColumnaTabla("prof.dbf", "NOMBRE"), nombres);
    }
}

} // namespace
