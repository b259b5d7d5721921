/*
 * Finds an open step window by asking the installed owner for the wizard and looking at its
 * current step, so no window pointer is stored here.
 */
#include "organiser/ui/VentanasGrupos.h"

#include "organiser/ui/ControlaForm.h"

#include "platform/Reemplazable.h"

namespace {

constinit plat::Reemplazable<InterfazVentanasGrupos*> instalado;

} // namespace

QWidget* InterfazVentanasGrupos::Ventana(organizador::VentanaPaso v)
{
    TControlaForm* asistente = Asistente();
    if (!asistente) return nullptr;
    const organizador::DefPaso* paso = organizador::BuscaPaso(asistente->Estado().Paso);
    // Only the current step can match: asking for another kind gives null even while the wizard is
    // open.
    return paso && paso->Ventana == v ? asistente->VentanaPaso() : nullptr;
}

InterfazVentanasGrupos& VentanasGrupos()
{
    return plat::PuertaInstalada(instalado);
}

InterfazVentanasGrupos* InstalaVentanasGrupos(InterfazVentanasGrupos* v)
{
    return instalado.Instala(v);
}
