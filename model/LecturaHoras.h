#pragma once
// Hours texts ("2", "2½", "½") and session-length texts ("2½1", "(11)2") read
// into half-hour counts: the first step of every count over the data, and of
// the preference marks that name hours.
// Half-hours of an hours text (at most its first three characters).

namespace modelo {

int LeeHoras(const char* texto);

// Element n (from 0) of a session-lengths text: a length in half-hours, or
// '(' , ')' or '.' for a structure mark, or 0 past the end of the text. A
// character that is neither a digit, the half sign nor a mark ends the text.
char LeeDuracionSesion(const char* texto, int n);

} // namespace modelo
