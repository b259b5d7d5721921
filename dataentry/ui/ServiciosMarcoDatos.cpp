/*
 * Hands every caller the same services object, built on first use.
 */
#include "dataentry/ui/ServiciosMarcoDatos.h"

ServiciosMarcoDatos& ServiciosDelMarco()
{
    static ServiciosMarcoDatos s;
    return s;
}
