#include "platform/tablas/ReservaTablas.h"

#include "platform/Archivos.h"
#include "platform/Win1252.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/TablaEnSuNombre.h"

#include <utility>

namespace plat {

namespace {

// The command's keeper of this thread's holds, the innermost one.
thread_local OrdenReservada* OrdenActual = nullptr;

} // namespace

ReservaTablas::~ReservaTablas() = default;
ReservaTablas::ReservaTablas(ReservaTablas&&) noexcept = default;

OrdenReservada::OrdenReservada() : anterior_(std::exchange(OrdenActual, this)) {}

OrdenReservada::~OrdenReservada()
{
    OrdenActual = anterior_;
    if (!anterior_) return;
    try {
        anterior_->tenidas_.insert(anterior_->tenidas_.end(), tenidas_.begin(), tenidas_.end());
    } catch (...) {
        // No room to hand them on: they are let go here, the command's
        // writes under them done.
    }
}

void ReservaTablas::Reserva(const std::filesystem::path& dbf)
{
    TablaTomada tabla(dbf, true);
    if (tabla.NoEsArchivo()) throw ErrorTabla::DeTabla(RutaMostrable(dbf.filename()), TextoNoEsArchivo(dbf));
    // Nothing there (the command makes it), or nothing to hold it with (a
    // lock file that cannot be made; a file that does not open leaves the
    // command's own writes to say why).
    auto tenida = tabla.Reserva();
    if (!tenida) return;
    tenidas_.push_back(tenida);
    if (OrdenActual) OrdenActual->tenidas_.push_back(std::move(tenida));
}

} // namespace plat
