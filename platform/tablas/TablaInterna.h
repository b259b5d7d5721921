#pragma once
// What the units of the table objects share and no caller sees: the file
// open once in this process for every table object on it.
#include "platform/tablas/DbfArchivo.h"

#include <string>
#include <vector>

namespace plat {

class Tabla;

struct ArchivoCompartido
{
    ArchivoDbf dbf;
    std::string clave;
    std::vector<Tabla*> objetos;
};

} // namespace plat
