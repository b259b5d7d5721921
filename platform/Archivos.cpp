#include "platform/Archivos.h"

#include "platform/ErrorSistema.h"
#include "platform/Memoria.h"
#include "platform/Reemplazable.h"
#include "platform/Win1252.h"
#include "platform/tablas/ErrorTabla.h"
#include "platform/tablas/TemporalesHuerfanos.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat {
namespace {

fs::path& DirProgramaRef()
{
    static fs::path dir = fs::current_path();
    return dir;
}

std::string Plegado(std::string_view s)
{
    // Names on disk are UTF-8 (or an older system's one-byte code page), a
    // name the programs ask for is Windows-1252: both fold as a window shows
    // them, so "ÑOÑO" finds "ñoño" and a name typed in a window its file.
    return MayusculasCp1252(RutaMostrable(s));
}

// A path as a message names it, a temporary by the file it is written for.
std::string DestinoMostrable(const fs::path& p)
{
    return RutaMostrable(DestinoDeTemporal(p));
}

// The folder a file is written in, as a message names it: a bare name's is
// the current folder, said in full.
std::string CarpetaMostrable(const fs::path& archivo)
{
    std::error_code ec;
    const fs::path absoluta = fs::absolute(archivo, ec);
    return DestinoMostrable((ec ? archivo : absoluta).parent_path());
}

// All of `n` bytes written; false (errno set) when the disk took no more.
bool EscribeTodo(int fd, const char* p, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (w == 0) errno = EIO;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

} // namespace

void FijaDirPrograma(const fs::path& dir)
{
    DirProgramaRef() = dir;
}
const fs::path& DirPrograma()
{
    return DirProgramaRef();
}

fs::path CarpetaIntercambio()
{
    if (const char* q = std::getenv("QTEMP"); q && *q) return fs::path(q);
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / "QTEMP";
}

namespace {

int ListaNombres(const fs::path& carpeta, std::vector<std::string>& nombres)
{
    std::error_code ec;
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec))
        nombres.push_back(it->path().filename().string());
    return ec ? ec.value() : 0;
}

int EstadoDelSistema(const fs::path& p, Enlaces enlaces, struct stat& st)
{
    const int r = enlaces == Enlaces::Sigue ? ::stat(p.c_str(), &st) : ::lstat(p.c_str(), &st);
    return r == 0 ? 0 : errno;
}

int AbreCarpetaDelSistema(const fs::path& carpeta)
{
    const int fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd >= 0 ? fd : -errno;
}

int BorraDelSistema(const fs::path& p)
{
    std::error_code ec;
    fs::remove(p, ec);
    return ec.value();
}

constinit Reemplazable<LlamadaListado, &ListaNombres> Listado;
constinit Reemplazable<LlamadaEstado, &EstadoDelSistema> Estado;
constinit Reemplazable<LlamadaAbreCarpeta, &AbreCarpetaDelSistema> Apertura;
constinit Reemplazable<LlamadaBorraArchivo, &BorraDelSistema> Borrado;

std::string Mostrable(const fs::path& p)
{
    return RutaMostrable(p.empty() ? fs::path(".") : p);
}

// No entry there, or no folder on the way to it: an answer, not a failure.
bool Falta(int err)
{
    return err == ENOENT || err == ENOTDIR;
}

} // namespace

LlamadaListado InstalaLlamadaListado(LlamadaListado f)
{
    return Listado.Instala(std::move(f));
}

LlamadaEstado InstalaLlamadaEstado(LlamadaEstado f)
{
    return Estado.Instala(std::move(f));
}

LlamadaAbreCarpeta InstalaLlamadaAbreCarpeta(LlamadaAbreCarpeta f)
{
    return Apertura.Instala(std::move(f));
}

LlamadaBorraArchivo InstalaLlamadaBorraArchivo(LlamadaBorraArchivo f)
{
    return Borrado.Instala(std::move(f));
}

