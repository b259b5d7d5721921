#include "platform/DbfArchivo.h"
#include "platform/ErrorSistema.h"
#include "platform/LoteEnSitio.h"
#include "platform/Mensajes.h"
#include "platform/Orden.h"
#include "platform/Tabla.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Whatever a command throws ends the command, never the program: a box
// titled as the window asks says what happened, in the programs' Spanish (a
// table's own text, a system error's, a lack of memory), anything else as
// the program's unexpected error; a silent abort (a rule that has said why)
// says nothing more. A command that runs to its end says nothing.
TEST(Orden, LoQueLanzaUnaOrdenSeDiceYNoSaleDeElla)
{
    const std::string inesperado = plat::TextoExcepcion(std::runtime_error("x"));
    const struct
    {
        const char* que;
        std::function<void()> orden;
        bool acaba;
        std::vector<std::string> cajas;
    } casos[] = {
        {"nada", [] {}, true, {}},
        {"tabla",
         [] { throw plat::ErrorTabla("Tabla NomAsg.dbf: en uso"); },
         false,
         {"Tabla NomAsg.dbf: en uso"}},
        {"sistema",
         [] { throw std::system_error(EIO, std::generic_category()); },
         false,
         {plat::TextoErrorSistema(EIO)}},
        {"memoria", [] { throw std::bad_alloc(); }, false, {plat::TextoErrorSistema(ENOMEM)}},
        {"biblioteca", [] { throw std::out_of_range("vector::_M_range_check"); }, false, {inesperado}},
        {"ninguna excepcion", [] { throw 7; }, false, {inesperado}},
        {"aborto", [] { plat::Aborta(); }, false, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        plat::Contestador caja;
        bool acabo = false;
        EXPECT_NO_THROW(acabo = plat::EjecutaOrden(c.orden, "Atenci\xF3n"));
        EXPECT_EQ(acabo, c.acaba);
        ASSERT_EQ(caja.Cajas().size(), c.cajas.size());
        for (size_t i = 0; i < c.cajas.size(); ++i) {
            EXPECT_EQ(caja.Cajas()[i].texto, c.cajas[i]);
            EXPECT_EQ(caja.Cajas()[i].titulo, "Atenci\xF3n");
            EXPECT_EQ(caja.Cajas()[i].tipo, plat::TipoMensaje::Error);
        }
    }
}

// A table another program keeps is told under one title whatever title the
// command's window asks for; every other error keeps the window's.
TEST(Orden, UnaTablaRetenidaSeDiceSiempreConElMismoTitulo)
{
    const plat::ErrorTabla retenida("Tabla NomAsg.dbf: " + plat::TextoCerrojoOcupado());
    for (const char* titulo : {"Error", "Atenci\xF3n", "Importar"}) {
        SCOPED_TRACE(titulo);
        EXPECT_EQ(plat::TituloDeError(retenida, titulo), "Atenci\xF3n");
        EXPECT_EQ(plat::TituloDeError(plat::ErrorTabla("Tabla NomAsg.dbf: en uso"), titulo), titulo);
        EXPECT_EQ(plat::TituloDeError(std::runtime_error(plat::TextoCerrojoOcupado()), titulo), titulo);
        plat::Contestador caja;
        plat::EjecutaOrden([&] { throw retenida; }, titulo);
        ASSERT_EQ(caja.Cajas().size(), 1u);
        EXPECT_EQ(caja.Cajas()[0].titulo, "Atenci\xF3n");
    }
}

} // namespace
