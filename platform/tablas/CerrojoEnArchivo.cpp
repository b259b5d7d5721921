#include "platform/tablas/CerrojoEnArchivo.h"

#include "platform/Bombeo.h"
#include "platform/IdentidadArchivo.h"
#include "platform/Reemplazable.h"
#include "platform/Win1252.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace plat {

namespace fs = std::filesystem;

// ---- the advisory lock call ----

namespace {

constinit Reemplazable<LlamadaCerrojo> Llamada;

} // namespace

LlamadaCerrojo InstalaLlamadaCerrojo(LlamadaCerrojo f)
{
    return Llamada.Instala(std::move(f));
}

int LlamaCerrojo(int fd, int operacion)
{
    return Llamada ? Llamada(fd, operacion) : ::flock(fd, operacion);
}

bool DiscoSinCerrojos(int err)
{
    return err != 0 && err != EWOULDBLOCK && err != EINTR && err != EBADF;
}

EsperaDeCerrojo::EsperaDeCerrojo(std::chrono::milliseconds espera)
    : limite_(std::chrono::steady_clock::now() + espera)
{
}

bool EsperaDeCerrojo::Vencida() const
{
    return std::chrono::steady_clock::now() >= limite_;
}

void EsperaDeCerrojo::Pausa()
{
    {
        const plat::Ocupado ocupado;
        BombeaEspera();
    }
    std::this_thread::sleep_for(pausa_);
    pausa_ = std::min(2 * pausa_, std::chrono::milliseconds(20));
}

// ---- the notice ----

namespace {

// This process's number, asked of the system once per process: a lock file
// is made and looked at for every row written where the disk keeps none.
std::atomic<pid_t> PidPropio{0};

pid_t EsteProceso()
{
    static std::once_flag una;
    std::call_once(una, [] { ::pthread_atfork(nullptr, nullptr, [] { PidPropio.store(0); }); });
    pid_t p = PidPropio.load();
    if (p == 0) PidPropio.store(p = ::getpid());
    return p;
}

struct Avisos
{
    std::mutex m;
    // The folder last told, as it was named: the same name again is the
    // same folder, told already, without a look at the disk.
    std::string ultima;
    std::set<IdentidadArchivo> carpetas;
    std::set<std::string> sinIdentidad;
    std::vector<std::string> pendientes;
};

Avisos& LosAvisos()
{
    static Avisos a;
    return a;
}

std::string TextoSinCerrojos(const fs::path& carpeta)
{
    std::error_code ec;
    const fs::path absoluta = fs::absolute(carpeta, ec);
    return "El disco de la carpeta " + RutaMostrable(ec ? carpeta : absoluta.lexically_normal()) +
           " no guarda bloqueos de archivos (es, por ejemplo, una carpeta compartida montada sin "
           "ellos). Se puede seguir trabajando en ella: cada tabla se reserva mientras se escribe con un "
           "archivo \"" +
           std::string(kMarcaCerrojo) +
           "\" a su lado, y algunos cambios, que se escriben como una tabla nueva entera, tardan algo "
           "m\xE1s. Si otro ordenador usa la misma carpeta, debe montarla tambi\xE9n sin bloqueos.";
}

} // namespace

void AvisaSinCerrojos(const fs::path& archivo)
{
    const fs::path carpeta = archivo.parent_path().empty() ? fs::path(".") : archivo.parent_path();
    {
        Avisos& a = LosAvisos();
        const std::lock_guard<std::mutex> l(a.m);
        if (a.ultima == carpeta.native()) return;
    }
    struct stat st
    {
    };
    const bool conIdentidad = ::stat(carpeta.c_str(), &st) == 0;
    Avisos& a = LosAvisos();
    const std::lock_guard<std::mutex> l(a.m);
    const bool nueva = conIdentidad ? a.carpetas.insert(IdentidadDeEstado(st)).second
                                    : a.sinIdentidad.insert(carpeta.lexically_normal().string()).second;
    if (nueva) a.pendientes.push_back(TextoSinCerrojos(carpeta));
    a.ultima = carpeta.native();
}

