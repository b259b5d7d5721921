/*
 * Numbers the orderings of up to 20 items: CalculaFactorial gives how many there are and
 * GeneraPermutacion builds the one with a given number, without any state between calls.
 */
#include "model/Permutaciones.h"

#include <climits>

namespace modelo {

unsigned CalculaFactorial(int n)
{
    // 64 bits hold the product that first passes the limit: 12! = 479001600 still fits in 32 bits,
    // 13! = 6227020800 does not and returns UINT_MAX.
    unsigned long long f = 1;
    for (int i = 2; i <= n; ++i) {
        f *= static_cast<unsigned>(i);
        if (f >= UINT_MAX) return UINT_MAX;
    }
    return static_cast<unsigned>(f);
}

void GeneraPermutacion(int n, unsigned a, uint8_t out[20])
{
    if (n <= 0) return;
    if (n > 20) n = 20;
    if (n == 1) {
        out[0] = 0;
        return;
    }
    if (n == 2) {
        out[0] = a == 0 ? 0 : 1;
        out[1] = a == 0 ? 1 : 0;
        return;
    }
    uint8_t quedan[20];
    int libres = n;
    for (int i = 0; i < n; ++i)
        quedan[i] = static_cast<uint8_t>(i);
    unsigned long long resto = a;
    for (int pos = n - 1; pos >= 2; --pos) {
        unsigned long long f = 1;
        for (int i = 2; i <= pos; ++i)
            f *= static_cast<unsigned>(i);
        // Each digit picks one of the items left. For n = 3, a = 3: 3 / 2! = 1 puts item 1 in
        // out[2], the rest 1 puts 2 in out[1] and 0 in out[0].
        unsigned long long rango = resto / f;
        // A number of n! or more would point past the items left, so it takes the last one.
        if (rango >= static_cast<unsigned long long>(libres))
            rango = static_cast<unsigned long long>(libres - 1);
        resto %= f;
        out[pos] = quedan[rango];
        for (int i = static_cast<int>(rango); i + 1 < libres; ++i)
            quedan[i] = quedan[i + 1];
        --libres;
    }
    // The last two positions, read backwards: ascending for 0, descending for 1.
    out[1] = resto == 0 ? quedan[0] : quedan[1];
    out[0] = resto == 0 ? quedan[1] : quedan[0];
}

} // namespace modelo
