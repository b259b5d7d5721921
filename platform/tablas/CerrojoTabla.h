#pragma once
// The advisory lock of a table's open file, waited for with a bound: a
// holder that is stopped or hung must not freeze the program.
#include "platform/tablas/ErrorTabla.h"

#include <chrono>
#include <filesystem>
#include <memory>

namespace plat {

class CerrojoEnArchivo; // CerrojoEnArchivo.h

// How long a work table's open, copy, batch or undo waits for a lock another
// program (or another open file of this one) holds before it gives up,
// changing nothing: a holder that is stopped or hung must not freeze the
// program. While it waits the windows stay painted (plat::BombeaEspera).
std::chrono::milliseconds EsperaMaximaCerrojo();
// Sets it; returns the one it replaces.
std::chrono::milliseconds FijaEsperaMaximaCerrojo(std::chrono::milliseconds espera);

// The advisory lock of a work table's open file: exclusive while a batch or
// a row is written in place or a batch is undone, shared while the rows are
// read, so no reader takes a batch still being written for one left
// half-written. Closing the file lets go too.
//
// Only a lock held excludes anyone. Where the file system keeps none, a
// reader never undoes a batch (it may be another program's, still being
// written) but reads the rows through its record, and a work table's writer
// writes nothing in place, but a whole new file renamed over the old one,
// under the table's lock file (TablaEnSuNombre.h). A row of the program's
// own table, which no reader takes half-written (its bytes go before the
// count that shows it), is written in place there under the table's lock
// file, which `archivo` asks for: held by this object, or by a command's
// reservation of this process. `ruta`, the file's name, is the folder the
// user is told once keeps no locks (AvisaSinCerrojos), and the table whose
// lock file is taken.
//
// A file this process holds for a command (ReservaTablas.h) is not locked
// again: every lock asked of it, through whatever open file, is held
// already, and goes through without being taken or let go.
class CerrojoTabla
{
  public:
    enum class SinCerrojos { Nada, Archivo };
    CerrojoTabla(int fd, bool exclusivo, const std::filesystem::path& ruta = {},
                 SinCerrojos archivo = SinCerrojos::Nada);
    ~CerrojoTabla();
    CerrojoTabla(const CerrojoTabla&) = delete;
    CerrojoTabla& operator=(const CerrojoTabla&) = delete;
    // Held, until Suelta: no other open file of the table holds it.
    bool Tomado() const { return fd_ >= 0 || archivo_; }
    // Another holder kept the lock for the whole wait: not taken. Neither
    // this nor Tomado: the file system keeps no locks.
    bool Ocupado() const { return ocupado_; }
    // Held by a command's reservation of the file, not by this object.
    bool Reservado() const { return reservado_; }
    void Suelta();
    // The lock stays with its open file, now another's to let go (a
    // reservation's); this object forgets it.
    void Entrega() { fd_ = -1; }

  private:
    void TomaArchivo(const std::filesystem::path& ruta);

    int fd_;
    bool ocupado_ = false;
    bool reservado_ = false;
    // The table's lock file, where the disk keeps no locks.
    std::unique_ptr<CerrojoEnArchivo> archivo_;
};

} // namespace plat
