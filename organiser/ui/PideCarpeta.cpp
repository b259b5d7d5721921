/*
 * Asks for a folder name in a modal text box, or passes the question to an installed replacement
 * kept in one shared variable.
 */
#include "organiser/ui/PideCarpeta.h"

#include "platform/Reemplazable.h"

#include <QInputDialog>
#include <QLineEdit>

namespace {

constinit plat::Reemplazable<RespuestaNombreCarpeta> Respuesta;

} // namespace

RespuestaNombreCarpeta InstalaRespuestaNombreCarpeta(RespuestaNombreCarpeta r)
{
    return Respuesta.Instala(std::move(r));
}

bool PideNombreCarpeta(QWidget* padre, const QString& porDefecto, QString& nombre)
{
    // An installed answer takes over completely: no box opens and padre is not used.
    if (Respuesta) return Respuesta(porDefecto, nombre);
    bool ok = false;
    // A cancelled box returns an empty string, so nombre is overwritten even when the result is
    // false.
    nombre =
        QInputDialog::getText(padre, QStringLiteral("Alojar los datos en carpeta ..."),
                              QStringLiteral("Nombre de la carpeta:"), QLineEdit::Normal, porDefecto, &ok);
    return ok;
}
