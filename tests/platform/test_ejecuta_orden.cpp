#include "common/CarpetaTemporal.h"
#include "common/Restaura.h"
#include "platform/EjecutaOrden.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/ErrorTabla.h"
#include "platform/tablas/Tabla.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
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
// command's window asks for; every other error keeps the window's. What a
// table another program keeps is, is its error's type, never its words: the
// same refusal in a caller's words keeps the title, and another error that
// happens to quote those words does not take it.
TEST(Orden, UnaTablaRetenidaSeDiceSiempreConElMismoTitulo)
{
    const plat::ErrorTablaRetenida retenida = plat::ErrorTablaRetenida::De("NomAsg.dbf");
    EXPECT_EQ(std::string(retenida.what()), "Tabla NomAsg.dbf: " + plat::TextoCerrojoOcupado());
    // A whole sentence, its full stop with it, wherever a command tells it.
    EXPECT_TRUE(std::string(retenida.what()).ends_with(" cuando ese programa acabe.")) << retenida.what();
    // The table and the reason are the error's own, for a caller that names
    // the table in its words; a message that only looks like one names none.
    EXPECT_EQ(retenida.Tabla(), "NomAsg.dbf");
    EXPECT_EQ(retenida.Causa(), plat::TextoCerrojoOcupado());
    const plat::ErrorTabla parecida("Tabla NomAsg.dbf: en uso");
    EXPECT_EQ(parecida.Tabla(), "");
    EXPECT_EQ(parecida.Causa(), "Tabla NomAsg.dbf: en uso");
    EXPECT_EQ(plat::ErrorTabla::DeTabla("Prof.dbf", "en uso").Causa(), "en uso");
    const auto relanzada = [](const std::exception& e, const std::string& texto) {
        try {
            plat::LanzaComo(e, texto);
        } catch (const plat::ErrorTabla& otra) {
            return std::string(plat::TituloDeError(otra, "Error")) + "|" + otra.what();
        }
        return std::string();
    };
    EXPECT_EQ(relanzada(retenida, "No se puede guardar"), "Atenci\xF3n|No se puede guardar");
    EXPECT_EQ(relanzada(plat::ErrorTabla("x"), "No se puede guardar"), "Error|No se puede guardar");
    EXPECT_EQ(relanzada(std::runtime_error("x"), "No se puede guardar"), "Error|No se puede guardar");
    for (const char* titulo : {"Error", "Atenci\xF3n", "Importar"}) {
        SCOPED_TRACE(titulo);
        EXPECT_EQ(plat::TituloDeError(retenida, titulo), "Atenci\xF3n");
        EXPECT_EQ(
            plat::TituloDeError(plat::ErrorTablaRetenida::Dicha("No se puede guardar la tabla"), titulo),
            "Atenci\xF3n");
        EXPECT_EQ(plat::TituloDeError(plat::ErrorTabla("Tabla NomAsg.dbf: en uso"), titulo), titulo);
        EXPECT_EQ(plat::TituloDeError(plat::ErrorTabla(retenida.what()), titulo), titulo);
        EXPECT_EQ(plat::TituloDeError(std::runtime_error(plat::TextoCerrojoOcupado()), titulo), titulo);
        plat::Contestador caja;
        plat::EjecutaOrden([&] { throw retenida; }, titulo);
        ASSERT_EQ(caja.Cajas().size(), 1u);
        EXPECT_EQ(caja.Cajas()[0].titulo, "Atenci\xF3n");
    }
}

