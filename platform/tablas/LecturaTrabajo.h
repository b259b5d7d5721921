#pragma once
// A work table's file as a reader finds it under its lock: the state taken
// once the lock is held, and the record of a batch left half-written
// (LoteEnSitio.h) undone or read through.
#include "platform/tablas/CerrojoTabla.h"
#include "platform/tablas/LoteEnSitio.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace plat {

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
