/*
 * Turns the report chosen in the main window into a preview. ImprimeEleccion picks one helper by
 * report type; apart from the two timetables, which have drivers of their own, each helper finds
 * its table or reader and hands ImprimeInforme a callable that builds the report. The setup step
 * thus comes before the report exists, and the page chosen there reaches its constructor through
 * the options. Tables belong to the shared DataMod, so helpers that need one give up when it is
 * null.
 */
#include "printing/ui/Impresion.h"

#include "dataentry/Modulo.h"
#include "model/Escuela.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "platform/EjecutaOrden.h"
#include "printing/informe/Render.h"
#include "printing/ui/Cuadros.h"
#include "printing/ui/FormCambioIdioma.h"
#include "printing/ui/FormConfImp.h"
#include "printing/ui/Horario.h"
#include "printing/ui/ListadosFijos.h"
#include "printing/ui/ListadosSolucion.h"
#include "printing/ui/Listas.h"

#include <QApplication>
#include <QDialog>

#include <memory>

using namespace entrada;
using namespace modelo;
using namespace impresion;

namespace {

// The pointer refers to a member of DataMod and must not be freed. Incidents yield null because
// their rows come from the snapshot, so ImprimeLista deals with them before calling this.
plat::Tabla* TablaDeLista(ListaDatos lista)
{
    if (!DataMod) return nullptr;
    switch (lista) {
    case ListaDatos::Incidencias:
        return nullptr;
    case ListaDatos::Errores:
        return &DataMod->TablaErrores;
    case ListaDatos::NomAsig:
        return &DataMod->TablaNomAsg;
    case ListaDatos::Asig:
        return &DataMod->TablaAsig;
    case ListaDatos::Prof:
        return &DataMod->TablaProf;
    case ListaDatos::Grup:
        return &DataMod->TablaGrup;
    case ListaDatos::Aulas:
        return &DataMod->TablaAula;
    case ListaDatos::AsigProf:
        return &DataMod->TablaAsigProf;
    }
    return nullptr;
}

// The print setup step, then the report `crea` builds from the page chosen,
// previewed when the setup was confirmed and freed. Errors of the tables
// are shown; nothing is left behind.
template <class Crea> void ImprimeInforme(const InstantaneaImpresion& s, Crea&& crea)
{
    // A false result ends the command before the setup step is shown.
    if (!PublicaEdicionesPendientes()) return;
    TOpcionesListado op{inf::PaginaInforme{}, s.nombreCentro,
                        FuenteDeInterfaz(PresentacionActual().FuenteInterfaz)};
    // Zero ends the command; another value goes on to the report as its Tag.
    const int tag = PasoConfImp(op.pagina, QApplication::activeWindow());
    if (!tag) return;
    plat::EjecutaOrden(
        [&] {
            // The report lives only until this lambda ends, so the preview has to be done with QR
            // when MuestraInforme returns. A null report is dropped here, after the setup step has
            // already been answered.
            auto informe = crea(op);
            if (!informe) return;
            informe->Tag = tag;
            inf::MuestraInforme(informe->QR);
        },
        IdiomaActual().TituloAtencion);
}

// Opens the table only if it is inactive and leaves it open afterwards, so a table already in use
// is not opened a second time.
plat::Tabla& Abierta(plat::Tabla& t)
{
    if (!t.Activa()) t.Abre();
    return t;
}

void ImprimeLista(ListaDatos lista, const InstantaneaImpresion& s)
{
    ImprimeInforme(s, [&](const TOpcionesListado& op) -> std::unique_ptr<TFormListas> {
        if (lista == ListaDatos::Incidencias)
            return std::make_unique<TFormListas>(lista, ListaIncidenciasParaImprimir(s.incidencias),
                                                 CamposIncidencias(), op);
        plat::Tabla* tabla = TablaDeLista(lista);
        if (!tabla) return nullptr;
        // A copy, so the fallback below leaves the snapshot untouched. Only the Asig list has
        // default columns; another list without columns is passed on with none.
        CamposListado vista = lista == ListaDatos::Errores ? s.columnasErrores : s.columnasDatos;
        if (vista.columnas.empty() && lista == ListaDatos::Asig) vista = CamposTablaAsig();
        return std::make_unique<TFormListas>(lista, Abierta(*tabla), vista, op);
    });
}

plat::Tabla* TablaListaSolucion(const std::string& nombre)
{
    if (!DataMod) return nullptr;
    // Pointers to members rather than to tables: the static array is built once, yet each lookup
    // resolves against the current DataMod.
    static const std::pair<const char*, plat::Tabla TDataMod::*> tablas[] = {
        {"sincolocar", &TDataMod::TablaSinColocar}, {"colocadas", &TDataMod::TablaColocadas},
        {"libres", &TDataMod::TablaReasig},         {"marcadas", &TDataMod::TablaMarcadas},
        {"fijas", &TDataMod::TablaFijas},           {"nopref", &TDataMod::TablaNoPref},
        {"noprohib", &TDataMod::TablaNoProhib},     {"noalter", &TDataMod::TablaNoAlter},
        {"infoprof", &TDataMod::TablaInfoProf},     {"profdisp", &TDataMod::TablaProfDisp},
    };
    // The match is exact, case included: "libres" gives TablaReasig, while "Libres" falls through
    // to null.
    for (const auto& [n, t] : tablas)
        if (nombre == n) return &(DataMod->*t);
    return nullptr;
}

void ImprimeEstructPr(ListaDatos lista, const InstantaneaImpresion& s)
{
    if (!DataMod) return;
    ImprimeInforme(s, [&](const TOpcionesListado& op) {
        // TablaAsig only supplies the database name; the report opens cursors of its own. Its
        // constructor throws for a list that is not of entities, which happens inside
        // EjecutaOrden.
        return std::make_unique<TFormEstructPr>(lista, DataMod->TablaAsig.BaseDatos(), op);
    });
}

void ImprimeConexiones(const InstantaneaImpresion& s)
{
    if (!DataMod) return;
    ImprimeInforme(s, [&](const TOpcionesListado& op) {
        return std::make_unique<TFormConexPrint>(DataMod->TablaConex.BaseDatos(), op);
    });
}

// A report over one of the data frame's readers: nothing printed and
// nothing asked while the frame offers none.
template <class Informe, class Lee> void ImprimeDeLector(const InstantaneaImpresion& s, const Lee& lee)
{
    // The reader is obtained before the setup step, so a missing one asks nothing. `lee` itself
    // may be empty and is tested before the call.
    auto lector = lee ? lee() : nullptr;
    if (!lector) return;
    // The lambda moves the reader out, so it can build one report only; ImprimeInforme calls it at
    // most once.
    ImprimeInforme(
        s, [&](const TOpcionesListado& op) { return std::make_unique<Informe>(std::move(lector), op); });
}

void ImprimeListaSolucion(const std::string& nombre, const InstantaneaImpresion& s)
{
    // Another list name has no table: nothing to print, nothing asked.
    const ListaSolucionImpresa* lista = BuscaListaSolucion(nombre);
    plat::Tabla* tabla = TablaListaSolucion(nombre);
    if (!lista || !tabla) return;
    ImprimeInforme(s, [&](const TOpcionesListado& op) {
        return std::make_unique<TFormListasd>(*lista, Abierta(*tabla), op);
    });
}

void ImprimeInformeProf(const std::string& nombre, const InstantaneaImpresion& s)
{
    InformeProf informe;
    plat::Tabla* tabla = TablaListaSolucion(nombre);
    // `informe` is filled by this call, so it must succeed before the lambda reads it.
    if (!InformeProfDeLista(nombre, informe) || !tabla) return;
    ImprimeInforme(s, [&](const TOpcionesListado& op) {
        return std::make_unique<TFormListasE>(informe, Abierta(*tabla), CamposInformeProf(informe),
                                              Escuela().NumDias, Escuela().NumHoras, op);
    });
}

} // namespace

