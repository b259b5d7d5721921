#include "dataentry/PasosPagina.h"

#include "dataentry/EstadoMarco.h"
#include "model/Escuela.h"
#include "model/Modelo.h"

#include <algorithm>
#include <functional>
#include <string_view>

using namespace modelo;

namespace entrada {

PasosPagina PasosAlDejarPagina(PaginaMarco pagina)
{
    using T = TablaPaso;
    // The entity pages show the subject lines of the entity chosen above
    // them; the lines page works on whichever lines table it showed; the
    // cross table writes its lines before they are numbered.
    static const struct
    {
        PaginaMarco pagina;
        PasosPagina pasos;
    } tabla[] = {
        {PaginaMarco::NomAsg,
         {.tabla = T::NomAsg, .indice = &IndiceNomAsg, .asignaClaves = true, .compruebaNomAsig = true}},
        {PaginaMarco::Profes,
         {.publica = T::AsigEstruct,
          .tabla = T::Asig,
          .indice = &IndiceProf,
          .asignaClaves = true,
          .entidades = "Prof",
          .compruebaAsig = true}},
        {PaginaMarco::Grupos,
         {.publica = T::AsigEstruct,
          .tabla = T::Asig,
          .indice = &IndiceGrup,
          .asignaClaves = true,
          .entidades = "Grup",
          .compruebaAsig = true}},
        {PaginaMarco::Aulas,
         {.publica = T::AsigEstruct,
          .tabla = T::Asig,
          .indice = &IndiceAula,
          .asignaClaves = true,
          .entidades = "Aula",
          .compruebaAsig = true}},
        {PaginaMarco::PrGrAs,
         {.escribeAsig = true,
          .tabla = T::Asig,
          .indice = &IndiceAsig,
          .asignaClaves = true,
          .completaAsigProf = true,
          .compruebaAsig = true}},
        {PaginaMarco::Asig,
         {.indice = &IndiceAsig, .asignaClaves = true, .completaAsigProf = true, .compruebaAsig = true}},
        {PaginaMarco::Conex,
         {.publica = T::AsigEstruct,
          .tabla = T::Asig,
          .indice = &IndiceConex,
          .asignaClaves = true,
          .completaAsigProf = true,
          .compruebaAsig = true}},
        {PaginaMarco::AsigProf,
         {.publica = T::AsigProf,
          .tabla = T::AsigProf,
          .indice = &IndiceAsigProf,
          .asignaClaves = true,
          .compruebaAsigProf = true}},
        {PaginaMarco::Comentarios, {.guardaComentario = true}},
    };
    for (const auto& fila : tabla)
        if (fila.pagina == pagina) return fila.pasos;
    // The summary of preferences has nothing to check.
    return {};
}

namespace {

// The first n records of an array, padding included: a record copied whole
// may bring other padding and count as changed, which only costs one more
// assignment.
template <class T> void Suma(uint64_t& h, const T* registros, int n, int capacidad)
{
    n = std::clamp(n, 0, capacidad);
    const std::string_view bytes(registros ? reinterpret_cast<const char*>(registros) : "",
                                 registros ? sizeof(T) * static_cast<size_t>(n) : 0);
    h = (h ^ std::hash<std::string_view>{}(bytes)) * 0x100000001B3ull + static_cast<uint64_t>(n);
}

} // namespace

uint64_t HuellaClaves()
{
    const TEscuela& e = Escuela();
    uint64_t h = 0xCBF29CE484222325ull;
    Suma(h, e.LineasAsig, LineasEnUso(Escuela()), MaxLineasAsig);
    Suma(h, e.NomAsig, e.NumNomAsig, MaxNomAsig);
    Suma(h, e.Grupos, e.NumGrupos, MaxGrupos);
    Suma(h, e.Profes, e.NumProfes, MaxProfes);
    Suma(h, e.Aulas, e.NumAulas, MaxAulas);
    Suma(h, e.AsigProf, e.NumAsigProf, MaxAsigProf);
    const int semana[] = {e.MediasHoras, e.NumDias, e.NumHoras, e.RecalcularClaves, e.ConexionRedistribuida};
    Suma(h, semana, static_cast<int>(std::size(semana)), static_cast<int>(std::size(semana)));
    if (e.Conexiones)
        for (int n = 0; n < MaxConexiones; ++n)
            h = (h ^ static_cast<uint64_t>(e.Conexiones[n].Reparto)) * 0x100000001B3ull;
    return h;
}

} // namespace entrada
