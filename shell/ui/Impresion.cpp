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

using namespace solucion;
using namespace modelo;
using namespace impresion;

namespace {

// The data page as the print rules name it.
std::string NombrePaginaDatos(entrada::PaginaMarco p)
{
    using entrada::PaginaMarco;
    switch (p) {
    case PaginaMarco::NomAsg:
        return "TabNomAsg";
    case PaginaMarco::Asig:
        return "TabAsig";
    case PaginaMarco::Profes:
        return "TabProfes";
    case PaginaMarco::Grupos:
        return "TabGrupos";
    case PaginaMarco::Aulas:
        return "TabAulas";
    case PaginaMarco::PrGrAs:
        return "TabPGA";
    case PaginaMarco::AsigProf:
        return "TabAsigProf";
    case PaginaMarco::Conex:
        return "TabConex";
    case PaginaMarco::ResumenPref:
        return "TabResPref";
    case PaginaMarco::Comentarios:
        return "TabComent";
    case PaginaMarco::Ninguna:
        break;
    }
    return {};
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
        const entrada::InterfazMarcoDatos& datos = lado_.PuertaDatos();
        s.frente = MarcoFrente::Datos;
        s.paginaDatos = NombrePaginaDatos(datos.PaginaActiva());
        s.focoErrores = datos.FocoEnErrores();
    } else if (lado_.SolucAlFrente()) {
        s.frente = MarcoFrente::Soluc;
        const InterfazMarcoSoluc& marco = lado_.PuertaSoluc();
        s.paginaSoluc = marco.NombrePagina();
        s.paginaOtros = marco.NombrePaginaOtros();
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
