#include "shell/ui/Impresion.h"

#include "dataentry/InterfazMarcoDatos.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "platform/Mensajes.h"
#include "platform/qt/TextoQt.h"
#include "shell/ui/Fabricas.h"
#include "shell/ui/LadoPrincipal.h"
#include "shell/ui/RutasDatos.h"
#include "solution/InterfazMarcoSoluc.h"

#include <QApplication>
#include <QTabWidget>

using namespace solucion;
using namespace modelo;
using namespace impresion;

namespace {

// The component name of a frame's active page in its page control `nombre`.
std::string PaginaActiva(const QWidget* marco, const char* nombre)
{
    if (!marco) return {};
    const auto* paginas = marco->findChild<QTabWidget*>(QString::fromLatin1(nombre));
    if (!paginas || !paginas->currentWidget()) return {};
    return plat::DeQString(paginas->currentWidget()->objectName());
}

bool TieneFoco(const QWidget* w)
{
    const QWidget* f = QApplication::focusWidget();
    return w && f && (f == w || w->isAncestorOf(f));
}

// The cell layout of a solution window's view (1 Prof. .. 6 Aulas).
TFormatoCelda* FormatoDeVista(int vista)
{
    static const int indices[7] = {
        -1, FormatoProfe, FormatoGrupo, FormatoAula, FormatoProfes, FormatoGrupos, FormatoAulas};
    return vista >= 1 && vista <= 6 ? &PresentacionActual().FormatosCelda[indices[vista]] : nullptr;
}

} // namespace

InstantaneaImpresion ComandosImpresion::TomaInstantanea() const
{
    InstantaneaImpresion s;
    s.nombreCentro = NombreCentro;
    if (Fabricas().IncidenciasActivas) s.incidenciasActiva = Fabricas().IncidenciasActivas(s.incidencias);
    // The front frame is the one whose tool-bar group shows.
    if (lado_.DatosAlFrente()) {
        const QWidget* datos = lado_.VentanaDatos();
        s.frente = MarcoFrente::Datos;
        s.paginaDatos = PaginaActiva(datos, "PageControl");
        s.focoErrores = TieneFoco(datos->findChild<QWidget*>(QStringLiteral("gridErrores")));
    } else if (lado_.SolucAlFrente()) {
        const QWidget* soluc = lado_.VentanaSoluc();
        s.frente = MarcoFrente::Soluc;
        s.paginaSoluc = PaginaActiva(soluc, "PageControl");
        s.paginaOtros = PaginaActiva(soluc, "PageControlOtros");
        const InterfazMarcoSoluc& marco = lado_.PuertaSoluc();
        s.vista = marco.Vista();
        s.formato = FormatoDeVista(s.vista);
        s.abrevActual = marco.AbrevActual();
        s.listaActual = marco.ListaActualNombre();
    }
    return s;
}

void ComandosImpresion::Imprime()
{
    // One look at what is in front: the dialogs the report opens move the
    // focus and the activation, and nothing decides again after them.
    const InstantaneaImpresion s = TomaInstantanea();
    const EleccionInforme e = EligeInforme(s, [] {
        return plat::MuestraMensaje(plat::TipoMensaje::Confirmacion, IdiomaActual().TituloAtencion,
                                    TraduceTexto("SIncluirListAsig", "\xBFIncluir lista de asignaturas?"),
                                    plat::Botones::SiNo) == plat::Respuesta::Si;
    });
    if (e.tipo != TipoInforme::Ninguno && Fabricas().Imprime) Fabricas().Imprime(e, s);
    // Only a data frame has a side panel to show again.
    if (RestauraPanelTrasInforme(e)) lado_.PuertaDatos().MuestraPanelPref();
}

void ComandosImpresion::CambioTextos()
{
    if (Fabricas().CambioTextosImpresion) Fabricas().CambioTextosImpresion(&lado_.Ventana());
    // The grids draw anew with the texts just edited.
    lado_.AplicarFuente();
}
