#pragma once
// The tables a command is about to write, held for it before it changes
// anything: a command that writes several tables (a delete that rewrites
// others' rows first, a set of tables replaced together) stops at the first
// table another program keeps, while nothing has changed yet.
#include <filesystem>
#include <memory>
#include <vector>

namespace plat {

struct CerrojoReservado; // ArchivosReservados.h

// The tables a command is about to write, held for it: each file's lock
// (exclusive) taken, with the bounded wait of a batch, before the command
// changes anything, so a table another program keeps stops the command
// while nothing has changed yet. Meanwhile this process's own writes of
// those files (rows, batches, whole new files, copies) go through under the
// held locks. Everything is let go when the object goes.
class ReservaTablas
{
  public:
    ReservaTablas() = default;
    ~ReservaTablas();
    ReservaTablas(const ReservaTablas&) = delete;
    ReservaTablas& operator=(const ReservaTablas&) = delete;
    // The holds pass to a command's own object (one made by a function
    // that holds the tables for its caller).
    ReservaTablas(ReservaTablas&&) noexcept;
    // Takes the lock of the table file `dbf` (a missing file has nothing to
    // hold: it is made by the command; where the disk keeps no locks, the
    // table's lock file, CerrojoEnArchivo.h). Throws ErrorTabla with the message
    // of a held table ("Tabla NAME: " + TextoCerrojoOcupado()) when another
    // program keeps it for the whole wait, or what stands at the name is no
    // file; whatever this object already holds stays held until it goes.
    // While an OrdenReservada lives in this thread, it holds the table too.
    void Reserva(const std::filesystem::path& dbf);

  private:
    std::vector<std::shared_ptr<CerrojoReservado>> tenidas_;
};

// A command whose steps hold their tables one after another (a delete's rule
// holds the tables it rewrites, then the row goes; an edit's row is written,
// then the lines it renames) keeps, while one of these lives in its thread,
// every table any reservation holds meanwhile, until it goes: nothing is let
// go before the command's last write, whichever step held it. Made within
// another, it hands what it keeps to that one when it goes.
class OrdenReservada
{
  public:
    OrdenReservada();
    ~OrdenReservada();
    OrdenReservada(const OrdenReservada&) = delete;
    OrdenReservada& operator=(const OrdenReservada&) = delete;

  private:
    friend class ReservaTablas;
    OrdenReservada* anterior_;
    std::vector<std::shared_ptr<CerrojoReservado>> tenidas_;
};

} // namespace plat
