#pragma once
// The window boundary: engine texts are Windows-1252 bytes, Qt speaks Unicode.
#include <QString>
#include <string>
#include <string_view>

namespace plat {

QString AQString(std::string_view cp1252);
std::string DeQString(const QString& s);

} // namespace plat
