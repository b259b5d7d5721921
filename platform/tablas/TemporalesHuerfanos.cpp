#include "platform/tablas/TemporalesHuerfanos.h"

#include "platform/Reemplazable.h"
#include "platform/Win1252.h"
#include "platform/tablas/CerrojoEnArchivo.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <signal.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace fs = std::filesystem;

namespace {

constinit Reemplazable<TemporalNecesario> Necesario;

// A temporary's name taken apart: the target it was written for and whether
// it bears the older names only.
struct Temporal
{
    std::string destino;
    bool antiguo = true;
};

// Whether the writer `pid` is gone. A pid no process can have is no writer
// of ours: such a name is left alone.
std::optional<bool> Muerto(std::string_view digitos)
{
    const long long pid = std::strtoll(std::string(digitos).c_str(), nullptr, 10);
    if (pid <= 0 || pid > INT32_MAX) return std::nullopt;
    if (pid == ::getpid()) return true;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// "<target>(<mark><pid>_<n>)+" of dead writers; nothing for any other name.
std::optional<Temporal> Analiza(std::string_view nombre)
{
    Temporal t;
    std::string resto(nombre);
    bool alguno = false;
    while (const std::optional<NombreTemporal> n = AnalizaNombreTemporal(resto, true)) {
        const std::optional<bool> muerto = Muerto(n->pid);
        if (!muerto || !*muerto) return std::nullopt;
        if (!n->antiguo) t.antiguo = false;
        resto = n->destino;
        alguno = true;
    }
    if (!alguno) return std::nullopt;
    t.destino = std::move(resto);
    return t;
}

// Removes `p` unless a writer at work holds it locked (the pid may be
// reused, or be another machine's on a share) or it is no plain file. Where
// the disk keeps no locks, its writer holds its lock file instead, which
// names it (CerrojoEnArchivo.h): one left by a writer no longer at work, or
// none, is taken in its place, and held while the file goes.
bool Borra(const fs::path& p)
{
    const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st
    {
    };
    bool libre = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::optional<CerrojoEnArchivo> registro;
    if (libre && LlamaCerrojo(fd, LOCK_EX | LOCK_NB) != 0) {
        libre = false;
        if (DiscoSinCerrojos(errno)) {
            registro.emplace(p, std::chrono::milliseconds(0));
            libre = registro->Tomado() && !registro->Reservado();
        }
    }
    const bool borrado = libre && ::unlink(p.c_str()) == 0;
    ::close(fd);
    return borrado;
}

// A lock file (`<name>.velmora-cerrojo`) whose holder is no longer at
// work: taken in its place and let go, which removes it. One whose
// temporary stands goes with that temporary, when that goes.
bool BorraCerrojo(const fs::path& p)
{
    const std::string nombre = p.filename().string();
    const fs::path de = p.parent_path() / nombre.substr(0, nombre.size() - kMarcaCerrojo.size());
    std::error_code ec;
    if (DestinoDeTemporal(de) != de && fs::symlink_status(de, ec).type() != fs::file_type::not_found)
        return false;
    CerrojoEnArchivo cerrojo(de, std::chrono::milliseconds(0));
    return cerrojo.Tomado() && !cerrojo.Reservado();
}

bool EsCerrojo(std::string_view nombre)
{
    return nombre.size() > kMarcaCerrojo.size() &&
           nombre.substr(nombre.size() - kMarcaCerrojo.size()) == kMarcaCerrojo;
}

// The temporaries of `dir` that `acepta` takes, and the lock files of
// those of them that are gone; with `cerrojos`, every lock file left there.
template <class Acepta> int BorraEn(const fs::path& dir, Acepta&& acepta, bool cerrojos = false)
{
    std::error_code ec;
    std::vector<fs::path> candidatos, registros;
    for (fs::directory_iterator it(dir, ec), fin; !ec && it != fin; it.increment(ec)) {
        const std::string nombre = it->path().filename().string();
        if (EsCerrojo(nombre)) {
            const std::string_view de =
                std::string_view(nombre).substr(0, nombre.size() - kMarcaCerrojo.size());
            const std::optional<Temporal> t = Analiza(de);
            if (cerrojos || (t && acepta(*t))) registros.push_back(it->path());
        } else if (const std::optional<Temporal> t = Analiza(nombre); t && acepta(*t)) {
            candidatos.push_back(it->path());
        }
    }
    int borrados = 0;
    // A journal not yet followed may need a temporary (the copy aside of an
    // old table is the only one there is), or, unread, may name it.
    for (const fs::path& c : candidatos)
        borrados += !(Necesario && Necesario(c)) && Borra(c) ? 1 : 0;
    for (const fs::path& r : registros)
        (void)BorraCerrojo(r);
    return borrados;
}

} // namespace

fs::path DestinoDeTemporal(const fs::path& p)
{
    std::string nombre = p.filename().string();
    bool alguno = false;
    while (const std::optional<NombreTemporal> n = AnalizaNombreTemporal(nombre)) {
        nombre = n->destino;
        alguno = true;
    }
    return alguno ? p.parent_path() / nombre : p;
}

TemporalNecesario InstalaTemporalNecesario(TemporalNecesario f)
{
    return Necesario.Instala(std::move(f));
}

int BorraTemporalesHuerfanos(const fs::path& destino, Antiguos antiguos)
{
    const std::string propio = destino.filename().string();
    const fs::path dir = destino.parent_path().empty() ? fs::path(".") : destino.parent_path();
    return BorraEn(dir, [&](const Temporal& t) {
        return IgualesSinCasoAscii(t.destino, propio) && (!t.antiguo || antiguos == Antiguos::Si);
    });
}

int BorraTemporalesDeCarpeta(const fs::path& carpeta, const std::vector<std::string>& propios)
{
    return BorraEn(
        carpeta,
        [&](const Temporal& t) {
            return !t.antiguo || std::any_of(propios.begin(), propios.end(), [&](const std::string& p) {
                return IgualesSinCasoAscii(t.destino, p);
            });
        },
        true);
}

} // namespace plat
