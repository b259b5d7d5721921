#pragma once
// Bulk addition of teachers and rooms: the dialogs edit a copy of the work
// table (proftemp, aulatemp), append numbered blocks to it, and merge it back
// by abbreviation. Only the work tables are written; the data frame reads
// them into the model when the dialog closes. Texts are Windows-1252.
#include "dataentry/Borrado.h"

#include <string>

namespace entrada {

class TDataMod;

// What one "Añadir este bloque" adds.
struct BloqueAnadir
{
    int numero = 0;            // rows to add; 0 or less adds nothing
    std::string abrevEmpieza;  // abbreviation prefix (at most 2 characters)
    std::string nombreEmpieza; // name prefix
    std::string depart;        // teachers: department of every row
    std::string edificio;      // rooms: building (its first character is kept)
    int maxAlum = 0;           // rooms: students per room
};

// The abbreviation of block number `h`: prefix + h with at least two digits.
std::string AbrevBloque(const std::string& prefijo, int h);

// The placeholder of a new data set: the only teacher (room) when it has no
// name, the only group when its abbreviation is "10". It is deleted through
// the module's table, so its deletion rule frees the slot (a refusal keeps
// it). true when it went.
bool BorraProvisional(TDataMod& m, ClaseEntidad c);

// When the dialog opens: a lone teacher (room) without a name, the
// placeholder of a new data set, is deleted through the module's table (its
// deletion rule frees the slot); then the copy is emptied and refilled from
// the work table, at most MaxProfes (MaxAulas) rows. Only 'Profe' and 'Aula'.
void PreparaCopiaAnadir(TDataMod& m, ClaseEntidad c);

// Appends a block to the copy: each row takes the first number from 1 whose
// abbreviation neither the work table nor the copy holds. The abbreviation
// field holds 4 characters: at the first number whose abbreviation does not
// fit the block stops and `noCabe` gets that abbreviation. Returns the rows
// added.
int AnadeBloque(TDataMod& m, ClaseEntidad c, const BloqueAnadir& b, std::string* noCabe = nullptr);

// Teachers: `dep` is appended to the department table when it lacks it (an
// empty department too, once).
void AnadeDepartamento(TDataMod& m, const std::string& dep);

struct ResultadoFusion
{
    int actualizados = 0;
    int anadidos = 0;
    bool completa = true; // false: the table or the free slots ran out
};
// "&OK": every row of the copy updates the work table's row of the same
// abbreviation (its N and ID stay) or is appended with N = 10 x (rows + 1)
// and the lowest free model slot not given earlier in this merge. Nothing is
// deleted. Stops when the table holds the capacity or no slot is left.
ResultadoFusion FusionaCopia(TDataMod& m, ClaseEntidad c);

} // namespace entrada