std::vector<std::string> AvisosSinCerrojos()
{
    Avisos& a = LosAvisos();
    const std::lock_guard<std::mutex> l(a.m);
    return std::exchange(a.pendientes, {});
}

void OlvidaAvisosSinCerrojos()
{
    Avisos& a = LosAvisos();
    const std::lock_guard<std::mutex> l(a.m);
    a.ultima.clear();
    a.carpetas.clear();
    a.sinIdentidad.clear();
    a.pendientes.clear();
}

// ---- the lock kept as a file ----

namespace {

// Up to `maximo` bytes of the file open as `fd`, from its start.
std::string LeeCorto(int fd, size_t maximo)
{
    std::string s(maximo, '\0');
    size_t n = 0;
    while (n < maximo) {
        const ssize_t r = ::pread(fd, s.data() + n, maximo - n, static_cast<off_t>(n));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        n += static_cast<size_t>(r);
    }
    s.resize(n);
    return s;
}

std::string LeeSistema(const std::string& ruta)
{
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string s = LeeCorto(fd, 4096);
    ::close(fd);
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    return s;
}

// A process of this machine as its holder names it: when it started (in
// the system's ticks since the boot), and whether it has ended though its
// parent has not collected it yet.
struct Proceso
{
    unsigned long long inicio = 0;
    bool acabado = false;
};

std::optional<Proceso> ProcesoDe(long long pid)
{
    const std::string s = LeeSistema("/proc/" + std::to_string(pid) + "/stat");
    // Its name, in parentheses, may hold anything: the fields follow the last one.
    const size_t cierre = s.rfind(')');
    if (cierre == std::string::npos) return std::nullopt;
    std::vector<std::string_view> campos;
    std::string_view resto = std::string_view(s).substr(cierre + 1);
    while (!resto.empty()) {
        const size_t a = resto.find_first_not_of(' ');
        if (a == std::string_view::npos) break;
        resto.remove_prefix(a);
        const size_t b = std::min(resto.find(' '), resto.size());
        campos.push_back(resto.substr(0, b));
        resto.remove_prefix(b);
    }
    // The state is the third field of the line, the start the twenty-second.
    if (campos.size() < 20) return std::nullopt;
    Proceso p;
    p.acabado = campos[0] == "Z" || campos[0] == "X";
    if (std::from_chars(campos[19].data(), campos[19].data() + campos[19].size(), p.inicio).ec != std::errc())
        return std::nullopt;
    return p;
}

// Who holds a lock: the machine (its name, its boot, its space of process
// numbers), the process and when it started.
struct Titular
{
    std::string maquina, arranque, espacio;
    long long pid = 0;
    unsigned long long inicio = 0;
};

constexpr std::string_view kCabeceraTitular = "velmora-cerrojo";

std::string TextoTitular(const Titular& t)
{
    return std::string(kCabeceraTitular) + "\n" + t.maquina + "\n" + t.arranque + "\n" + t.espacio + "\n" +
           std::to_string(t.pid) + "\n" + std::to_string(t.inicio) + "\n";
}

std::optional<Titular> LeeTitular(std::string_view s)
{
    std::vector<std::string_view> lineas;
    while (!s.empty()) {
        const size_t fin = s.find('\n');
        if (fin == std::string_view::npos) return std::nullopt; // not written whole
        lineas.push_back(s.substr(0, fin));
        s.remove_prefix(fin + 1);
    }
    if (lineas.size() != 6 || lineas[0] != kCabeceraTitular) return std::nullopt;
    Titular t;
    t.maquina = lineas[1];
    t.arranque = lineas[2];
    t.espacio = lineas[3];
    if (std::from_chars(lineas[4].data(), lineas[4].data() + lineas[4].size(), t.pid).ec != std::errc() ||
        std::from_chars(lineas[5].data(), lineas[5].data() + lineas[5].size(), t.inicio).ec != std::errc() ||
        t.pid <= 0)
        return std::nullopt;
    return t;
}

// This process, as a lock it takes names it (again after a fork).
Titular Yo()
{
    static std::mutex m;
    static std::optional<Titular> yo;
    const std::lock_guard<std::mutex> l(m);
    if (yo && yo->pid == EsteProceso()) return *yo;
    Titular t;
    char maquina[256] = {};
    if (::gethostname(maquina, sizeof maquina - 1) == 0) t.maquina = maquina;
    t.arranque = LeeSistema("/proc/sys/kernel/random/boot_id");
    char espacio[128] = {};
    if (const ssize_t n = ::readlink("/proc/self/ns/pid", espacio, sizeof espacio - 1); n > 0)
        t.espacio.assign(espacio, static_cast<size_t>(n));
    t.pid = EsteProceso();
    if (const std::optional<Proceso> p = ProcesoDe(t.pid)) t.inicio = p->inicio;
    for (std::string* campo : {&t.maquina, &t.arranque, &t.espacio})
        std::replace(campo->begin(), campo->end(), '\n', ' ');
    yo = t;
    return t;
}

// The lock files this process holds, by identity; true for one held for a
// command, under which the process's other locks of the file go through.
// A child forked meanwhile holds none of them.
struct Tenidos
{
    std::mutex m;
    pid_t de = 0;
    std::map<IdentidadArchivo, bool> porArchivo;
    // How many are held for a command: while none is, a lock asked is never
    // looked for among them before its file is made.
    std::atomic<int> reservas{0};
    std::map<IdentidadArchivo, bool>& ParaReserva()
    {
        if (de != EsteProceso()) {
            porArchivo.clear();
            reservas = 0;
            de = EsteProceso();
        }
        return porArchivo;
    }
    void Pon(const IdentidadArchivo& id, bool reserva)
    {
        bool& r = ParaReserva()[id];
        reservas += static_cast<int>(reserva) - static_cast<int>(r);
        r = reserva;
    }
    void Quita(const IdentidadArchivo& id)
    {
        if (const auto it = ParaReserva().find(id); it != porArchivo.end()) {
            reservas -= static_cast<int>(it->second);
            porArchivo.erase(it);
        }
    }
};

Tenidos& LosTenidos()
{
    static Tenidos t;
    return t;
}

enum class Juicio {
    Libre,      // gone meanwhile: to be tried again at once
    EnUso,      // a holder at work
    Reserva,    // a command's hold in this process
    Abandonado, // left behind by a holder no longer at work
    Error,      // not to be looked at
};

struct Visto
{
    Juicio juicio = Juicio::Error;
    IdentidadArchivo id{};
    int error = 0;
};

Visto Juzga(int carpeta, const std::string& nombre)
{
    Visto v;
    const int fd = ::openat(carpeta, nombre.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        v.error = errno;
        v.juicio = errno == ENOENT ? Juicio::Libre : Juicio::Error;
        return v;
    }
    struct stat st
    {
    };
    const bool archivo = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const std::string contenido = archivo ? LeeCorto(fd, 1024) : std::string();
    ::close(fd);
    if (!archivo) {
        v.error = EINVAL;
        return v;
    }
    v.id = IdentidadDeEstado(st);
    {
        Tenidos& t = LosTenidos();
        const std::lock_guard<std::mutex> l(t.m);
        if (const auto it = t.ParaReserva().find(v.id); it != t.porArchivo.end()) {
            v.juicio = it->second ? Juicio::Reserva : Juicio::EnUso;
            return v;
        }
    }
    const std::optional<Titular> suyo = LeeTitular(contenido);
    const Titular yo = Yo();
    // A holder of this machine is looked at: alive, and the same process
    // as the one that took the lock (a pid reused has another start).
    if (suyo && !yo.arranque.empty() && !yo.espacio.empty() && suyo->maquina == yo.maquina &&
        suyo->arranque == yo.arranque && suyo->espacio == yo.espacio) {
        // This process's own, not held by it: left behind by a hold that
        // could not remove it.
        if (suyo->pid == yo.pid && suyo->inicio == yo.inicio && yo.inicio != 0) {
            v.juicio = Juicio::Abandonado;
            return v;
        }
        const std::optional<Proceso> p = ProcesoDe(suyo->pid);
        const bool vivo = p ? !p->acabado && (suyo->inicio == 0 || p->inicio == suyo->inicio)
                            : ::kill(static_cast<pid_t>(suyo->pid), 0) == 0 || errno == EPERM;
        v.juicio = vivo ? Juicio::EnUso : Juicio::Abandonado;
        return v;
    }
    const auto cuando = [](const struct stat& e) {
        return std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(e.st_mtim.tv_sec) + std::chrono::nanoseconds(e.st_mtim.tv_nsec)));
    };
    auto escrito = cuando(st);
    // One that does not say whole who holds it: its maker was cut short
    // between making it and writing its name, which follows at once. No one
    // at work holds it once that moment is a few seconds past.
    if (!suyo) {
        v.juicio = std::chrono::system_clock::now() - escrito > kGraciaCerrojoSinNombre ? Juicio::Abandonado
                                                                                        : Juicio::EnUso;
        return v;
    }
    // Another machine's: only its age tells, by this machine's clock, and
    // that of the file it locks, which a writer at work (a temporary's)
    // changes.
    struct stat bloqueado
    {
    };
    if (nombre.size() > kMarcaCerrojo.size() &&
        std::string_view(nombre).substr(nombre.size() - kMarcaCerrojo.size()) == kMarcaCerrojo &&
        ::fstatat(carpeta, nombre.substr(0, nombre.size() - kMarcaCerrojo.size()).c_str(), &bloqueado,
                  AT_SYMLINK_NOFOLLOW) == 0)
        escrito = std::max(escrito, cuando(bloqueado));
    v.juicio =
        std::chrono::system_clock::now() - escrito > kVejezCerrojoAjeno ? Juicio::Abandonado : Juicio::EnUso;
    return v;
}

