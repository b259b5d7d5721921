#pragma once
// Numbering the rows of a work table: N becomes 1, 2, 3 ... in the order of
// an index, in one pass over the table with its controls held, and the table
// is left on index "N", on its first row. A table with N2 (the subject lines) gets the same
// number there; `ids`, when given, receives the rows' ID in the new order.
// Nothing happens to a closed table.
#include <string>
#include <vector>

namespace entrada {

class TDataMod;

} // namespace entrada

namespace plat {
class Tabla;
}

namespace entrada {

void Renumera(TDataMod& m, plat::Tabla& tabla, const std::string& indice, std::vector<int>* ids = nullptr);

} // namespace entrada