std::string TextoNoSeVe(const fs::path& p, int err)
{
    return "No se puede comprobar " + Mostrable(p) + ": " + TextoErrorSistema(err) + ".";
}

void NoSeVe(const fs::path& p, int err)
{
    throw ErrorTabla(TextoNoSeVe(p, err));
}

std::string TextoNoSeLeeCarpeta(const fs::path& dir, int err)
{
    return "No se puede leer la carpeta " + Mostrable(dir) + ": " + TextoErrorSistema(err) + ".";
}

Mirada Mira(const fs::path& p, Enlaces enlaces)
{
    Mirada m;
    struct stat st
    {
    };
    if (const int err = Estado(p.empty() ? fs::path(".") : p, enlaces, st); err != 0) {
        // A name longer than any entry's stands for none.
        if (!Falta(err) && err != ENAMETOOLONG && !(enlaces == Enlaces::Sigue && err == ELOOP)) m.error = err;
        return m;
    }
    m.enlace = S_ISLNK(st.st_mode);
    m.carpeta = S_ISDIR(st.st_mode);
    m.presencia = S_ISREG(st.st_mode) ? Presencia::Archivo : Presencia::NoArchivo;
    return m;
}

int EstadoEn(const fs::path& p, struct stat& st, Enlaces enlaces)
{
    return Estado(p.empty() ? fs::path(".") : p, enlaces, st);
}

Presencia PresenciaEn(const fs::path& p)
{
    const Mirada m = Mira(p);
    if (!m) NoSeVe(p, m.error);
    return m.presencia;
}

bool ExisteArchivo(const fs::path& p)
{
    return PresenciaEn(p) == Presencia::Archivo;
}

bool EsCarpeta(const fs::path& p)
{
    const Mirada m = Mira(p);
    if (!m) NoSeVe(p, m.error);
    return m.carpeta;
}

bool MismaCarpeta(const fs::path& a, const fs::path& b)
{
    if (a.empty() || b.empty()) return false;
    struct stat sa
    {
    }, sb{};
    const int ea = Estado(a, Enlaces::Sigue, sa);
    const int eb = Estado(b, Enlaces::Sigue, sb);
    if (ea != 0 && !Falta(ea)) NoSeVe(a, ea);
    if (eb != 0 && !Falta(eb)) NoSeVe(b, eb);
    if (ea == 0 && eb == 0) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return a.lexically_normal() == b.lexically_normal();
}

int LeeCarpeta(const fs::path& dir, std::vector<std::string>& nombres)
{
    nombres.clear();
    const int err = Listado(dir.empty() ? fs::path(".") : dir, nombres);
    if (err != 0) nombres.clear();
    return err;
}

std::vector<std::string> NombresEnCarpeta(const fs::path& dir)
{
    std::vector<std::string> nombres;
    if (const int err = LeeCarpeta(dir, nombres); err != 0 && !Falta(err))
        throw ErrorTabla(TextoNoSeLeeCarpeta(dir, err));
    return nombres;
}

int AbreCarpeta(const fs::path& dir)
{
    const int r = Apertura(dir);
    if (r >= 0) return r;
    errno = -r;
    return -1;
}

fs::path BuscaEnCarpeta(const fs::path& dir, std::string_view nombre)
{
    fs::path exacto = dir / std::string(nombre);
    // The entry itself, whatever it is (a link that leads nowhere included).
    struct stat st
    {
    };
    const int err = Estado(exacto, Enlaces::SinSeguir, st);
    if (err == 0) return exacto;
    // No entry of that very name (a name too long for any entry), or no
    // folder there: the folder's names say the rest. A failure of the look
    // itself is none of these: whoever asked would take the name for
    // missing, and write a second table beside the one that is there.
    if (!Falta(err) && err != ENAMETOOLONG) throw ErrorTabla(TextoNoSeLeeCarpeta(dir, err));
    std::vector<std::string> nombres;
    if (const int e = LeeCarpeta(dir, nombres); e != 0) {
        if (Falta(e)) return exacto;
        throw ErrorTabla(TextoNoSeLeeCarpeta(dir, e));
    }
    const std::string buscado = Plegado(nombre);
    for (const std::string& n : nombres)
        if (Plegado(n) == buscado) return dir / n;
    return exacto;
}

