#include "printing/ui/ListadosSolucion.h"

TFormListasd::TFormListasd(const ListaSolucionImpresa& lista, plat::Tabla& tabla, const TOpcionesListado& op)
    : tabla_(tabla)
{
    QR.pagina = op.pagina;
    QR.titulo = TituloListaSolucion(lista);
    MarcoListado m = PreparaMarcoListado(QR, QR.titulo, op.nombreCentro, op.fuente);
    QR.datos = QR.Posee(inf::FuenteTabla::Como(tabla));
    QR.exportacion.activa = true;
    for (const ColumnaSolucion& c : ColumnasListaSolucion()) {
        const std::string titulo = UneTraducidas(c.titulo);
        const size_t t = m.cabecera->AnadeEtiqueta(titulo, c.xTitulo, 56);
        m.cabecera->elementos[t].fuente = QR.fuente;
        const size_t v = m.detalle->AnadeCampo(c.campo, c.xCelda, 0, c.anchoCelda, 17);
        m.detalle->elementos[v].fuente = QR.fuente;
        QR.exportacion.titulos.push_back(titulo);
    }
    tabla_.DesactivaControles();
}

TFormListasd::~TFormListasd()
{
    tabla_.ActivaControles();
}

TFormListasE::TFormListasE(InformeProf informe, plat::Tabla& tabla, const CamposListado& vista, int numDias,
                           int numHoras, const TOpcionesListado& op)
    : TFormListas(
          tabla, TituloInformeProf(informe),
          [&](const std::vector<plat::CampoDbf>& campos) {
              return PlanInformeProf(informe, campos, vista, numDias, numHoras);
          },
          op)
{
}
