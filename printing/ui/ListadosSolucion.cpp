#include "printing/ui/ListadosSolucion.h"

#include "printing/informe/Maquetacion.h"

#include <algorithm>

using namespace impresion;

TFormListasd::TFormListasd(const ListaSolucionImpresa& lista, plat::Tabla& tabla, const TOpcionesListado& op)
    : tabla_(tabla)
{
    QR.pagina = op.pagina;
    QR.titulo = TituloListaSolucion(lista);
    MarcoListado m = PreparaMarcoListado(QR, QR.titulo, op.nombreCentro, op.fuente);
    QR.datos = QR.Posee(inf::FuenteTabla::Como(tabla));
    QR.exportacion.activa = true;
    const std::vector<ColumnaSolucion>& columnas = ColumnasListaSolucion();
    for (size_t i = 0; i < columnas.size(); ++i) {
        const ColumnaSolucion& c = columnas[i];
        const std::string titulo = UneTraducidas(c.titulo);
        const size_t t = m.cabecera->AnadeEtiqueta(titulo, c.xTitulo, 56);
        inf::Elemento& e = m.cabecera->elementos[t];
        e.fuente = QR.fuente;
        // Sized to its text, but cut at the next heading rather than printed
        // over it when the interface font is wide.
        if (i + 1 < columnas.size()) {
            const double hueco = columnas[i + 1].xTitulo - c.xTitulo - 2;
            e.ajustaAlTexto = false;
            e.ancho = std::min(inf::AnchoTexto(e.fuente, titulo) + 1, hueco);
        }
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
          op,
          // Every day and hour of the availability on the sheet.
          informe == InformeProf::Disponibilidad ? ColumnasFuera::Encogidas : ColumnasFuera::Cortadas,
          // The figure columns keep their widths whatever their captions.
          TitulosLargos::Cortados)
{
}
