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
        return "est\xE1 en uso";
    case ETXTBSY:
        return "es un programa que se est\xE1 ejecutando";
    case ENOMEM:
        return "no hay memoria suficiente";
    // What else a call on a file or a folder may answer, said to its user:
    // the number alone would tell nothing.
    case ENXIO:
        return "no es un archivo que se pueda abrir (un socket o un dispositivo que no est\xE1)";
    case ENODEV:
        return "no es un archivo que se pueda abrir (un dispositivo)";
    case EBADF:
        return "el archivo no est\xE1 abierto para esta operaci\xF3n";
    case ENOLCK:
        return "el disco no permite bloquear archivos";
    case EOVERFLOW:
        return "archivo demasiado grande para este sistema";
    case ESTALE:
        return "el archivo ya no est\xE1 en el servidor de red";
    case EAGAIN:
        return "no est\xE1 disponible en este momento";
    case EINTR:
        return "la operaci\xF3n se ha interrumpido";
    case EINVAL:
        return "operaci\xF3n no v\xE1lida para este archivo";
    case EOPNOTSUPP:
        return "el disco no admite esta operaci\xF3n";
    case ENOSYS:
        return "el sistema no admite esta operaci\xF3n";
    case ESPIPE:
        return "no se puede situar en este archivo (una tuber\xED"
               "a)";
    case EPIPE:
        return "se ha cerrado la tuber\xED"
               "a";
    case EFAULT:
        return "direcci\xF3n de memoria no v\xE1lida";
    case ETIMEDOUT:
        return "se ha agotado el tiempo de espera del disco";
    case ENOTCONN:
        return "la unidad de red no est\xE1 conectada";
    case EDEADLK:
        return "se ha evitado un bloqueo mutuo";
    case ECANCELED:
        return "la operaci\xF3n se ha cancelado";
    case ENOMEDIUM:
        return "no hay ning\xFAn disco en la unidad";
    case EREMOTEIO:
        return "error de entrada/salida en el disco remoto";
    case EUCLEAN:
        return "el sistema de archivos del disco est\xE1 da\xF1"
               "ado";
    case ENOEXEC:
        return "no es un programa que se pueda ejecutar";
    case E2BIG:
        return "la lista de argumentos es demasiado larga";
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
        if (!f->path1().empty()) texto += " (" + RutaMostrable(f->path1()) + ")";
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
