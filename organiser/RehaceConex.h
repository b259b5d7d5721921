#pragma once
// The connections table `conex` follows from the placed types: one row for
// each subject of a placed type that has a division or a connection label.
// Step 5 keeps it for its working copy of one course; the export rebuilds it
// from every course's placed types, since what step 5 left may be gone
// (selecting a folder empties the working tables) or be another course's.
#include "organiser/Esquema.h"

#include <string>
#include <string_view>

namespace plat {
class Tabla;
}

namespace organizador {

// A subject and division as `conex` (ASIGDIV) and the group's statistics
// name them: the code padded to four characters, a point, the division.
std::string AsigDiv(const std::string& asig, const std::string& div);

// Appends to `conex` the rows of the placed type at the current row of
// `tipgrup` (the layout of `tipgrup` or `tipgrup2`), labels and divisions
// trimmed. True when a connection label of one of its subjects has blanks
// to trim, which the row itself still holds.
bool AnadeConexDeTipo(plat::Tabla& tipgrup, plat::Tabla& conex);

// Replaces `conex` with the rows of every placed type of `tipgrup`, all or
// nothing. Throws plat::ErrorTabla.
void RehaceConex(std::string_view baseDatos = kBaseDatos);

} // namespace organizador
