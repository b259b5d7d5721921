#pragma once
// The banded report: a page, bands of elements, data sources and events.
// Everything is a value (elements are plain structs, not widgets), so a report
// of tens of thousands of elements costs little more than their texts; the
// layout (Maquetacion.h) turns it into pages of drawing commands and the
// renderer (Render.h) paints those on a printer, a PDF or an image.
//
// Units: report pixels, 1/96 inch, measured from the band's top left corner
// (the printable area's left edge, or the report column's). Texts are
// Windows-1252 bytes.
#include "platform/tablas/Tabla.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace inf {

inline constexpr double PixelesPorPulgada = 96.0;
inline double MmAPixeles(double mm)
{
    return mm * PixelesPorPulgada / 25.4;
}

enum class Papel { A4, A3 };
enum class Orientacion { Vertical, Horizontal };

struct PaginaInforme
{
    Papel papel = Papel::A4;
    Orientacion orientacion = Orientacion::Vertical;
    double margenMm = 10; // each side
    int columnas = 1;     // report columns side by side (detail bands fill them in turn)
    double espacioColumnas = 0;
    // Another sheet than A4 or A3 (the one a printer was set to), upright, in
    // millimetres; 0 keeps the paper above.
    double anchoPapelMm = 0, altoPapelMm = 0;
    // The printable area a report's table needs whole, in report pixels (0:
    // any). On a sheet that gives less the report is laid out on a larger
    // page and drawn shrunk to the sheet, margins kept: the table loses no
    // column or row at the paper's edge, on any sheet it is laid out for.
    double anchoNecesario = 0, altoNecesario = 0;

    // How much the laid-out page is shrunk to the sheet: 1 unless the table
    // needs more than the sheet's printable area.
    double Escala() const;
    // The page as laid out, in report pixels: the sheet's measures divided
    // by Escala().
    double Ancho() const;
    double Alto() const;
    double Margen() const;
    double AnchoImprimible() const; // inside the margins
    double AltoImprimible() const;
    double AnchoColumna() const; // one report column
};

// Colours are 0xRRGGBB.
inline constexpr uint32_t Negro = 0x000000;
inline constexpr uint32_t Blanco = 0xFFFFFF;
inline constexpr uint32_t GrisClaro = 0xC0C0C0;

struct FuenteInforme
{
    std::string familia = "Arial";
    double puntos = 8;
    bool negrita = false;
    bool cursiva = false;
    uint32_t color = Negro;
    bool operator==(const FuenteInforme&) const = default;
};

// The reports' own font, Arial, black, at `puntos`.
inline FuenteInforme Arial(double puntos, bool negrita = false)
{
    FuenteInforme f;
    f.puntos = puntos;
    f.negrita = negrita;
    return f;
}

enum class TipoElemento {
    Etiqueta,  // fixed text
    TextoDato, // a field of a data source
    Expresion, // Expresion.h
    Sistema,   // page number, date, time, detail number, after a fixed prefix
    Memo,      // several lines, wrapped at its width
    Forma,     // rectangle or horizontal line
};

enum class DatoSistema { NumeroPagina, Fecha, Hora, FechaHora, NumeroDetalle };
enum class Alineacion { Izquierda, Centro, Derecha };
enum class Pluma { Solida, Punteada, Ninguna };
// The eight fill styles: solid, none (transparent), then the hatchings.
enum class Relleno {
    Solido,
    Ninguno,
    Horizontal,
    Vertical,
    DiagonalDescendente,
    DiagonalAscendente,
    Cruz,
    CruzDiagonal
};
enum class TipoForma { Rectangulo, LineaHorizontal };

class FuenteDatos;

struct Elemento
{
    TipoElemento tipo = TipoElemento::Etiqueta;
    double x = 0, y = 0, ancho = 0, alto = 0;
    // Etiqueta and Memo: the text; TextoDato: the field name; Expresion: the
    // expression; Sistema: the prefix ("P.: ", "N\xBA ").
    std::string texto;
    DatoSistema sistema = DatoSistema::NumeroPagina;
    FuenteDatos* datos = nullptr; // TextoDato/Expresion: nullptr = the band's source
    FuenteInforme fuente;
    Alineacion alineacion = Alineacion::Izquierda;
    bool ajustaAlTexto = false; // the width follows the text (left edge stays)
    bool multilinea = false;    // wraps at its width like a memo (the band does not grow)
    bool transparente = true;
    uint32_t fondo = Blanco;
    bool imprime = true;
    // Not drawn, but a column of the file exports (a list's columns beyond
    // the printable width): the exports carry every column.
    bool soloExportacion = false;
    // Forma
    TipoForma forma = TipoForma::Rectangulo;
    Pluma pluma = Pluma::Solida;
    double grosor = 1;
    uint32_t colorPluma = Negro;
    Relleno relleno = Relleno::Ninguno;
    uint32_t colorRelleno = Blanco;
};

enum class TipoBanda { CabeceraPagina, PiePagina, Titulo, CabeceraGrupo, Detalle, SubDetalle, Resumen };

class Informe;

struct Banda
{
    TipoBanda tipo = TipoBanda::Detalle;
    double alto = 20;
    std::vector<Elemento> elementos;
    FuenteInforme fuente; // of the elements added through AnadeTexto

    // Starts a new page before it prints, unless nothing but the page header
    // and title stand on the page yet.
    bool nuevaPagina = false;
    bool lineaArriba = false, lineaAbajo = false, lineaIzquierda = false, lineaDerecha = false;
    // Runs before each printing of the band (it may change the band's height
    // and elements); false leaves the band out this time.
    std::function<bool(Banda&)> antesDeImprimir;

