/*
 * Keeps the installed owner in one file-local slot, which the access function reads and the
 * install function replaces.
 */
#include "shell/ui/VentanasTarvel.h"

#include "platform/Reemplazable.h"

namespace {

constinit plat::Reemplazable<InterfazVentanasTarvel*> instalado;

} // namespace

InterfazVentanasTarvel& VentanasTarvel()
{
    return plat::PuertaInstalada(instalado);
}

InterfazVentanasTarvel* InstalaVentanasTarvel(InterfazVentanasTarvel* v)
{
    return instalado.Instala(v);
}
