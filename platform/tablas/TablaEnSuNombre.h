#pragma once
// A table held at its name: what stands at the name looked at before it is
// opened, the file opened, its lock taken with the bounded wait, and found
// still at the name once taken. Every hold of a table by its name (a
// command's reservation, a whole new file's write, a copy, a removal, a
// rename) starts here.
#include "platform/tablas/CerrojoEnArchivo.h"
#include "platform/tablas/CerrojoTabla.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace plat {

struct CerrojoReservado; // ArchivosReservados.h

// Opens the file at a table's name (or its memo file's) with `flags`; -1
// with errno when it does not open. Whatever is no plain file is refused at
// once (`noEsArchivo`), looked at before it is opened and never waited on: a
// pipe opened for reading would block until a writer came, and a device may
// act on being opened at all. For writing, only a file at the name itself
// opens: a symbolic link fails with ELOOP, since a table's writes never
// reach outside its folder. A name that changes between the look and the
// open is looked at again.
int AbreArchivoTabla(const std::filesystem::path& ruta, int flags, bool& noEsArchivo);

// The name of the table `dbf` in a message: a temporary it is written
// through is named as the table it stands for.
std::string NombreDeTabla(const std::filesystem::path& dbf);

// The file at a table's name, held: the file opened for reading
// (AbreArchivoTabla), its lock taken with the bounded wait, and found still
// at the name once taken: a whole new file another program put there
// meanwhile is the table then, and is taken in its turn. Nothing is held
// when nothing stands at the name, what stands there is no plain file or it
// cannot be opened; Ocupado when another holder kept it for the whole wait
// (or the name kept changing). A file system that keeps no locks holds the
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

// A table held at its name for what a command writes or copies: as
// TablaEnSuNombre, and one another program keeps for the whole wait is
// refused there and then with the held table's error (ErrorTablaRetenida),
// named as NombreDeTabla names it. What is no file at the name is left to
// the caller, which refuses it in its own words or writes over it.
class TablaTomada : public TablaEnSuNombre
{
  public:
    TablaTomada(const std::filesystem::path& dbf, bool exclusivo);
};

} // namespace plat
