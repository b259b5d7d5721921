#pragma once
// The Shell sort the programs share: they sort their own arrays through
// compare and swap callbacks, so the sort touches data only through them.
#include <functional>

using CompararShell = std::function<int(int, int)>;
using CambiarShell = std::function<void(int, int)>;

// Sorts positions 0..n-1 ascending by `compara` (swapping while it gives > 0),
// gaps n/2, n/4, ... 1. Items that compare equal are not swapped. Returns 0.
int OrdenaShell(int n, const CompararShell& compara, const CambiarShell& cambia);
