#pragma once
// A temporary of the program's own, held by its writer until it moves into
// place: opened (or made) without following a symbolic link and without
// waiting on a pipe, closed on exec, and locked, so that no clean-up of
// killed writers (TemporalesHuerfanos.h, which removes only what it can
// lock) takes it while its writer is at work. Every writer holds its
// temporaries through this one unit: the whole-file writes, the journals'
// sets of tables, the exchange's tables written aside and the launcher's
// download.
//
// A lock another holds is a writer of the same name at work, or a clean-up
// about to remove the file: never waited for, a failure. A file system
// without locks (a share mounted without them) holds the file through its
// lock file instead (CerrojoEnArchivo.h), which names this process: the
// clean-ups take it as they would take the lock, so a temporary whose
// writer is at work stays, and one whose writer was killed goes. Where
// even that cannot be made, the file is held unlocked, as before locks.
// Every failure is the system's error number, never a descriptor of -1 taken
// for a file held.
#include "platform/IdentidadArchivo.h"
#include "platform/tablas/CerrojoEnArchivo.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>

namespace plat {

class TemporalRetenido
{
  public:
    TemporalRetenido() = default;
    // Closes the descriptor, and with it the lock; removes nothing.
    ~TemporalRetenido();
    TemporalRetenido(TemporalRetenido&& otro) noexcept;
    TemporalRetenido& operator=(TemporalRetenido&& otro) noexcept;
    TemporalRetenido(const TemporalRetenido&) = delete;
    TemporalRetenido& operator=(const TemporalRetenido&) = delete;

    // Makes `ruta` afresh, open for writing, with `modo` (less the umask):
    // never a name that exists, a link (dangling or not) included. 0 or the
    // system's error, with nothing held.
    int Crea(const std::filesystem::path& ruta, mode_t modo = 0666);

    // Holds the plain file now at `ruta` (or at `nombre` in the folder open
    // as `carpeta`), open for reading: a link at the name is refused, and so
    // is anything but a plain file (a folder EISDIR, a pipe or device
    // EINVAL). When `titular` (a descriptor, or -1) holds that very file
    // already, its lock stands for this hold and none is taken. 0 or the
    // system's error; what was held before is let go only on success.
    int Abre(const std::filesystem::path& ruta, int titular = -1);
    int AbreEn(int carpeta, const std::string& nombre, int titular = -1);

    // The file now at `ruta` held in place of the one held: a writer that
    // wrote its temporary anew through a temporary of its own (a table
    // emptied) holds the file that will move in, not the one it first made.
    // Nothing changes when it is the file held. 0 or the system's error,
    // the file held before still held.
    int Renueva(const std::filesystem::path& ruta);

    int Fd() const { return fd_; }
    bool Retenido() const { return fd_ >= 0; }
    // Closes it now, letting the lock go.
    void Suelta();

  private:
    void Toma(int fd, bool prestado, std::unique_ptr<CerrojoEnArchivo> registro);

    int fd_ = -1;
    // The lock is `titular`'s, who held the file when this one opened it.
    bool prestado_ = false;
    // Where the disk keeps no locks: the file's lock file.
    std::unique_ptr<CerrojoEnArchivo> registro_;
};

// Whether a hold of this process (its own lock, not one borrowed from a
// titular) keeps the file open as `fd`: a lock asked of that file in this
// process, as the table layer asks while it writes a temporary held so, is
// this process's already and goes through.
bool RetenidoEnEsteProceso(int fd);

} // namespace plat
