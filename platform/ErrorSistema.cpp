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
    // Every other number errno may hold: unlikely from a file, a lock or a
    // process, yet a file system, a share or an encrypted folder may answer
    // any of them (a damaged block reads as EBADMSG), and the user reads it.
    case ESRCH:
        return "no existe el proceso";
    case ECHILD:
        return "no queda ning\xFAn proceso hijo";
    case ENOTBLK:
        return "hace falta un dispositivo de bloques";
    case ENOTTY:
        return "operaci\xF3n no v\xE1lida para este dispositivo";
    case EDOM:
        return "argumento fuera del dominio de la funci\xF3n";
    case ERANGE:
        return "resultado fuera de rango";
    case ENOMSG:
        return "no hay ning\xFAn mensaje del tipo pedido";
    case EIDRM:
        return "el identificador se ha eliminado";
    case ECHRNG:
        return "canal fuera de rango";
    case EL2NSYNC:
        return "nivel 2 sin sincronizar";
    case EL3HLT:
        return "nivel 3 detenido";
    case EL3RST:
        return "nivel 3 reiniciado";
    case ELNRNG:
        return "enlace fuera de rango";
    case EUNATCH:
        return "el controlador del protocolo no est\xE1 conectado";
    case ENOCSI:
        return "no hay ninguna estructura CSI disponible";
    case EL2HLT:
        return "nivel 2 detenido";
    case EBADE:
        return "intercambio no v\xE1lido";
    case EBADR:
        return "descriptor de petici\xF3n no v\xE1lido";
    case EXFULL:
        return "intercambio lleno";
    case ENOANO:
        return "no hay \xE1nodo";
    case EBADRQC:
        return "c\xF3"
               "digo de petici\xF3n no v\xE1lido";
    case EBADSLT:
        return "ranura no v\xE1lida";
    case EBFONT:
        return "formato de archivo de tipo de letra no v\xE1lido";
    case ENOSTR:
        return "el dispositivo no es un flujo";
    case ENODATA:
        return "no hay datos disponibles";
    case ETIME:
        return "se ha agotado el temporizador";
    case ENOSR:
        return "no quedan recursos de flujos";
    case ENONET:
        return "el equipo no est\xE1 en la red";
    case ENOPKG:
        return "el paquete no est\xE1 instalado";
    case EREMOTE:
        return "el objeto es remoto";
    case ENOLINK:
        return "se ha cortado el enlace con el equipo remoto";
    case EADV:
        return "error de anuncio";
    case ESRMNT:
        return "error de montaje remoto";
    case ECOMM:
        return "error de comunicaci\xF3n al enviar";
    case EPROTO:
        return "error de protocolo";
    case EMULTIHOP:
        return "se ha intentado un salto m\xFAltiple";
    case EDOTDOT:
        return "error del sistema de archivos remoto";
    case EBADMSG:
        return "datos da\xF1"
               "ados o no v\xE1lidos en el disco";
    case ENOTUNIQ:
        return "el nombre no es \xFAnico en la red";
    case EBADFD:
        return "el archivo abierto est\xE1 en mal estado";
    case EREMCHG:
        return "la direcci\xF3n remota ha cambiado";
    case ELIBACC:
        return "no se puede acceder a una biblioteca compartida necesaria";
    case ELIBBAD:
        return "una biblioteca compartida est\xE1 da\xF1"
               "ada";
    case ELIBSCN:
        return "una secci\xF3n de una biblioteca est\xE1 da\xF1"
               "ada";
    case ELIBMAX:
        return "se intentan enlazar demasiadas bibliotecas compartidas";
    case ELIBEXEC:
        return "no se puede ejecutar una biblioteca compartida directamente";
    case EILSEQ:
        return "car\xE1"
               "cter no v\xE1lido o incompleto";
    case ERESTART:
        return "la llamada interrumpida se debe repetir";
    case ESTRPIPE:
        return "error de tuber\xED"
               "a de flujos";
    case EUSERS:
        return "demasiados usuarios";
    case ENOTSOCK:
        return "no es un socket";
    case EDESTADDRREQ:
        return "hace falta una direcci\xF3n de destino";
    case EMSGSIZE:
        return "mensaje demasiado largo";
    case EPROTOTYPE:
        return "tipo de protocolo incorrecto para el socket";
    case ENOPROTOOPT:
        return "protocolo no disponible";
    case EPROTONOSUPPORT:
        return "protocolo no admitido";
    case ESOCKTNOSUPPORT:
        return "tipo de socket no admitido";
    case EPFNOSUPPORT:
        return "familia de protocolos no admitida";
    case EAFNOSUPPORT:
        return "familia de direcciones no admitida por el protocolo";
    case EADDRINUSE:
        return "la direcci\xF3n ya est\xE1 en uso";
    case EADDRNOTAVAIL:
        return "no se puede asignar la direcci\xF3n pedida";
    case ENETDOWN:
        return "la red no funciona";
    case ENETUNREACH:
        return "no se puede llegar a la red";
    case ENETRESET:
        return "la red ha cortado la conexi\xF3n al reiniciarse";
    case ECONNABORTED:
        return "la conexi\xF3n se ha interrumpido";
    case ECONNRESET:
        return "el otro extremo ha cortado la conexi\xF3n";
    case ENOBUFS:
        return "no queda espacio en los b\xFA"
               "feres del sistema";
    case EISCONN:
        return "ya est\xE1 conectado";
    case ESHUTDOWN:
        return "no se puede enviar tras cerrar la conexi\xF3n";
    case ETOOMANYREFS:
        return "demasiadas referencias";
    case ECONNREFUSED:
        return "se ha rechazado la conexi\xF3n";
    case EHOSTDOWN:
        return "el equipo remoto est\xE1 apagado";
    case EHOSTUNREACH:
        return "no hay ruta hasta el equipo remoto";
    case EALREADY:
        return "la operaci\xF3n ya est\xE1 en curso";
    case EINPROGRESS:
        return "la operaci\xF3n est\xE1 en curso";
    case ENOTNAM:
        return "no es un archivo de tipo con nombre";
    case ENAVAIL:
        return "no hay sem\xE1"
               "foros disponibles";
    case EISNAM:
        return "es un archivo de tipo con nombre";
    case EMEDIUMTYPE:
        return "el tipo de disco de la unidad no es el adecuado";
    case ENOKEY:
        return "falta la clave necesaria (una carpeta cifrada sin desbloquear)";
    case EKEYEXPIRED:
        return "la clave ha caducado";
    case EKEYREVOKED:
        return "la clave se ha revocado";
    case EKEYREJECTED:
        return "el servicio ha rechazado la clave";
    case EOWNERDEAD:
        return "el propietario ha terminado";
    case ENOTRECOVERABLE:
        return "el estado no se puede recuperar";
    case ERFKILL:
        return "no es posible con la radio desactivada";
    case EHWPOISON:
        return "la memoria tiene un error del equipo";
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
