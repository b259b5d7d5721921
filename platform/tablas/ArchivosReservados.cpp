#include "platform/tablas/ArchivosReservados.h"

#include "platform/IdentidadArchivo.h"
#include "platform/tablas/CerrojoEnArchivo.h"

#include <atomic>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace plat {

namespace {

struct Reservas
{
    std::mutex m;
    std::map<IdentidadArchivo, std::weak_ptr<CerrojoReservado>> porArchivo;
};

Reservas& LasReservas()
{
    static Reservas r;
    return r;
}

// Whether any file is held: a lock asked while none is costs no look.
constinit std::atomic<int> Retenidos{0};

} // namespace

struct CerrojoReservado
{
    std::vector<int> fds;
    std::vector<IdentidadArchivo> claves;
    // Where the disk keeps no locks: the table's lock file, for the name
    // whatever file a write puts there.
    std::unique_ptr<CerrojoEnArchivo> archivo;
    CerrojoReservado() { ++Retenidos; }
    ~CerrojoReservado()
    {
        try {
            Reservas& r = LasReservas();
            const std::lock_guard<std::mutex> l(r.m);
            for (const IdentidadArchivo& c : claves)
                if (auto it = r.porArchivo.find(c); it != r.porArchivo.end() && it->second.expired())
                    r.porArchivo.erase(it);
        } catch (...) {
            // A mutex that cannot be taken: the files are let go all the same.
        }
        // Closing its last open file lets the lock go.
        for (int fd : fds)
            ::close(fd);
        --Retenidos;
    }
    CerrojoReservado(const CerrojoReservado&) = delete;
    CerrojoReservado& operator=(const CerrojoReservado&) = delete;
};

std::shared_ptr<CerrojoReservado> ReservaCerrojo(int fd)
{
    const std::optional<IdentidadArchivo> clave = IdentidadDe(fd);
    if (!clave) {
        ::close(fd);
        return nullptr;
    }
    Reservas& r = LasReservas();
    std::shared_ptr<CerrojoReservado> ya;
    {
        const std::lock_guard<std::mutex> l(r.m);
        if (auto it = r.porArchivo.find(*clave); it != r.porArchivo.end()) ya = it->second.lock();
    }
    if (ya) {
        ::close(fd);
        return ya;
    }
    auto nuevo = std::make_shared<CerrojoReservado>();
    nuevo->fds.push_back(fd);
    nuevo->claves.push_back(*clave);
    const std::lock_guard<std::mutex> l(r.m);
    r.porArchivo[*clave] = nuevo;
    return nuevo;
}

std::shared_ptr<CerrojoReservado> ReservaCerrojo(std::unique_ptr<CerrojoEnArchivo> archivo)
{
    auto tenido = std::make_shared<CerrojoReservado>();
    tenido->archivo = std::move(archivo);
    return tenido;
}

bool ArchivoReservado(int fd)
{
    if (Retenidos.load() == 0) return false;
    const std::optional<IdentidadArchivo> clave = IdentidadDe(fd);
    if (!clave) return false;
    Reservas& r = LasReservas();
    const std::lock_guard<std::mutex> l(r.m);
    const auto it = r.porArchivo.find(*clave);
    return it != r.porArchivo.end() && !it->second.expired();
}

void SigueReserva(int viejo, int nuevo)
{
    if (Retenidos.load() == 0) return;
    const std::optional<IdentidadArchivo> deViejo = IdentidadDe(viejo), deNuevo = IdentidadDe(nuevo);
    if (!deViejo || !deNuevo) return;
    Reservas& r = LasReservas();
    std::shared_ptr<CerrojoReservado> reserva;
    {
        const std::lock_guard<std::mutex> l(r.m);
        if (auto it = r.porArchivo.find(*deViejo); it != r.porArchivo.end()) reserva = it->second.lock();
    }
    if (!reserva) return;
    // A duplicate shares the open file, and so the lock its holder took.
    const int fd = ::fcntl(nuevo, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return;
    reserva->fds.push_back(fd);
    reserva->claves.push_back(*deNuevo);
    const std::lock_guard<std::mutex> l(r.m);
    r.porArchivo[*deNuevo] = reserva;
}

} // namespace plat
