/*
 * Gives error numbers and exceptions a fixed Spanish wording taken from one constant table. An
 * exception is sorted by its dynamic type; if it carries an error code, the code's category
 * decides whether its value may be read as an errno, and the number is then searched for in the
 * table. Nothing here changes at run time, so calls can come in any order. Accented letters are
 * hexadecimal escapes, and a literal is split where the next letter is itself a hexadecimal digit
 * (a to f), because the escape would otherwise take that letter in as well.
 */
#include "platform/ErrorSistema.h"

#include "platform/Win1252.h"

#include <cerrno>
#include <filesystem>
#include <new>

namespace plat {

namespace {

// Every errno value the programs name, once each. The first ones are what a
// call on a file, a folder, a lock or a process answers.
constexpr TextoDeError kTextosDeErrores[] = {
    {EROFS, "el disco es de solo lectura"},
    {EACCES, "permiso denegado"},
    {EPERM, "operaci\xF3n no permitida"},
    {ENOENT, "no existe el archivo o la carpeta"},
    {ENOSPC, "no queda espacio en el disco"},
    {EDQUOT, "se ha superado la cuota de disco"},
    {EIO, "error de entrada/salida en el disco"},
    {EISDIR, "es una carpeta"},
    {ENOTDIR, "no es una carpeta"},
    {EMFILE, "demasiados archivos abiertos"},
    {ENFILE, "demasiados archivos abiertos"},
    {ENAMETOOLONG, "nombre demasiado largo"},
    {EMLINK, "demasiados enlaces"},
    {ELOOP, "demasiados enlaces simb\xF3licos encadenados"},
    {EFBIG, "archivo demasiado grande"},
    {EEXIST, "ya existe"},
    {ENOTEMPTY, "la carpeta no est\xE1 vac\xED"
                "a"},
    {EXDEV, "no se puede mover a otro disco"},
    {EBUSY, "est\xE1 en uso"},
    {ETXTBSY, "es un programa que se est\xE1 ejecutando"},
    {ENOMEM, "no hay memoria suficiente"},
    // What else a call on a file or a folder may answer, said to its user:
    // the number alone would tell nothing.
    {ENXIO, "no es un archivo que se pueda abrir (un socket o un dispositivo que no est\xE1)"},
    {ENODEV, "no es un archivo que se pueda abrir (un dispositivo)"},
    {EBADF, "el archivo no est\xE1 abierto para esta operaci\xF3n"},
    {ENOLCK, "el disco no permite bloquear archivos"},
    {EOVERFLOW, "archivo demasiado grande para este sistema"},
    {ESTALE, "el archivo ya no est\xE1 en el servidor de red"},
    {EAGAIN, "no est\xE1 disponible en este momento"},
    {EINTR, "la operaci\xF3n se ha interrumpido"},
    {EINVAL, "operaci\xF3n no v\xE1lida para este archivo"},
    {EOPNOTSUPP, "el disco no admite esta operaci\xF3n"},
    {ENOSYS, "el sistema no admite esta operaci\xF3n"},
    {ESPIPE, "no se puede situar en este archivo (una tuber\xED"
             "a)"},
    {EPIPE, "se ha cerrado la tuber\xED"
            "a"},
    {EFAULT, "direcci\xF3n de memoria no v\xE1lida"},
    {ETIMEDOUT, "se ha agotado el tiempo de espera del disco"},
    {ENOTCONN, "la unidad de red no est\xE1 conectada"},
    {EDEADLK, "se ha evitado un bloqueo mutuo"},
    {ECANCELED, "la operaci\xF3n se ha cancelado"},
    {ENOMEDIUM, "no hay ning\xFAn disco en la unidad"},
    {EREMOTEIO, "error de entrada/salida en el disco remoto"},
    {EUCLEAN, "el sistema de archivos del disco est\xE1 da\xF1"
              "ado"},
    {ENOEXEC, "no es un programa que se pueda ejecutar"},
    {E2BIG, "la lista de argumentos es demasiado larga"},
    // Every other number errno may hold: unlikely from a file, a lock or a
    // process, yet a file system, a share or an encrypted folder may answer
    // any of them (a damaged block reads as EBADMSG), and the user reads it.
    {ESRCH, "no existe el proceso"},
    {ECHILD, "no queda ning\xFAn proceso hijo"},
    {ENOTBLK, "hace falta un dispositivo de bloques"},
    {ENOTTY, "operaci\xF3n no v\xE1lida para este dispositivo"},
    {EDOM, "argumento fuera del dominio de la funci\xF3n"},
    {ERANGE, "resultado fuera de rango"},
    {ENOMSG, "no hay ning\xFAn mensaje del tipo pedido"},
    {EIDRM, "el identificador se ha eliminado"},
    {ECHRNG, "canal fuera de rango"},
    {EL2NSYNC, "nivel 2 sin sincronizar"},
    {EL3HLT, "nivel 3 detenido"},
    {EL3RST, "nivel 3 reiniciado"},
    {ELNRNG, "enlace fuera de rango"},
    {EUNATCH, "el controlador del protocolo no est\xE1 conectado"},
    {ENOCSI, "no hay ninguna estructura CSI disponible"},
    {EL2HLT, "nivel 2 detenido"},
    {EBADE, "intercambio no v\xE1lido"},
    {EBADR, "descriptor de petici\xF3n no v\xE1lido"},
    {EXFULL, "intercambio lleno"},
    {ENOANO, "no hay \xE1nodo"},
    {EBADRQC, "c\xF3"
              "digo de petici\xF3n no v\xE1lido"},
    {EBADSLT, "ranura no v\xE1lida"},
    {EBFONT, "formato de archivo de tipo de letra no v\xE1lido"},
    {ENOSTR, "el dispositivo no es un flujo"},
    {ENODATA, "no hay datos disponibles"},
    {ETIME, "se ha agotado el temporizador"},
    {ENOSR, "no quedan recursos de flujos"},
    {ENONET, "el equipo no est\xE1 en la red"},
    {ENOPKG, "el paquete no est\xE1 instalado"},
    {EREMOTE, "el objeto es remoto"},
    {ENOLINK, "se ha cortado el enlace con el equipo remoto"},
    {EADV, "error de anuncio"},
    {ESRMNT, "error de montaje remoto"},
    {ECOMM, "error de comunicaci\xF3n al enviar"},
    {EPROTO, "error de protocolo"},
    {EMULTIHOP, "se ha intentado un salto m\xFAltiple"},
    {EDOTDOT, "error del sistema de archivos remoto"},
    {EBADMSG, "datos da\xF1"
              "ados o no v\xE1lidos en el disco"},
    {ENOTUNIQ, "el nombre no es \xFAnico en la red"},
    {EBADFD, "el archivo abierto est\xE1 en mal estado"},
    {EREMCHG, "la direcci\xF3n remota ha cambiado"},
    {ELIBACC, "no se puede acceder a una biblioteca compartida necesaria"},
    {ELIBBAD, "una biblioteca compartida est\xE1 da\xF1"
              "ada"},
    {ELIBSCN, "una secci\xF3n de una biblioteca est\xE1 da\xF1"
              "ada"},
    {ELIBMAX, "se intentan enlazar demasiadas bibliotecas compartidas"},
    {ELIBEXEC, "no se puede ejecutar una biblioteca compartida directamente"},
    {EILSEQ, "car\xE1"
             "cter no v\xE1lido o incompleto"},
    {ERESTART, "la llamada interrumpida se debe repetir"},
    {ESTRPIPE, "error de tuber\xED"
               "a de flujos"},
    {EUSERS, "demasiados usuarios"},
    {ENOTSOCK, "no es un socket"},
    {EDESTADDRREQ, "hace falta una direcci\xF3n de destino"},
    {EMSGSIZE, "mensaje demasiado largo"},
    {EPROTOTYPE, "tipo de protocolo incorrecto para el socket"},
    {ENOPROTOOPT, "protocolo no disponible"},
    {EPROTONOSUPPORT, "protocolo no admitido"},
    {ESOCKTNOSUPPORT, "tipo de socket no admitido"},
    {EPFNOSUPPORT, "familia de protocolos no admitida"},
    {EAFNOSUPPORT, "familia de direcciones no admitida por el protocolo"},
    {EADDRINUSE, "la direcci\xF3n ya est\xE1 en uso"},
    {EADDRNOTAVAIL, "no se puede asignar la direcci\xF3n pedida"},
    {ENETDOWN, "la red no funciona"},
    {ENETUNREACH, "no se puede llegar a la red"},
    {ENETRESET, "la red ha cortado la conexi\xF3n al reiniciarse"},
    {ECONNABORTED, "la conexi\xF3n se ha interrumpido"},
    {ECONNRESET, "el otro extremo ha cortado la conexi\xF3n"},
    {ENOBUFS, "no queda espacio en los b\xFA"
              "feres del sistema"},
    {EISCONN, "ya est\xE1 conectado"},
    {ESHUTDOWN, "no se puede enviar tras cerrar la conexi\xF3n"},
    {ETOOMANYREFS, "demasiadas referencias"},
    {ECONNREFUSED, "se ha rechazado la conexi\xF3n"},
    {EHOSTDOWN, "el equipo remoto est\xE1 apagado"},
    {EHOSTUNREACH, "no hay ruta hasta el equipo remoto"},
    {EALREADY, "la operaci\xF3n ya est\xE1 en curso"},
    {EINPROGRESS, "la operaci\xF3n est\xE1 en curso"},
    {ENOTNAM, "no es un archivo de tipo con nombre"},
    {ENAVAIL, "no hay sem\xE1"
              "foros disponibles"},
    {EISNAM, "es un archivo de tipo con nombre"},
    {EMEDIUMTYPE, "el tipo de disco de la unidad no es el adecuado"},
    {ENOKEY, "falta la clave necesaria (una carpeta cifrada sin desbloquear)"},
    {EKEYEXPIRED, "la clave ha caducado"},
    {EKEYREVOKED, "la clave se ha revocado"},
    {EKEYREJECTED, "el servicio ha rechazado la clave"},
    {EOWNERDEAD, "el propietario ha terminado"},
    {ENOTRECOVERABLE, "el estado no se puede recuperar"},
    {ERFKILL, "no es posible con la radio desactivada"},
    {EHWPOISON, "la memoria tiene un error del equipo"},
};

} // namespace

std::span<const TextoDeError> TextosDeErrores()
{
    // The span takes its length from the array, so a new entry needs no count kept elsewhere. It
    // copies nothing: the array has static storage, and the view stays valid for as long as the
    // program runs.
    return kTextosDeErrores;
}

// Zero has no entry, so it comes out as a numbered error and not as success. That is why
// CopiaArchivoDeTabla passes EIO when a failed copy left errno at 0.
std::string TextoErrorSistema(int err)
{
    // The scan stops at the first match, so a second entry for the same number would compile but
    // never be reached. Names that share a value on Linux, such as EWOULDBLOCK and EAGAIN, need a
    // single entry.
    for (const TextoDeError& t : kTextosDeErrores)
        if (t.err == err) return t.texto;
    // For example, 9999 gives "error del sistema" followed by its number. This literal needs no
    // split, since the m after the escape is no hexadecimal digit.
    return "error del sistema n\xFAmero " + std::to_string(err);
}

// The category is tested before the value because an error_code's number has meaning only within
// its category. Categories compare by identity, so another category is kept out even when its
// numbers happen to coincide with errno values.
std::string TextoErrorSistema(const std::error_code& ec)
{
    // Both categories carry errno values here; any other's numbers mean
    // something else.
    if (ec.category() == std::generic_category() || ec.category() == std::system_category())
        return TextoErrorSistema(ec.value());
    // A stream failure shows the need: in libstdc++ its code has the value 1 in the iostream
    // category, and looked up as an errno it would read as EPERM, "operación no permitida". Here
    // it gives only the number 1.
    return "error n\xFAmero " + std::to_string(ec.value());
}

// The exception must arrive by reference, as the casts look at its dynamic type and a copy made as
// std::exception would lose it. The pointer form of dynamic_cast answers null on a mismatch, so
// each test simply falls through to the next. EjecutaSinAvisos passes a plain std::exception for a
// thrown object of any other kind, and that reaches the last return.
std::string TextoExcepcion(const std::exception& e)
{
    // This test has to come before the one for system_error, the base class of filesystem_error:
    // the other way round, the general test would match first and the path would never be added.
    if (const auto* f = dynamic_cast<const std::filesystem::filesystem_error*>(&e)) {
        std::string texto = TextoErrorSistema(f->code());
        // An exception built without a path would otherwise leave empty brackets after the text.
        // Only the first path is named, also when the operation involved two, as a rename does.
        if (!f->path1().empty()) texto += " (" + RutaMostrable(f->path1()) + ")";
        return texto;
    }
    // Here only the code is known, with no file to name. It goes through the category test too,
    // since a system_error may carry a code of any category.
    if (const auto* s = dynamic_cast<const std::system_error*>(&e)) return TextoErrorSistema(s->code());
    // A bad_alloc holds no code, so it borrows the table's ENOMEM entry and reads the same as a
    // system call that ran out of memory. The cast also matches classes derived from it, such as
    // std::bad_array_new_length.
    if (dynamic_cast<const std::bad_alloc*>(&e)) return TextoErrorSistema(ENOMEM);
    // Matches derived classes too, ErrorTabla among them. The text is copied into the returned
    // string, so it outlives the exception.
    if (dynamic_cast<const ErrorPrograma*>(&e)) return e.what();
    // A standard exception's text ("stoi", "vector::_M_range_check") tells
    // the user nothing, and not in Spanish.
    return "error inesperado del programa";
}

} // namespace plat
