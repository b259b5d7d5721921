// A journal's place and the steps on disk every file it names takes (reached
// below the place without following a link, looked at, moved, removed,
// flushed), and the recovery of a journal a killed run left: read, checked,
// and followed to its end (the new set kept) or undone (the old set back),
// parts in folders gone kept aside; and what the clean-ups of killed writers
// ask of journals.
#include "platform/Reemplazable.h"
#include "platform/tablas/Diario.h"
#include "platform/tablas/PasosDiario.h"

#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/TemporalRetenido.h"
#include "platform/Win1252.h"
#include "platform/tablas/TemporalesHuerfanos.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace plat {

namespace fs = std::filesystem;

namespace diario {

namespace {
// Plain names only: a path the programs write has no "." or ".." step and
// no empty one (a doubled or trailing separator).
bool PasosLimpios(const fs::path& p)
{
    for (const fs::path& c : p.relative_path()) {
        const std::string s = c.string();
        if (s.empty() || s == "." || s == "..") return false;
    }
    return !p.relative_path().empty();
}
} // namespace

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

Prueba::Prueba(const LugarDiario& l, const Diario& d, bool conIds) : conIds_(conIds)
{
    for (size_t k = 0; k < d.raices.size() && k < l.Raices().size(); ++k)
        if (d.raices[k].id.Conocida() && IdRaiz(l, k) != d.raices[k].id) porNombre_.insert(k);
    // A journal of the version before, which recorded the files but not
    // its folders: copied, not one of its files is where it names it.
    // Only for moves, where a name proves the run's file (the old one of
    // that name went aside first); a replacement's new file where none
    // was is proven by its identity alone.
    if (conIds_ && d.raices.empty() && d.reemplazos.empty()) conIds_ = AlgunoEnSuSitio(l, d);
}

bool Prueba::PorIdentidad(const LugarDiario& l, const fs::path& p) const
{
    if (!conIds_) return false;
    const std::optional<Ubicacion> u = l.Ubica(p);
    return !u || !porNombre_.count(u->raiz);
}

bool Prueba::AlgunoEnSuSitio(const LugarDiario& l, const Diario& d)
{
    auto es = [&](const fs::path& p, const IdentidadArchivo& id) {
        return id.Conocida() && l.Ubica(p) && Id(l, p) == id;
    };
    for (const auto* lista : {&d.salen, &d.entran})
        for (const Traslado& t : *lista)
            if (es(t.de, t.id) || es(t.a, t.id)) return true;
    return false;
}

SinConfirmar::SinConfirmar(const LugarDiario& l, int err) : SinConfirmar(l.Carpeta(), err) {}

SinConfirmar::SinConfirmar(const fs::path& carpeta, int err)
    : ErrorTabla("El disco no confirma lo escrito en " + RutaMostrable(carpeta) + " (" +
                 TextoErrorSistema(err) +
                 "): el cambio de tablas que qued\xF3 a medias se terminar\xE1 cuando lo confirme."),
      err_(err)
{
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

namespace {

bool Probado(const Diario& d)
{
    for (const auto* lista : {&d.salen, &d.entran})
        for (const Traslado& t : *lista)
            if (t.id.Conocida()) return true;
    for (const Reemplazo& r : d.reemplazos)
        if (r.idTemporal.Conocida()) return true;
    return false;
}

[[noreturn]] void Ilegible(const LugarDiario& l, const std::string& causa)
{
    throw DiarioIlegible(l.MensajeIlegible(causa));
}

// How a journal's file was read.
enum class LecturaDiario {
    Leida,     // whole
    Ninguna,   // nothing at its name
    Rechazada, // what is no journal: a link, no plain file, beyond the bound
    Fallida,   // it could not be read now (the disk, the process)
};

// The bytes of the journal at `l`: a plain file reached without a link, at
// most the bound, read whole, never waited on (a pipe) nor read into memory
// beyond the bound. `causa` says why when it is not read, in the system's
// words; `err` the error of a read that failed.
LecturaDiario LeeBytes(const LugarDiario& l, std::string& datos, std::string& causa, int& err)
{
    datos.clear();
    err = 0;
    const auto falla = [&](int e) {
        err = e;
        causa = TextoErrorSistema(e);
        return Ausente(e) ? LecturaDiario::Ninguna : LecturaDiario::Fallida;
    };
    Fd padre;
    std::string n;
    if (!AbrePadre(l, l.Ruta().filename(), false, padre, n)) return falla(errno ? errno : ENOENT);
    const Fd fd(Abre(*padre, n.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (*fd < 0) {
        if (errno == ELOOP) {
            causa = "es un enlace simb\xF3lico";
            return LecturaDiario::Rechazada;
        }
        return falla(errno);
    }
    struct stat st;
    if (::fstat(*fd, &st) != 0) return falla(errno);
    if (!S_ISREG(st.st_mode) || st.st_size < 0) {
        causa = "no es un archivo";
        return LecturaDiario::Rechazada;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > kTamanoMaximoDiario) {
        causa = "es demasiado grande (" + std::to_string(st.st_size) + " bytes; como mucho " +
                std::to_string(kTamanoMaximoDiario) + ")";
        return LecturaDiario::Rechazada;
    }
    // One byte past the size tells a file that grew while being read.
    const size_t tam = static_cast<size_t>(st.st_size);
    datos.resize(tam + 1);
    size_t leidos = 0;
    while (leidos < datos.size()) {
        const long r = Lee(*fd, datos.data() + leidos, datos.size() - leidos);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            datos.clear();
            return falla(errno);
        }
        if (r == 0) break;
        leidos += static_cast<size_t>(r);
    }
    datos.resize(leidos);
    // Another program writing it meanwhile: what was read is no version the
    // file ever had whole, and says nothing of the one it will have.
    if (leidos != tam) {
        datos.clear();
        err = EAGAIN;
        causa = "cambi\xF3 de tama\xF1o mientras se le\xED"
                "a";
        return LecturaDiario::Fallida;
    }
    return LecturaDiario::Leida;
}

// The journal's folder flushed: what the journal there says now (or that
// none is there) is what the disk holds. Throws SinConfirmar when it did not
// confirm it.
void ConfirmaDiario(const LugarDiario& l)
{
    if (!SincronizaCarpetaDe(l, l.Ruta().filename())) throw SinConfirmar(l, errno ? errno : EIO);
}

// The journal removed. Not flushed here: a journal a power cut brings back
// finds its work done and goes again. Where its removal is what makes a
// change stand, the caller flushes and says what the disk did not confirm.
void BorraDiario(const LugarDiario& l)
{
    if (const std::error_code ec = QuitaArchivo(l, l.Ruta()))
        throw ErrorTabla("No se puede terminar el cambio de tablas de " + RutaMostrable(l.Carpeta()) + ": " +
                         TextoErrorSistema(ec) + ".");
}

// What the run built removed; the first error of what stays.
std::error_code BorraObra(const LugarDiario& l, const std::vector<Obra>& obra)
{
    std::error_code primero;
    for (const Obra& o : obra) {
        // Never a folder of the user's that stands in the way of a file.
        const std::error_code ec = o.carpeta ? QuitaArbol(l, o.ruta) : QuitaArchivo(l, o.ruta);
        if (ec && !primero) primero = ec;
    }
    return primero;
}

// A new file moved over `a`: proven by its identity, or, where the files are
// known by their names, by the old file of that name standing aside (what
// stands at the name while the old one is aside can only be the new one;
// once the old one is back, as a recovery cut short before its journal went
// leaves it, what stands there is the old one). A file the journal cannot
// show the run put there stays where it is.
bool EntroDelRun(const LugarDiario& l, const Diario& d, const Traslado& t, const Prueba& probado)
{
    if (probado.PorIdentidad(l, t.a)) return EsElMismo(l, t.a, t.id, probado);
    return std::any_of(d.salen.begin(), d.salen.end(),
                       [&](const Traslado& s) { return MismoNombre(s.de, t.a) && Hay(l, s.a); });
}

} // namespace

// The old files of replaced ones back: each as it was before the set began
// to move in. False when one could not be put back, `error` naming the first
// table and the system's reason.
bool DeshazReemplazos(const LugarDiario& l, const std::vector<Reemplazo>& v, const Prueba& probado,
                      std::string* error)
{
    bool ok = true;
    for (auto it = v.rbegin(); it != v.rend(); ++it) {
        std::error_code ec;
        if (Hay(l, it->temporal)) {
            // Not moved in yet: the old file still stands (the copy aside is
            // another name of it, which a rename would leave behind).
            if (!it->respaldo.empty() && EsElMismo(l, it->respaldo, it->idRespaldo, probado))
                ec = QuitaArchivo(l, it->respaldo);
            if (EsElMismo(l, it->temporal, it->idTemporal, probado)) (void)QuitaArchivo(l, it->temporal);
        } else if (!it->respaldo.empty()) {
            if (Hay(l, it->respaldo) && EsElMismo(l, it->respaldo, it->idRespaldo, probado))
                ec = SondaPermite(PasoDisco::Renombrado, it->destino)
                         ? Mueve(l, it->respaldo, it->destino)
                         : std::error_code(errno, std::generic_category());
        } else if (Hay(l, it->destino) && EsElMismo(l, it->destino, it->idTemporal, probado)) {
            ec = QuitaArchivo(l, it->destino); // a new file that had moved in where none was
        }
        if (ec && ok && error)
            *error = "No se puede devolver la tabla anterior " + RutaMostrable(it->destino) + ": " +
                     TextoErrorSistema(ec) + ".";
        ok = ok && !ec;
    }
    return ok;
}

// The user's table a move of `d` concerns: the old one's name for a file set
// aside, the name a new one takes for a file moving in (never a work name).
const fs::path& TablaDe(const Diario& d, const std::vector<Traslado>& lista, const Traslado& t)
{
    return &lista == &d.salen ? t.de : t.a;
}

// Every move back where it came from, the new files first (they may carry
// the names of the old ones). A move not made, or already undone, is skipped.
// The journal goes once the disk has confirmed the old set's names in every
// folder it names (whichever run moved them back); until then it stays, with
// what the run built, for a later recovery to confirm: false (errno set),
// `fallida` the folder the disk did not confirm. Throws ErrorTabla, the
// journal kept, when a file cannot be put back; SinLimpiar when only what
// the run built could not all be removed.
bool Deshaz(const LugarDiario& l, const Diario& d, fs::path* fallida)
{
    const Prueba probado(l, d, Probado(d));
    // The journal stays: what is left part-changed is said, and when it is
    // put right.
    const std::string aMedias =
        " La carpeta queda a medias (unas tablas nuevas y otras anteriores) hasta que "
        "se puedan devolver: se intentar\xE1 de nuevo la pr\xF3xima vez que se abra.";
    auto noVuelve = [&](const fs::path& tabla, const std::string& causa) {
        return ErrorTabla("No se pueden devolver las tablas anteriores de " + RutaMostrable(l.Carpeta()) +
                          " (" + RutaMostrable(tabla.filename()) + "): " + causa +
                          (causa.ends_with('.') ? "" : ".") + aMedias);
    };
    if (std::string error; !DeshazReemplazos(l, d.reemplazos, probado, &error))
        throw ErrorTabla(error + aMedias);
    for (const auto* lista : {&d.entran, &d.salen})
        for (auto it = lista->rbegin(); it != lista->rend(); ++it) {
            if (!Hay(l, it->a) || Hay(l, it->de)) continue;
            const bool nuevo = lista == &d.entran;
            if (nuevo ? !EntroDelRun(l, d, *it, probado) : !EsElMismo(l, it->a, it->id, probado)) continue;
            if (const std::error_code ec = Mueve(l, it->a, it->de))
                throw noVuelve(TablaDe(d, *lista, *it), TextoErrorSistema(ec));
        }
    // The old set must stand whole before anything it could be in goes.
    for (const Traslado& t : d.salen)
        if (Hay(l, t.a) || !Hay(l, t.de)) throw noVuelve(t.de, "la tabla anterior no est\xE1 en su sitio");
    std::vector<fs::path> nombrados;
    for (const Reemplazo& r : d.reemplazos)
        nombrados.push_back(r.destino);
    for (const auto* lista : {&d.entran, &d.salen})
        for (const Traslado& t : *lista)
            nombrados.insert(nombrados.end(), {t.de, t.a});
    if (!SincronizaCarpetas(l, nombrados, true, fallida)) return false;
    // What the run built and cannot go yet keeps the journal, for the next
    // recovery to remove: the old set is back all the same.
    if (const std::error_code ec = BorraObra(l, d.obra))
        throw SinLimpiar(
            "Las tablas anteriores de " + RutaMostrable(l.Carpeta()) +
            " vuelven a estar en su sitio, pero no se ha podido terminar de quitar lo que se hizo "
            "para cambiarlas (" +
            TextoErrorSistema(ec) + "): lo que quede se quitar\xE1 la pr\xF3xima vez que se abra.");
    Paso("devuelto");
    BorraDiario(l);
    return true;
}

namespace {

// Whether anything stands at `rel` below the folder `raiz`, no link below it
// followed; nothing when the look cannot tell.
std::optional<bool> HayBajo(const fs::path& raiz, const fs::path& rel)
{
    Fd fd(Abre(AT_FDCWD, raiz.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (const fs::path& c : rel.parent_path()) {
        if (*fd < 0) break;
        fd.Cambia(Abre(*fd, c.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    struct stat st;
    const int err = *fd < 0                                                                 ? errno
                    : ::fstatat(*fd, rel.filename().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? 0
                                                                                            : errno;
    if (err != 0 && !Ausente(err)) return std::nullopt;
    return err == 0;
}

// Whether the folder of a journal's L line `r` is still where the journal
// found it, the very folder it recorded, and holds none of `escritos` (what
// the run left there, as the journal wrote it): its part of the change was
// done or undone there, and nothing is left to do.
bool NadaQueHacerEn(const RaizDiario& r, const std::vector<fs::path>& escritos)
{
    if (!r.id.Conocida() || IdCarpeta(r.ruta) != r.id) return false;
    for (const fs::path& p : escritos) {
        const std::optional<fs::path> rel = Bajo(r.ruta, p);
        if (!rel) return false;
        const std::optional<bool> hay = HayBajo(r.ruta, *rel);
        if (!hay || *hay) return false;
    }
    return true;
}

size_t Entradas(const Diario& d)
{
    return d.salen.size() + d.entran.size() + d.reemplazos.size();
}

// The journal read, its paths placed under the place's folders as they are
// now. What lies in another folder of the place that is gone (or given anew
// and holding none of the files the journal names: another folder, not the
// one moved) cannot be followed there: it goes to `perdido`, with its paths
// as the journal wrote them, unless that folder, still where the journal
// found it, shows that nothing is left to do (`hechas` counts those
// entries). Throws DiarioIlegible for a journal that is no journal of the
// program's, DiarioSinLeer for one, or a folder of its place, that cannot be
// read now.
Diario LeeResuelto(const LugarDiario& l, Diario& perdido, size_t* hechas = nullptr)
{
    std::string texto, causa;
    int err = 0;
    switch (LeeBytes(l, texto, causa, err)) {
    case LecturaDiario::Leida:
        break;
    case LecturaDiario::Fallida:
        throw DiarioSinLeer(l.MensajeSinLeer(l.Carpeta(), causa, true), err);
    case LecturaDiario::Ninguna:
    case LecturaDiario::Rechazada:
        Ilegible(l, causa);
    }
    const std::optional<Diario> leido = Analiza(texto);
    const std::string noEs = "su texto no es el de un registro de cambios de este programa";
    if (!leido) Ilegible(l, noEs);
    Diario d;
    d.fase = leido->fase;
    d.raices = leido->raices;
    perdido = d;
    // False for a path below a folder of the journal's that the place has
    // not; any other path the place cannot hold is no journal of ours.
    auto coloca = [&](fs::path& p) {
        const std::optional<fs::path> r = Resuelve(l, *leido, p);
        if (!r) return false;
        if (!l.Ubica(*r)) Ilegible(l, noEs);
        p = *r;
        return true;
    };
    auto raiz = [&](const fs::path& p) { return l.Ubica(p)->raiz; };
    // First every entry placed, then the folders that cannot hold their part.
    // Each placed entry with the entry as written.
    std::vector<std::pair<Traslado, const Traslado*>> salen, entran;
    std::vector<std::pair<Reemplazo, const Reemplazo*>> reemplazos;
    for (Obra o : leido->obra)
        if (coloca(o.ruta)) d.obra.push_back(o);
    for (auto [de, a] : {std::pair{&leido->salen, &salen}, std::pair{&leido->entran, &entran}})
        for (const Traslado& t : *de) {
            Traslado c = t;
            if (coloca(c.de) && coloca(c.a) && raiz(c.de) == raiz(c.a))
                a->push_back({c, &t});
            else
                (de == &leido->salen ? perdido.salen : perdido.entran).push_back(t);
        }
    for (const Reemplazo& r : leido->reemplazos) {
        Reemplazo c = r;
        if (coloca(c.destino) && coloca(c.temporal) && (c.respaldo.empty() || coloca(c.respaldo)) &&
            raiz(c.temporal) == raiz(c.destino) &&
            (c.respaldo.empty() || raiz(c.respaldo) == raiz(c.destino)))
            reemplazos.push_back({c, &r});
        else
            perdido.reemplazos.push_back(r);
    }
    std::set<size_t> caidas;
    for (size_t k = 1; k < l.Raices().size(); ++k) {
        // A folder that cannot be looked at now is no folder gone.
        if (!IdRaiz(l, k).Conocida()) {
            caidas.insert(k);
            continue;
        }
        if (k >= leido->raices.size() || leido->raices[k].ruta == l.Raices()[k]) continue;
        bool alguno = false;
        for (const auto& [r, escrito] : reemplazos)
            alguno = alguno || (raiz(r.destino) == k &&
                                (Hay(l, r.temporal) || (!r.respaldo.empty() && Hay(l, r.respaldo))));
        for (const auto* lista : {&salen, &entran})
            for (const auto& [t, escrito] : *lista)
                alguno = alguno || (raiz(t.de) == k && (Hay(l, t.de) || Hay(l, t.a)));
        if (!alguno) caidas.insert(k);
    }
    // A folder that is not the place's any more, yet still where the journal
    // found it, with nothing of the run in it: a recovery cut short before
    // its journal went had put it right (the program and exchange folders
    // since copied elsewhere, the copy's journal naming the original).
    std::set<size_t> acabadas;
    for (const size_t k : caidas) {
        if (k >= leido->raices.size()) continue;
        std::vector<fs::path> escritos;
        for (const auto& [r, escrito] : reemplazos)
            if (raiz(r.destino) == k) {
                escritos.push_back(escrito->temporal);
                if (!escrito->respaldo.empty()) escritos.push_back(escrito->respaldo);
            }
        for (const auto& [t, escrito] : salen)
            if (raiz(t.de) == k) escritos.push_back(escrito->a);
        for (const auto& [t, escrito] : entran)
            if (raiz(t.de) == k) escritos.push_back(escrito->de);
        if (NadaQueHacerEn(leido->raices[k], escritos)) acabadas.insert(k);
    }
    size_t nAcabadas = 0;
    for (const auto& [r, escrito] : reemplazos) {
        if (acabadas.count(raiz(r.destino)))
            ++nAcabadas;
        else if (caidas.count(raiz(r.destino)))
            perdido.reemplazos.push_back(*escrito);
        else
            d.reemplazos.push_back(r);
    }
    for (auto [de, a, p] :
         {std::tuple{&salen, &d.salen, &perdido.salen}, std::tuple{&entran, &d.entran, &perdido.entran}})
        for (const auto& [t, escrito] : *de) {
            if (acabadas.count(raiz(t.de)))
                ++nAcabadas;
            else if (caidas.count(raiz(t.de)))
                p->push_back(*escrito);
            else
                a->push_back(t);
        }
    if (!l.Acepta(d)) Ilegible(l, noEs);
    if (hechas) *hechas = nAcabadas;
    return d;
}

// What the user is told of a part that cannot be followed: for each folder,
// its tables and what to do.
std::string MensajePerdido(const Diario& perdido)
{
    std::map<fs::path, std::vector<std::string>> porCarpeta;
    auto anota = [&](const fs::path& tabla) {
        std::vector<std::string>& v = porCarpeta[tabla.parent_path()];
        if (std::find(v.begin(), v.end(), tabla.filename().string()) == v.end())
            v.push_back(tabla.filename().string());
    };
    for (const Reemplazo& r : perdido.reemplazos)
        anota(r.destino);
    for (const Traslado& t : perdido.salen)
        anota(t.de);
    for (const Traslado& t : perdido.entran)
        anota(t.a);
    std::string m;
    for (const auto& [carpeta, tablas] : porCarpeta) {
        std::string lista;
        for (const std::string& t : tablas)
            lista += (lista.empty() ? "" : ", ") + RutaMostrable(t);
        m += std::string(m.empty() ? "" : "\n") +
             "Un cambio de tablas interrumpido pudo dejar a medias las tablas " + lista + " de la carpeta " +
             RutaMostrable(carpeta) +
             " (unas nuevas y otras anteriores), y no se pueden devolver las anteriores: esa carpeta ya no "
             "est\xE1 ah\xED o ya no es la que se usa. Cuando vuelva a ser la que se usa, se devolver\xE1n "
             "en ella las anteriores la pr\xF3xima vez que se arranque el programa o se importe o exporte; "
             "repita entonces la importaci\xF3n o exportaci\xF3n que se interrumpi\xF3. Hasta entonces, las "
             "tablas anteriores siguen a su lado, con \"velmora-tmp\" en el nombre.";
    }
    return m;
}

// The first of `base`, `base-2`, `base-3`... that is free in the journal's
// folder: a record set aside never takes another's place. Empty (errno set)
// when none can be told free.
std::string NombreLibre(const LugarDiario& l, const std::string& base)
{
    for (int i = 1; i < 10000; ++i) {
        const std::string n = i == 1 ? base : base + "-" + std::to_string(i);
        struct stat st;
        const int err = Estado(l, n, st);
        if (err == ENOENT) return n;
        if (err != 0) {
            errno = err;
            return {};
        }
    }
    errno = EEXIST;
    return {};
}

// A journal that cannot be followed set aside, so that it blocks nothing
// once named; what the user is told of it.
std::string Aparta(const LugarDiario& l)
{
    const std::string aparte = NombreLibre(l, l.RutaApartada().filename().string());
    if (const std::error_code ec = aparte.empty() ? ErrorDe(errno) : Mueve(l, l.Ruta().filename(), aparte))
        return " Tampoco se puede apartar el registro (" + TextoErrorSistema(ec) +
               "): hasta que se pueda, no se sustituyen esas tablas.";
    return " El registro se ha apartado para que no impida seguir: compruebe esas tablas y, si un cambio "
           "de tablas se interrumpi\xF3, vuelva a hacerlo.";
}

} // namespace

// The clean-up of a change whose new set is whole: the old files set aside
// and what the run built go, then the journal. Throws ErrorTabla, the
// journal kept for the next recovery to finish it, when any of them stays.
void Termina(const LugarDiario& l, const Diario& d)
{
    const Prueba probado(l, d, Probado(d));
    std::error_code primero;
    const auto anota = [&](const std::error_code& ec) {
        if (ec && !primero) primero = ec;
    };
    for (const Traslado& t : d.salen)
        if (EsElMismo(l, t.a, t.id, probado)) anota(QuitaArchivo(l, t.a));
    for (const Reemplazo& r : d.reemplazos)
        if (!r.respaldo.empty() && EsElMismo(l, r.respaldo, r.idRespaldo, probado))
            anota(QuitaArchivo(l, r.respaldo));
    anota(BorraObra(l, d.obra));
    if (primero)
        throw SinLimpiar(
            "Las tablas nuevas de " + RutaMostrable(l.Carpeta()) +
            " ya est\xE1n en su sitio, pero no se ha podido terminar de quitar las anteriores y lo que se "
            "hizo para cambiarlas (" +
            TextoErrorSistema(primero) +
            "): lo que quede se quitar\xE1 la pr\xF3xima vez que se abra la carpeta.");
    Paso("limpia");
    BorraDiario(l);
}

namespace {

// A part that cannot be followed here kept beside the place's journal, as a
// journal of its own (RutaPendiente, never over another): "" or why it
// cannot be, in the system's words.
std::string GuardaPendiente(const LugarDiario& l, const Diario& parte)
{
    const std::string n = NombreLibre(l, l.RutaPendiente().filename().string());
    if (n.empty()) return TextoErrorSistema(errno);
    if (const ResultadoEscritura r = EscribeArchivo(l.Carpeta() / n, TextoDiario(parte), Enlace::Reemplaza);
        !r)
        return TextoErrorSistema(Causa(r));
    return "";
}

// The names of the parts kept beside the place's journal: RutaPendiente and
// its numbered kin. Only a place that reaches other folders leaves any.
// Throws DiarioSinLeer when the folder cannot be read.
std::vector<std::string> Pendientes(const LugarDiario& l)
{
    std::vector<std::string> v;
    if (l.Raices().size() < 2) return v;
    const int fd = Abre(AT_FDCWD, l.Carpeta().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const auto sinLeer = [&](int err) {
        return DiarioSinLeer(l.MensajeSinLeer(l.Carpeta(), TextoErrorSistema(err), false), err);
    };
    if (fd < 0) {
        if (Ausente(errno)) return v;
        throw sinLeer(errno);
    }
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int err = errno;
        ::close(fd);
        throw sinLeer(err);
    }
    const std::string base = l.RutaPendiente().filename().string();
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string n = e->d_name;
        if (n == base || (n.size() > base.size() + 1 && n.compare(0, base.size() + 1, base + "-") == 0 &&
                          n.find_first_not_of("0123456789", base.size() + 1) == std::string::npos))
            v.push_back(n);
    }
    const int err = errno;
    ::closedir(dir);
    if (err) throw sinLeer(err);
    // The oldest first, as they were kept.
    std::sort(v.begin(), v.end(), [](const std::string& a, const std::string& b) {
        return std::pair(a.size(), a) < std::pair(b.size(), b);
    });
    return v;
}

// The parts kept whose folder is the place's again followed, each as its
// journal would have been; the others stay as they are, with their copies.
void RecuperaPendientes(const LugarDiario& lugar)
{
    for (const std::string& n : Pendientes(lugar)) {
        const LugarDiario parte = lugar.ConNombre(n);
        Diario d, perdido;
        size_t hechas = 0;
        try {
            d = LeeResuelto(parte, perdido, &hechas);
        } catch (const DiarioIlegible&) {
            // Named when it was kept; it stays for whoever looks into it,
            // and stops nothing.
            continue;
        }
        if (Entradas(d) == 0 && hechas == 0) continue; // its folder is still not the place's
        ConfirmaDiario(parte);
        if (Entradas(perdido) > 0)
            if (const std::string error = GuardaPendiente(lugar, perdido); !error.empty())
                throw ErrorTabla("No se puede guardar aparte lo que queda de un cambio de tablas "
                                 "interrumpido en " +
                                 RutaMostrable(lugar.Carpeta()) + ": " + error + ".");
        if (d.fase == FaseDiario::Hecho)
            Termina(parte, d);
        else if (fs::path fallida; !Deshaz(parte, d, &fallida))
            throw SinConfirmar(fallida, errno ? errno : EIO);
    }
}

// The places made in this process, whose journals the clean-ups of killed
// writers ask about (DiarioLoNecesita): the latest few, by their journal (a
// program has one or two; a long run of tests, many, long gone).
struct LugaresHechos
{
    std::mutex cerrojo;
    std::deque<LugarDiario> lugares;
};

LugaresHechos& Lugares()
{
    static LugaresHechos l;
    return l;
}

} // namespace

void Registra(const LugarDiario& l)
{
    // From the first place on, the clean-ups of killed writers ask the
    // journals before they remove a temporary.
    static const bool guarda = (InstalaTemporalNecesario(DiarioLoNecesita), true);
    (void)guarda;
    constexpr size_t kMaximo = 16;
    LugaresHechos& r = Lugares();
    const std::lock_guard<std::mutex> g(r.cerrojo);
    std::erase_if(r.lugares, [&](const LugarDiario& o) { return o.Ruta() == l.Ruta(); });
    r.lugares.push_back(l);
    if (r.lugares.size() > kMaximo) r.lugares.pop_front();
}

namespace {

// The place's own journal recovered, when there is one.
Recuperado RecuperaPrincipal(const LugarDiario& lugar, std::string* apartado)
{
    Diario d, perdido;
    try {
        d = LeeResuelto(lugar, perdido);
    } catch (const DiarioIlegible& e) {
        throw DiarioIlegible(e.what() + Aparta(lugar));
    }
    // A journal is followed only as the disk holds it: one put in place
    // whose flush failed could give way to the one before it after a power
    // cut, and what was done by the one would be undone by the other.
    ConfirmaDiario(lugar);
    // What cannot be followed here is named, and kept aside for whoever
    // looks into it; the rest is followed, and the journal goes.
    // Kept before the rest is followed and the journal goes: a part that
    // cannot be kept keeps the journal.
    if (Entradas(perdido) > 0) {
        const std::string m = MensajePerdido(perdido);
        if (const std::string error = GuardaPendiente(lugar, perdido); !error.empty())
            throw ErrorTabla(m + " No se puede guardar aparte lo que queda de ese cambio (" + error +
                             "): se intentar\xE1 de nuevo la pr\xF3xima vez.");
        if (apartado) *apartado = m;
    }
    if (d.fase == FaseDiario::Hecho) {
        Termina(lugar, d);
        return Recuperado::Terminado;
    }
    if (fs::path fallida; !Deshaz(lugar, d, &fallida)) throw SinConfirmar(fallida, errno ? errno : EIO);
    return Recuperado::Deshecho;
}

} // namespace

} // namespace diario

using namespace diario;

LugarDiario::LugarDiario(const fs::path& carpeta, std::string nombre, Forma forma, std::string queNoSeToca,
                         const std::vector<fs::path>& otrasCarpetas)
    : nombre_(std::move(nombre)), queNoSeToca_(std::move(queNoSeToca)), forma_(std::move(forma))
{
    raices_.push_back(CarpetaNormal(carpeta));
    for (const fs::path& c : otrasCarpetas)
        raices_.push_back(CarpetaNormal(c));
    Registra(*this);
}

LugarDiario LugarDiario::ConNombre(std::string nombre) const
{
    LugarDiario l = *this;
    l.nombre_ = std::move(nombre);
    return l;
}

std::optional<Ubicacion> LugarDiario::Ubica(const fs::path& p) const
{
    if (!PasosLimpios(p)) return std::nullopt;
    if (p.is_relative()) return Ubicacion{0, p};
    return UbicaEntre(raices_, p);
}

std::optional<fs::path> LugarDiario::CarpetaDe(const fs::path& p) const
{
    const std::optional<Ubicacion> u = Ubica(p);
    if (!u) return std::nullopt;
    return CarpetaNormal(raices_[u->raiz] / u->rel.parent_path());
}

bool LugarDiario::Acepta(const Diario& d) const
{
    return forma_ && forma_(d, *this);
}

std::string LugarDiario::MensajeIlegible(const std::string& causa) const
{
    return "No se entiende el registro de cambios de la carpeta " + RutaMostrable(Carpeta()) + " (" + causa +
           "): " + queNoSeToca_ + " no se tocan.";
}

std::string LugarDiario::MensajeSinLeer(const fs::path& carpeta, const std::string& causa,
                                        bool registro) const
{
    return std::string(registro ? "No se puede leer el registro de cambios de la carpeta "
                                : "No se puede leer la carpeta ") +
           RutaMostrable(carpeta) + " (" + causa +
           "): lo que quedara a medias de un cambio de tablas interrumpido no se puede terminar ni deshacer "
           "ahora, y " +
           queNoSeToca_ +
           " se quedan como est\xE1n, con las copias de las anteriores; se intentar\xE1 de nuevo la "
           "pr\xF3xima vez que se abra.";
}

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

bool HayDiario(const LugarDiario& lugar)
{
    return Hay(lugar, lugar.Ruta().filename());
}

Diario LeeDiario(const LugarDiario& lugar)
{
    Diario perdido;
    return LeeResuelto(lugar, perdido);
}

Recuperado RecuperaDiario(const LugarDiario& lugar, std::string* apartado)
{
    const Recuperado r = HayDiario(lugar) ? RecuperaPrincipal(lugar, apartado) : Recuperado::Nada;
    RecuperaPendientes(lugar);
    return r;
}

bool DiarioLoNecesita(const fs::path& p)
{
    std::vector<LugarDiario> lugares;
    {
        LugaresHechos& r = Lugares();
        const std::lock_guard<std::mutex> g(r.cerrojo);
        lugares.assign(r.lugares.begin(), r.lugares.end());
    }
    const std::string nombre = p.filename().string();
    for (const LugarDiario& l : lugares) {
        std::vector<std::string> diarios{l.Ruta().filename().string()};
        try {
            const std::vector<std::string> partes = Pendientes(l);
            diarios.insert(diarios.end(), partes.begin(), partes.end());
        } catch (const DiarioSinLeer&) {
            return true;
        }
        for (const std::string& n : diarios) {
            std::string texto, causa;
            int err = 0;
            const LecturaDiario leido = LeeBytes(l.ConNombre(n), texto, causa, err);
            // One that cannot be read could name it; the place's own names
            // only what lies in its folders, a part kept any folder.
            if (leido == LecturaDiario::Fallida && (n != diarios.front() || l.Ubica(p))) return true;
            if (leido != LecturaDiario::Leida) continue;
            const std::optional<Diario> d = Analiza(texto);
            if (!d) continue;
            for (const Reemplazo& r : d->reemplazos)
                if (r.temporal.filename() == nombre ||
                    (!r.respaldo.empty() && r.respaldo.filename() == nombre))
                    return true;
        }
    }
    return false;
}

bool ConfirmaCarpetaDiario(const LugarDiario& lugar)
{
    return SincronizaCarpetaDe(lugar, lugar.Ruta().filename());
}

} // namespace plat