fs::path ResuelveRuta(std::string_view ruta)
{
    return ResuelveRuta(ruta, DirPrograma());
}

fs::path ResuelveRuta(std::string_view ruta, const fs::path& base)
{
    std::string r(ruta);
    for (char& c : r)
        if (c == '\\') c = '/';
    // A drive letter means "the current drive": drop it.
    if (r.size() >= 2 && r[1] == ':' && std::isalpha(static_cast<unsigned char>(r[0]))) r.erase(0, 2);

    fs::path actual;
    size_t pos = 0;
    if (!r.empty() && r[0] == '/') {
        // "\QTEMP" and "C:\QTEMP" are the exchange folder.
        size_t fin = r.find('/', 1);
        std::string primero = r.substr(1, fin == std::string::npos ? std::string::npos : fin - 1);
        if (IgualesSinCaso(primero, "QTEMP")) {
            actual = CarpetaIntercambio();
            pos = fin == std::string::npos ? r.size() : fin + 1;
        } else {
            actual = "/";
            pos = 1;
        }
    } else {
        actual = base;
    }
    while (pos < r.size()) {
        size_t fin = r.find('/', pos);
        std::string parte = r.substr(pos, fin == std::string::npos ? std::string::npos : fin - pos);
        pos = fin == std::string::npos ? r.size() : fin + 1;
        if (parte.empty() || parte == ".") continue;
        if (parte == "..") {
            actual = actual.parent_path();
            continue;
        }
        actual = BuscaEnCarpeta(actual, parte);
    }
    return actual;
}

std::string TextoNoEsArchivo(const fs::path& p)
{
    struct stat st
    {
    };
    if (Estado(p, Enlaces::Sigue, st) != 0) return "no es un archivo";
    if (S_ISDIR(st.st_mode)) return "no es un archivo, sino una carpeta";
    if (S_ISFIFO(st.st_mode))
        return "no es un archivo, sino una tuber\xED"
               "a";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "no es un archivo, sino un dispositivo";
    if (S_ISSOCK(st.st_mode)) return "no es un archivo, sino un socket";
    return "no es un archivo";
}

bool BorraArchivo(const fs::path& p)
{
    // Gone when the removal found nothing there; an error is never gone.
    const int err = Borrado(p);
    errno = err;
    return err == 0;
}

bool BorraCarpetaVacia(const fs::path& p)
{
    return ::rmdir(p.c_str()) == 0 || errno == ENOENT;
}

bool SincronizaCarpeta(const fs::path& dir)
{
    const fs::path d = dir.empty() ? fs::path(".") : dir;
    const int fd = ::open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = SincronizaCarpeta(fd, d);
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}

bool SincronizaCarpeta(int fd, const fs::path& dir)
{
    return SondaPermite(PasoDisco::Sincronizacion, dir) && ::fsync(fd) == 0;
}

fs::path DestinoDeEscritura(const fs::path& p)
{
    fs::path actual = p;
    std::error_code ec;
    // As many links as the system itself follows; a loop leaves the name given.
    for (int i = 0; i < 40; ++i) {
        if (!fs::is_symlink(actual, ec)) return actual;
        const fs::path objetivo = fs::read_symlink(actual, ec);
        if (ec) return p;
        actual = objetivo.is_absolute() ? objetivo : actual.parent_path() / objetivo;
    }
    return p;
}

namespace {
constinit plat::Reemplazable<SondaDisco> Sonda;
} // namespace

SondaDisco InstalaSondaDisco(SondaDisco s)
{
    return Sonda.Instala(std::move(s));
}

