#include "dataentry/ReglasModulo.h"

#include "dataentry/Borrado.h"
#include "dataentry/Plantillas.h"
#include "dataentry/ReglasNuevoRegistro.h"

namespace entrada {

void InstalaReglasModulo(TDataMod& m)
{
    InstalaReglasNuevoRegistro(m);
    InstalaReglasBorrado(m);
    InstalaReglasPlantillas(m);
}

} // namespace entrada
