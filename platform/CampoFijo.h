#pragma once
// Fixed-width text fields, as the binary files, the dBase records and the
// engine's records keep them: a char area of a set size that holds a text and
// its terminator, with zeros after it, so a record written field by field
// carries no leftover bytes of an earlier value.
#include <cstddef>
#include <string_view>

namespace plat {

// Writes the `n` bytes at `destino`: `texto`, cut to n-1 bytes, then zeros to
// the end, so the field always ends in its terminator. Nothing is written
// when n is 0.
void CopiaCampoFijo(char* destino, size_t n, std::string_view texto);
template <size_t N> void CopiaCampoFijo(char (&destino)[N], std::string_view texto)
{
    CopiaCampoFijo(destino, N, texto);
}

} // namespace plat
