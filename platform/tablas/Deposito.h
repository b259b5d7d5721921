#pragma once
// The line-recovery table: a one-row dBase table "Deposito.dbf" beside the
// table a line was deleted from, with that table's layout, where the line
// waits to be brought back. Both programs' line commands keep it through
// these two routines; each program owns its slot (the table object).
//
// The layout of the active table is the fields its table object presents:
// all of them, or the chosen ones when a window shows only some (an empty
// list means all).
#include "platform/tablas/Tabla.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {

inline constexpr const char* kTablaDeposito = "Deposito.dbf";

// The fields of `activa` that make its layout: the named ones in that order
// (absent names skipped), or every field for an empty list.
std::vector<Campo*> CamposDeLayout(Tabla& activa, const std::vector<std::string>& campos);

// True when the two tables differ in their number of fields or, at some
// position, in a field's type or data size. No side effects.
bool DepositoDiferente(Tabla& activa, const std::vector<std::string>& campos, Tabla& deposito);

// Makes the recovery table ready for `activa`: creates the table object in
// `slot` on first use, points it at "Deposito.dbf" of the active table's
// database, recreates the file with the active layout (same names, types and
// sizes, no index) when it is missing or of another layout, empties it and
// opens it. Errors of the table layer reach the caller.
void PreparaDeposito(Tabla& activa, const std::vector<std::string>& campos, std::unique_ptr<Tabla>& slot);

} // namespace plat
