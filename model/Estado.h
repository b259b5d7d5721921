#pragma once
// The state flags of the timetable generator live in the school (TEscuela):
// every part of the program reads and sets them; ReiniciaEstado() gives tests
// a clean start.
#include "model/Escuela.h"
#include <cstdint>
#include <string>

namespace modelo {

// A data set has just been created or read: nothing of it is modified yet,
// its sessions are not in step with the data and its references must be
// resolved again.
void EstadoDatosNuevos(bool conSolucion);

// Back to the values the program starts with.
void ReiniciaEstado();

} // namespace modelo
