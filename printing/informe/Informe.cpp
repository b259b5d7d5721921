/*
 * Holds the model behind a report: page geometry, bands with their elements, and the sources that
 * supply rows. Page sizes are given in report pixels already divided by Escala, so a page shrunk
 * to fit its table measures larger to whatever is laid out on it. The functions that add an
 * element to a band return its index. A table source is driven by Inicia and then Siguiente until
 * that returns false, with Valor reading the current row; one tied to a master takes its key from
 * the master's row in Inicia.
 */
#include "printing/informe/Informe.h"

#include "platform/Win1252.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace inf {

// ---- page ----
namespace {

// The sheet's width and height upright, in millimetres: the paper's own
// size when given, else A4's or A3's.
std::pair<double, double> LadosMm(const PaginaInforme& p)
{
    if (p.anchoPapelMm > 0 && p.altoPapelMm > 0) return {p.anchoPapelMm, p.altoPapelMm};
    return p.papel == Papel::A4 ? std::pair{210.0, 297.0} : std::pair{297.0, 420.0};
}

} // namespace

double PaginaInforme::Escala() const
{
    const auto [ancho, alto] = LadosMm(*this);
    const bool vertical = orientacion == Orientacion::Vertical;
    const double margenes = 2 * MmAPixeles(margenMm);
    const double imprimibleX = MmAPixeles(vertical ? ancho : alto) - margenes;
    const double imprimibleY = MmAPixeles(vertical ? alto : ancho) - margenes;
    // The smaller ratio wins and serves both directions, and the scale never exceeds 1. With 700
    // printable and 1000 needed across, 900 printable and 1000 needed down, it is min(0.7, 0.9) =
    // 0.7. A printable side of zero or less is left out, so the divisions by Escala never meet a
    // zero or negative scale.
    double e = 1;
    if (anchoNecesario > imprimibleX && imprimibleX > 0) e = std::min(e, imprimibleX / anchoNecesario);
    if (altoNecesario > imprimibleY && imprimibleY > 0) e = std::min(e, imprimibleY / altoNecesario);
    return e;
}

double PaginaInforme::Ancho() const
{
    const auto [ancho, alto] = LadosMm(*this);
    return MmAPixeles(orientacion == Orientacion::Vertical ? ancho : alto) / Escala();
}

double PaginaInforme::Alto() const
{
    const auto [ancho, alto] = LadosMm(*this);
    return MmAPixeles(orientacion == Orientacion::Vertical ? alto : ancho) / Escala();
}

double PaginaInforme::Margen() const
{
    return MmAPixeles(margenMm) / Escala();
}

// A shrunk page holds what its table needs, not a rounding less.
double PaginaInforme::AnchoImprimible() const
{
    const double ancho = std::max(0.0, Ancho() - 2 * Margen());
    return Escala() < 1 ? std::max(ancho, anchoNecesario) : ancho;
}

double PaginaInforme::AltoImprimible() const
{
    const double alto = std::max(0.0, Alto() - 2 * Margen());
    return Escala() < 1 ? std::max(alto, altoNecesario) : alto;
}

double PaginaInforme::AnchoColumna() const
{
    int n = std::max(1, columnas);
    // Three columns 20 apart on 700 pixels get (700 - 40) / 3 = 220 each.
    return std::max(0.0, (AnchoImprimible() - (n - 1) * espacioColumnas) / n);
}

// ---- bands ----
size_t Banda::Anade(Elemento e)
{
    elementos.push_back(std::move(e));
    return elementos.size() - 1;
}

size_t Banda::AnadeEtiqueta(std::string texto, double x, double y, double ancho, double alto)
{
    Elemento e;
    e.tipo = TipoElemento::Etiqueta;
    e.texto = std::move(texto);
    e.x = x, e.y = y, e.ancho = ancho, e.alto = alto;
    // A width of zero or less asks for the element to fit its text.
    e.ajustaAlTexto = ancho <= 0;
    // The font is taken from the band now, so set the band's font before adding; a later change
    // does not reach this element.
    e.fuente = fuente;
    return Anade(std::move(e));
}

size_t Banda::AnadeCampo(std::string campo, double x, double y, double ancho, double alto)
{
    Elemento e;
    e.tipo = TipoElemento::TextoDato;
    e.texto = std::move(campo);
    e.x = x, e.y = y, e.ancho = ancho, e.alto = alto;
    e.fuente = fuente;
    return Anade(std::move(e));
}

size_t Banda::AnadeSistema(DatoSistema dato, std::string prefijo, double x, double y)
{
    Elemento e;
    e.tipo = TipoElemento::Sistema;
    e.sistema = dato;
    e.texto = std::move(prefijo);
    e.x = x, e.y = y;
    e.ajustaAlTexto = true;
    e.fuente = fuente;
    return Anade(std::move(e));
}

