/*
 * Passes each message box to one process-wide handler and returns that handler's answer. With none
 * installed, PrimerBoton answers at once, and a Contestador swaps in its own for its lifetime.
 */
#include "platform/Mensajes.h"

#include "platform/Reemplazable.h"

#include <cstdio>

namespace plat {
namespace {

Respuesta PrimerBoton(const CajaMensaje& c)
{
    std::fprintf(stderr, "[%s] %s\n", c.titulo.c_str(), c.texto.c_str());
    switch (c.botones) {
    case Botones::SiNo:
    case Botones::SiNoCancelar:
        return Respuesta::Si;
    default:
        return Respuesta::Aceptar;
    }
}

constinit Reemplazable<ManejadorMensajes, &PrimerBoton> Manejador;

} // namespace

ManejadorMensajes InstalaManejadorMensajes(ManejadorMensajes m)
{
    return Manejador.Instala(std::move(m));
}

Respuesta MuestraMensaje(TipoMensaje tipo, const std::string& titulo, const std::string& texto,
                         Botones botones)
{
    // Copy: a handler may install another one while it runs.
    ManejadorMensajes m = Manejador.Actual();
    return m(CajaMensaje{tipo, botones, titulo, texto});
}

Contestador::Contestador(Respuesta porDefecto) : porDefecto_(porDefecto)
{
    // The handler captures this, so it must not outlive the object. Nested Contestadores have to
    // end in reverse order, since each puts back the handler it found.
    anterior_ = InstalaManejadorMensajes([this](const CajaMensaje& c) {
        cajas_.push_back(c);
        // The box is recorded even when the script has run out.
        if (guion_.empty()) return porDefecto_;
        Respuesta r = guion_.front();
        guion_.pop_front();
        return r;
    });
}

Contestador::~Contestador()
{
    InstalaManejadorMensajes(anterior_);
}

} // namespace plat