bool SondaPermite(PasoDisco paso, const fs::path& archivo)
{
    if (!Sonda) return true;
    const int antes = errno;
    errno = 0;
    if (Sonda(paso, archivo)) {
        errno = antes;
        return true;
    }
    if (errno == 0) errno = ENOSPC;
    return false;
}

namespace {

ResultadoEscritura Falla(FinEscritura fin, int err, std::string texto)
{
    ResultadoEscritura r;
    r.fin = fin;
    r.errnum = err;
    r.error = std::move(texto);
    return r;
}

} // namespace

EscrituraAparte::EscrituraAparte(const fs::path& destino, Enlace enlace, bool duradero)
    : real_(enlace == Enlace::Sigue ? DestinoDeEscritura(destino) : destino), duradero_(duradero)
{
}

EscrituraAparte::~EscrituraAparte()
{
    retenido_.Suelta();
    if (!temporal_.empty() && !colocado_) {
        std::error_code ec;
        fs::remove(temporal_, ec);
    }
}

ResultadoEscritura EscrituraAparte::Abre()
{
    struct stat anterior
    {
    };
    // A link still here is one to replace: nothing of its target counts, but
    // for what it is. A link to what is no file (a device, a pipe, a folder)
    // is no file of anyone's that a write may take the place of.
    const bool hay = ::lstat(real_.c_str(), &anterior) == 0;
    const bool enlace = hay && S_ISLNK(anterior.st_mode);
    const bool existe = hay && !enlace;
    if (existe && !S_ISREG(anterior.st_mode))
        return Falla(FinEscritura::NoEscrito, EISDIR, DestinoMostrable(real_) + " no es un archivo");
    if (struct stat destino{}; enlace && ::stat(real_.c_str(), &destino) == 0 && !S_ISREG(destino.st_mode))
        return Falla(FinEscritura::NoEscrito, EISDIR,
                     DestinoMostrable(real_) + " " + TextoNoEsArchivo(real_));
    // A read-only file stays as it is: the rename would replace it whatever
    // its mode, since only the folder's permissions count for that.
    if (existe && ((anterior.st_mode & 0222) == 0 || ::access(real_.c_str(), W_OK) != 0)) {
        ResultadoEscritura r =
            Falla(FinEscritura::NoEscrito, EACCES, DestinoMostrable(real_) + " es de solo lectura");
        r.soloLectura = true;
        return r;
    }
    // What earlier writes of this file left when they were killed midway.
    (void)BorraTemporalesHuerfanos(real_);
    temporal_ = NombreTemporalJunto(real_);
    const auto noSeCrea = [&](int err) {
        temporal_.clear();
        return Falla(FinEscritura::NoEscrito, err,
                     "no se puede crear un archivo en la carpeta " + CarpetaMostrable(real_) + " (" +
                         TextoErrorSistema(err) + ")");
    };
    // Held until the rename, so another writer's clean-up leaves it alone.
    // A file whose mode is given is its owner's alone until it is whole.
    if (const int err = retenido_.Crea(temporal_, modo_ ? 0600 : 0666)) return noSeCrea(err);
    const int fd = retenido_.Fd();
    if (existe) {
        // The new file takes the old one's place with its owner, group and
        // mode: in a shared folder the others keep what they could do. Not
        // every process may give a file away; its group, maybe.
        if (anterior.st_uid != ::geteuid() || anterior.st_gid != ::getegid())
            if (::fchown(fd, anterior.st_uid, anterior.st_gid) != 0)
                (void)::fchown(fd, static_cast<uid_t>(-1), anterior.st_gid);
        // After the owner: changing it clears the set-id bits. Left alone
        // when the new file already has it: a needless change of the inode
        // makes the flush that follows wait for the file system's journal.
        struct stat nuevo
        {
        };
        if (!modo_ && (::fstat(fd, &nuevo) != 0 || (nuevo.st_mode & 07777) != (anterior.st_mode & 07777)))
            (void)::fchmod(fd, anterior.st_mode & 07777);
    }
    return {};
}

