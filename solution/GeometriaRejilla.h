#pragma once
// Geometry and keyboard navigation of a draw grid, without a window: column
// widths and row heights, where each cell lies under the current scroll, which
// cell a point hits, and how the current cell moves. The grid widget and the
// tests share it, so what the user can pick is decided in one place.
#include <vector>

namespace solucion {

struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0; // exclusive
    int Bottom = 0;
    int Ancho() const { return Right - Left; }
    int Alto() const { return Bottom - Top; }
    bool Vacio() const { return Right <= Left || Bottom <= Top; }
    bool operator==(const TRect&) const = default;
};

enum class TTecla { Ninguna, Arriba, Abajo, Izquierda, Derecha, RePag, AvPag, Inicio, Fin };

class TGeometriaRejilla
{
  public:
    // Counts include the title row and column. Shrinking moves the current
    // cell and the scroll back inside.
    void FijaDimensiones(int columnas, int filas);
    // Title rows and columns that never scroll (0 or 1 each).
    void FijaFijas(int columnas, int filas);
    void FijaAnchoDefecto(int ancho);
    void FijaAltoDefecto(int alto);
    void FijaAnchoColumna(int c, int ancho); // overrides the default for one column
    void FijaAltoFila(int r, int alto);
    void FijaGrosorLinea(int grosor); // grid line width (0 none)
    // Size of the visible area in pixels.
    void FijaVista(int ancho, int alto);

    int NumColumnas() const { return columnas_; }
    int NumFilas() const { return filas_; }
    int ColumnasFijas() const { return fijasC_; }
    int FilasFijas() const { return fijasF_; }
    int GrosorLinea() const { return linea_; }
    int AnchoColumna(int c) const;
    int AltoFila(int r) const;

    // First scrolled column and row shown after the titles.
    int PrimeraColumna() const { return primeraC_; }
    int PrimeraFila() const { return primeraF_; }
    void Desplaza(int primeraColumna, int primeraFila); // bounded to the scroll range
    int MaxPrimeraColumna() const;                      // the last column then fits the view
    int MaxPrimeraFila() const;

    // Columns and rows with at least one pixel in view, scrolled ones from
    // PrimeraColumna/PrimeraFila on (titles not included).
    int UltimaColumnaVisible() const;
    int UltimaFilaVisible() const;

    // The cell's rectangle in view coordinates; empty when scrolled away.
    TRect RectCelda(int c, int r) const;
    // The cell under a point of the view; false outside every cell (grid
    // lines and the blank area past the last cell included).
    bool CeldaEn(int x, int y, int& c, int& r) const;
    // Whether the cell lies wholly inside the view: cells cut by the right
    // or bottom edge cannot be picked with the mouse.
    bool CompletamenteVisible(int c, int r) const;

    // The grid's current cell, never on a title.
    int Columna() const { return columna_; }
    int Fila() const { return fila_; }
    // Moves the current cell (bounded to the data cells); true when it changed.
    bool MueveActual(int c, int r);
    // Scrolls the least that shows the current cell whole (when it fits).
    void HazVisibleActual();
    // Where a key takes the current cell (arrows, page, home, end; `control`
    // makes home and end go to the first and last row too).
    void DestinoTecla(TTecla t, bool control, int& c, int& r) const;
    // Moves the current cell by a key and keeps it visible; true when it moved.
    bool Paso(TTecla t, bool control);

    // The grid lines in view, as filled rectangles (row lines then column lines).
    std::vector<TRect> LineasRejilla() const;

  private:
    // Either axis: `columnas` true for columns, false for rows.
    int Tam(bool columnas, int i) const;
    int Pos(bool columnas, int i) const; // in view; valid for titles and from the first shown on
    int MaxPrimera(bool columnas) const;
    int UltimaVisible(bool columnas) const;
    int X(int c) const { return Pos(true, c); }
    int Y(int r) const { return Pos(false, r); }
    int AjustaPrimera(int actual, int objetivo, int fijas, bool columnas) const;
    int FilasPorPagina() const;
    void Acota();

    int columnas_ = 0, filas_ = 0;
    int fijasC_ = 1, fijasF_ = 1;
    int anchoDefecto_ = 64, altoDefecto_ = 24;
    int linea_ = 1;
    std::vector<int> anchos_, altos_; // -1: the default
    int anchoVista_ = 0, altoVista_ = 0;
    int primeraC_ = 1, primeraF_ = 1;
    int columna_ = 1, fila_ = 1;
};

// The half-hour step of the up and down arrows: from row `fila`, half `media`
// (0 first, 1 second) to the next or previous half-hour. It never reaches the
// title row nor passes the last row (`numFilas` counts the title row).
void PasoMediaHora(int& fila, int& media, TTecla t, int numFilas);

} // namespace solucion
