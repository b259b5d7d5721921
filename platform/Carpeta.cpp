#include "platform/Carpeta.h"

#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
    const int fd = ::open(prueba.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (causa) *causa = TextoErrorSistema(errno);
        return false;
    }
    ::close(fd);
    (void)::unlink(prueba.c_str());
    return true;
}

} // namespace plat