// Makes `nombre` in `carpeta` as this process's lock file: its descriptor
// (and the file's identity in `id`), or -1 with errno (EEXIST: it stands
// there already).
int CreaCerrojo(int carpeta, const std::string& nombre, IdentidadArchivo& id)
{
    const int fd =
        ::openat(carpeta, nombre.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    const std::string texto = TextoTitular(Yo());
    size_t escrito = 0;
    while (escrito < texto.size()) {
        const ssize_t w =
            ::pwrite(fd, texto.data() + escrito, texto.size() - escrito, static_cast<off_t>(escrito));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            const int err = w < 0 ? errno : EIO;
            ::unlinkat(carpeta, nombre.c_str(), 0);
            ::close(fd);
            errno = err;
            return -1;
        }
        escrito += static_cast<size_t>(w);
    }
    // Still at the name: one that found it nameless for longer than it is
    // trusted so (stopped between the two steps) took it for left behind.
    struct stat propio
    {
    }, enNombre{};
    if (::fstat(fd, &propio) != 0 ||
        ::fstatat(carpeta, nombre.c_str(), &enNombre, AT_SYMLINK_NOFOLLOW) != 0 ||
        IdentidadDeEstado(propio) != IdentidadDeEstado(enNombre)) {
        ::close(fd);
        errno = EEXIST;
        return -1;
    }
    id = IdentidadDeEstado(propio);
    return fd;
}

