#pragma once
// An empty model at full capacity with the default week: freshly created, no
// solution, the shared flags and the data set's own parameters reset. The
// starting point of every test that builds a school (and of the fixture in
// ModeloLimpio.h).
#include "model/Estado.h"
#include "model/Modelo.h"

namespace tvtest {

inline void ModeloVacio()
{
    LiberaModelo();
    CreaModelo();
    ReiniciaEstado();
    BorraSolucion(1);
    MediasHoras = SesionesMitadHora = 0;
    ProfIndeterminado = AulaIndeterminada = ConexionesFlexibles = 0;
    MacrosPref = VistaPrGrAs = ImpedirCambiarNombres = 0;
    ReconstruyeBloquesDia();
}

} // namespace tvtest
