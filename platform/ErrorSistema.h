#pragma once
// The Spanish text of a system error, for every message that names one: the
// users read Spanish whatever language the machine's C library speaks, and a
// text of the system's (strerror, an error_code's or an exception's message)
// would come in English, or in the machine's language, inside a Spanish
// sentence. Windows-1252, as every text of the programs; lower case, to
// follow a colon or stand in brackets.
#include <exception>
#include <string>
#include <system_error>

namespace plat {

// The text of errno value `err`; one the programs do not name gives its number.
std::string TextoErrorSistema(int err);
// The same for an error code of the system's or the standard library's.
std::string TextoErrorSistema(const std::error_code& ec);
// What a message says of an exception: a system error's Spanish text (with
// the file it concerns), a lack of memory said so; the programs' own
// exceptions carry Spanish texts and give them as they are.
std::string TextoExcepcion(const std::exception& e);

} // namespace plat