// Removes the lock file `nombre`, seen as `id` and left behind: under a
// lock of its own, so that of two that found it so, the second finds the
// first's new lock there and leaves it. False when another was at it.
bool Rompe(int carpeta, const std::string& nombre, const IdentidadArchivo& id)
{
    const std::string rompe = nombre + "-rompe";
    IdentidadArchivo propio{};
    const int fd = CreaCerrojo(carpeta, rompe, propio);
    if (fd < 0) {
        // Another at it, or one cut short while it was: that one's is
        // judged as any lock is.
        if (errno == EEXIST) {
            const Visto otro = Juzga(carpeta, rompe);
            if (otro.juicio == Juicio::Abandonado) ::unlinkat(carpeta, rompe.c_str(), 0);
        }
        return false;
    }
    const Visto ahora = Juzga(carpeta, nombre);
    if (ahora.juicio == Juicio::Abandonado && ahora.id == id) ::unlinkat(carpeta, nombre.c_str(), 0);
    ::unlinkat(carpeta, rompe.c_str(), 0);
    ::close(fd);
    return true;
}

} // namespace

CerrojoEnArchivo::CerrojoEnArchivo(int carpeta, const std::string& nombre, std::chrono::milliseconds espera)
    : carpeta_(AT_FDCWD), nombre_(nombre + std::string(kMarcaCerrojo))
{
    if (carpeta != AT_FDCWD && (carpeta_ = ::fcntl(carpeta, F_DUPFD_CLOEXEC, 0)) < 0) {
        error_ = errno;
        carpeta_ = AT_FDCWD;
        return;
    }
    Toma(espera);
}

