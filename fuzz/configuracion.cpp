// Arbitrary bytes as the global configuration file (VELMORA.CFG) and as the
// per-file one beside a data file. Reading must never touch memory it does not
// own nor delete or change the file; whatever it takes in must save and read
// back to the same image (read -> save -> read is stable).
#include "shell/Configuracion.h"
#include "fuzz/Carpeta.h"
#include "model/Modelo.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace entorno;
using namespace modelo;

namespace {

using fuzz::Comprueba;

void Prueba(int modo, const std::filesystem::path& ruta, const std::string& datos, TEntornoConfiguracion& e)
{
    fuzz::EscribeCrudo(ruta, datos.data(), datos.size());
    const int leido = LeerConfiguracion(modo, e);
    // Reading never deletes nor changes the file, ours or not.
    std::string despues;
    Comprueba(plat::LeeArchivo(ruta, despues) && despues == datos);
    const std::string imagen = ImagenConfiguracion(modo, e);
    if (!leido) return;
    Comprueba(SalvarConfiguracion(modo, e) == 1);
    Comprueba(LeerConfiguracion(modo, e) == 1);
    Comprueba(ImagenConfiguracion(modo, e) == imagen);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!CreaModelo()) std::abort();
    plat::InstalaManejadorMensajes([](const plat::CajaMensaje&) { return plat::Respuesta::No; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string datos(reinterpret_cast<const char*>(data), size);
    TEntornoConfiguracion e;
    e.DirPrograma = fuzz::Carpeta();
    e.RutaArchivoDatos = (fuzz::Carpeta() / "CENTRO.DAT").string();
    e.UltimoDirDatos = "/datos";
    Prueba(ModoGlobal, fuzz::Carpeta() / NombreConfigGlobal, datos, e);
    Prueba(ModoArchivo, fuzz::Carpeta() / "CENTRO.CFG", datos, e);
    return 0;
}
