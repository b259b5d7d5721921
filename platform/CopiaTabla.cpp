#include "platform/CopiaTabla.h"

#include "platform/Archivos.h"
#include "platform/DbfArchivo.h"
#include "platform/ErrorSistema.h"
#include "platform/LoteEnSitio.h"
#include "platform/Win1252.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace fs = std::filesystem;

namespace {

bool EsTabla(const fs::path& p)
{
    return MinusculasAscii(p.extension().string()) == ".dbf";
}

// The table whose set `archivo` belongs to.
fs::path TablaDe(const fs::path& archivo)
{
    if (EsTabla(archivo)) return archivo;
    const fs::path carpeta = archivo.parent_path().empty() ? fs::path(".") : archivo.parent_path();
    return BuscaEnCarpeta(carpeta, archivo.stem().string() + ".dbf");
}

// The lock of the table file `dbf` held while this lives: nothing when no
// plain file stands there (nothing to hold), refused with the held table's
// error when another holder keeps it for the whole wait.
class TablaEnCopia
{
  public:
    TablaEnCopia(const fs::path& dbf, bool exclusivo) : fd_(AbreTabla(dbf))
    {
        if (fd_ < 0) return;
        cerrojo_.emplace(fd_, exclusivo);
        if (!cerrojo_->Ocupado()) return;
        cerrojo_.reset();
        ::close(fd_);
        throw ErrorTabla("Tabla " + RutaMostrable(dbf.filename()) + ": " + TextoCerrojoOcupado());
    }
    ~TablaEnCopia()
    {
        // The lock goes before its file.
        cerrojo_.reset();
        if (fd_ >= 0) ::close(fd_);
    }
    TablaEnCopia(const TablaEnCopia&) = delete;
    TablaEnCopia& operator=(const TablaEnCopia&) = delete;

  private:
    // Not blocking: a pipe at the name would wait for a writer.
    static int AbreTabla(const fs::path& dbf)
    {
        const int fd = ::open(dbf.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat st
        {
        };
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    int fd_;
    std::optional<CerrojoTabla> cerrojo_;
};

} // namespace

void CopiaArchivoDeTabla(const fs::path& origen, const fs::path& destino, FilasCopiadas filas)
{
    const TablaEnCopia fuente(TablaDe(origen), false);
    if (EsTabla(origen)) {
        if (filas == FilasCopiadas::Todas)
            CopiaDbf(origen, destino, Apertura::Propia);
        else
            CopiaEmpaquetadaDbf(origen, destino, Apertura::Propia);
        return;
    }
    const TablaEnCopia suya(TablaDe(destino), true);
    errno = 0;
    if (!CopiarArchivo(destino.string(), origen.string(), Enlace::Reemplaza))
        throw ErrorTabla(TextoErrorSistema(errno ? errno : EIO));
}

} // namespace plat
