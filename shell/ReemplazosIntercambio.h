#pragma once
// The set of tables an import or export puts in place: each new version
// built in a temporary beside its target, all of them moved in together
// under the exchange's journal in the program folder, and that journal's
// recovery at the program's start (RecuperaIntercambio). Only the exchange's
// own units include it.
#include "platform/Win1252.h"
#include "platform/tablas/Diario.h"
#include "platform/tablas/ReservaTablas.h"
#include "platform/tablas/TemporalesDeTabla.h"
#include "platform/tablas/TemporalesHuerfanos.h"
#include "shell/AvisoEscritura.h"
#include "shell/TablasIntercambio.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace entorno {

namespace intercambio {

// Files rewritten aside: each new version is built in a temporary beside its
// target, and all of them take their targets' places together once every one
// is written, under a journal in the program folder: a failure puts the old
// files back at once, a kill at the program's next start (RecuperaIntercambio).
// Removing the journal is what makes the new set the one that stays.
class Reemplazos
{
  public:
    // The tables lie in the program folder, its Export or the exchange folder
    // `qtemp` (when not empty); `obra` says what a user does again to
    // secure them when the disk does not confirm them.
    Reemplazos(const fs::path& dirPrograma, const fs::path& qtemp, ObraTablas obra);
    Reemplazos(const Reemplazos&) = delete;
    Reemplazos& operator=(const Reemplazos&) = delete;
    ~Reemplazos();

    // A temporary for `destino` holding a copy of the index file `origen`:
    // no table's rows (the table layer ignores it), copied as it stands
    // under the lock of its table, never beside a half-written one.
    fs::path CopiaIndice(const fs::path& destino, const fs::path& origen, const std::string& nombre);

    // A temporary for `destino` holding a copy of the table `origen`
    // (`destino` itself when it is to be changed), made by the table layer
    // as a reader opened `de` reads it: a work table of the program folder
    // (Trabajo) as its rows stand, a batch of its own left half-written (a
    // write that went on failing) read as it was before, and one another
    // program writes waited for, never copied half-way; another program's
    // table (Ajena) under the lock its readers take. A table with memos
    // brings its memo file, put in place with it. `nombre` names it in
    // messages.
    // What stops such a copy is mostly the table read (another program
    // holding it, a read that fails): the message names it where it is.
    fs::path CopiaDeTabla(const fs::path& destino, const fs::path& origen, const std::string& nombre,
                          plat::Apertura de);

    // The temporary `t` held again once the table layer has written it: a
    // table emptied or packed is written anew through a temporary of its
    // own, so the file first held is no longer the one at `t`, and its lock
    // no longer keeps the clean-ups off the file to be put in place.
    // Its memo file, written anew when the table is emptied, too.
    void Retiene(const fs::path& t);

    // Every temporary takes its target's place; nothing changes when one
    // cannot.
    void Confirma();

  private:
    static Fallo NoSeEscribe(const std::string& nombre, const fs::path& destino, const std::string& causa);

    // `copia` writes the temporary and says why it could not ("" when it
    // did); with `conMemo`, the table's memo file beside it too, as the
    // table layer names it.
    template <class F>
    fs::path Aparta(const fs::path& destino, const std::string& nombre, bool conMemo, F&& copia);

    // A table of the set held from before its old rows are read until the
    // set is in place or given up: another program neither writes it
    // meanwhile (its rows would be lost under the new file) nor takes it
    // once another table of the set has been written. Its index file goes
    // with it.
    void Reserva(const fs::path& destino, const std::string& nombre);

    // A table's new version written aside, with the table's name for a message.
    struct Pendiente
    {
        std::string nombre;
        plat::TemporalesDeTabla temporales;
    };
    plat::LugarDiario lugar_;
    ObraTablas obra_;
    plat::ReservaTablas reserva_; // let go once the temporaries are gone
    std::vector<Pendiente> pendientes_;
};

// Runs `f` on the table file `archivo`; an error of the table layer becomes
// a message naming `nombre`.
template <class F> void EnTabla(const fs::path& archivo, const std::string& nombre, F&& f)
{
    try {
        // A temporary of this unit's own, whatever folder it lies in.
        Carpeta c(archivo.parent_path(), plat::Apertura::Propia);
        auto t = c.Tabla(archivo.filename().string());
        f(*t);
    } catch (const plat::ErrorTabla& e) {
        // Named where the user finds it, never by the temporary written.
        throw Fallo{"No se puede escribir la tabla " + nombre + " (" +
                    plat::RutaMostrable(plat::DestinoDeTemporal(archivo)) + "): " + e.what()};
    }
}

// A temporary for `destino` holding a copy of `origen`, written by `f`
// through the table layer (`nombre` names it in messages), then held as the
// table layer left it, as `de` says how the table is read (CopiaDeTabla).
template <class F>
void Reescribe(Reemplazos& nuevas, const fs::path& destino, const fs::path& origen, const std::string& nombre,
               plat::Apertura de, F&& f)
{
    const fs::path t = nuevas.CopiaDeTabla(destino, origen, nombre, de);
    EnTabla(t, nombre, std::forward<F>(f));
    nuevas.Retiene(t);
}

} // namespace intercambio

} // namespace entorno
