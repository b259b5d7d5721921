#include "solution/ui/Portapapeles.h"

#include "platform/qt/TextoQt.h"
#include "printing/SeleccionClip.h"
#include "solution/Portapapeles.h"
#include "solution/ui/MarcoSoluc.h"

#include <QApplication>
#include <QClipboard>
#include <QTabWidget>

using namespace solucion;
using namespace impresion;

namespace {

void Copia(TMarcoSoluc& marco, bool vistaEntera)
{
    const auto& seleccion = marco.Servicios().SeleccionClip;
    if (!seleccion) return;
    const QWidget* pagina = marco.PageControl->currentWidget();
    TOpcionesClip o;
    if (!seleccion(&marco, pagina ? pagina->objectName() : QString(), vistaEntera, o)) return;
    QClipboard* portapapeles = QApplication::clipboard();
    portapapeles->clear();
    const std::string texto = TextoPortapapeles(marco.EstadoVista(), o);
    if (!texto.empty()) portapapeles->setText(plat::AQString(texto));
}

} // namespace

void CopiaHorariosPortapapeles(TMarcoSoluc& marco)
{
    Copia(marco, false);
}

void CopiaCuadroPortapapeles(TMarcoSoluc& marco)
{
    Copia(marco, true);
}

void TMarcoSoluc::CopiaPortapapeles()
{
    // The last timetable view shown, also from a report page.
    if (vista_ >= 1 && vista_ <= 3)
        CopiaHorariosPortapapeles(*this);
    else if (vista_ > 3)
        CopiaCuadroPortapapeles(*this);
}
