// The main window's print commands: the print command, the printer setup and
// the printed-texts dialog. The reports themselves come through the factories.
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "platform/Mensajes.h"
#include "platform/qt/TextoQt.h"
#include "shell/ui/MainForm.h"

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

InstantaneaImpresion TMainForm::TomaInstantaneaImpresion() const
{
    InstantaneaImpresion s;
    s.nombreCentro = NombreCentro;
    if (Fabricas().IncidenciasActivas) s.incidenciasActiva = Fabricas().IncidenciasActivas(s.incidencias);
    // The front frame is the one whose tool-bar group shows.
    if (MarcoDatos && PanelSBDatos->isVisibleTo(this)) {
        s.frente = MarcoFrente::Datos;
        s.paginaDatos = PaginaActiva(MarcoDatos, "PageControl");
        s.focoErrores = TieneFoco(MarcoDatos->findChild<QWidget*>(QStringLiteral("gridErrores")));
    } else if (MarcoSoluc && PanelSBSoluc->isVisibleTo(this)) {
        s.frente = MarcoFrente::Soluc;
        s.paginaSoluc = PaginaActiva(MarcoSoluc, "PageControl");
        s.paginaOtros = PaginaActiva(MarcoSoluc, "PageControlOtros");
        const InterfazMarcoSoluc& marco = PuertaSoluc();
        s.vista = marco.Vista();
        s.formato = FormatoDeVista(s.vista);
        s.abrevActual = marco.AbrevActual();
        s.listaActual = marco.ListaActualNombre();
    }
    return s;
}

void TMainForm::FilePrint()
{
    // One look at what is in front: the dialogs the report opens move the
    // focus and the activation, and nothing decides again after them.
    const InstantaneaImpresion s = TomaInstantaneaImpresion();
    const EleccionInforme e = EligeInforme(s, [] {
        return plat::MuestraMensaje(plat::TipoMensaje::Confirmacion, IdiomaActual().TituloAtencion,
                                    TraduceTexto("SIncluirListAsig", "\xBFIncluir lista de asignaturas?"),
                                    plat::Botones::SiNo) == plat::Respuesta::Si;
    });
    if (e.tipo != TipoInforme::Ninguno && Fabricas().Imprime) Fabricas().Imprime(e, s);
    // Only a data frame has a side panel to show again.
    if (RestauraPanelTrasInforme(e)) PuertaDatos().MuestraPanelPref();
}

void TMainForm::MCambioTextosImpHorariosClick()
{
    if (Fabricas().CambioTextosImpresion) Fabricas().CambioTextosImpresion(this);
    // The grids draw anew with the texts just edited.
    AplicarFuente();
}