bool EscrituraAparte::Escribe(std::string_view datos)
{
    if (!retenido_.Retenido() || errorEscritura_ != 0) return false;
    if (!SondaPermite(PasoDisco::Escritura, temporal_) ||
        !EscribeTodo(retenido_.Fd(), datos.data(), datos.size())) {
        errorEscritura_ = errno ? errno : EIO;
        return false;
    }
    return true;
}

ResultadoEscritura EscrituraAparte::Confirma()
{
    if (!retenido_.Retenido())
        return Falla(FinEscritura::NoEscrito, EBADF, "no se ha podido escribir " + DestinoMostrable(real_));
    const int fd = retenido_.Fd();
    int err = errorEscritura_;
    if (err == 0 && modo_ && ::fchmod(fd, *modo_) != 0) err = errno;
    if (err == 0 && duradero_ && (!SondaPermite(PasoDisco::Sincronizacion, temporal_) || ::fsync(fd) != 0))
        err = errno ? errno : EIO;
    if (err == 0 && !SondaPermite(PasoDisco::Renombrado, real_)) err = errno;
    if (err == 0 && ::rename(temporal_.c_str(), real_.c_str()) != 0) err = errno;
    if (err != 0) {
        retenido_.Suelta();
        return Falla(FinEscritura::NoEscrito, err,
                     "error al escribir " + DestinoMostrable(real_) + " (" + TextoErrorSistema(err) + ")");
    }
    colocado_ = true;
    retenido_.Suelta();
    // The rename is on disk only once the folder is: without this a power
    // cut right after a save may bring back the old file, or none. Said, not
    // hidden: the new file is in place, but not yet safe.
    if (duradero_ && !SincronizaCarpeta(real_.parent_path())) {
        err = errno ? errno : EIO;
        return Falla(FinEscritura::SinConfirmar, err,
                     "se ha escrito " + DestinoMostrable(real_) +
                         ", pero no se ha podido asegurar en el disco la carpeta (" + TextoErrorSistema(err) +
                         ")");
    }
    return {};
}

ResultadoEscritura EscribeArchivo(const fs::path& destino, std::string_view datos, Enlace enlace,
                                  bool duradero)
{
    EscrituraAparte e(destino, enlace, duradero);
    if (ResultadoEscritura r = e.Abre(); !r) return r;
    e.Escribe(datos);
    return e.Confirma();
}

bool EscribeArchivoAtomico(const fs::path& destino, std::string_view datos, Enlace enlace, std::string* error,
                           bool duradero)
{
    const ResultadoEscritura r = EscribeArchivo(destino, datos, enlace, duradero);
    if (!r && error) *error = r.error;
    if (!r) errno = r.errnum;
    return static_cast<bool>(r);
}

bool LeeArchivo(const fs::path& origen, std::string& datos)
{
    const int fd = ::open(origen.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Straight into a string of the file's size (one byte more, so that the
    // end shows without growing it): no buffer between and no copies as it
    // grows, each of which touches memory of its own.
    struct stat st;
    size_t tam = 65536;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0)
        tam = static_cast<size_t>(st.st_size) + 1;
    datos.reserve(tam);
    AnticipaEscritura(datos.data(), tam);
    datos.resize(tam);
    size_t n = 0;
    bool ok = true;
    for (;;) {
        if (n == datos.size()) datos.resize(2 * n); // the file grew while being read
        const ssize_t r = ::read(fd, datos.data() + n, datos.size() - n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            ok = r == 0;
            break;
        }
        n += static_cast<size_t>(r);
    }
    ::close(fd);
    datos.resize(ok ? n : 0);
    return ok;
}

