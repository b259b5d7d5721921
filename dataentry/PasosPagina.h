#pragma once
// What leaving a page of the data frame runs, in this order: the row still
// being typed in a table is written, the cross table's lines go to the
// model, the page's table is renumbered in the order the page shows it, the
// keys are assigned, the teacher-subject rows follow the lines, and the
// page's checks list what is wrong. The frame runs the steps; this says
// which, for each page.
#include "dataentry/InterfazMarco.h"

#include <cstdint>
#include <string>

namespace entrada {

// The work tables the steps name.
enum class TablaPaso { Ninguna, Actual, NomAsg, Asig, AsigEstruct, AsigProf };

struct PasosPagina
{
    TablaPaso publica = TablaPaso::Ninguna; // its row being typed is written first
    bool escribeAsig = false;               // the cross table's lines to the model
    // The table the frame works on from now on (Actual: the one it had).
    TablaPaso tabla = TablaPaso::Actual;
    // The order that table is renumbered in (null: not renumbered). The
    // index itself, not its name of the moment: a sort on the page changes it.
    const std::string* indice = nullptr;
    bool asignaClaves = false;
    bool completaAsigProf = false;
    // The checks, run in this order; `entidades` names the kind ("Prof",
    // "Grup", "Aula") of an entity page's check.
    bool compruebaNomAsig = false;
    const char* entidades = nullptr;
    bool compruebaAsig = false;
    bool compruebaAsigProf = false;
    bool guardaComentario = false; // the comments page keeps what was typed
};

PasosPagina PasosAlDejarPagina(PaginaMarco pagina);

// What the key assignment reads of the model (the lines, subject names,
// teachers, groups, rooms and teacher-subject rows, the week, the
// connections' kinds) as one number. A page change assigns the keys when it
// leaves a page and again once the next page shows: the same number at the
// second means the first still stands.
uint64_t HuellaClaves();

} // namespace entrada
