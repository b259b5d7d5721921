#include "organiser/ui/VentanasGrupos.h"

#include "organiser/ui/ControlaForm.h"

#include "platform/Reemplazable.h"

namespace {

constinit plat::Reemplazable<InterfazVentanasGrupos*> instalado;

} // namespace

QWidget* InterfazVentanasGrupos::Ventana(const char* nombre)
{
    TControlaForm* asistente = Asistente();
    if (!asistente) return nullptr;
    const QString n = QString::fromLatin1(nombre);
    if (asistente->objectName() == n) return asistente;
    return asistente->findChild<QWidget*>(n);
}

InterfazVentanasGrupos& VentanasGrupos()
{
    return plat::PuertaInstalada(instalado);
}

InterfazVentanasGrupos* InstalaVentanasGrupos(InterfazVentanasGrupos* v)
{
    return instalado.Instala(v);
}
