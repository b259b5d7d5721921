#include "platform/Carpeta.h"

#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/TemporalRetenido.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace plat {

namespace fs = std::filesystem;

fs::path CarpetaNormal(const fs::path& carpeta)
{
    std::error_code ec;
    fs::path p = carpeta.is_absolute() ? carpeta : fs::absolute(carpeta, ec);
    if (ec) p = carpeta;
    p = p.lexically_normal();
    // "/a/b/" keeps an empty last step; the root "/" is left as it is.
    if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
    return p;
}

bool PuedeEscribirEn(const fs::path& carpeta, std::string* causa)
{
    // A name of the suite's temporaries: should the process die before the
    // removal, the next start's clean-up takes it.
    const fs::path prueba = NombreTemporalJunto(carpeta / ".escritura");
    if (!SondaPermite(PasoDisco::Escritura, prueba)) {
        if (causa) *causa = TextoErrorSistema(errno);
        return false;
    }
    // Held as every temporary of the suite is, so that no clean-up of killed
    // writers takes it while it stands.
    TemporalRetenido temporal;
    if (const int err = temporal.Crea(prueba, 0600); err != 0) {
        if (causa) *causa = TextoErrorSistema(err);
        return false;
    }
    (void)::unlink(prueba.c_str());
    return true;
}

} // namespace plat