size_t Banda::AnadeRectangulo(double x, double y, double ancho, double alto, Pluma pluma, Relleno relleno,
                              uint32_t colorRelleno)
{
    Elemento e;
    e.tipo = TipoElemento::Forma;
    e.forma = TipoForma::Rectangulo;
    e.x = x, e.y = y, e.ancho = ancho, e.alto = alto;
    e.pluma = pluma;
    e.relleno = relleno;
    e.colorRelleno = colorRelleno;
    return Anade(std::move(e));
}

size_t Banda::AnadeLineaHorizontal(double x, double y, double ancho, double grosor)
{
    Elemento e;
    e.tipo = TipoElemento::Forma;
    e.forma = TipoForma::LineaHorizontal;
    e.x = x, e.y = y, e.ancho = ancho, e.alto = grosor;
    e.grosor = grosor;
    return Anade(std::move(e));
}

// ---- sources ----
FuenteTabla::FuenteTabla(std::string baseDatos, std::string nombreTabla)
    : tabla_(std::move(baseDatos), std::move(nombreTabla))
{
    // The parameter was moved from in the initialiser, so the name is read back from the table.
    nombre = tabla_.NombreTabla();
}

std::unique_ptr<FuenteTabla> FuenteTabla::Como(const plat::Tabla& modelo)
{
    auto f = std::make_unique<FuenteTabla>(modelo.BaseDatos(), modelo.NombreTabla());
    plat::Tabla& t = f->tabla_;
    // The model's view is repeated on a separate table object, which the report can walk by
    // itself. The index goes before the range, whose bounds are values of the index's fields; a
    // named index takes precedence over a field list.
    t.Abre();
    if (!modelo.Indice().empty())
        t.FijaIndice(modelo.Indice());
    else if (!modelo.CamposIndice().empty())
        t.FijaCamposIndice(modelo.CamposIndice());
    if (modelo.HayRango()) t.FijaRango(modelo.RangoDesde(), modelo.RangoHasta());
    t.FijaFiltro(modelo.FiltroActual());
    if (modelo.FiltroFuncion()) t.FijaFiltroFuncion(modelo.FiltroFuncion());
    t.FijaFiltrada(modelo.Filtrada());
    return f;
}

FuenteTabla::~FuenteTabla() = default;

void FuenteTabla::EnlazaMaestro(FuenteTabla* maestro, std::string campoMaestro)
{
    // The master is not owned and must outlive this source's use of it.
    maestro_ = maestro;
    campoMaestro_ = std::move(campoMaestro);
}

void FuenteTabla::Inicia()
{
    if (!tabla_.Activa()) tabla_.Abre();
    // The range keeps the rows whose key equals the master's current value. That value is read
    // once here, so Inicia must run again whenever the master moves.
    if (maestro_) {
        std::string clave;
        bool num = false;
        maestro_->Valor(campoMaestro_, clave, num);
        tabla_.FijaRango({clave}, {clave});
    }
    tabla_.Primero();
    primera_ = true;
}

bool FuenteTabla::Siguiente()
{
    // Inicia already stands on the first row, so the first call must not advance: two rows give
    // true, true, false.
    if (!primera_) tabla_.Siguiente();
    primera_ = false;
    return !tabla_.Eof();
}

bool FuenteTabla::Valor(std::string_view campo, std::string& texto, bool& esNumero) const
{
    plat::Tabla& t = const_cast<plat::Tabla&>(tabla_);
    plat::Campo* c = t.Activa() ? t.BuscaCampo(campo) : nullptr;
    if (!c) return false;
    // Eof and Bof together mean no rows: the field is known, so the result is true with an empty
    // text.
    texto = t.Eof() && t.Bof() ? std::string() : c->ComoTexto();
    esNumero = c->Tipo() != plat::TipoCampo::Caracter && c->Tipo() != plat::TipoCampo::Memo &&
               c->Tipo() != plat::TipoCampo::Logico && c->Tipo() != plat::TipoCampo::Fecha;
    return true;
}

bool FuenteFilas::Valor(std::string_view campo, std::string& texto, bool& esNumero) const
{
    for (size_t i = 0; i < columnas_.size(); ++i)
        if (plat::IgualesSinCaso(columnas_[i], campo)) {
            // The column exists, so the answer is true even with no current row or a row shorter
            // than the headings; the text is then empty.
            esNumero = false;
            texto.clear();
            if (fila_ >= 0 && fila_ < static_cast<long>(filas_.size()) && i < filas_[fila_].size())
                texto = filas_[fila_][i];
            return true;
        }
    return false;
}

// ---- report ----
Banda& Informe::AnadeBanda(TipoBanda tipo, double alto)
{
    Banda& b = bandas.emplace_back();
    b.tipo = tipo;
    b.alto = alto;
    b.fuente = fuente;
    return b;
}

Banda* Informe::BuscaBanda(TipoBanda tipo)
{
    for (Banda& b : bandas)
        if (b.tipo == tipo) return &b;
    return nullptr;
}

FuenteDatos* Informe::Posee(std::unique_ptr<FuenteDatos> f)
{
    // The report keeps ownership; the plain pointer returned is for use only while the report
    // holds the source.
    propias_.push_back(std::move(f));
    return propias_.back().get();
}

} // namespace inf
