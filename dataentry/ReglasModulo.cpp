/*
 * Passes one module to four installers in turn, so a single call leaves its tables with their
 * event handlers set.
 */
#include "dataentry/ReglasModulo.h"

#include "dataentry/Borrado.h"
#include "dataentry/Plantillas.h"
#include "dataentry/ReglasNuevoRegistro.h"
#include "dataentry/Renombrado.h"

namespace entrada {

void InstalaReglasModulo(TDataMod& m)
{
    InstalaReglasNuevoRegistro(m);
    InstalaReglasBorrado(m);
    InstalaReglasRenombrado(m);
    InstalaReglasPlantillas(m);
}

} // namespace entrada
