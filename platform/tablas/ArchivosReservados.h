#pragma once
// The files this process holds for its commands (ReservaTablas.h), in one
// registry of the process: each by its identity (device and inode), so that
// a lock asked of a held file, through whatever open file of it, goes
// through instead of waiting for the hold's own.
#include <memory>

namespace plat {

class CerrojoEnArchivo;

// The exclusive lock of one table's file held for a command, through open
// files of its own: the file at the name when it was reserved, and each
// file a write of the table has put at the name since; or, where the disk
// keeps no locks, the table's lock file. Let go, and the file forgotten,
// once no reservation needs it.
struct CerrojoReservado;

// The hold of the file open as `fd`, whose exclusive lock the caller has
// just taken and hands over with `fd`; or, when this process holds that
// file already, that hold (and `fd` is closed).
std::shared_ptr<CerrojoReservado> ReservaCerrojo(int fd);
// The hold of a table's lock file (where the disk keeps no locks), handed
// over ready for a reservation (CerrojoEnArchivo::ParaUnaReserva).
std::shared_ptr<CerrojoReservado> ReservaCerrojo(std::unique_ptr<CerrojoEnArchivo> archivo);
// Whether the file open as `fd` is held for a command in this process.
bool ArchivoReservado(int fd);
// A write is about to put the file open as `nuevo` at the name of the held
// file open as `viejo`: the hold takes the new file too (a duplicate of
// `nuevo`, whose open file holds its exclusive lock already), so that no
// one else takes the table between the rename and the command's end.
void SigueReserva(int viejo, int nuevo);

} // namespace plat
