// The journal's steps on disk: every file and folder it names reached below
// its place without following a link, looked at, moved, removed and flushed.
#include "platform/PasosDiario.h"

#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/Reemplazable.h"
#include "platform/TemporalRetenido.h"
#include "platform/Win1252.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace fs = std::filesystem;

namespace diario {

namespace {

std::function<void(const std::string&)>& Corte()
{
    static std::function<void(const std::string&)> f;
    return f;
}

} // namespace

void Paso(const std::string& nombre)
{
    if (Corte()) Corte()(nombre);
}

namespace {

constinit Reemplazable<LlamadaAbreDiario> LlamadaAbre;
constinit Reemplazable<LlamadaLeeDiario> LlamadaLee;

} // namespace

int Abre(int carpeta, const char* nombre, int flags)
{
    return LlamadaAbre ? LlamadaAbre(carpeta, nombre, flags) : ::openat(carpeta, nombre, flags);
}

long Lee(int fd, void* datos, size_t n)
{
    return LlamadaLee ? LlamadaLee(fd, datos, n) : static_cast<long>(::read(fd, datos, n));
}

// Whether a look that failed with `err` found nothing there to reach:
// nothing at the name or on the way to it, or what a journal never follows
// (a link on the way, a path outside its place). Any other error says only
// that the disk could not tell, which is no absence.
bool Ausente(int err)
{
    return err == ENOENT || err == ENOTDIR || err == ELOOP || err == EINVAL;
}

// The folder holding `p` (a path of the place) opened, every folder below
// the place's own opened without following a symbolic link; the name of `p`
// in it. With `crear` the missing folders below are made. False (errno set)
// when the path lies outside the place, a folder on its way is missing or a
// link, or one cannot be opened.
bool AbrePadre(const LugarDiario& l, const fs::path& p, bool crear, Fd& fd, std::string& nombre)
{
    const std::optional<Ubicacion> u = l.Ubica(p);
    if (!u) {
        errno = EINVAL;
        return false;
    }
    fd.Cambia(Abre(AT_FDCWD, l.Raices()[u->raiz].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (const fs::path& c : u->rel.parent_path()) {
        if (*fd < 0) return false;
        if (crear) (void)::mkdirat(*fd, c.c_str(), 0755);
        fd.Cambia(Abre(*fd, c.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    nombre = u->rel.filename().string();
    return *fd >= 0;
}

// What stands at `p`, not following a link: 0, or the error of the look.
int Estado(const LugarDiario& l, const fs::path& p, struct stat& st)
{
    Fd fd;
    std::string n;
    if (!AbrePadre(l, p, false, fd, n)) return errno ? errno : ENOENT;
    return ::fstatat(*fd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

// A look at `p` that could not tell (the system's error `err`): the
// journal stays, its folder named.
[[noreturn]] void SinLeer(const LugarDiario& l, const fs::path& p, int err)
{
    const std::optional<fs::path> c = l.CarpetaDe(p);
    throw DiarioSinLeer(l.MensajeSinLeer(c ? *c : l.Carpeta(), TextoErrorSistema(err), false), err);
}

// What stands at `p`: true with `st`, false when nothing is there. Throws
// DiarioSinLeer when the look cannot tell.
bool Mira(const LugarDiario& l, const fs::path& p, struct stat& st)
{
    const int err = Estado(l, p, st);
    if (err != 0 && !Ausente(err)) SinLeer(l, p, err);
    return err == 0;
}

// Whether anything, even a dangling link, stands at `p`.
bool Hay(const LugarDiario& l, const fs::path& p)
{
    struct stat st;
    return Mira(l, p, st);
}

// The identity of what a journal moves at `p`: a plain file, or a symbolic
// link (moved as itself, its target untouched); unknown for anything else.
IdentidadArchivo Id(const LugarDiario& l, const fs::path& p)
{
    struct stat st;
    if (!Mira(l, p, st) || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) return {};
    return IdentidadDeEstado(st);
}

// The identity of the folder at `p`, as it stands now; unknown when none is
// there, `err` then getting the error of the look.
IdentidadArchivo IdCarpeta(const fs::path& p, int* err)
{
    const Fd fd(Abre(AT_FDCWD, p.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    if (*fd < 0 || ::fstat(*fd, &st) != 0) {
        if (err) *err = errno;
        return {};
    }
    return IdentidadDeEstado(st);
}

// The same for the k-th folder of the place, which a recovery must reach:
// throws DiarioSinLeer when the look cannot tell.
IdentidadArchivo IdRaiz(const LugarDiario& l, size_t k)
{
    int err = 0;
    const IdentidadArchivo id = IdCarpeta(l.Raices()[k], &err);
    if (!id.Conocida() && !Ausente(err))
        throw DiarioSinLeer(l.MensajeSinLeer(l.Raices()[k], TextoErrorSistema(err), false), err);
    return id;
}

// Whether `p` holds the file the journal recorded as `id`: always where the
// files are known by their names.
bool EsElMismo(const LugarDiario& l, const fs::path& p, const IdentidadArchivo& id, const Prueba& probado)
{
    return !probado.PorIdentidad(l, p) || (id.Conocida() && Id(l, p) == id);
}

std::error_code Mueve(const LugarDiario& l, const fs::path& de, const fs::path& a)
{
    Fd fdDe, fdA;
    std::string nDe, nA;
    if (!AbrePadre(l, de, false, fdDe, nDe) || !AbrePadre(l, a, true, fdA, nA))
        return std::error_code(errno ? errno : ENOENT, std::generic_category());
    if (::renameat(*fdDe, nDe.c_str(), *fdA, nA.c_str()) != 0)
        return std::error_code(errno, std::generic_category());
    return {};
}

std::error_code ErrorDe(int err)
{
    return std::error_code(err, std::generic_category());
}

// Removes the file `p`: never a folder, and a link only itself. Nothing
// there is no error.
std::error_code QuitaArchivo(const LugarDiario& l, const fs::path& p)
{
    Fd fd;
    std::string n;
    if (!AbrePadre(l, p, false, fd, n)) return Ausente(errno) ? std::error_code() : ErrorDe(errno);
    if (::unlinkat(*fd, n.c_str(), 0) != 0) return errno == ENOENT ? std::error_code() : ErrorDe(errno);
    return {};
}

// Removes `nombre` in the folder `padre` with all it holds, following no
// link; the first error of what stays.
std::error_code QuitaArbolEn(int padre, const char* nombre)
{
    struct stat st;
    if (::fstatat(padre, nombre, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? std::error_code() : ErrorDe(errno);
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(padre, nombre, 0) == 0 || errno == ENOENT ? std::error_code() : ErrorDe(errno);
    const int fd = Abre(padre, nombre, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return ErrorDe(errno);
    DIR* d = ::fdopendir(fd);
    if (!d) {
        const int err = errno;
        ::close(fd);
        return ErrorDe(err);
    }
    std::vector<std::string> dentro;
    errno = 0;
    while (const dirent* e = ::readdir(d))
        if (std::string n = e->d_name; n != "." && n != "..") dentro.push_back(std::move(n));
    std::error_code primero = errno ? ErrorDe(errno) : std::error_code();
    for (const std::string& n : dentro)
        if (const std::error_code ec = QuitaArbolEn(::dirfd(d), n.c_str()); ec && !primero) primero = ec;
    ::closedir(d);
    if (::unlinkat(padre, nombre, AT_REMOVEDIR) != 0 && errno != ENOENT && !primero) primero = ErrorDe(errno);
    return primero;
}

std::error_code QuitaArbol(const LugarDiario& l, const fs::path& p)
{
    Fd fd;
    std::string n;
    if (!AbrePadre(l, p, false, fd, n)) return Ausente(errno) ? std::error_code() : ErrorDe(errno);
    return QuitaArbolEn(*fd, n.c_str());
}

// The folder holding `p` flushed to disk, as the disk probe allows; false
// (errno set) when the disk did not confirm it. With `soloSiSeAlcanza`, a
// folder the place cannot reach (missing, or a link on the way) holds
// nothing to confirm.
bool SincronizaCarpetaDe(const LugarDiario& l, const fs::path& p, bool soloSiSeAlcanza)
{
    const std::optional<fs::path> c = l.CarpetaDe(p);
    if (!c) {
        errno = EINVAL;
        return false;
    }
    Fd fd;
    std::string n;
    // A folder that cannot be opened is no folder the place cannot reach.
    if (!AbrePadre(l, p, false, fd, n)) return soloSiSeAlcanza && Ausente(errno);
    return SincronizaCarpeta(*fd, *c);
}

// The folders holding `rutas` flushed, each once; false (errno set) at the
// first one the disk did not confirm, which `fallida` gets.
bool SincronizaCarpetas(const LugarDiario& l, const std::vector<fs::path>& rutas, bool soloSiSeAlcanza,
                        fs::path* fallida)
{
    std::set<fs::path> hechas;
    for (const fs::path& p : rutas)
        if (const std::optional<fs::path> c = l.CarpetaDe(p); !c || hechas.insert(*c).second)
            if (!SincronizaCarpetaDe(l, p, soloSiSeAlcanza)) {
                const int err = errno;
                if (fallida) *fallida = c ? *c : l.Carpeta();
                errno = err;
                return false;
            }
    return true;
}

// The file `p` flushed to disk, as the disk probe allows (given the file's
// whole path, as every flush gives it); false (errno set) when the disk did
// not confirm it.
bool SincronizaArchivo(const LugarDiario& l, const fs::path& p)
{
    Fd fd;
    std::string n;
    if (!AbrePadre(l, p, false, fd, n)) return false;
    const Fd archivo(::openat(*fd, n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    return *archivo >= 0 && SondaPermite(PasoDisco::Sincronizacion, *l.CarpetaDe(p) / n) &&
           ::fsync(*archivo) == 0;
}

// A temporary about to take its target's place: the file at its name now,
// held (TemporalRetenido: no link followed, locked so that no clean-up of
// killed writers takes it) and flushed. A table written aside in turn is
// another file than the one its writer first opened: flushing or locking
// that one would leave the file that moves in unconfirmed and unguarded.
// `fd` is the writer's descriptor of the temporary (or -1); when it still
// holds the file at the name, its lock stands. `propio` holds the file;
// `id` gets its identity. 0 or the system's error.
int RetieneTemporal(const LugarDiario& l, const fs::path& p, int fd, TemporalRetenido& propio,
                    IdentidadArchivo& id)
{
    Fd padre;
    std::string n;
    if (!AbrePadre(l, p, false, padre, n)) return errno ? errno : ENOENT;
    if (const int err = propio.AbreEn(*padre, n, fd)) return err;
    struct stat st;
    if (::fstat(propio.Fd(), &st) != 0) return errno;
    if (!SondaPermite(PasoDisco::Sincronizacion, p) || ::fsync(propio.Fd()) != 0) return errno ? errno : EIO;
    id = IdentidadDeEstado(st);
    return 0;
}

// A file's path with its folder as CarpetaNormal gives it.
fs::path Absoluta(const fs::path& p)
{
    return CarpetaNormal(p.parent_path()) / p.filename();
}

bool MismoNombre(const fs::path& a, const fs::path& b)
{
    return MinusculasAscii(a.generic_string()) == MinusculasAscii(b.generic_string());
}

} // namespace diario

using namespace diario;

void FijaCorteDiario(std::function<void(const std::string& paso)> corte)
{
    Corte() = std::move(corte);
}

LlamadaAbreDiario InstalaLlamadaAbreDiario(LlamadaAbreDiario f)
{
    return LlamadaAbre.Instala(std::move(f));
}

LlamadaLeeDiario InstalaLlamadaLeeDiario(LlamadaLeeDiario f)
{
    return LlamadaLee.Instala(std::move(f));
}

} // namespace plat
