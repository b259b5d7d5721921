#pragma once
// The Spanish text of a system error, for every message that names one: the
// users read Spanish whatever language the machine's C library speaks, and a
// text of the system's (strerror, an error_code's or an exception's message)
// would come in English, or in the machine's language, inside a Spanish
// sentence. Windows-1252, as every text of the programs; lower case, to
// follow a colon or stand in brackets.
#include <exception>
#include <span>
#include <stdexcept>
#include <string>
#include <system_error>

namespace plat {

// The programs' own exceptions (plat::ErrorTabla among them): their text is
// Spanish, Windows-1252, ready for a message box. Any other exception's text
// is the library's, in English, and never reaches a message.
class ErrorPrograma : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

// An errno value and its text.
struct TextoDeError
{
    int err;
    const char* texto;
};
// Every errno value the programs name, each once, with its text.
std::span<const TextoDeError> TextosDeErrores();

// The text of errno value `err`; one the programs do not name gives its number.
std::string TextoErrorSistema(int err);
// The same for an error code of the system's or the standard library's; a
// code of any other category gives its number only (its category's name is
// English).
std::string TextoErrorSistema(const std::error_code& ec);
// What a message says of an exception: a system error's Spanish text (with
// the file it concerns), a lack of memory said so; the programs' own
// exceptions (ErrorPrograma) carry Spanish texts and give them as they are;
// any other says only that the program met an unexpected error.
std::string TextoExcepcion(const std::exception& e);

} // namespace plat
