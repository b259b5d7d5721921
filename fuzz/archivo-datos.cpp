// Arbitrary bytes as a data file: the reader must refuse or accept them without
// touching memory it does not own, and what it accepts must write back. The
// same bytes combined with themselves (the second copy later in the day) go
// through the merge, whose result must write back and read again.
#include "model/Estado.h"
#include "model/Modelo.h"
#include "platform/Mensajes.h"
#include "shell/ArchivoDatos.h"
#include "shell/FormatosAntiguos.h"
#include "shell/Fusion.h"
#include "shell/LecturaDatos.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace entorno;
using namespace modelo;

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
    fusion::TFusion f(1, 4);
    f.Prepara(datos, datos);
    if (f.Preparada()) {
        f.Coloca();
        const std::string imagen = ImagenArchivoDatos();
        if (LeerImagenDatos(imagen) != 1) std::abort();
    }
    return 0;
}
