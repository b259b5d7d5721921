/*
 * Copies a timetable view to the clipboard as text once the selection dialog, provided by the
 * window's services, has been accepted. The view number only decides which kind of selection the
 * dialog is asked for.
 */
#include "solution/ui/Portapapeles.h"

#include "platform/qt/TextoQt.h"
#include "printing/SeleccionClip.h"
#include "solution/Portapapeles.h"
#include "solution/ui/ServiciosMarcoSoluc.h"

#include <QApplication>
#include <QClipboard>

using namespace solucion;
using namespace impresion;

namespace {

void Copia(QWidget* ventana, const ServiciosMarcoSoluc& servicios, const QString& pagina, bool vistaEntera,
           const std::function<TEstadoVista()>& estado)
{
    const auto& seleccion = servicios.SeleccionClip;
    if (!seleccion) return;
    TOpcionesClip o;
    if (!seleccion(ventana, pagina, vistaEntera, o)) return;
    QClipboard* portapapeles = QApplication::clipboard();
    // The state is read after the dialog closes, and an empty text leaves the clipboard empty.
    portapapeles->clear();
    const std::string texto = TextoPortapapeles(estado(), o);
    if (!texto.empty()) portapapeles->setText(plat::AQString(texto));
}

} // namespace

// A view number below 1 does nothing, not even open the dialog.
void CopiaVistaPortapapeles(QWidget* ventana, const ServiciosMarcoSoluc& servicios, const QString& pagina,
                            int vista, const std::function<TEstadoVista()>& estado)
{
    // The last timetable view shown, also from a report page.
    if (vista >= 1 && vista <= 3)
        Copia(ventana, servicios, pagina, false, estado);
    else if (vista > 3)
        Copia(ventana, servicios, pagina, true, estado);
}
