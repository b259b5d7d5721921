#pragma once
// A small batch of a work table is written over the file itself, under the
// file's lock and under a record of the bytes it overwrites kept past the
// file's end until the batch is whole. This unit is that record and that
// lock, in one place: what writes the record, what reads it back, what puts
// the old bytes back and what reads the rows as they were, so that the
// writer's format and bound are the reader's.
//
//   previous size (8) | regions (8) | for each: offset (8), length (8), bytes
//   then: length of all that (8) | its FNV-1a sum (8) | mark (8)
//
// A record is followed only on a work table's file (Apertura::Trabajo in
// DbfArchivo.h): a copy of the file, or the same bytes written by anyone
// else, is no batch of that table's.
#include "platform/CerrojoEnArchivo.h"
#include "platform/ErrorTabla.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace plat {

// ---- reads and writes at an offset ----

// Writes all of `datos` at `offset` of the file open as `fd` (`ruta` names
// it to the disk probe of Archivos.h): 0, or the error number of the failure
// itself (EIO for a write the system takes none of).
int EscribeEnArchivo(const std::filesystem::path& ruta, int fd, std::string_view datos, off_t offset);
// Reads up to `n` bytes at `offset` into `datos`; `leidos` says how many
// (fewer only at the end of the file). 0, or the error number.
int LeeEnArchivo(int fd, char* datos, size_t n, off_t offset, size_t& leidos);

// ---- the record ----

struct RegionDeshacer
{
    uint64_t desde = 0;
    std::string bytes;
};

// The file as it was before a batch: its size, and the old bytes of every
// region the batch overwrites.
struct Deshacer
{
    uint64_t tamAnterior = 0;
    std::vector<RegionDeshacer> regiones;
};

// The most a record may hold, its tail included: a batch that would need a
// larger one is written as a whole new file, and a record that claims more
// is none of ours, refused before anything of it is read.
inline constexpr uint64_t kMaximoRegistroDeshacer = (16ull << 20) + 65535;

// The bytes of the record of `d`, to be written past the file's end; none
// when they would exceed kMaximoRegistroDeshacer.
std::optional<std::string> RegistroDeshacer(const Deshacer& d);

// The record the file open as `fd` (of `tam` bytes) ends in; none when it
// ends in none, or in one that does not check out.
std::optional<Deshacer> LeeDeshacer(int fd, uint64_t tam);

// `datos`, the bytes of a file from `desde` on, with the old bytes of `d`
// over them: the file as it was before the batch.
void Parchea(char* datos, size_t n, uint64_t desde, const Deshacer& d);

// Puts the old bytes of `d` back into the file open as `fd` and cuts the
// record off: 0, or the error number of the step that failed, the record
// then still whole at the end.
int AplicaDeshacer(int fd, const std::filesystem::path& ruta, const Deshacer& d);

// ---- the lock ----

// The exclusive lock of one table's file held for a command, through open
// files of its own: the file at the name when it was reserved, and each
// file a write of the table has put at the name since; or, where the disk
// keeps no locks, the table's lock file. Let go, and the file forgotten,
// once no reservation needs it.
struct CerrojoReservado;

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
// written) but reads the rows through its record, and a writer writes
// nothing in place, but a whole new file renamed over the old one, under
// the table's lock file (TablaEnSuNombre). `ruta`, the file's name, is the
// folder the user is told once keeps no locks (AvisaSinCerrojos).
//
// A file this process holds for a command (ReservaTablas.h) is not locked
// again: every lock asked of it, through whatever open file, is held
// already, and goes through without being taken or let go.
class CerrojoTabla
{
  public:
    CerrojoTabla(int fd, bool exclusivo, const std::filesystem::path& ruta = {});
    ~CerrojoTabla() { Suelta(); }
    CerrojoTabla(const CerrojoTabla&) = delete;
    CerrojoTabla& operator=(const CerrojoTabla&) = delete;
    // Held, until Suelta: no other open file of the table holds it.
    bool Tomado() const { return fd_ >= 0; }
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
    int fd_;
    bool ocupado_ = false;
    bool reservado_ = false;
};

