#include "platform/TemporalRetenido.h"

#include "platform/tablas/CerrojoEnArchivo.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plat {

namespace {

// Whether the descriptor `fd` (or -1) holds the file `st` describes.
bool Sostiene(int fd, const struct stat& st)
{
    struct stat suyo
    {
    };
    return fd >= 0 && ::fstat(fd, &suyo) == 0 && MismoArchivo(suyo, st);
}

// The lock on `fd`, the file `nombre` of the folder open as `carpeta`: 0,
// or EWOULDBLOCK when another holds it. A file system that has no locks to
// give holds the file's lock file instead (`registro`), or, when even that
// cannot be made, leaves the file unlocked, as before locks.
int Bloquea(int fd, int carpeta, const std::string& nombre, std::unique_ptr<CerrojoEnArchivo>& registro)
{
    if (LlamaCerrojo(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno == EWOULDBLOCK) return EWOULDBLOCK;
    if (!DiscoSinCerrojos(errno)) return 0;
    auto r = std::make_unique<CerrojoEnArchivo>(carpeta, nombre, std::chrono::milliseconds(0));
    if (r->Ocupado()) return EWOULDBLOCK;
    if (!r->Tomado()) return 0;
    // Still the file at the name: a clean-up that found it before its lock
    // file was made has removed it.
    struct stat enNombre
    {
    };
    if (::fstatat(carpeta, nombre.c_str(), &enNombre, AT_SYMLINK_NOFOLLOW) != 0 || !Sostiene(fd, enNombre))
        return ENOENT;
    // As a lock this process holds: its own writes of the file (the table
    // layer's, which lock the file again) go through under it, where they
    // would wait for it to the end of their bound.
    r->ParaUnaReserva();
    registro = std::move(r);
    return 0;
}

// The files this process holds locked, one entry per hold; while `cuantos`
// is 0 a lock asked costs no look.
struct Retenidos
{
    std::mutex m;
    std::multiset<IdentidadArchivo> claves;
    std::atomic<int> cuantos{0};
};

Retenidos& LosRetenidos()
{
    static Retenidos r;
    return r;
}

void Anota(int fd)
{
    const std::optional<IdentidadArchivo> clave = IdentidadDe(fd);
    if (!clave) return;
    Retenidos& r = LosRetenidos();
    const std::lock_guard<std::mutex> l(r.m);
    r.claves.insert(*clave);
    ++r.cuantos;
}

void Olvida(int fd)
{
    const std::optional<IdentidadArchivo> clave = IdentidadDe(fd);
    if (!clave) return;
    Retenidos& r = LosRetenidos();
    const std::lock_guard<std::mutex> l(r.m);
    if (const auto it = r.claves.find(*clave); it != r.claves.end()) {
        r.claves.erase(it);
        --r.cuantos;
    }
}

} // namespace

bool RetenidoEnEsteProceso(int fd)
{
    Retenidos& r = LosRetenidos();
    if (r.cuantos.load() == 0) return false;
    const std::optional<IdentidadArchivo> clave = IdentidadDe(fd);
    if (!clave) return false;
    const std::lock_guard<std::mutex> l(r.m);
    return r.claves.count(*clave) > 0;
}

TemporalRetenido::~TemporalRetenido()
{
    Suelta();
}

TemporalRetenido::TemporalRetenido(TemporalRetenido&& otro) noexcept
    : fd_(std::exchange(otro.fd_, -1)), prestado_(std::exchange(otro.prestado_, false)),
      registro_(std::move(otro.registro_))
{
}

TemporalRetenido& TemporalRetenido::operator=(TemporalRetenido&& otro) noexcept
{
    if (this != &otro) {
        Suelta();
        fd_ = std::exchange(otro.fd_, -1);
        prestado_ = std::exchange(otro.prestado_, false);
        registro_ = std::move(otro.registro_);
    }
    return *this;
}

void TemporalRetenido::Suelta()
{
    if (fd_ >= 0 && !prestado_) Olvida(fd_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    prestado_ = false;
    registro_.reset();
}

void TemporalRetenido::Toma(int fd, bool prestado, std::unique_ptr<CerrojoEnArchivo> registro)
{
    Suelta();
    fd_ = fd;
    prestado_ = prestado;
    registro_ = std::move(registro);
    if (!prestado_) Anota(fd_);
}

int TemporalRetenido::Crea(const std::filesystem::path& ruta, mode_t modo)
{
    // O_EXCL alone already refuses a link at the name; O_NOFOLLOW says so.
    const int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modo);
    if (fd < 0) return errno;
    // A lock on a file just made is a clean-up's that found it first, and
    // is about to remove it.
    std::unique_ptr<CerrojoEnArchivo> registro;
    if (const int err = Bloquea(fd, AT_FDCWD, ruta.string(), registro)) {
        ::close(fd);
        return err;
    }
    Toma(fd, false, std::move(registro));
    return 0;
}

int TemporalRetenido::Abre(const std::filesystem::path& ruta, int titular)
{
    return AbreEn(AT_FDCWD, ruta.string(), titular);
}

int TemporalRetenido::AbreEn(int carpeta, const std::string& nombre, int titular)
{
    // Not blocking: a pipe at the name would wait for a writer before its
    // type could be seen.
    const int fd = ::openat(carpeta, nombre.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st
    {
    };
    int err = 0;
    bool prestado = false;
    std::unique_ptr<CerrojoEnArchivo> registro;
    if (::fstat(fd, &st) != 0)
        err = errno;
    else if (S_ISDIR(st.st_mode))
        err = EISDIR;
    else if (!S_ISREG(st.st_mode))
        err = EINVAL;
    else if (Sostiene(titular, st))
        prestado = true;
    else
        err = Bloquea(fd, carpeta, nombre, registro);
    if (err != 0) {
        ::close(fd);
        return err;
    }
    Toma(fd, prestado, std::move(registro));
    return 0;
}

int TemporalRetenido::Renueva(const std::filesystem::path& ruta)
{
    // A lock file holds the name, whatever file a writer put there: it goes
    // on holding it, now for the new file.
    if (registro_) {
        const int fd = ::open(ruta.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return errno;
        struct stat st
        {
        };
        int err = ::fstat(fd, &st) != 0  ? errno
                  : S_ISDIR(st.st_mode)  ? EISDIR
                  : !S_ISREG(st.st_mode) ? EINVAL
                                         : 0;
        if (err == 0 && !registro_->SigueSiendoSuyo()) err = EWOULDBLOCK;
        if (err != 0 || Sostiene(fd_, st)) {
            ::close(fd);
            return err;
        }
        std::unique_ptr<CerrojoEnArchivo> registro = std::move(registro_);
        Toma(fd, false, std::move(registro));
        return 0;
    }
    TemporalRetenido nuevo;
    if (const int err = nuevo.Abre(ruta, fd_)) return err;
    // Still the file held: its own lock stands.
    if (nuevo.prestado_) return 0;
    *this = std::move(nuevo);
    return 0;
}

} // namespace plat
