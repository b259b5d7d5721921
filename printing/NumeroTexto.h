#pragma once
// The whole number a typed field starts with, as the timetable selections
// (clipboard copy, printed timetables) read their "from" and "to" boxes.
#include <string_view>

namespace impresion {

// Leading decimal digits after optional blanks; 0 when there are none (a
// sign, a letter or an empty field). Values past the int range give INT_MAX.
int EnteroInicial(std::string_view texto);

} // namespace impresion
