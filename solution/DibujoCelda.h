#pragma once
// What a timetable view draws, as a list of plain drawing orders computed
// from the view's state and the model. The grid widget hands the orders to a
// small painter; tests and the benchmark read them directly.
#include "model/FormatoCelda.h"
#include "model/TextoItem.h"
#include "solution/GeometriaRejilla.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace modelo {
struct TSesion;
}

namespace solucion {

// Colours, 0x00BBGGRR.
namespace colores {
inline constexpr uint32_t Titulo = 0x00DDD3B5; // 181, 211, 221
inline constexpr uint32_t Ocupada = 0x00E0E0E0;
inline constexpr uint32_t Plata = 0x00C0C0C0;
inline constexpr uint32_t Gris = 0x00808080;
inline constexpr uint32_t Negro = 0x00000000;
inline constexpr uint32_t Blanco = 0x00FFFFFF;
inline constexpr uint32_t LineaRejilla = Plata;
} // namespace colores

// A stored colour; values with the top byte set (system colours of older
// files) give `defecto`.
uint32_t ColorGuardado(int32_t valor, uint32_t defecto);

enum class TTipoOrden : uint8_t {
    Relleno, // fill Rect with Color
    Linea,   // a one-pixel line covering Rect, in Color
    Texto,   // Texto at (X, Y) in Color, clipped to Rect; Opaco fills the text's own box with Fondo
    Foco     // focus outline along Rect
};

inline constexpr int FuenteRejilla = -1; // the grid's own font; 0..9 the items' fonts

struct TOrdenDibujo
{
    TTipoOrden Tipo = TTipoOrden::Relleno;
    TRect Rect;
    uint32_t Color = 0;
    int X = 0, Y = 0;
    int Fuente = FuenteRejilla;
    bool Opaco = false;
    uint32_t Fondo = 0;
    std::string Texto; // Windows-1252
};
using TListaDibujo = std::vector<TOrdenDibujo>;

// The free texts of a kind by cell of the week, as (entity, record) in
// record order: one walk of the records for a whole view or copy.
using TTextosPorCelda = std::vector<std::vector<std::pair<int, int>>>;
TTextosPorCelda TextosLibresPorCelda(modelo::TTipoEntidades tipo);
// The record of `entidad`'s free text at a cell of the week; -1 when none.
int TextoLibreEnCelda(const TTextosPorCelda& textos, int posicion, int entidad);

// Everything a view's drawing depends on besides the model.
struct TEstadoVista
{
    int Vista = 1; // 1 Prof., 2 Grupo, 3 Aula, 4 Profes., 5 Grupos, 6 Aulas
    modelo::TTipoEntidades Entidades = modelo::TTipoEntidades::Ninguna;
    int Entidad = 0;                                // the single views' entity
    int PeriodosVista = 0;                          // HoraHasta - HoraDesde + 1
    const modelo::TFormatoCelda* Formato = nullptr; // required; also holds the current cell
    const int* FilasVista = nullptr;                // entity of each grid row (entries 1..)
    int NumFilasVista = 0;
    bool TodasEntidades() const { return Vista > 3; }
};

// Draws the cells of one paint. Each row entity's preference grid, free-text
// index and day column are computed once per paint, not per cell or line.
class TDibujoVista
{
  public:
    explicit TDibujoVista(const TEstadoVista& estado);
    // Appends the orders of cell (c, r) whose rectangle in view is `R`.
    void DibujaCelda(int c, int r, const TRect& R, TListaDibujo& out);

  private:
    struct Mitad;
    void Titulo(int c, int r, const TRect& R, TListaDibujo& out) const;
    void DibujaMitad(const Mitad& m, TListaDibujo& out);
    int DibujaSesion(const Mitad& m, const TRect& linea, int numLinea, int sesion, TListaDibujo& out);
    void ItemsVacios(const Mitad& m, const TRect& linea, TListaDibujo& out);
    void PreparaFila(int entidad, int dia);
    int TextoLibreEn(int posicion, int entidad) const;
    uint32_t FondoSesion(int s, int posicion, uint32_t& texto) const;

    TEstadoVista e_;
    const modelo::TFormatoCelda& f_;
    modelo::TEntidad* arr_;
    int num_;
    int filaEntidad_ = -1, filaDia_ = -1;
    std::array<int, 40> columnaDia_{};
    bool cuadroListo_ = false;
    std::array<char, 280> cuadro_{};
    TTextosPorCelda textos_;
};

// Lays a grid out for a view: its rows and columns, the data cells' size from
// the layout (20 pixels more in width for the connection strips), the title
// row's height and title column's width as the window measured them.
void GeometriaVista(const TEstadoVista& estado, int altoTitulo, int anchoTitulo, TGeometriaRejilla& g);

// The whole view as the grid draws it: grid lines first, then the visible
// cells in row order, titles included.
TListaDibujo ListaDibujoVista(const TEstadoVista& estado, const TGeometriaRejilla& g);

} // namespace solucion
