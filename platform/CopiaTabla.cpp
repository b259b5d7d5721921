#include "platform/CopiaTabla.h"

#include "platform/Archivos.h"
#include "platform/DbfArchivo.h"
#include "platform/ErrorSistema.h"
#include "platform/LoteEnSitio.h"
#include "platform/Win1252.h"

#include <cerrno>
#include <string>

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
struct TablaEnCopia
{
    TablaEnCopia(const fs::path& dbf, bool exclusivo) : tabla(dbf, exclusivo)
    {
        if (tabla.Ocupado())
            throw ErrorTabla("Tabla " + RutaMostrable(dbf.filename()) + ": " + TextoCerrojoOcupado());
    }
    TablaEnSuNombre tabla;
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
