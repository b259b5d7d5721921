#include "platform/LoteEnSitio.h"

#include "platform/Archivos.h"
#include "platform/IdentidadArchivo.h"
#include "platform/TemporalRetenido.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plat {

namespace fs = std::filesystem;

int EscribeEnArchivo(const fs::path& ruta, int fd, std::string_view datos, off_t offset)
{
    if (!SondaPermite(PasoDisco::Escritura, ruta)) return ENOSPC;
    while (!datos.empty()) {
        const ssize_t w = ::pwrite(fd, datos.data(), datos.size(), offset);
        if (w < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (w == 0) return EIO;
        datos.remove_prefix(static_cast<size_t>(w));
        offset += w;
    }
    return 0;
}

int LeeEnArchivo(int fd, char* datos, size_t n, off_t offset, size_t& leidos)
{
    leidos = 0;
    while (n > 0) {
        const ssize_t r = ::pread(fd, datos, n, offset);
        if (r < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (r == 0) break;
        datos += r;
        n -= static_cast<size_t>(r);
        offset += r;
        leidos += static_cast<size_t>(r);
    }
    return 0;
}

namespace {

constexpr std::string_view kMarcaDeshacer("\x1A"
                                          "VMDESH\x1A",
                                          8);
// Length, sum and mark.
constexpr size_t kColaDeshacer = 24;

void Anade64(std::string& s, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint64_t Lee64(const unsigned char* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

uint64_t SumaFnv(std::string_view s)
{
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

std::optional<std::string> RegistroDeshacer(const Deshacer& d)
{
    uint64_t largo = 16 + kColaDeshacer;
    for (const RegionDeshacer& r : d.regiones)
        largo += 16 + r.bytes.size();
    if (largo > kMaximoRegistroDeshacer) return std::nullopt;
    std::string c;
    c.reserve(static_cast<size_t>(largo));
    Anade64(c, d.tamAnterior);
    Anade64(c, d.regiones.size());
    for (const RegionDeshacer& r : d.regiones) {
        Anade64(c, r.desde);
        Anade64(c, r.bytes.size());
        c += r.bytes;
    }
    const uint64_t cuerpo = c.size(), suma = SumaFnv(c);
    Anade64(c, cuerpo);
    Anade64(c, suma);
    c += kMarcaDeshacer;
    return c;
}

std::optional<Deshacer> LeeDeshacer(int fd, uint64_t tam)
{
    if (tam < kColaDeshacer) return std::nullopt;
    unsigned char cola[kColaDeshacer];
    size_t n = 0;
    if (LeeEnArchivo(fd, reinterpret_cast<char*>(cola), sizeof cola, static_cast<off_t>(tam - kColaDeshacer),
                     n) != 0 ||
        n != sizeof cola || std::string_view(reinterpret_cast<const char*>(cola) + 16, 8) != kMarcaDeshacer)
        return std::nullopt;
    // The claimed size is checked before anything of it is read.
    const uint64_t largo = Lee64(cola), suma = Lee64(cola + 8);
    if (largo < 16 || largo > tam - kColaDeshacer || largo + kColaDeshacer > kMaximoRegistroDeshacer)
        return std::nullopt;
    const uint64_t inicio = tam - kColaDeshacer - largo;
    std::string c(static_cast<size_t>(largo), '\0');
    if (LeeEnArchivo(fd, c.data(), c.size(), static_cast<off_t>(inicio), n) != 0 || n != c.size() ||
        SumaFnv(c) != suma)
        return std::nullopt;
    const auto* u = reinterpret_cast<const unsigned char*>(c.data());
    Deshacer d;
    d.tamAnterior = Lee64(u);
    const uint64_t cuantas = Lee64(u + 8);
    if (d.tamAnterior > inicio) return std::nullopt;
    size_t at = 16;
    for (uint64_t i = 0; i < cuantas; ++i) {
        if (c.size() - at < 16) return std::nullopt;
        RegionDeshacer r;
        r.desde = Lee64(u + at);
        const uint64_t lr = Lee64(u + at + 8);
        at += 16;
        if (lr > c.size() - at || r.desde > d.tamAnterior || lr > d.tamAnterior - r.desde)
            return std::nullopt;
        r.bytes.assign(c, at, static_cast<size_t>(lr));
        at += static_cast<size_t>(lr);
        d.regiones.push_back(std::move(r));
    }
    if (at != c.size()) return std::nullopt;
    return d;
}

void Parchea(char* datos, size_t n, uint64_t desde, const Deshacer& d)
{
    const uint64_t hasta = desde + n;
    for (const RegionDeshacer& r : d.regiones) {
        const uint64_t a = std::max(desde, r.desde), b = std::min(hasta, r.desde + r.bytes.size());
        if (a < b)
            std::memcpy(datos + (a - desde), r.bytes.data() + (a - r.desde), static_cast<size_t>(b - a));
    }
}

int AplicaDeshacer(int fd, const fs::path& ruta, const Deshacer& d)
{
    for (const RegionDeshacer& r : d.regiones)
        if (const int err = EscribeEnArchivo(ruta, fd, r.bytes, static_cast<off_t>(r.desde)); err != 0)
            return err;
    if (::ftruncate(fd, static_cast<off_t>(d.tamAnterior)) != 0) return errno;
    return 0;
}

// ---- the lock ----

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

CerrojoTabla::CerrojoTabla(int fd, bool exclusivo, const fs::path& ruta) : fd_(fd)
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
            if (DiscoSinCerrojos(errno) && !ruta.empty()) AvisaSinCerrojos(ruta);
            fd_ = -1;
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

void CerrojoTabla::Suelta()
{
    if (fd_ >= 0 && !reservado_) (void)LlamaCerrojo(fd_, LOCK_UN);
    fd_ = -1;
}

TablaEnSuNombre::TablaEnSuNombre(const std::filesystem::path& dbf, bool exclusivo)
{
    // Should the name keep changing under it, it gives up as on a lock kept
    // too long.
    for (int vuelta = 0; vuelta < 64; ++vuelta) {
        struct stat en
        {
        };
        if (::stat(dbf.c_str(), &en) != 0) return;
        if (!S_ISREG(en.st_mode)) {
            noEsArchivo_ = true;
            return;
        }
        const int fd = ::open(dbf.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) continue;
            return;
        }
        struct stat abierto
        {
        };
        if (::fstat(fd, &abierto) != 0 || !S_ISREG(abierto.st_mode)) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        // Under the table's lock file every writer writes whole new files
        // only: the file at the name, opened once it is held, stays there.
        if (archivo_) return;
        cerrojo_.emplace(fd_, exclusivo, dbf);
        if (cerrojo_->Ocupado()) {
            ocupado_ = true;
            Suelta();
            return;
        }
        if (!cerrojo_->Tomado()) {
            cerrojo_.reset();
            // A disk without locks: a writer takes the table's lock file,
            // then the file at the name, which another writer may have
            // replaced meanwhile. A lock file that cannot be made (a
            // folder not to be written) leaves the write to say why.
            if (!exclusivo) return;
            auto archivo = std::make_unique<CerrojoEnArchivo>(dbf, Espera());
            if (archivo->Ocupado()) {
                ocupado_ = true;
                Suelta();
                return;
            }
            if (!archivo->Tomado()) return;
            archivo_ = std::move(archivo);
            ::close(std::exchange(fd_, -1));
            continue;
        }
        struct stat ahora
        {
        };
        if (::stat(dbf.c_str(), &ahora) == 0 && MismoArchivo(ahora, abierto)) return;
        Suelta();
    }
    ocupado_ = true;
}

void TablaEnSuNombre::Suelta()
{
    if (cerrojo_) cerrojo_->Entrega();
    cerrojo_.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    archivo_.reset();
}

// ---- files held for a command ----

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

std::shared_ptr<CerrojoReservado> TablaEnSuNombre::Reserva()
{
    if (archivo_ && !archivo_->Reservado()) {
        auto tenido = std::make_shared<CerrojoReservado>();
        archivo_->ParaUnaReserva();
        tenido->archivo = std::move(archivo_);
        Suelta();
        return tenido;
    }
    if (!cerrojo_ || !cerrojo_->Tomado()) return nullptr;
    cerrojo_->Entrega();
    cerrojo_.reset();
    return ReservaCerrojo(std::exchange(fd_, -1));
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

LecturaTrabajo::LecturaTrabajo(int fd, const fs::path& ruta, bool deshace,
                               std::optional<uint64_t> tamSinRegistro)
    : cerrojo_(fd, deshace, ruta)
{
    if (cerrojo_.Ocupado()) return;
    if (::fstat(fd, &st_) != 0) {
        errorEstado_ = errno;
        return;
    }
    if (tamSinRegistro && static_cast<uint64_t>(st_.st_size) == *tamSinRegistro) return;
    pendiente_ = LeeDeshacer(fd, static_cast<uint64_t>(st_.st_size));
    // Without the lock the record may be a batch another program is still
    // writing: putting its old bytes back under it would leave neither the
    // old rows nor the new ones.
    if (!pendiente_ || !deshace || !cerrojo_.Tomado()) return;
    errorDeshacer_ = AplicaDeshacer(fd, ruta, *pendiente_);
    if (errorDeshacer_ != 0) return;
    pendiente_.reset();
    if (::fstat(fd, &st_) != 0) errorEstado_ = errno;
}

} // namespace plat
