// A table operation of the data entry's windows (the search and bulk-add
// dialogs, the templates) ends as every command does: whatever it throws is
// said under the windows' title, a table another program keeps under the one
// title such a table always has, a rule's silent refusal says nothing, and
// nothing leaves it to reach the event loop.
#include "dataentry/ui/ControlesDatos.h"
#include "model/Idioma.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/ErrorTabla.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <new>
#include <string>
#include <system_error>

namespace {

TEST(ControlesDatos, UnaOperacionDeTablaAcabaComoUnaOrden)
{
    const std::string retenida = "Tabla Prof.dbf: " + plat::TextoCerrojoOcupado();
    const std::string atencion = modelo::IdiomaActual().TituloAtencion;
    const struct
    {
        const char* que;
        std::function<void()> operacion;
        bool hecha;
        std::string titulo, texto;
    } casos[] = {
        {"hecha", [] {}, true, "", ""},
        {"de la tabla", [] { throw plat::ErrorTabla("Tabla Prof.dbf: no cabe"); }, false, atencion,
         "Tabla Prof.dbf: no cabe"},
        {"retenida", [] { throw plat::ErrorTablaRetenida::De("Prof.dbf"); }, false, "Atenci\xF3n", retenida},
        {"del sistema", [] { throw std::system_error(EIO, std::generic_category()); }, false, atencion,
         plat::TextoErrorSistema(EIO)},
        {"sin memoria", [] { throw std::bad_alloc(); }, false, atencion, plat::TextoErrorSistema(ENOMEM)},
        {"rehusada por una regla", [] { plat::Aborta(); }, false, "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        plat::Contestador caja;
        bool hecha = !c.hecha;
        EXPECT_NO_THROW(hecha = OperacionTabla(c.operacion));
        EXPECT_EQ(hecha, c.hecha);
        ASSERT_EQ(caja.Cajas().size(), c.texto.empty() ? 0u : 1u);
        if (c.texto.empty()) continue;
        EXPECT_EQ(caja.Cajas()[0].titulo, c.titulo);
        EXPECT_EQ(caja.Cajas()[0].texto, c.texto);
    }
}

} // namespace
