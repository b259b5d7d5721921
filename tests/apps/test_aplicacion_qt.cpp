// The programs' application object as the last resort: an error a handler no
// command covers lets out, whatever its kind (a table's, an ordinary one, a
// lack of memory, not even a standard exception), is said in a box as a
// command's is and the program goes on; nothing reaches Qt's event loop.
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "platform/qt/PlataformaQt.h"
#include "platform/tablas/Tabla.h"

#include <QApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

namespace {

// An object whose handler throws what it is given on a user event.
class Lanzador : public QObject
{
  public:
    std::function<void()> lanza;
    int recibidos = 0;

  protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User) return QObject::event(e);
        ++recibidos;
        if (lanza) lanza();
        return true;
    }
};

// A user event delivered to `o` as the programs' application delivers it.
bool Entrega(QObject& o)
{
    QEvent e(QEvent::User);
    auto* app = static_cast<QApplication*>(QCoreApplication::instance());
    return plat::EntregaSinSalir([&] { return app->QApplication::notify(&o, &e); }, "Atenci\xF3n");
}

struct Caso
{
    const char* que;
    std::function<void()> lanza;
    std::string texto; // what the box says
};

TEST(AplicacionQt, LoQueSaleDeUnManejadorSeDiceYElProgramaSigue)
{
    const std::runtime_error corriente("fallo");
    const plat::ErrorTabla tabla("Tabla Coloc.dbf: no se puede escribir");
    const std::bad_alloc memoria;
    const Caso casos[] = {
        {"una excepcion corriente", [&] { throw corriente; }, plat::TextoExcepcion(corriente)},
        {"un error de tabla", [&] { throw tabla; }, plat::TextoExcepcion(tabla)},
        {"la falta de memoria", [&] { throw memoria; }, plat::TextoExcepcion(memoria)},
        {"algo que no es una excepcion estandar", [] { throw 7; }, plat::TextoExcepcion(std::exception())},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        plat::Contestador caja;
        Lanzador o;
        o.lanza = c.lanza;
        bool entregado = true;
        EXPECT_NO_THROW(entregado = Entrega(o));
        EXPECT_FALSE(entregado);
        ASSERT_EQ(caja.Cajas().size(), 1u);
        EXPECT_EQ(caja.Cajas()[0].titulo, "Atenci\xF3n");
        EXPECT_EQ(caja.Cajas()[0].texto, c.texto);
        // The next event goes through as any other.
        o.lanza = {};
        EXPECT_TRUE(Entrega(o));
        EXPECT_EQ(o.recibidos, 2);
        EXPECT_EQ(caja.Cajas().size(), 1u);
    }
}

} // namespace
