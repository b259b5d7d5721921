// Arbitrary bytes as a data file: the reader must refuse or accept them without
// touching memory it does not own, and what it accepts must write back.
#include "model/Estado.h"
#include "model/Modelo.h"
#include "platform/Mensajes.h"
#include "shell/ArchivoDatos.h"
#include "shell/FormatosAntiguos.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!CreaModelo()) std::abort();
    plat::InstalaManejadorMensajes([](const plat::CajaMensaje&) { return plat::Respuesta::No; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view datos(reinterpret_cast<const char*>(data), size);
    if (LeerImagenDatos(datos) == 1) {
        // Whatever was accepted can be written again.
        (void)ImagenArchivoDatos();
    }
    return 0;
}
