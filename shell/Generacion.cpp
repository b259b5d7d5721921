#include "shell/Generacion.h"

#include "model/Idioma.h"
#include "platform/Mensajes.h"

#include <string>

void GeneraHorario(const char* modo)
{
    // The generation dialog is not part of this build yet.
    plat::MuestraMensaje(plat::TipoMensaje::Informacion, TituloInformacion,
                         std::string("La generaci\xF3n de horarios (") + (modo ? modo : "") +
                             ") todav\xED"
                             "a no est\xE1 disponible.");
}
