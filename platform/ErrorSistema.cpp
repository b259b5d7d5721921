#include "platform/ErrorSistema.h"

#include "platform/Win1252.h"

#include <cerrno>
#include <filesystem>
#include <new>

namespace plat {

std::string TextoErrorSistema(int err)
{
    switch (err) {
    case EROFS:
        return "el disco es de solo lectura";
    case EACCES:
        return "permiso denegado";
    case EPERM:
        return "operaci\xF3n no permitida";
    case ENOENT:
        return "no existe el archivo o la carpeta";
    case ENOSPC:
        return "no queda espacio en el disco";
    case EDQUOT:
        return "se ha superado la cuota de disco";
    case EIO:
        return "error de entrada/salida en el disco";
    case EISDIR:
        return "es una carpeta";
    case ENOTDIR:
        return "no es una carpeta";
    case EMFILE:
    case ENFILE:
        return "demasiados archivos abiertos";
    case ENAMETOOLONG:
        return "nombre demasiado largo";
    case EMLINK:
        return "demasiados enlaces";
    case ELOOP:
        return "demasiados enlaces simb\xF3licos encadenados";
    case EFBIG:
        return "archivo demasiado grande";
    case EEXIST:
        return "ya existe";
    case ENOTEMPTY:
        return "la carpeta no est\xE1 vac\xED"
               "a";
    case EXDEV:
        return "no se puede mover a otro disco";
    case EBUSY:
    case ETXTBSY:
        return "est\xE1 en uso";
    case ENOMEM:
        return "no hay memoria suficiente";
    default:
        return "error del sistema n\xFAmero " + std::to_string(err);
    }
}

std::string TextoErrorSistema(const std::error_code& ec)
{
    // Both categories carry errno values here; any other's numbers mean
    // something else.
    if (ec.category() == std::generic_category() || ec.category() == std::system_category())
        return TextoErrorSistema(ec.value());
    return "error n\xFAmero " + std::to_string(ec.value());
}

std::string TextoExcepcion(const std::exception& e)
{
    if (const auto* f = dynamic_cast<const std::filesystem::filesystem_error*>(&e)) {
        std::string texto = TextoErrorSistema(f->code());
        if (!f->path1().empty()) texto += " (" + Utf8ACp1252(f->path1().string()) + ")";
        return texto;
    }
    if (const auto* s = dynamic_cast<const std::system_error*>(&e)) return TextoErrorSistema(s->code());
    if (dynamic_cast<const std::bad_alloc*>(&e)) return TextoErrorSistema(ENOMEM);
    if (dynamic_cast<const ErrorPrograma*>(&e)) return e.what();
    // A standard exception's text ("stoi", "vector::_M_range_check") tells
    // the user nothing, and not in Spanish.
    return "error inesperado del programa";
}

} // namespace plat
