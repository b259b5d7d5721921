#pragma once
// An empty model at full capacity with the default week: freshly created, no
// solution, the shared flags and the data set's own parameters reset. The
// starting point of every test that builds a school (and of the fixture in
// ModeloLimpio.h).
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"

namespace tvtest {

using modelo::BorraSolucion;
using modelo::CreaModelo;
using modelo::Escuela;
using modelo::LiberaModelo;
using modelo::ReconstruyeBloquesDia;
using modelo::ReiniciaEstado;

inline void ModeloVacio()
{
    LiberaModelo();
    CreaModelo();
    ReiniciaEstado();
    BorraSolucion(1);
    Escuela().MediasHoras = Escuela().SesionesMitadHora = 0;
    Escuela().ProfIndeterminado = Escuela().AulaIndeterminada = Escuela().ConexionesFlexibles = 0;
    Escuela().MacrosPref = Escuela().VistaPrGrAs = Escuela().ImpedirCambiarNombres = 0;
    ReconstruyeBloquesDia();
}

} // namespace tvtest