CerrojoEnArchivo::CerrojoEnArchivo(const fs::path& archivo, std::chrono::milliseconds espera)
    : CerrojoEnArchivo(AT_FDCWD, archivo.string(), espera)
{
}

void CerrojoEnArchivo::Toma(std::chrono::milliseconds espera)
{
    // A command's hold of this process goes through at one look (a row of a
    // table the command holds asks for it at every row).
    if (LosTenidos().reservas.load() > 0) {
        struct stat st
        {
        };
        if (::fstatat(carpeta_, nombre_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
            Tenidos& t = LosTenidos();
            const std::lock_guard<std::mutex> l(t.m);
            if (const auto it = t.ParaReserva().find(IdentidadDeEstado(st));
                it != t.porArchivo.end() && it->second) {
                reservado_ = true;
                return;
            }
        }
    }
    EsperaDeCerrojo plazo(espera);
    for (int vuelta = 0;; ++vuelta) {
        const int fd = CreaCerrojo(carpeta_, nombre_, id_);
        if (fd >= 0) {
            {
                Tenidos& t = LosTenidos();
                const std::lock_guard<std::mutex> l(t.m);
                t.Pon(id_, false);
            }
            fd_ = fd;
            de_ = EsteProceso();
            return;
        }
        if (errno != EEXIST) {
            error_ = errno;
            return;
        }
        const Visto visto = Juzga(carpeta_, nombre_);
        // Tried again at once when it went, or was removed as left behind;
        // a few hundred turns of that are someone else's at work.
        bool otraVez = false;
        switch (visto.juicio) {
        case Juicio::Reserva:
            reservado_ = true;
            return;
        case Juicio::Error:
            error_ = visto.error;
            return;
        case Juicio::Libre:
            otraVez = true;
            break;
        case Juicio::Abandonado:
            otraVez = Rompe(carpeta_, nombre_, visto.id);
            break;
        case Juicio::EnUso:
            break;
        }
        if (otraVez && vuelta < 256) continue;
        if (plazo.Vencida()) {
            ocupado_ = true;
            return;
        }
        plazo.Pausa();
    }
}

bool CerrojoEnArchivo::SigueSiendoSuyo() const
{
    if (reservado_) return true;
    struct stat st
    {
    };
    return fd_ >= 0 && ::fstatat(carpeta_, nombre_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           IdentidadDeEstado(st) == id_;
}

void CerrojoEnArchivo::ParaUnaReserva()
{
    if (fd_ < 0) return;
    Tenidos& t = LosTenidos();
    const std::lock_guard<std::mutex> l(t.m);
    t.Pon(id_, true);
}

void CerrojoEnArchivo::Suelta()
{
    if (fd_ >= 0) {
        try {
            Tenidos& t = LosTenidos();
            const std::lock_guard<std::mutex> l(t.m);
            t.Quita(id_);
        } catch (...) {
            // A mutex that cannot be taken: the file goes all the same.
        }
        // Only its own: one taken for left behind meanwhile is another's
        // now, and a child forked meanwhile holds nothing of its parent's.
        if (de_ == EsteProceso() && SigueSiendoSuyo()) ::unlinkat(carpeta_, nombre_.c_str(), 0);
        ::close(fd_);
        fd_ = -1;
    }
    reservado_ = false;
    if (carpeta_ != AT_FDCWD) ::close(carpeta_);
    carpeta_ = AT_FDCWD;
}

} // namespace plat
