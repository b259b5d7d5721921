#include "model/Escuela.h"

namespace modelo {

namespace {
// The program's school: made at start, its records allocated by CreaModelo.
constinit TEscuela EscuelaPrograma;
} // namespace

TEscuela* escuela_detalle::EnUso = &EscuelaPrograma;

} // namespace modelo
