#pragma once
// The arrangements of a few items by number, which the key assignment and the
// connection distribution walk to try every order of a connection's rows.
#include <cstdint>

namespace modelo {

// Arrangement number `a` of the items 0..n-1 (n up to 20), read backwards.
void GeneraPermutacion(int n, unsigned a, uint8_t out[20]);
// n! (1 for n <= 1); saturates at the largest 32-bit value.
unsigned CalculaFactorial(int n);

} // namespace modelo
