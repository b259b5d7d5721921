#pragma once
// Replacing whole tables of a data folder all or nothing: every new table is
// built beside the old one and they are swapped in only when all are ready.
#include "organiser/CambioTablas.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace organizador {

// Removes the files of a table (found without regard to case) through the
// table layer, under its lock; ErrorTabla when one stays.
void BorraTablaSiHay(const std::filesystem::path& carpeta, const std::string& raiz);

// What a swap moves, paths relative to the data folder: the old files that go
// aside and the new ones that take their place.
struct Movimientos
{
    std::vector<Traslado> salen, entran;
};

// The one sequence of every swap in the data folder `carpeta`: the folder is
// held for the whole swap (else thrown, saying why: another program holds it,
// or the system's reason for not opening it), a swap killed midway is
// finished or undone first, the work `obra` is recorded before any of it is
// made (its work folders made afresh, empty), `construye` builds it and says
// what moves, and the files are swapped. A failure anywhere (thrown) leaves
// the old set: what was built goes with the recovery, or stays with the
// journal for the next one when the disk does not confirm even that.
void CambiaEnCarpeta(const std::filesystem::path& carpeta, const std::vector<Obra>& obra,
                     const std::function<Movimientos()>& construye);
// What is added to a swap's failure when even its undo failed: the folder
// `carpeta` is left part-changed until the next one to take it.
std::string TextoCambioAMedias(const std::filesystem::path& carpeta);

// What a save of the table `raiz` of `carpeta` that failed says: the user's
// table and folder, and `causa` (a table error's text) without the name the
// new table is built under.
std::string TextoTablaNoGuardada(const std::filesystem::path& carpeta, const std::string& raiz,
                                 std::string causa);

// For each table stem of `raices` in database `bd`, `construye(raiz, nueva)`
// makes the table `nueva` (`raiz` + "b") with the rows it should hold (a
// failure there is said of the user's table `raiz`, in its folder); then
// each old table goes to a backup and the new one takes its name. A failure
// at any point (thrown) removes the new tables and puts back what was
// swapped, then propagates: the old tables stay as they were. A kill at any
// point is recovered the same way by the next one to take the folder.
void SustituyeTablas(const std::string& bd, const std::vector<std::string>& raices,
                     const std::function<void(const std::string& raiz, const std::string& nueva)>& construye);

} // namespace organizador
