#include "platform/tablas/TemporalesDeTabla.h"

#include "platform/NombreTemporal.h"
#include "platform/tablas/DbfArchivo.h"

#include <unistd.h>
#include <utility>

namespace plat {

namespace fs = std::filesystem;

TemporalesDeTabla::TemporalesDeTabla(const fs::path& destino, bool conMemo)
{
    const fs::path t = NombreTemporalJunto(destino);
    destinos_.push_back(destino);
    temporales_.push_back(t);
    // The memo's beside the table's, by the name the table layer looks for.
    if (conMemo) {
        destinos_.push_back(RutaMemo(destino));
        temporales_.push_back(RutaMemo(t));
    }
    retenidos_.resize(destinos_.size());
}

TemporalesDeTabla::TemporalesDeTabla(TemporalesDeTabla&& otro) noexcept
    : destinos_(std::move(otro.destinos_)), temporales_(std::move(otro.temporales_)),
      retenidos_(std::move(otro.retenidos_)), hechos_(std::exchange(otro.hechos_, 0))
{
}

TemporalesDeTabla::~TemporalesDeTabla()
{
    Quita();
}

void TemporalesDeTabla::Quita()
{
    // Under its hold, which keeps any clean-up off the name meanwhile; the
    // name is this process's own (its id and a counter), so whatever stands
    // there is this writer's.
    for (std::size_t i = 0; i < hechos_; ++i)
        (void)::unlink(temporales_[i].c_str());
    hechos_ = 0;
    for (TemporalRetenido& r : retenidos_)
        r.Suelta();
}

std::optional<TemporalesDeTabla::Fallo> TemporalesDeTabla::Crea()
{
    for (; hechos_ < temporales_.size(); ++hechos_)
        if (const int err = retenidos_[hechos_].Crea(temporales_[hechos_])) {
            const std::size_t i = hechos_;
            Quita();
            return Fallo{i, err};
        }
    return std::nullopt;
}

std::optional<TemporalesDeTabla::Fallo> TemporalesDeTabla::Renueva()
{
    for (std::size_t i = 0; i < hechos_; ++i)
        if (const int err = retenidos_[i].Renueva(temporales_[i])) return Fallo{i, err};
    return std::nullopt;
}

void TemporalesDeTabla::Colocados()
{
    hechos_ = 0;
    for (TemporalRetenido& r : retenidos_)
        r.Suelta();
}

} // namespace plat
