#include "organiser/ui/PideCarpeta.h"

#include <QInputDialog>
#include <QLineEdit>

namespace {

RespuestaNombreCarpeta& Respuesta()
{
    static RespuestaNombreCarpeta r;
    return r;
}

} // namespace

RespuestaNombreCarpeta InstalaRespuestaNombreCarpeta(RespuestaNombreCarpeta r)
{
    RespuestaNombreCarpeta previa = std::move(Respuesta());
    Respuesta() = std::move(r);
    return previa;
}

bool PideNombreCarpeta(QWidget* padre, const QString& porDefecto, QString& nombre)
{
    if (Respuesta()) return Respuesta()(porDefecto, nombre);
    bool ok = false;
    nombre =
        QInputDialog::getText(padre, QStringLiteral("Alojar los datos en carpeta ..."),
                              QStringLiteral("Nombre de la carpeta:"), QLineEdit::Normal, porDefecto, &ok);
    return ok;
}