void ImprimeEleccion(const EleccionInforme& eleccion, const InstantaneaImpresion& s)
{
    // There is no default case: a new TipoInforme value prints nothing until it gets its own case
    // here.
    switch (eleccion.tipo) {
    case TipoInforme::Listas:
        ImprimeLista(eleccion.lista, s);
        break;
    case TipoInforme::HorarioEntidad:
        ImprimeHorarioEntidad(s);
        break;
    case TipoInforme::HorariosVista:
        ImprimeHorariosVista(s);
        break;
    case TipoInforme::EstructPr:
        ImprimeEstructPr(eleccion.lista, s);
        break;
    case TipoInforme::ConexPrint:
        ImprimeConexiones(s);
        break;
    case TipoInforme::Listasb:
        ImprimeDeLector<TFormListasb>(s, VentanasImpresion().LeeResumenPref);
        break;
    case TipoInforme::Listasc:
        ImprimeDeLector<TFormListasc>(s, VentanasImpresion().LeeCuadroPGA);
        break;
    case TipoInforme::Listasd:
        ImprimeListaSolucion(eleccion.listaSoluc, s);
        break;
    case TipoInforme::ListasE:
        ImprimeInformeProf(eleccion.listaSoluc, s);
        break;
    case TipoInforme::Ninguno:
        break;
    }
}

void CambioTextosImpHorarios(QWidget* owner)
{
    TFormCambioIdioma dialogo(owner);
    // Translated before the modal run, which does not return until the dialog closes.
    TraduceVentanaImpresion(&dialogo);
    EjecutaDialogoImpresion(dialogo);
}