    // CabeceraGrupo: the expression whose change starts a group (over the
    // report's source); the header repeats at the top of continued pages.
    std::string expresionGrupo;
    bool repiteEnPaginas = true;

    // SubDetalle: its rows, read again for every row of the master.
    FuenteDatos* datos = nullptr;

    // Detalle: the band and the sub-detail rows under it are one block. A
    // block that does not fit in what is left of the page starts on the
    // next; one longer than a page starts where its band and first row fit
    // and prints its band again at the top of every page (or report column)
    // it goes on to. Either way no heading stands alone at a page's foot.
    bool bloque = false;

    // Adds an element and returns its index (stable: the vector only grows).
    size_t Anade(Elemento e);
    size_t AnadeEtiqueta(std::string texto, double x, double y, double ancho = 0, double alto = 0);
    size_t AnadeCampo(std::string campo, double x, double y, double ancho, double alto = 0);
    size_t AnadeSistema(DatoSistema dato, std::string prefijo, double x, double y);
    size_t AnadeRectangulo(double x, double y, double ancho, double alto, Pluma pluma, Relleno relleno,
                           uint32_t colorRelleno = Blanco);
    size_t AnadeLineaHorizontal(double x, double y, double ancho, double grosor = 1);
};

// ---------------------------------------------------------------------------
// Data sources. A source walks its rows: Inicia() before the first, then
// Siguiente() until it gives false; Valor() reads the current row.
class FuenteDatos
{
  public:
    virtual ~FuenteDatos() = default;
    virtual void Inicia() = 0;
    virtual bool Siguiente() = 0;
    // False when the source has no such field.
    virtual bool Valor(std::string_view campo, std::string& texto, bool& esNumero) const = 0;
    // The name "T" of "T.F" expressions.
    std::string nombre;
};

// A cursor of the report's own over a table file: its own plat::Tabla with its
// own index, range and filter, so grids on the same file never move.
class FuenteTabla : public FuenteDatos
{
  public:
    FuenteTabla(std::string baseDatos, std::string nombreTabla);
    // A cursor over the file of `modelo`, in its current index, range and filter.
    static std::unique_ptr<FuenteTabla> Como(const plat::Tabla& modelo);
    ~FuenteTabla() override;

    plat::Tabla& Tabla() { return tabla_; }

    // Detail of a master: on every row of `maestro` the range of this index
    // becomes the value of `campoMaestro` there.
    void EnlazaMaestro(FuenteTabla* maestro, std::string campoMaestro);

    void Inicia() override;
    bool Siguiente() override;
    bool Valor(std::string_view campo, std::string& texto, bool& esNumero) const override;

  private:
    plat::Tabla tabla_;
    FuenteTabla* maestro_ = nullptr;
    std::string campoMaestro_;
    bool primera_ = true;
};

// Rows the code supplies: `necesitaDatos` says whether another row follows
// (and fills the elements of the band through its before-print handler).
class FuenteNecesidad : public FuenteDatos
{
  public:
    explicit FuenteNecesidad(std::function<bool()> necesitaDatos) : necesitaDatos_(std::move(necesitaDatos))
    {
    }
    void Inicia() override {}
    bool Siguiente() override { return necesitaDatos_ && necesitaDatos_(); }
    bool Valor(std::string_view, std::string&, bool&) const override { return false; }

  private:
    std::function<bool()> necesitaDatos_;
};

// Rows held in memory, with named columns (lists handed over by the code).
class FuenteFilas : public FuenteDatos
{
  public:
    FuenteFilas(std::vector<std::string> columnas, std::vector<std::vector<std::string>> filas)
        : columnas_(std::move(columnas)), filas_(std::move(filas))
    {
    }
    void Inicia() override { fila_ = -1; }
    bool Siguiente() override { return ++fila_ < static_cast<long>(filas_.size()); }
    bool Valor(std::string_view campo, std::string& texto, bool& esNumero) const override;

  private:
    std::vector<std::string> columnas_;
    std::vector<std::vector<std::string>> filas_;
    long fila_ = -1;
};

// ---------------------------------------------------------------------------
// What the file exports of a list report take: the captions, then one row
// per detail or sub-detail band with the texts of its elements.
struct ExportacionTabular
{
    bool activa = false; // false: the report exports as PDF only
    std::vector<std::string> titulos;
};

class Informe
{
  public:
    PaginaInforme pagina;
    std::string titulo; // the preview's caption and the exports' title
    ExportacionTabular exportacion;
    FuenteInforme fuente; // the report's font: new bands start with it

    // The rows of the detail band; without a source one detail prints.
    FuenteDatos* datos = nullptr;
    // The report prints its headers even when the source has no row.
    bool imprimeSiVacio = true;

    // At the start of every pass (the preview prints a report more than once).
    std::function<void(Informe&)> antesDeImprimir;

    std::deque<Banda> bandas; // references stay valid as bands are added
    Banda& AnadeBanda(TipoBanda tipo, double alto);
    Banda* BuscaBanda(TipoBanda tipo); // the first of that kind

    // Sources the report owns (FuenteTabla and the like made for it).
    FuenteDatos* Posee(std::unique_ptr<FuenteDatos> f);

    // From inside an event of the running layout: the next band starts a new page.
    void NuevaPagina() { nuevaPaginaPedida = true; }
    bool nuevaPaginaPedida = false; // for the layout

    // The page number being laid out and the running detail number.
    int PaginaActual() const { return paginaActual; }
    int NumeroDetalle() const { return numeroDetalle; }
    int paginaActual = 0;
    int numeroDetalle = 0;

  private:
    std::vector<std::unique_ptr<FuenteDatos>> propias_;
};

} // namespace inf
