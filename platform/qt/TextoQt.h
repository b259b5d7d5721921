#pragma once
// The window boundary: engine texts are Windows-1252 bytes, Qt speaks Unicode.
#include <QString>
#include <string>
#include <string_view>

namespace plat {

// A label that shows data (a count, a name, a clock) carries this property set
// to true: the language file never replaces what it shows.
inline constexpr const char* PropiedadDato = "tvDato";

QString AQString(std::string_view cp1252);
std::string DeQString(const QString& s);

} // namespace plat
