#include "platform/tablas/ErrorTabla.h"

namespace plat {

std::string TextoDeTabla(const std::string& nombre, const std::string& que)
{
    return "Tabla " + nombre + ": " + que;
}

ErrorTabla::ErrorTabla(const std::string& nombre, const std::string& que, int)
    : ErrorPrograma(TextoDeTabla(nombre, que)), tabla_(nombre), causa_(que)
{
}

ErrorTabla ErrorTabla::DeTabla(const std::string& nombre, const std::string& que)
{
    return ErrorTabla(nombre, que, 0);
}

std::string TextoCerrojoOcupado()
{
    // A whole sentence, its full stop with it: whoever tells it, at the end
    // of a message or before another sentence, adds none.
    return "la est\xE1 usando otro programa, que no la deja libre; no se ha cambiado nada y se puede volver "
           "a intentar cuando ese programa acabe.";
}

ErrorTablaRetenida ErrorTablaRetenida::De(const std::string& nombre)
{
    return ErrorTablaRetenida(nombre, TextoCerrojoOcupado());
}

ErrorTablaRetenida ErrorTablaRetenida::Dicha(const std::string& texto)
{
    return ErrorTablaRetenida(texto);
}

void LanzaComo(const std::exception& e, const std::string& texto)
{
    if (dynamic_cast<const ErrorTablaRetenida*>(&e)) throw ErrorTablaRetenida::Dicha(texto);
    throw ErrorTabla(texto);
}

} // namespace plat
