/*
 * Runs the hooks the program installed for the printing windows, with a fallback where one is
 * empty: no translation, or the dialog's own exec().
 */
#include "printing/ui/VentanasImpresion.h"

#include "dataentry/Modulo.h"
#include "model/Idioma.h"
#include "platform/EjecutaOrden.h"

#include <QDialog>

using namespace entrada;
using namespace modelo;

ServiciosVentanasImpresion& VentanasImpresion()
{
    static ServiciosVentanasImpresion s;
    return s;
}

void TraduceVentanaImpresion(QWidget* w)
{
    if (VentanasImpresion().Traduce) VentanasImpresion().Traduce(w);
}

int EjecutaDialogoImpresion(QDialog& d)
{
    if (VentanasImpresion().Ejecuta) return VentanasImpresion().Ejecuta(d);
    return d.exec();
}

bool PublicaEdicionesPendientes()
{
    // Without a data module there is nothing to post, which counts as success.
    if (!DataMod) return true;
    return plat::EjecutaOrden(
        [] {
            // An exception from Publica ends the loop, so tables already posted stay posted and
            // later ones keep their edits.
            for (plat::Tabla* t : DataMod->Tablas())
                if (t->Activa() && (t->Estado() == plat::EstadoTabla::Editando ||
                                    t->Estado() == plat::EstadoTabla::Insertando))
                    t->Publica();
        },
        IdiomaActual().TituloAtencion);
}
