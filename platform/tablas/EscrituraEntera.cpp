#include "platform/tablas/EscrituraEntera.h"

#include "platform/IdentidadArchivo.h"
#include "platform/tablas/ArchivosReservados.h"

#include <cerrno>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <utility>

namespace plat {

namespace {

// The files this process put another in the place of through the door,
// each as it stood once replaced (device, inode and the change time the
// replacement gave it; no other file has all three while one of them is
// open). The latest few thousand are kept.
class SustituidosAqui
{
  public:
    static void Anota(int fd)
    {
        struct stat st
        {
        };
        if (fd < 0 || ::fstat(fd, &st) != 0) return;
        Uno& u = Unico();
        const std::lock_guard<std::mutex> l(u.m);
        if (!u.archivos.insert(Clave(st)).second) return;
        u.orden.push_back(Clave(st));
        if (u.orden.size() > 4096) {
            u.archivos.erase(u.orden.front());
            u.orden.pop_front();
        }
    }
    static bool Es(const struct stat& st)
    {
        Uno& u = Unico();
        const std::lock_guard<std::mutex> l(u.m);
        return u.archivos.count(Clave(st)) > 0;
    }

  private:
    // A file, and the moment it last changed: an inode freed and given to
    // another file since is no file this program replaced.
    using ClaveSustituido = std::pair<IdentidadArchivo, int64_t>;
    struct Uno
    {
        std::mutex m;
        std::set<ClaveSustituido> archivos;
        std::deque<ClaveSustituido> orden;
    };
    static Uno& Unico()
    {
        static Uno u;
        return u;
    }
    static ClaveSustituido Clave(const struct stat& st)
    {
        return {IdentidadDeEstado(st),
                static_cast<int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec};
    }
};

} // namespace

ResultadoEscritura TablaRetenida::Escribe(std::string_view datos, bool duradero)
{
    EscrituraAparte e(ruta_, Enlace::Reemplaza, duradero);
    if (ResultadoEscritura r = e.Abre(); !r) return r;
    e.Escribe(datos);
    // The command's hold passes to the new file before it takes the name.
    if (tabla_.Reservado()) SigueReserva(Fd(), e.FdTemporal());
    // A lock file taken meanwhile for one left behind (its holder stopped
    // for longer than such a lock is trusted) holds nothing.
    if (!tabla_.SigueTomado()) {
        perdida_ = true;
        return ResultadoEscritura{FinEscritura::NoEscrito, TextoCerrojoOcupado(), EWOULDBLOCK};
    }
    ResultadoEscritura r = e.Confirma();
    if (r.EnSuSitio()) SustituidosAqui::Anota(Fd());
    return r;
}

void TablaRetenida::Falla(const std::string& que, const ResultadoEscritura& r) const
{
    if (perdida_) throw ErrorTablaRetenida::Dicha(TextoDeTabla(NombreDeTabla(ruta_), que + r.error));
    throw ErrorTabla::DeTabla(NombreDeTabla(ruta_), que + r.error);
}

bool SustituidoAqui(const struct stat& st)
{
    return SustituidosAqui::Es(st);
}

} // namespace plat
