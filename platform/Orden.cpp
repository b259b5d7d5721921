#include "platform/Orden.h"

#include "platform/ErrorSistema.h"
#include "platform/LoteEnSitio.h"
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
        MuestraMensaje(TipoMensaje::Error, TituloDeError(e, titulo), TextoExcepcion(e));
    } catch (...) {
        // Not even a standard exception: nothing of it can be said but that.
        MuestraMensaje(TipoMensaje::Error, titulo, TextoExcepcion(std::exception()));
    }
    return false;
}

std::string TituloDeError(const std::exception& e, const std::string& titulo)
{
    if (dynamic_cast<const ErrorTabla*>(&e) &&
        std::string(e.what()).find(TextoCerrojoOcupado()) != std::string::npos)
        return "Atenci\xF3n";
    return titulo;
}

} // namespace plat
