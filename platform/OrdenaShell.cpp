/*
 * Sorts by swaps over halving gaps: 5 items use gaps 2, then 1.
 */
#include "platform/OrdenaShell.h"

int OrdenaShell(int n, const CompararShell& compara, const CambiarShell& cambia)
{
    for (int salto = n / 2; salto >= 1; salto /= 2) {
        for (int j = 0; j + salto < n; ++j) {
            // Stops at the first ordered pair, as earlier items at this gap are already sorted.
            for (int m = j; m >= 0 && compara(m, m + salto) > 0; m -= salto)
                cambia(m, m + salto);
        }
    }
    return 0;
}
