#include "platform/Orden.h"

#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "platform/Tabla.h"

#include <exception>

namespace plat {

bool EjecutaOrden(const std::function<void()>& orden, const std::string& titulo)
{
    try {
        orden();
        return true;
    } catch (const AbortoSilencioso&) {
    } catch (const std::exception& e) {
        MuestraMensaje(TipoMensaje::Error, titulo, TextoExcepcion(e));
    } catch (...) {
        // Not even a standard exception: nothing of it can be said but that.
        MuestraMensaje(TipoMensaje::Error, titulo, TextoExcepcion(std::exception()));
    }
    return false;
}

} // namespace plat
