#include "printing/ui/MarcoListado.h"

#include "printing/informe/Maquetacion.h"

#include <algorithm>

using namespace modelo;
using namespace impresion;

inf::FuenteInforme FuenteDeInterfaz(const TFuente& f)
{
    inf::FuenteInforme r;
    r.familia = f.Nombre[0] ? f.Nombre : "Arial";
    r.puntos = f.Tamano > 0 ? f.Tamano : 8;
    // Colours of the interface font are 0x00BBGGRR.
    const uint32_t c = static_cast<uint32_t>(f.Color);
    r.color = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    return r;
}

namespace {

// The date and the product name stand right-aligned in this much at the
// header's right edge.
constexpr double AnchoDerecha = 120;

} // namespace

MarcoListado PreparaMarcoListado(inf::Informe& informe, const std::string& titulo,
                                 const std::string& nombreCentro, const inf::FuenteInforme& fuenteColumnas)
{
    MarcoListado m;
    informe.pagina.margenMm = 10;
    informe.pagina.columnas = 1;
    informe.fuente = fuenteColumnas;
    const double ancho = informe.pagina.AnchoImprimible();

    inf::Banda& c = informe.AnadeBanda(inf::TipoBanda::CabeceraPagina, 75);
    c.lineaAbajo = true;
    c.fuente = inf::FuenteInforme{"Arial", 8, false, false, inf::Negro};
    inf::FuenteInforme negrita = c.fuente;
    negrita.negrita = true;
    m.labelTitulo = c.AnadeEtiqueta(titulo, 0, 0);
    c.elementos[m.labelTitulo].fuente = negrita;
    m.labelCentro = c.AnadeEtiqueta(nombreCentro, 0, 18);
    m.labelFecha = c.AnadeSistema(inf::DatoSistema::FechaHora, "", ancho - AnchoDerecha, 0);
    c.elementos[m.labelFecha].alineacion = inf::Alineacion::Derecha;
    c.elementos[m.labelFecha].ajustaAlTexto = false;
    c.elementos[m.labelFecha].ancho = AnchoDerecha;
    m.labelProducto = c.AnadeEtiqueta("Velmora V8", ancho - AnchoDerecha, 18, AnchoDerecha, 0);
    c.elementos[m.labelProducto].alineacion = inf::Alineacion::Derecha;

    m.cabecera = &c;
    m.detalle = &informe.AnadeBanda(inf::TipoBanda::Detalle, 20);
    m.H = inf::AltoTexto(fuenteColumnas);
    m.W = inf::AnchoTexto(fuenteColumnas, "O");
    return m;
}

ColocacionColumnas ColumnasEnMarco(inf::Informe& informe, const MarcoListado& m,
                                   const std::vector<ColumnaPlan>& planDado, double unidad, double x0,
                                   ColumnasFuera fuera, TitulosLargos titulos)
{
    const double w = unidad > 0 ? unidad : m.W;
    std::vector<ColumnaPlan> plan = planDado;
    if (titulos == TitulosLargos::Ensanchan)
        for (ColumnaPlan& c : plan)
            c.anchoMinimo =
                std::max(c.anchoMinimo, inf::AnchoTexto(informe.fuente, c.titulo) + HuecoEntreTitulos);
    double ancho = informe.pagina.AnchoImprimible();
    double derecha = x0, derechaSinEnsanchar = x0;
    for (const ColumnaPlan& c : plan) {
        derecha += AnchoColumnaPlan(c, w);
        derechaSinEnsanchar += c.ancho * w;
    }
    // The room given to the captions never costs a list a column that the
    // sheet held: such a list is laid out wide enough and drawn shrunk.
    const bool encoge =
        fuera == ColumnasFuera::Encogidas || (derechaSinEnsanchar <= ancho && derecha > ancho);
    if (encoge) {
        informe.pagina.anchoNecesario = derecha;
        // The header's right edge follows the page's.
        ancho = informe.pagina.AnchoImprimible();
        for (size_t e : {m.labelFecha, m.labelProducto})
            m.cabecera->elementos[e].x = ancho - AnchoDerecha;
    }
    ColocacionColumnas cc = ColocaColumnas(plan, w, ancho, x0);
    const double top = m.cabecera->alto - m.H - 2;
    for (const ColumnaColocada& c : cc.columnas) {
        inf::Elemento e;
        e.fuente = informe.fuente;
        e.texto = c.plan.titulo;
        e.x = c.x, e.y = top, e.ancho = c.ancho, e.alto = m.H;
        m.cabecera->Anade(e);
        e.tipo = inf::TipoElemento::TextoDato;
        e.texto = c.plan.campo;
        e.y = 2;
        if (c.ancho <= 0) {
            // A column hidden on screen: nothing of it on paper (a sliver of
            // its text would stand against the next column's), all of it in
            // the exports.
            m.cabecera->elementos.back().imprime = false;
            e.imprime = false;
            e.soloExportacion = true;
        }
        m.detalle->Anade(e);
    }
    // The file exports carry every column, also those beyond the page.
    informe.exportacion.activa = true;
    informe.exportacion.titulos.clear();
    for (const ColumnaPlan& c : plan)
        informe.exportacion.titulos.push_back(c.titulo);
    for (size_t i = cc.columnas.size(); i < plan.size(); ++i) {
        inf::Elemento e;
        e.tipo = inf::TipoElemento::TextoDato;
        e.texto = plan[i].campo;
        e.imprime = false;
        e.soloExportacion = true;
        m.detalle->Anade(e);
    }
    if (cc.faltan) {
        inf::Elemento marca;
        marca.fuente = informe.fuente;
        marca.texto.assign(1, '\xBB'); // "»"
        marca.x = ancho - m.W, marca.y = top, marca.ancho = m.W, marca.alto = m.H;
        marca.transparente = false;
        marca.alineacion = inf::Alineacion::Derecha;
        m.cabecera->Anade(marca);
    }
    return cc;
}
