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
    // file system without locks holds nothing for anyone; a file that does
    // not open leaves the command's own writes to say why).
    const int fd = tabla.Entrega();
    if (fd < 0) return;
    if (auto tenida = ReservaCerrojo(fd)) tenidas_.push_back(std::move(tenida));
}

} // namespace plat
