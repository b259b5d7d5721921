#include "shell/AvisoEscritura.h"

#include "model/Idioma.h"

namespace entorno {

std::string TextoEscritoSinConfirmar(const std::string& archivo)
{
    return modelo::TraduceFormato(
        "SEscritoSinConfirmar",
        "El archivo %s se ha escrito, pero el disco no ha confirmado que lo conserve. Si se "
        "corta la corriente, puede volver el archivo anterior: guarde de nuevo para asegurarlo.",
        archivo);
}

} // namespace entorno
