#include "platform/EjecutaOrden.h"

#include "platform/Ambito.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "platform/tablas/CerrojoEnArchivo.h"
#include "platform/tablas/ErrorTabla.h"
#include "platform/tablas/Tabla.h"

#include <exception>

namespace plat {

namespace {

// Commands under way: one runs inside another while a dialog the other
// opened is up, or as a table's listener in the middle of its write.
int Ordenes = 0;

bool EjecutaSinAvisos(const std::function<void()>& orden, const std::string& titulo)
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

} // namespace

bool EjecutaOrden(const std::function<void()>& orden, const std::string& titulo)
{
    bool hecha = false;
    {
        const CuentaMientras cuenta(Ordenes);
        hecha = EjecutaSinAvisos(orden, titulo);
    }
    // What the tables met on the way (a folder whose disk keeps no locks)
    // is said once the outermost command is over: a box shown in the middle
    // of a table's write would let the window act on it meanwhile.
    if (Ordenes == 0)
        for (const std::string& aviso : AvisosSinCerrojos())
            MuestraMensaje(TipoMensaje::Advertencia, "Atenci\xF3n", aviso);
    return hecha;
}

bool EjecutaOrden(const std::function<void()>& orden, const std::string& titulo,
                  const std::function<void(const std::string& porQue)>& enSuLugar)
{
    return EjecutaOrden(
        [&] {
            try {
                orden();
            } catch (const AbortoSilencioso&) {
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
    int codigo = 1;
    // The program's whole run is no command of the user's: counted as one,
    // every command inside it would be an inner one, and what the tables met
    // on the way would wait for the program's end to be said.
    EjecutaSinAvisos([&] { codigo = cuerpo(); }, titulo);
    return codigo;
}

void CierraTablaDiciendo(Tabla& t, const std::string& titulo)
{
    EjecutaOrden(
        [&t] {
            try {
                t.Cierra();
            } catch (...) {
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
    if (dynamic_cast<const ErrorTablaRetenida*>(&e)) return "Atenci\xF3n";
    return titulo;
}

} // namespace plat
