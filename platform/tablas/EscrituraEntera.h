#pragma once
// The one door of every whole new file of a table (a batch written afresh,
// a table emptied, made or copied over the one at its name): the file at
// the name held, from before the new file's bytes are made until it has
// taken the name.
#include "platform/Archivos.h"
#include "platform/tablas/TablaEnSuNombre.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace plat {

// The table `dbf` held for a whole new file: its lock taken (exclusive)
// with the bounded wait of a batch (TablaTomada: a table another program
// keeps stops the write, with its message, before anything changes); one
// this process holds for a command (ReservaTablas.h) goes through under
// that hold, which takes the new file too. A file system that keeps no
// locks holds nothing: the file at the name is still read (Fd), for the
// rows others appended to be kept; an exclusive hold there is the table's
// lock file (TablaEnSuNombre.h). What is no file at the name is left to the
// write, which refuses it by name.
class TablaRetenida
{
  public:
    explicit TablaRetenida(const std::filesystem::path& dbf) : ruta_(dbf), tabla_(dbf, true) {}
    TablaRetenida(const TablaRetenida&) = delete;
    TablaRetenida& operator=(const TablaRetenida&) = delete;

    // The file at the name, open for reading; -1 when there is none.
    int Fd() const { return tabla_.Fd(); }
    // Held (by this object or a command's reservation): no one else writes it.
    bool Tomado() const { return tabla_.Tomado(); }

    // Puts `datos` at the name as a whole new file.
    ResultadoEscritura Escribe(std::string_view datos, bool duradero = true);

    // A write it could not put at the name: "Tabla NAME: " + `que` and why,
    // the refusal of a held table when the hold was lost to another program
    // meanwhile.
    [[noreturn]] void Falla(const std::string& que, const ResultadoEscritura& r) const;

  private:
    std::filesystem::path ruta_;
    TablaTomada tabla_;
    bool perdida_ = false;
};

// Whether the file `st` describes is one this process put another in the
// place of through that door, as it stood once replaced: a write refused
// because its file is no longer at the name says whether another program
// replaced it, or this one did, through another of its open files.
bool SustituidoAqui(const struct stat& st);

} // namespace plat
