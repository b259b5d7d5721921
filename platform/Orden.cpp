/*
 * Runs commands so that what they throw ends in a message box and a plain result. The other
 * wrappers all go through the first EjecutaOrden, which alone picks the box.
 */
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

bool EjecutaOrden(const std::function<void()>& orden, const std::string& titulo,
                  const std::function<void(const std::string& porQue)>& enSuLugar)
{
    return EjecutaOrden(
        [&] {
            // The inner try lets enSuLugar act before the box appears, then rethrows so that the
            // outer call shows it and returns false. If enSuLugar itself throws, that error is the
            // one told.
            try {
                orden();
            } catch (const AbortoSilencioso&) {
                // A silent abort skips enSuLugar as well as the box.
                throw;
            } catch (const std::exception& e) {
                enSuLugar(TextoExcepcion(e));
                throw;
            } catch (...) {
                enSuLugar(TextoExcepcion(std::exception()));
                throw;
            }
        },
        titulo);
}

int EjecutaOInforma(const std::function<int()>& cuerpo, const std::string& titulo)
{
    // Stays 1 when the body throws before giving a code.
    int codigo = 1;
    EjecutaOrden([&] { codigo = cuerpo(); }, titulo);
    return codigo;
}

void CierraTablaDiciendo(Tabla& t, const std::string& titulo)
{
    EjecutaOrden(
        [&t] {
            try {
                t.Cierra();
            } catch (...) {
                // A failed close can leave the table active: its changes are cancelled and it is
                // closed again, before the first error goes on to the box.
                if (t.Activa()) {
                    t.Cancela();
                    t.Cierra();
                }
                throw;
            }
        },
        titulo);
}

std::string TituloDeError(const std::exception& e, const std::string& titulo)
{
    // Both the type and the text must match, so other table errors keep the caller's title.
    if (dynamic_cast<const ErrorTabla*>(&e) &&
        std::string(e.what()).find(TextoCerrojoOcupado()) != std::string::npos)
        return "Atenci\xF3n";
    return titulo;
}

} // namespace plat
