#include "platform/ReservaTablas.h"

#include "platform/Archivos.h"
#include "platform/DbfArchivo.h"
#include "platform/LoteEnSitio.h"
#include "platform/Win1252.h"

namespace plat {

ReservaTablas::~ReservaTablas() = default;

void ReservaTablas::Reserva(const std::filesystem::path& dbf)
{
    TablaEnSuNombre tabla(dbf, true);
    const auto falla = [&](const std::string& que) {
        throw ErrorTabla("Tabla " + RutaMostrable(dbf.filename()) + ": " + que);
    };
    if (tabla.NoEsArchivo()) falla(TextoNoEsArchivo(dbf));
    if (tabla.Ocupado()) falla(TextoCerrojoOcupado());
    // Nothing there (the command makes it), or nothing to hold it with (a
    // lock file that cannot be made; a file that does not open leaves the
    // command's own writes to say why).
    if (auto tenida = tabla.Reserva()) tenidas_.push_back(std::move(tenida));
}

} // namespace plat
