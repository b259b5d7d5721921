/*
 * Keeps one shared set of window factories, created empty on first call.
 */
#include "shell/ui/Fabricas.h"

FabricasVentanas& Fabricas()
{
    static FabricasVentanas f;
    return f;
}
