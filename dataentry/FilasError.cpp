/*
 * Hands out one shared object, zeroed and built on first call.
 */
#include "dataentry/FilasError.h"

namespace entrada {

FilasError& FilasDelModulo()
{
    static FilasError filas;
    return filas;
}

} // namespace entrada
