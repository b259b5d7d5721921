#pragma once
// The seven generation modes. The engine holds the mode as this enum; its
// name ("PonerTodas", ...) is only read or written where a mode comes from
// outside: the menu commands, the dialog, the benchmark, the configuration.
#include <string_view>

namespace modelo {

enum class TModoGeneracion {
    Ninguno, // no run yet, or a name that is none of the seven
    PonerTodas,
    PonerNoColocadas,
    PonerEditada,
    PonerDesplazadas,
    MoverNoCondic,
    MoverMarcadas,
    MoverEditada,
};

// The mode's name; "" for Ninguno.
const char* NombreModo(TModoGeneracion modo);
// The mode of an exact, case-sensitive name; Ninguno for any other text.
TModoGeneracion ModoPorNombre(std::string_view nombre);
// The three modes that move placed rings instead of placing unplaced ones.
bool ModoMueve(TModoGeneracion modo);

} // namespace modelo
