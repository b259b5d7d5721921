#pragma once
// A copy of one file of a table's set (the table's .dbf, its memo file, its
// index file) is made under the lock of the table it belongs to, as every
// read of a table is: one another program keeps (writing it, or stopped
// while it holds it) is waited for, as a batch waits, and then refused,
// rather than copied half-way or with its index from another moment. A
// removal and a rename of a table's files are writes of the table: they go
// through this unit too, under the table's lock held exclusive.
#include <filesystem>
#include <string>

namespace plat {

// How the table's own file is copied: with every record (CopiaDbf), or
// without the deleted ones (CopiaEmpaquetadaDbf), for readers that ignore
// the deletion mark.
enum class FilasCopiadas { Todas, SinBorradas };

// Copies `origen`, a file of a table's set, onto `destino`. The table is
// `origen` itself when it is a .dbf, else the .dbf of its name beside it
// (found in any case); its lock is held shared for the whole copy, with the
// bounded wait of a batch (EsperaMaximaCerrojo). The table itself goes
// through the table layer (as `filas` says); any other file of its set is
// copied byte for byte, under the lock (exclusive) of the destination's
// table too, when one stands beside `destino`, and a symbolic link at
// `destino` is replaced, never followed: a table's files stay in its folder.
// A file without a table beside it has no lock to wait for.
//
// Throws ErrorTabla: a table another program keeps for the whole wait named
// ("Tabla NAME: " + TextoCerrojoOcupado()); the table layer's error for the
// table itself; for any other file, the system's reason the copy failed,
// for a message that names what was copied.
void CopiaArchivoDeTabla(const std::filesystem::path& origen, const std::filesystem::path& destino,
                         FilasCopiadas filas = FilasCopiadas::Todas);

// What a removal takes: the table with its memo and index files, or only the
// one file named.
enum class JuegoTabla { Entero, SoloEste };

// Removes `archivo`, a file of a table's set, and with JuegoTabla::Entero
// the rest of the set beside it (the table, its memo file and its index
// file, found without regard to case; the table last). The table (`archivo`
// itself when it is a .dbf, else the .dbf of its name beside it) is held
// exclusive with the bounded wait of a batch (EsperaMaximaCerrojo) for the
// whole removal; one the command holds already (ReservaTablas.h) goes
// through under that hold. What is not there is nothing to remove; a link
// at a name is removed, never what it points to.
//
// Throws ErrorTabla, nothing removed: a table another program keeps for the
// whole wait ("Tabla NAME: " + TextoCerrojoOcupado()); what is no file at a
// name ("Tabla NAME: " + TextoNoEsArchivo); "No se puede comprobar PATH: "
// and the system's reason for a name that cannot be looked at (never taken
// for a missing file); "No se puede borrar PATH: " and the system's reason
// for a file the system does not remove (those before it are gone then).
void BorraArchivosDeTabla(const std::filesystem::path& archivo, JuegoTabla juego = JuegoTabla::Entero);

// Renames the table `dbf` with its memo and index files to the name of
// `destino` (a .dbf beside it), under the table's lock as a removal takes
// it. A table already at the new name is never written over: refused
// ("Ya existe una tabla NAME"). A rename the system refuses puts back those
// already done, so the table stays whole under one name, and says so.
// Throws ErrorTabla, as BorraArchivosDeTabla does for a table another
// program keeps or what is no file; `nombre` is the table's name for the
// messages of a failed rename.
void RenombraArchivosDeTabla(const std::filesystem::path& dbf, const std::filesystem::path& destino,
                             const std::string& nombre);

} // namespace plat
