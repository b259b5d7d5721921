#include "dataentry/PasosPagina.h"

#include "dataentry/EstadoMarco.h"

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

} // namespace entrada