// A program's body ends as a command does: what it returns, or 1 with its
// error said under the title every command gives it (a table another
// program keeps is "Atención" whatever the program asked), whatever it
// throws, a standard exception or not, never the program's end by an
// exception out of `main`.
TEST(Orden, ElCuerpoDeUnProgramaAcabaComoUnaOrden)
{
    const std::string retenida = plat::ErrorTablaRetenida::De("NomAsg.dbf").what();
    const std::string inesperado = plat::TextoExcepcion(std::runtime_error("x"));
    const struct
    {
        const char* que;
        std::function<int()> cuerpo;
        int codigo;
        std::vector<std::pair<std::string, std::string>> cajas; // title, text
    } casos[] = {
        {"acaba", [] { return 0; }, 0, {}},
        {"su codigo", [] { return 4; }, 4, {}},
        {"tabla retenida",
         [&]() -> int { throw plat::ErrorTablaRetenida::De("NomAsg.dbf"); },
         1,
         {{"Atenci\xF3n", retenida}}},
        {"sistema",
         []() -> int { throw std::system_error(EIO, std::generic_category()); },
         1,
         {{"Grupos", plat::TextoErrorSistema(EIO)}}},
        {"ninguna excepcion", []() -> int { throw 7; }, 1, {{"Grupos", inesperado}}},
        {"aborto", []() -> int { plat::Aborta(); }, 1, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        plat::Contestador caja;
        int codigo = -1;
        EXPECT_NO_THROW(codigo = plat::EjecutaOInforma(c.cuerpo, "Grupos"));
        EXPECT_EQ(codigo, c.codigo);
        ASSERT_EQ(caja.Cajas().size(), c.cajas.size());
        for (size_t i = 0; i < c.cajas.size(); ++i) {
            EXPECT_EQ(caja.Cajas()[i].titulo, c.cajas[i].first);
            EXPECT_EQ(caja.Cajas()[i].texto, c.cajas[i].second);
        }
    }
}

// A window that shows in place of what a command could not make why it
// could not is given the text of the box, the same words, before the box is
// up (nothing stands meanwhile as if it were made); nothing when the command
// ran to its end or a rule stopped it (having said why).
TEST(Orden, ElPorQueEsLoQueDiceLaCaja)
{
    const struct
    {
        const char* que;
        std::function<void()> orden;
        bool acaba;
    } casos[] = {
        {"nada", [] {}, true},
        {"tabla", [] { throw plat::ErrorTabla("Tabla Depart.dbf: no es una tabla"); }, false},
        {"sistema", [] { throw std::system_error(EIO, std::generic_category()); }, false},
        {"ninguna excepcion", [] { throw 7; }, false},
        {"aborto", [] { plat::Aborta(); }, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        std::vector<std::string> visto; // what the window had been given when each box came
        std::vector<std::string> cajas;
        std::string porQue;
        bool acaba = false;
        {
            const auto manejador = tvtest::Instalado(plat::InstalaManejadorMensajes,
                                                     plat::ManejadorMensajes([&](const plat::CajaMensaje& m) {
                                                         visto.push_back(porQue);
                                                         cajas.push_back(m.texto);
                                                         return plat::Respuesta::Aceptar;
                                                     }));
            acaba = plat::EjecutaOrden(c.orden, "Atenci\xF3n", [&](const std::string& p) { porQue += p; });
        }
        EXPECT_EQ(acaba, c.acaba);
        EXPECT_EQ(visto, cajas);
        EXPECT_EQ(porQue, cajas.empty() ? std::string() : cajas[0]);
    }
}

// Closing a table where nothing may be thrown (a window's end) posts the row
// left in edit; a row that cannot be posted is said, as a command's error,
// and the table is closed all the same, its file as it was.
TEST(Orden, CerrarUnaTablaDiceLaFilaQueNoSePuedeEscribir)
{
    tvtest::CarpetaTemporal dir;
    plat::BaseDatos db{"OrdenCierre", dir.Ruta()};
    {
        plat::Tabla t("OrdenCierre", "filas");
        t.DefCampos() = {{"A", plat::TipoCampo::Caracter, 10}};
        t.CreaTabla();
    }
    const auto filas = [&] {
        plat::Tabla t("OrdenCierre", "filas");
        t.Abre();
        std::vector<std::string> r;
        for (t.Primero(); !t.Eof(); t.Siguiente())
            r.push_back(t("A").ComoTexto());
        return r;
    };
    const struct
    {
        const char* que;
        bool rehusa;
        std::vector<std::string> filas;
        size_t cajas;
    } casos[] = {
        {"se escribe", false, {"uno"}, 0},
        {"no se puede escribir", true, {"uno"}, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        plat::Contestador caja;
        plat::Tabla t("OrdenCierre", "filas");
        t.Abre();
        t.Anade();
        t("A").FijaTexto(c.rehusa ? "dos" : "uno");
        if (c.rehusa)
            t.AntesDePublicar = [](plat::Tabla&) { throw plat::ErrorTabla("Tabla filas: no cabe"); };
        EXPECT_NO_THROW(plat::CierraTablaDiciendo(t, "Grupos"));
        EXPECT_FALSE(t.Activa());
        ASSERT_EQ(caja.Cajas().size(), c.cajas);
        if (c.cajas) {
            EXPECT_EQ(caja.Cajas()[0].texto, "Tabla filas: no cabe");
            EXPECT_EQ(caja.Cajas()[0].titulo, "Grupos");
        }
        EXPECT_EQ(filas(), c.filas);
        // A table already closed has nothing to say.
        EXPECT_NO_THROW(plat::CierraTablaDiciendo(t, "Grupos"));
        EXPECT_EQ(caja.Cajas().size(), c.cajas);
    }
}

} // namespace
