#pragma once
// What a user is told of files written whose place the disk has not
// confirmed: the data file's save, and the tables an import or an export puts
// in place together, say it in the same words.
#include <string>

namespace entorno {

// `archivo` (a name, or several) is written and in place, but a power cut now
// could bring back the old one: the work is done, and saving again secures it.
std::string TextoEscritoSinConfirmar(const std::string& archivo);

} // namespace entorno