// The file at a table's name, held: what the name is seen before anything
// opens it (a pipe or a device is never opened), the file opened for
// reading, its lock taken with the bounded wait, and found still at the
// name once taken: a whole new file another program put there meanwhile is
// the table then, and is taken in its turn. Nothing is held when nothing
// stands at the name, what stands there is no plain file or it cannot be
// opened; Ocupado when another holder kept it for the whole wait (or the
// name kept changing). A file system that keeps no locks holds the
// table's lock file instead (CerrojoEnArchivo.h), for an exclusive hold:
// every writer of a table takes it there, and writes only whole new files,
// so the file at the name, opened once it is held, stays until it is let
// go; a shared hold holds nothing there, but the file at the name is open
// all the same (Fd), for its rows. Closing the file lets its lock go: no
// call of its own for that.
class TablaEnSuNombre
{
  public:
    TablaEnSuNombre(const std::filesystem::path& dbf, bool exclusivo);
    ~TablaEnSuNombre() { Suelta(); }
    TablaEnSuNombre(const TablaEnSuNombre&) = delete;
    TablaEnSuNombre& operator=(const TablaEnSuNombre&) = delete;
    bool NoEsArchivo() const { return noEsArchivo_; }
    bool Ocupado() const { return ocupado_; }
    // The file at the name, open for reading; -1 when there is none.
    int Fd() const { return fd_; }
    // Held, by this object or by a command's reservation of the file.
    bool Tomado() const { return (cerrojo_ && cerrojo_->Tomado()) || (archivo_ && archivo_->Tomado()); }
    bool Reservado() const
    {
        return (cerrojo_ && cerrojo_->Reservado()) || (archivo_ && archivo_->Reservado());
    }
    // Still held as it was taken: a lock file no one else took meanwhile
    // for one left behind (a holder stopped for longer than such a lock
    // is trusted, kVejezCerrojoAjeno), so that a new file written under
    // it may take the name.
    bool SigueTomado() const { return !archivo_ || archivo_->SigueSiendoSuyo(); }
    // The hold handed to a command's reservation, which keeps it until it
    // goes: the open file with its lock, or the table's lock file; none
    // when nothing is held, or a reservation of this process holds it.
    std::shared_ptr<CerrojoReservado> Reserva();

  private:
    void Suelta();
    int fd_ = -1;
    bool noEsArchivo_ = false;
    bool ocupado_ = false;
    std::optional<CerrojoTabla> cerrojo_; // let go before its file is closed
    std::unique_ptr<CerrojoEnArchivo> archivo_;
};

// ---- files held for a command (ReservaTablas.h) ----

// The hold of the file open as `fd`, whose exclusive lock the caller has
// just taken and hands over with `fd`; or, when this process holds that
// file already, that hold (and `fd` is closed).
std::shared_ptr<CerrojoReservado> ReservaCerrojo(int fd);
// Whether the file open as `fd` is held for a command in this process.
bool ArchivoReservado(int fd);
// A write is about to put the file open as `nuevo` at the name of the held
// file open as `viejo`: the hold takes the new file too (a duplicate of
// `nuevo`, whose open file holds its exclusive lock already), so that no
// one else takes the table between the rename and the command's end.
void SigueReserva(int viejo, int nuevo);

// A work table's file open as `fd`, as a reader finds it under its lock (a
// shared one, or an exclusive one to undo or to write): its state taken once
// the lock is held, since a batch another program was writing meanwhile may
// have made it grow, and the record of a batch left half-written. With
// `deshace`, and the lock held, that batch is undone on the disk when the
// disk takes it; otherwise (or when it does not) the record stays and the
// rows are read as it says.
class LecturaTrabajo
{
  public:
    // `tamSinRegistro`: a size at which the file holds no record, as a writer
    // that knows the rows on disk can tell (a batch only adds rows to the
    // file, and a record lies past them all), so the tail need not be read.
    LecturaTrabajo(int fd, const std::filesystem::path& ruta, bool deshace,
                   std::optional<uint64_t> tamSinRegistro = std::nullopt);
    LecturaTrabajo(const LecturaTrabajo&) = delete;
    LecturaTrabajo& operator=(const LecturaTrabajo&) = delete;

    // The lock is held: no batch is written meanwhile.
    bool Tomado() const { return cerrojo_.Tomado(); }
    // The lock stayed with another holder: nothing was read or changed.
    bool Ocupado() const { return cerrojo_.Ocupado(); }
    // The file could not be examined: the error number.
    int ErrorEstado() const { return errorEstado_; }
    const struct stat& Estado() const { return st_; }
    // A record still at the end of the file: the rows are to be read through it.
    const Deshacer* Pendiente() const { return pendiente_ ? &*pendiente_ : nullptr; }
    // Why a record could not be undone on the disk (0 when it was, or none was asked).
    int ErrorDeshacer() const { return errorDeshacer_; }
    void Suelta() { cerrojo_.Suelta(); }
    // As CerrojoTabla::Entrega.
    void Entrega() { cerrojo_.Entrega(); }

  private:
    CerrojoTabla cerrojo_;
    struct stat st_
    {
    };
    int errorEstado_ = 0;
    std::optional<Deshacer> pendiente_;
    int errorDeshacer_ = 0;
};

} // namespace plat
