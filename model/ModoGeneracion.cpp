/*
 * Translates generation modes to their outside names and back through one table, searched from the
 * top in both directions, so a new mode needs just one row here to be known by name.
 */
#include "model/ModoGeneracion.h"

namespace modelo {

namespace {

struct NombreDeModo
{
    TModoGeneracion modo;
    const char* nombre;
};

// Ninguno has no row, so NombreModo falls through to the empty string for it and ModoPorNombre
// returns it only when nothing matches.
constexpr NombreDeModo Nombres[] = {
    {TModoGeneracion::PonerTodas, "PonerTodas"},
    {TModoGeneracion::PonerNoColocadas, "PonerNoColocadas"},
    {TModoGeneracion::PonerEditada, "PonerEditada"},
    {TModoGeneracion::PonerDesplazadas, "PonerDesplazadas"},
    {TModoGeneracion::MoverNoCondic, "MoverNoCondic"},
    {TModoGeneracion::MoverMarcadas, "MoverMarcadas"},
    {TModoGeneracion::MoverEditada, "MoverEditada"},
};

} // namespace

const char* NombreModo(TModoGeneracion modo)
{
    for (const NombreDeModo& n : Nombres)
        if (n.modo == modo) return n.nombre;
    return "";
}

TModoGeneracion ModoPorNombre(std::string_view nombre)
{
    for (const NombreDeModo& n : Nombres)
        if (nombre == n.nombre) return n.modo;
    return TModoGeneracion::Ninguno;
}

bool ModoMueve(TModoGeneracion modo)
{
    return modo == TModoGeneracion::MoverNoCondic || modo == TModoGeneracion::MoverMarcadas ||
           modo == TModoGeneracion::MoverEditada;
}

} // namespace modelo
