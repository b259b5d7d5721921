/*
 * Lays a report out as pages of positioned drawing commands, in one pass over its data. Maqueta
 * builds a Maquetador, whose Ejecuta sorts the bands by kind and sends each master row through
 * Fila. Fila hands bands to Imprime, which puts their elements on the last page as primitives and
 * moves y_ down. Imprime and the page functions call one another: a band that does not fit closes
 * the page and opens another, whose footer, header and group headers go through Imprime too. They
 * share y_, columna_ and limite_, so a page must be open before a band prints.
 */
#include "printing/informe/Maquetacion.h"

#include "platform/Win1252.h"

#include "platform/qt/TextoQt.h"
#include "printing/informe/Expresion.h"
#include "printing/informe/Fuentes.h"

#include <QDateTime>
#include <QFontMetricsF>

#include <algorithm>
#include <cctype>
#include <map>

namespace inf {

double AnchoTexto(const FuenteInforme& fuente, std::string_view texto)
{
    if (texto.empty()) return 0;
    return MetricasReferencia(fuente).horizontalAdvance(plat::AQString(texto));
}

double AltoTexto(const FuenteInforme& fuente)
{
    return MetricasReferencia(fuente).height();
}

namespace {

// A source's name as "T" of "T.F": its table name without ".dbf".
bool NombraFuente(const FuenteDatos& f, std::string_view nombre)
{
    std::string_view n = f.nombre;
    if (n.size() > 4 && plat::IgualesSinCaso(n.substr(n.size() - 4), ".dbf")) n.remove_suffix(4);
    return plat::IgualesSinCaso(n, nombre);
}

// Rectangles that lie apart or merely touch give a width and height of 0, never negative. An x
// range of 0 to 100 against 38 to 756 gives x 38, width 62.
Rect Interseccion(const Rect& a, const Rect& b)
{
    double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    double x1 = std::min(a.Derecha(), b.Derecha()), y1 = std::min(a.Abajo(), b.Abajo());
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

class Maquetador
{
  public:
    Maquetador(Informe& inf, const OpcionesMaquetacion& op) : inf_(inf), pag_(inf.pagina)
    {
        // The clock is read once, so every page shows the same time, even when the pass runs past
        // a second or midnight.
        QDateTime ahora = QDateTime::currentDateTime();
        fecha_ = op.fecha.empty() ? ahora.toString("dd/MM/yyyy").toStdString() : op.fecha;
        hora_ = op.hora.empty() ? ahora.toString("HH:mm:ss").toStdString() : op.hora;
        margen_ = pag_.Margen();
        area_ = {margen_, margen_, pag_.AnchoImprimible(), pag_.AltoImprimible()};
        // Page, title and captions are copied before the report's handler runs in Ejecuta; what it
        // changes in them does not reach this pass.
        doc_.pagina = pag_;
        doc_.titulo = inf.titulo;
        doc_.tabular = inf.exportacion.activa;
        if (doc_.tabular) doc_.titulos = inf.exportacion.titulos;
    }

    Documento Ejecuta()
    {
        inf_.paginaActual = 0;
        inf_.numeroDetalle = 0;
        inf_.nuevaPaginaPedida = false;
        if (inf_.antesDeImprimir) inf_.antesDeImprimir(inf_);

        // Sorted after the handler has run, so bands it adds take part. Group headers and
        // sub-details are all kept, in report order with the outer group first; of the other kinds
        // the first band counts.
        for (size_t i = 0; i < inf_.bandas.size(); ++i) {
            Banda& b = inf_.bandas[i];
            switch (b.tipo) {
            case TipoBanda::CabeceraPagina:
                if (!cabecera_) cabecera_ = &b;
                break;
            case TipoBanda::PiePagina:
                if (!pie_) pie_ = &b;
                break;
            case TipoBanda::Titulo:
                if (!titulo_) titulo_ = &b;
                break;
            case TipoBanda::CabeceraGrupo:
                grupos_.push_back({&b, {}, false});
                break;
            case TipoBanda::Detalle:
                if (!detalle_) detalle_ = &b;
                break;
            case TipoBanda::SubDetalle:
                subdetalles_.push_back(&b);
                break;
            case TipoBanda::Resumen:
                if (!resumen_) resumen_ = &b;
                break;
            }
        }

        // Without a source hayFila stays true for one turn of the loop. A source with no rows
        // gives a document without pages or, with imprimeSiVacio, the page bands, title and
        // summary alone.
        bool hayFila = true;
        if (inf_.datos) {
            inf_.datos->Inicia();
            hayFila = inf_.datos->Siguiente();
        }
        if (!hayFila && !inf_.imprimeSiVacio) return std::move(doc_);

        AbrePagina();
        while (hayFila) {
            Fila();
            hayFila = inf_.datos ? inf_.datos->Siguiente() : false;
        }
        if (resumen_) {
            // The summary takes the full width, so it starts under the longest column: with
            // columns that ended at 700 and 300, at 700.
            y_ = std::max(y_, yMax_);
            columna_ = 0;
            Imprime(*resumen_, false);
        }
        CierraPagina();
        return std::move(doc_);
    }

  private:
    struct Grupo
    {
        Banda* banda;
        std::string valor;
        bool activo;
    };

    bool EnColumnas(const Banda& b) const
    {
        return pag_.columnas > 1 && (b.tipo == TipoBanda::Detalle || b.tipo == TipoBanda::SubDetalle ||
                                     b.tipo == TipoBanda::CabeceraGrupo);
    }

    void Fila()
    {
        for (size_t i = 0; i < grupos_.size(); ++i) {
            Grupo& g = grupos_[i];
            std::string v = Evalua(g.banda->expresionGrupo, nullptr);
            if (g.activo && v == g.valor) continue;
            // A change in an outer group restarts the inner ones even if their value is the same:
            // with groups by country and city, a new country prints its city header again.
            // Clearing activo first also keeps AbrePagina from repeating a header that is about to
            // print.
            for (size_t j = i; j < grupos_.size(); ++j)
                grupos_[j].activo = false;
            g.valor = v;
            Imprime(*g.banda, true);
            g.activo = true;
        }
        if (detalle_) {
            // Raised before printing so the band shows its own number, and taken back when the
            // handler leaves it out, so the next row reuses it.
            ++inf_.numeroDetalle;
            const bool impresa = detalle_->bloque ? ImprimeBloque(*detalle_) : Imprime(*detalle_, true);
            if (!impresa) --inf_.numeroDetalle;
        }
        // These rows print even if the detail was left out. Inicia also rewinds a source that
        // AltosSubdetalle has just read to its end.
        for (Banda* sd : subdetalles_) {
            if (!sd->datos) continue;
            sd->datos->Inicia();
            while (sd->datos->Siguiente())
                Imprime(*sd, true, sd->datos);
        }
        bloque_ = nullptr;
    }

    // The heights of the sub-detail rows that will print under the current
    // master row, each band's handler asked on a copy (it may leave a row
    // out or change its height) so the band itself is untouched.
    std::vector<double> AltosSubdetalle()
    {
        std::vector<double> altos;
        for (Banda* sd : subdetalles_) {
            if (!sd->datos) continue;
            sd->datos->Inicia();
            while (sd->datos->Siguiente()) {
                // The handler runs here and again when the row prints; the measured height holds
                // if it answers the same both times.
                Banda copia = *sd;
                if (copia.antesDeImprimir && !copia.antesDeImprimir(copia)) continue;
                altos.push_back(copia.alto);
            }
        }
        return altos;
    }

    // The first place of content on a page or column yet to come.
    double InicioDeContenido() const
    {
        // The title is left out, as it prints on page 1 alone. With a margin of 38, a header of 60
        // and an active group header of 20, content starts at 118. Needs detalle_ to be set.
        double y = margen_ + (cabecera_ ? cabecera_->alto : 0);
        for (const Grupo& g : grupos_)
            if (g.activo && g.banda->repiteEnPaginas) y += g.banda->alto;
        return EnColumnas(*detalle_) && columna_ + 1 < pag_.columnas ? yColumnas_ : y;
    }

    // The detail band of a block (Banda::bloque) and the move to the next
    // page or column when the block should not start here.
    bool ImprimeBloque(Banda& b)
    {
        if (b.antesDeImprimir && !b.antesDeImprimir(b)) return false;
        const std::vector<double> altos = AltosSubdetalle();
        double alto = b.alto;
        for (double a : altos)
            alto += a;
        const double primero = b.alto + (altos.empty() ? 0 : altos.front());
        // The 1e-6 absorbs the rounding of summed heights, so a block that ends exactly at the
        // limit still fits.
        const bool cabe = y_ + alto <= limite_ + 1e-6;
        const bool cabeEnOtra = InicioDeContenido() + alto <= limite_ + 1e-6;
        const bool cabePrimero = y_ + primero <= limite_ + 1e-6;
        // With limite_ 1000 and y_ 900, a block of 170 that fits on a fresh page moves there. One
        // of 1520 fits nowhere, so it starts here if its band and first row, say 35 together,
        // reach no further than the limit: 935 stays, but from y_ 980 they would reach 1015, and
        // it moves. With nothing yet below the header and title it stays, as moving gains nothing.
        if ((contenido_ || y_ > yColumnas_) && !cabe && (cabeEnOtra || !cabePrimero)) Avanza(b);
        Imprime(b, true, nullptr, false);
        bloque_ = &b;
        return true;
    }

    // The next report column, else the next page.
    void Avanza(const Banda& b)
    {
        if (EnColumnas(b) && columna_ + 1 < pag_.columnas) {
            ++columna_;
            y_ = yColumnas_;
        } else {
            SaltaPagina();
        }
    }

    void AbrePagina()
    {
        PaginaMaquetada p;
        p.ancho = pag_.Ancho();
        p.alto = pag_.Alto();
        p.escala = pag_.Escala();
        // Stored and counted before any band prints: Imprime draws on the last page, and the
        // header may show its number.
        doc_.paginas.push_back(std::move(p));
        ++inf_.paginaActual;
        y_ = yMax_ = margen_;
        columna_ = 0;
        limite_ = margen_ + pag_.AltoImprimible() - (pie_ ? pie_->alto : 0);
        if (cabecera_) Imprime(*cabecera_, false);
        if (titulo_ && inf_.paginaActual == 1) Imprime(*titulo_, false);
        // Taken before the group headers repeat, so later columns start level with them.
        yColumnas_ = y_;
        for (Grupo& g : grupos_)
            if (g.activo && g.banda->repiteEnPaginas) Imprime(*g.banda, false);
        // Cleared last, since headers are not content: a band with nuevaPagina that comes first
        // here then leaves no blank page behind.
        contenido_ = false;
    }

    void CierraPagina()
    {
        if (pie_) {
            // The footer stands at the foot however full the page is. y_ and limite_ no longer
            // serve flowing bands afterwards, until AbrePagina sets them again.
            y_ = margen_ + pag_.AltoImprimible() - pie_->alto;
            columna_ = 0;
            limite_ = margen_ + pag_.AltoImprimible();
            Imprime(*pie_, false);
        }
    }

    void SaltaPagina()
    {
        // The footer must print before AbrePagina raises the page number, or it would show the
        // next page's.
        CierraPagina();
        AbrePagina();
    }

    // Prints a band at the current place; false when its handler vetoed it.
    // `evento` false: the handler has run already (a block's band, measured
    // first, or printed again on the page it goes on to).
    bool Imprime(Banda& b, bool esContenido, FuenteDatos* fuente = nullptr, bool evento = true)
    {
        if (evento && b.antesDeImprimir && !b.antesDeImprimir(b)) return false;
        const bool fija = b.tipo == TipoBanda::CabeceraPagina || b.tipo == TipoBanda::PiePagina ||
                          b.tipo == TipoBanda::Titulo;
        if (!fija) {
            // The repeated block band is exempt: in a new column contenido_ is still true, and its
            // nuevaPagina would send it on to another page. A request is cleared by the first
            // flowing band, whether or not it started a page.
            if (esContenido && contenido_ && &b != repetida_ && (b.nuevaPagina || inf_.nuevaPaginaPedida))
                SaltaPagina();
            inf_.nuevaPaginaPedida = false;
            // Tested once, not in a loop: a band taller than a page prints on the fresh one all
            // the same, cut at the printable area, instead of jumping for ever.
            if (y_ + b.alto > limite_ + 1e-6) {
                if (EnColumnas(b) && columna_ + 1 < pag_.columnas) {
                    ++columna_;
                    y_ = yColumnas_;
                    RepiteBloque(b);
                } else if (contenido_ || y_ > yColumnas_) {
                    SaltaPagina();
                    RepiteBloque(b);
                }
            }
        }
        double ancho = EnColumnas(b) ? pag_.AnchoColumna() : pag_.AnchoImprimible();
        // With a margin of 38, columns of 300 and a gap of 20, columna_ 2 starts at 38 + 2 * 320 =
        // 678.
        double x = margen_ + (EnColumnas(b) ? columna_ * (pag_.AnchoColumna() + pag_.espacioColumnas) : 0);
        Rect rb{x, y_, ancho, b.alto};
        PaginaMaquetada& p = doc_.paginas.back();
        p.bandas.push_back({b.tipo, IndiceDe(b), rb});
        if (b.lineaArriba) Linea(x, y_, ancho);
        if (b.lineaAbajo) Linea(x, y_ + b.alto - 1, ancho);
        if (b.lineaIzquierda) LineaVertical(x, y_, b.alto);
        if (b.lineaDerecha) LineaVertical(x + ancho - 1, y_, b.alto);
        FuenteDatos* datos = fuente ? fuente : (b.datos ? b.datos : inf_.datos);
        for (const Elemento& e : b.elementos)
            Emite(e, x, y_, datos);
        if (doc_.tabular && (b.tipo == TipoBanda::Detalle || b.tipo == TipoBanda::SubDetalle) &&
            &b != repetida_)
            FilaExportada(b, datos);
        y_ += b.alto;
        yMax_ = std::max(yMax_, y_);
        if (esContenido) contenido_ = true;
        return true;
    }

    // A block's rows go on past a page or column: its band first, as it
    // printed (a repeat is not a row of the exports).
    void RepiteBloque(const Banda& fila)
    {
        if (!bloque_ || fila.tipo != TipoBanda::SubDetalle) return;
        // The nested Imprime cannot come back and repeat again, because the block's band is a
        // Detalle and the test above lets SubDetalle through.
        repetida_ = bloque_;
        Imprime(*bloque_, true, nullptr, false);
        repetida_ = nullptr;
    }

    // The band's texts as a row of the file exports: every text element it
    // prints, clipped or not, and those kept for the exports only.
    void FilaExportada(const Banda& b, FuenteDatos* datos)
    {
        std::vector<std::string> fila;
        for (const Elemento& e : b.elementos)
            if (e.tipo != TipoElemento::Forma && (e.imprime || e.soloExportacion))
                fila.push_back(Texto(e, datos));
        doc_.filas.push_back(std::move(fila));
    }

    int IndiceDe(const Banda& b) const
    {
        for (size_t i = 0; i < inf_.bandas.size(); ++i)
            if (&inf_.bandas[i] == &b) return static_cast<int>(i);
        return -1;
    }

    void Linea(double x, double y, double ancho)
    {
        Primitiva pr;
        pr.tipo = TipoPrimitiva::Linea;
        pr.rect = {x, y, ancho, 1};
        pr.recorte = Interseccion(pr.rect, area_);
        doc_.paginas.back().primitivas.push_back(std::move(pr));
    }

    void LineaVertical(double x, double y, double alto)
    {
        // Linea primitives are painted horizontally, so an upright line is a filled rectangle one
        // pixel wide, without a pen.
        Primitiva pr;
        pr.tipo = TipoPrimitiva::Rectangulo;
        pr.rect = {x, y, 1, alto};
        pr.recorte = Interseccion(pr.rect, area_);
        pr.pluma = Pluma::Ninguna;
        pr.relleno = Relleno::Solido;
        pr.colorRelleno = Negro;
        doc_.paginas.back().primitivas.push_back(std::move(pr));
    }

    // The source passed in is asked first, then the report's, then those of the sub-details in
    // order; the first that has the field wins. An empty tabla skips the name test.
    bool ValorCampo(std::string_view tabla, std::string_view campo, FuenteDatos* datos, ValorExpresion& v)
    {
        auto prueba = [&](FuenteDatos* f) {
            if (!f) return false;
            if (!tabla.empty() && !NombraFuente(*f, tabla)) return false;
            return f->Valor(campo, v.texto, v.esNumero);
        };
        if (prueba(datos) || prueba(inf_.datos)) {
            v.numero = v.esNumero ? std::atof(v.texto.c_str()) : 0;
            return true;
        }
        for (Banda* sd : subdetalles_)
            if (prueba(sd->datos)) return true;
        return false;
    }

    std::string Evalua(const std::string& expresion, FuenteDatos* datos)
    {
        ContextoExpresion c;
        c.fecha = fecha_;
        c.hora = hora_;
        c.campo = [&](std::string_view t, std::string_view f, ValorExpresion& v) {
            return ValorCampo(t, f, datos, v);
        };
        return EvaluaExpresion(expresion, c).valor;
    }

    void Emite(const Elemento& e, double xb, double yb, FuenteDatos* datos)
    {
        if (!e.imprime) return;
        Primitiva pr;
        pr.rect = {xb + e.x, yb + e.y, e.ancho, e.alto};
        if (e.tipo == TipoElemento::Forma) {
            pr.tipo = e.forma == TipoForma::Rectangulo ? TipoPrimitiva::Rectangulo : TipoPrimitiva::Linea;
            // The height comes from the thickness: a line element with alto 0 would have an empty
            // clip and be dropped below.
            if (pr.tipo == TipoPrimitiva::Linea) pr.rect.alto = std::max(e.grosor, 1.0);
            pr.pluma = e.pluma;
            pr.grosor = e.grosor;
            pr.colorPluma = e.colorPluma;
            pr.relleno = e.relleno;
            pr.colorRelleno = e.colorRelleno;
        } else {
            pr.tipo = TipoPrimitiva::Texto;
            pr.texto = Texto(e, datos);
            pr.fuente = e.fuente;
            pr.alineacion = e.alineacion;
            pr.multilinea = e.tipo == TipoElemento::Memo || e.multilinea;
            pr.transparente = e.transparente;
            pr.fondo = e.fondo;
            if (e.ajustaAlTexto || pr.rect.ancho <= 0) pr.rect.ancho = AnchoTexto(e.fuente, pr.texto) + 1;
            if (pr.rect.alto <= 0) pr.rect.alto = AltoTexto(e.fuente);
        }
        pr.recorte = Interseccion(pr.rect, area_);
        // An element wholly outside the printable area leaves no primitive; the exports still get
        // its text, as FilaExportada reads the elements.
        if (pr.recorte.ancho <= 0 || pr.recorte.alto <= 0) return;
        doc_.paginas.back().primitivas.push_back(std::move(pr));
    }

    std::string Texto(const Elemento& e, FuenteDatos* datos)
    {
        switch (e.tipo) {
        case TipoElemento::Etiqueta:
        case TipoElemento::Memo:
            return e.texto;
        case TipoElemento::TextoDato: {
            ValorExpresion v;
            return ValorCampo({}, e.texto, e.datos ? e.datos : datos, v) ? v.texto : std::string();
        }
        case TipoElemento::Expresion:
            return Evalua(e.texto, e.datos ? e.datos : datos);
        case TipoElemento::Sistema:
            switch (e.sistema) {
            case DatoSistema::NumeroPagina:
                return e.texto + std::to_string(inf_.paginaActual);
            case DatoSistema::Fecha:
                return e.texto + fecha_;
            case DatoSistema::Hora:
                return e.texto + hora_;
            case DatoSistema::FechaHora:
                return e.texto + fecha_ + " " + hora_;
            case DatoSistema::NumeroDetalle:
                return e.texto + std::to_string(inf_.numeroDetalle);
            }
            return e.texto;
        case TipoElemento::Forma:
            break;
        }
        return {};
    }

    Informe& inf_;
    PaginaInforme pag_;
    Documento doc_;
    std::string fecha_, hora_;
    double margen_ = 0;
    Rect area_;

    Banda *cabecera_ = nullptr, *pie_ = nullptr, *titulo_ = nullptr, *detalle_ = nullptr, *resumen_ = nullptr;
    std::vector<Grupo> grupos_;
    std::vector<Banda*> subdetalles_;
    Banda* bloque_ = nullptr;   // the block whose sub-detail rows are printing
    Banda* repetida_ = nullptr; // the block's band while it prints again

    // In page coordinates: the top of the next band, the lowest point reached on the page, the top
    // of the columns, and the lowest point a flowing band may reach before it moves on.
    double y_ = 0, yMax_ = 0, yColumnas_ = 0, limite_ = 0;
    int columna_ = 0;
    bool contenido_ = false; // a band other than the page's headers stands on the page
};

} // namespace

// Layout state is new for each call, but informe keeps what its handlers changed.
Documento Maqueta(Informe& informe, const OpcionesMaquetacion& opciones)
{
    return Maquetador(informe, opciones).Ejecuta();
}

} // namespace inf
