#include "platform/tablas/CerrojoTabla.h"

#include "platform/TemporalRetenido.h"
#include "platform/tablas/ArchivosReservados.h"
#include "platform/tablas/CerrojoEnArchivo.h"

#include <cerrno>
#include <sys/file.h>
#include <utility>

namespace plat {

namespace fs = std::filesystem;

namespace {

std::chrono::milliseconds& Espera()
{
    // A batch holds the lock for a few writes; a holder that keeps it this
    // long is stopped, hung or waiting on something of its own.
    static std::chrono::milliseconds espera{5000};
    return espera;
}

} // namespace

std::chrono::milliseconds EsperaMaximaCerrojo()
{
    return Espera();
}

std::chrono::milliseconds FijaEsperaMaximaCerrojo(std::chrono::milliseconds espera)
{
    return std::exchange(Espera(), espera);
}

CerrojoTabla::~CerrojoTabla()
{
    Suelta();
}

CerrojoTabla::CerrojoTabla(int fd, bool exclusivo, const fs::path& ruta, SinCerrojos archivo) : fd_(fd)
{
    // A second open file's lock would wait for the reservation's own.
    if (ArchivoReservado(fd_)) {
        reservado_ = true;
        return;
    }
    const int op = exclusivo ? LOCK_EX : LOCK_SH;
    EsperaDeCerrojo plazo(Espera());
    for (;;) {
        if (LlamaCerrojo(fd_, op | LOCK_NB) == 0) return;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            // A file system that keeps no locks (ENOLCK): not held, which
            // every caller hears (Tomado) and does without.
            const bool sin = DiscoSinCerrojos(errno) && !ruta.empty();
            if (sin) AvisaSinCerrojos(ruta);
            fd_ = -1;
            if (sin && exclusivo && archivo == SinCerrojos::Archivo) TomaArchivo(ruta);
            return;
        }
        // A temporary this process holds while it writes it through the
        // table layer: the lock is this process's already.
        if (RetenidoEnEsteProceso(fd_)) {
            reservado_ = true;
            return;
        }
        if (plazo.Vencida()) {
            fd_ = -1;
            ocupado_ = true;
            return;
        }
        plazo.Pausa();
    }
}

void CerrojoTabla::TomaArchivo(const fs::path& ruta)
{
    auto archivo = std::make_unique<CerrojoEnArchivo>(ruta, Espera());
    ocupado_ = archivo->Ocupado();
    reservado_ = archivo->Reservado();
    // One that cannot be made (a folder not to be written) holds nothing:
    // the write says why.
    if (archivo->Tomado()) archivo_ = std::move(archivo);
}

void CerrojoTabla::Suelta()
{
    if (fd_ >= 0 && !reservado_) (void)LlamaCerrojo(fd_, LOCK_UN);
    fd_ = -1;
    archivo_.reset();
}

} // namespace plat
