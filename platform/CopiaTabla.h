#pragma once
// A copy of one file of a table's set (the table's .dbf, its memo file, its
// index file) is made under the lock of the table it belongs to, as every
// read of a table is: one another program keeps (writing it, or stopped
// while it holds it) is waited for, as a batch waits, and then refused,
// rather than copied half-way or with its index from another moment.
#include <filesystem>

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

} // namespace plat
