/*
 * Holds the one changeable set of network time limits for the process.
 */
#include "launcher/Red.h"

namespace lanzador {

TiemposRed& Tiempos()
{
    static TiemposRed t;
    return t;
}

} // namespace lanzador
