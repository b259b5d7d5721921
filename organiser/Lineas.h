#pragma once
// The wizard's line menu on the table of the grid that last had the focus:
// insert a line numbered like the one under the cursor, delete a line keeping
// it in the recovery table, and bring the kept line back. A table's layout is
// the fields its window presents (empty = all of them), so a line goes back
// only into a table of the same layout.
#include "platform/tablas/Tabla.h"

#include <memory>
#include <string>
#include <vector>

namespace organizador {

// NActual := N of the current row (0 on an empty table); a new row is
// started at the cursor (its new-row rule numbers it with NActual).
void InsertaLinea(plat::Tabla& activa, int& nActual);

// Keeps the current row in the recovery table (made ready in `deposito`) and
// deletes it. False, with nothing done, on an empty table: the recover
// command is disabled then; true enables it.
bool SuprimeLinea(plat::Tabla& activa, const std::vector<std::string>& campos,
                  std::unique_ptr<plat::Tabla>& deposito);

// Inserts a copy of the kept line at the cursor, numbered with the N of the
// current row (NActual). Nothing happens, and false is returned, before the
// first deletion of the run, with an empty recovery table or when the
// layouts differ.
bool RecuperaLinea(plat::Tabla& activa, const std::vector<std::string>& campos, plat::Tabla* deposito,
                   int& nActual);

} // namespace organizador
