#pragma once
// Layout: a report becomes pages of drawing commands (display lists) in
// report pixels. Texts are measured on a fixed 96-dpi reference without
// hinting, never on the screen or the printer, so the same report gives the
// same pages on every machine and every device.
#include "printing/informe/Informe.h"

#include <string>
#include <string_view>
#include <vector>

namespace inf {

enum class TipoPrimitiva { Texto, Rectangulo, Linea };

struct Rect
{
    double x = 0, y = 0, ancho = 0, alto = 0;
    double Derecha() const { return x + ancho; }
    double Abajo() const { return y + alto; }
    bool operator==(const Rect&) const = default;
};

// One drawing command, in page coordinates (report pixels from the sheet's
// top left corner).
struct Primitiva
{
    TipoPrimitiva tipo = TipoPrimitiva::Texto;
    Rect rect;    // the element's rectangle
    Rect recorte; // what may be painted: the rectangle within the printable area
    // Texto
    std::string texto; // Windows-1252
    FuenteInforme fuente;
    Alineacion alineacion = Alineacion::Izquierda;
    bool multilinea = false;
    bool transparente = true;
    uint32_t fondo = Blanco;
    // Rectangulo, Linea
    Pluma pluma = Pluma::Solida;
    double grosor = 1;
    uint32_t colorPluma = Negro;
    Relleno relleno = Relleno::Ninguno;
    uint32_t colorRelleno = Blanco;
    bool operator==(const Primitiva&) const = default;
};

// Where a band was printed (for checks of band order and place).
struct BandaImpresa
{
    TipoBanda tipo;
    int indice; // position of the band in Informe::bandas
    Rect rect;
    bool operator==(const BandaImpresa&) const = default;
};

struct PaginaMaquetada
{
    double ancho = 0, alto = 0; // as laid out
    // What a report pixel of the page measures on the sheet
    // (PaginaInforme::Escala): the painters draw the page at this scale.
    double escala = 1;
    std::vector<Primitiva> primitivas;
    std::vector<BandaImpresa> bandas;
    bool operator==(const PaginaMaquetada&) const = default;
};

struct Documento
{
    PaginaInforme pagina;
    std::vector<PaginaMaquetada> paginas;
    std::string titulo;
    // A list report's table for the file exports (Informe::exportacion).
    bool tabular = false;
    std::vector<std::string> titulos;
    std::vector<std::vector<std::string>> filas;
};

struct OpcionesMaquetacion
{
    // What DATE, TIME and the date and time fields print; empty = now
    // (dd/mm/yyyy and hh:mm:ss).
    std::string fecha;
    std::string hora;
};

// One printing pass: runs the report's events, reads its sources from the
// start and lays out every page.
Documento Maqueta(Informe& informe, const OpcionesMaquetacion& opciones = {});

// Measures on the 96-dpi reference, in report pixels.
double AnchoTexto(const FuenteInforme& fuente, std::string_view texto);
double AltoTexto(const FuenteInforme& fuente); // the font's line height

} // namespace inf
