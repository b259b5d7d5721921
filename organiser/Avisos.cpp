/*
 * Wraps the platform's message box for the organiser, fixing the title and the kind of box; the
 * question reduces the answer to a bool, the memory warning returns it unchanged.
 */
#include "organiser/Avisos.h"

namespace organizador {

void Aviso(const std::string& texto)
{
    plat::MuestraMensaje(plat::TipoMensaje::Simple, kAtencion, texto);
}

bool PreguntaAceptar(const std::string& texto)
{
    return plat::MuestraMensaje(plat::TipoMensaje::Confirmacion, kAtencion, texto,
                                plat::Botones::AceptarCancelar) == plat::Respuesta::Aceptar;
}

plat::Respuesta MemInsuf(const std::string& donde)
{
    return plat::MuestraMensaje(plat::TipoMensaje::Advertencia, kAtencion, "MEMORIA INSUFICIENTE " + donde);
}

} // namespace organizador