Lectura LeeArchivoAcotado(const fs::path& origen, std::string& datos, std::uintmax_t maximo, Enlace enlace,
                          std::string* error)
{
    datos.clear();
    const auto falla = [&](std::string que) {
        if (error)
            *error = "El archivo " + DestinoMostrable(origen) + " no se puede leer: " + std::move(que) + ".";
        return Lectura::Ilegible;
    };
    // Not blocking: a pipe at the name would wait for a writer before its
    // type could be seen.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (enlace == Enlace::Reemplaza ? O_NOFOLLOW : 0);
    const int fd = ::open(origen.c_str(), flags);
    if (fd < 0) {
        const int err = errno;
        if (enlace == Enlace::Reemplaza && err == ELOOP) return falla("es un enlace simb\xF3lico");
        if (err == ENOENT || err == ENOTDIR) return Lectura::NoExiste;
        return falla(TextoErrorSistema(err));
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        ::close(fd);
        return falla("no es un archivo");
    }
    if (static_cast<std::uintmax_t>(st.st_size) > maximo) {
        ::close(fd);
        return falla("es demasiado grande (" + std::to_string(st.st_size) + " bytes; como mucho " +
                     std::to_string(maximo) + ")");
    }
    // One byte past the size tells a file that grew while being read.
    const size_t tam = static_cast<size_t>(st.st_size);
    datos.resize(tam + 1);
    size_t n = 0;
    int err = 0;
    while (n < datos.size()) {
        const ssize_t r = ::read(fd, datos.data() + n, datos.size() - n);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) err = errno;
        if (r <= 0) break;
        n += static_cast<size_t>(r);
    }
    ::close(fd);
    datos.resize(n);
    if (err != 0) {
        datos.clear();
        return falla(TextoErrorSistema(err));
    }
    // Another program writing it meanwhile: what was read is no version the
    // file ever had whole.
    if (n != tam) {
        datos.clear();
        return falla("cambi\xF3 de tama\xF1o mientras se le\xED"
                     "a");
    }
    return Lectura::Leido;
}

int CopiarArchivo(const std::string& destino, const std::string& origen, plat::Enlace enlace)
{
    // Block by block: a copy holds no more than a block of any file in memory.
    // Not blocking: a pipe at the name would wait for a writer, and is no
    // file to copy.
    const int fd = ::open(origen.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat fuente
    {
    };
    if (const int err = ::fstat(fd, &fuente) != 0  ? errno
                        : S_ISDIR(fuente.st_mode)  ? EISDIR
                        : !S_ISREG(fuente.st_mode) ? EINVAL
                                                   : 0) {
        ::close(fd);
        errno = err;
        return 0;
    }
    plat::EscrituraAparte e(destino, enlace);
    plat::ResultadoEscritura r = e.Abre();
    if (r) {
        // A small file gets a block of its size (one byte more, so that the
        // first read takes it whole), left unfilled: the reads write what is
        // used. Clearing a whole megabyte cost the start's copies of small
        // tables more than the copying did.
        constexpr std::uintmax_t kBloqueMinimo = 4096, kBloqueMaximo = 1 << 20;
        const std::uintmax_t tam =
            fuente.st_size >= 0 ? static_cast<std::uintmax_t>(fuente.st_size) + 1 : kBloqueMaximo;
        const size_t largo = static_cast<size_t>(std::clamp(tam, kBloqueMinimo, kBloqueMaximo));
        const std::unique_ptr<char[]> bloque = std::make_unique_for_overwrite<char[]>(largo);
        for (;;) {
            const ssize_t n = ::read(fd, bloque.get(), largo);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                const int err = errno;
                ::close(fd);
                errno = err;
                return 0;
            }
            if (n == 0 || !e.Escribe(std::string_view(bloque.get(), static_cast<size_t>(n)))) break;
        }
        r = e.Confirma();
    }
    ::close(fd);
    if (!r) errno = r.errnum;
    return r ? 1 : 0;
}

} // namespace plat
