#include "printing/ui/Impresion.h"

#include "dataentry/Modulo.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "platform/Mensajes.h"
#include "printing/informe/Render.h"
#include "printing/ui/FormCambioIdioma.h"
#include "printing/ui/FormConfImp.h"
#include "printing/ui/Horario.h"
#include "printing/ui/Listas.h"

#include <QApplication>
#include <QDialog>

#include <memory>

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
    if (!DataMod) return true;
    try {
        for (plat::Tabla* t : DataMod->Tablas())
            if (t->Activa() &&
                (t->Estado() == plat::EstadoTabla::Editando || t->Estado() == plat::EstadoTabla::Insertando))
                t->Publica();
    } catch (const plat::ErrorTabla& e) {
        plat::MuestraMensaje(plat::TipoMensaje::Error, TituloAtencion, e.what());
        return false;
    }
    return true;
}

namespace {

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

void ImprimeLista(ListaDatos lista, const InstantaneaImpresion& s)
{
    if (!PublicaEdicionesPendientes()) return;
    TOpcionesListado op{inf::PaginaInforme{}, s.nombreCentro, FuenteDeInterfaz(FuenteInterfaz)};
    const int tag = PasoConfImp(op.pagina, QApplication::activeWindow());
    if (!tag) return;
    try {
        std::unique_ptr<TFormListas> informe;
        if (lista == ListaDatos::Incidencias) {
            informe = std::make_unique<TFormListas>(lista, ListaIncidenciasParaImprimir(s.incidencias),
                                                    CamposIncidencias(), op);
        } else {
            plat::Tabla* tabla = TablaDeLista(lista);
            if (!tabla) return;
            if (!tabla->Activa()) tabla->Abre();
            CamposListado vista = lista == ListaDatos::Errores ? s.columnasErrores : s.columnasDatos;
            if (vista.columnas.empty() && lista == ListaDatos::Asig) vista = CamposTablaAsig();
            informe = std::make_unique<TFormListas>(lista, *tabla, vista, op);
        }
        informe->Tag = tag;
        inf::MuestraInforme(informe->QR);
    } catch (const plat::ErrorTabla& e) {
        plat::MuestraMensaje(plat::TipoMensaje::Error, TituloAtencion, e.what());
    }
}

} // namespace

void ImprimeEleccion(const EleccionInforme& eleccion, const InstantaneaImpresion& s)
{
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
    case TipoInforme::Ninguno:
    case TipoInforme::EstructPr:
    case TipoInforme::ConexPrint:
    case TipoInforme::Listasb:
    case TipoInforme::Listasc:
    case TipoInforme::Listasd:
    case TipoInforme::ListasE:
        // These reports come with their own windows.
        break;
    }
}

void CambioTextosImpHorarios(QWidget* owner)
{
    TFormCambioIdioma dialogo(owner);
    FormCambioIdioma = &dialogo;
    TraduceVentanaImpresion(&dialogo);
    EjecutaDialogoImpresion(dialogo);
    FormCambioIdioma = nullptr;
}
