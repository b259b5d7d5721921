#include "model/Escuela.h"

namespace modelo {

namespace {
// The program's school: made at start, its records allocated by CreaModelo.
// Made before any other static object can reach it: GCC builds it at compile
// time; clang with libstdc++ 12 cannot (its std::string has no constant
// initialisation there), so it is made first of the dynamic ones.
#if defined(__clang__)
[[gnu::init_priority(101)]] TEscuela EscuelaPrograma;
#else
constinit TEscuela EscuelaPrograma;
#endif
} // namespace

TEscuela* escuela_detalle::EnUso = &EscuelaPrograma;

} // namespace modelo
