/*
 * Lays out a scrollable grid in pixels, with at most one title column and one title row that stay
 * in place while the other cells scroll. Sizes, scroll position and current cell are shared state,
 * and the setters end in Acota, which brings the last two back into range after a change. Drawing,
 * hit testing and scrolling rest on the same running sums of cell size plus grid line. A key goes
 * through DestinoTecla, MueveActual and HazVisibleActual, so the cell moves first and the scroll
 * follows.
 */
#include "solution/GeometriaRejilla.h"

#include <algorithm>

namespace solucion {

void TGeometriaRejilla::FijaDimensiones(int columnas, int filas)
{
    columnas_ = std::max(0, columnas);
    filas_ = std::max(0, filas);
    // Sizes already set survive a resize; new entries get -1, which AnchoColumna and AltoFila read
    // as "use the default".
    anchos_.resize(static_cast<size_t>(columnas_), -1);
    altos_.resize(static_cast<size_t>(filas_), -1);
    Acota();
}

// Resets both the scroll and the current cell to the first cell after the titles, so an earlier
// position is lost.
void TGeometriaRejilla::FijaFijas(int columnas, int filas)
{
    fijasC_ = std::clamp(columnas, 0, 1);
    fijasF_ = std::clamp(filas, 0, 1);
    primeraC_ = columna_ = fijasC_;
    primeraF_ = fila_ = fijasF_;
    Acota();
}

void TGeometriaRejilla::FijaAnchoDefecto(int ancho)
{
    anchoDefecto_ = std::max(0, ancho);
    Acota();
}

void TGeometriaRejilla::FijaAltoDefecto(int alto)
{
    altoDefecto_ = std::max(0, alto);
    Acota();
}

void TGeometriaRejilla::FijaAnchoColumna(int c, int ancho)
{
    // A negative width is stored as 0, because -1 is reserved for the default; an index outside
    // the grid is ignored.
    if (c >= 0 && c < columnas_) anchos_[static_cast<size_t>(c)] = std::max(0, ancho);
    Acota();
}

void TGeometriaRejilla::FijaAltoFila(int r, int alto)
{
    if (r >= 0 && r < filas_) altos_[static_cast<size_t>(r)] = std::max(0, alto);
    Acota();
}

void TGeometriaRejilla::FijaGrosorLinea(int grosor)
{
    linea_ = std::max(0, grosor);
    Acota();
}

// A larger view lowers the furthest scroll allowed, so Acota may pull the first visible column or
// row back.
void TGeometriaRejilla::FijaVista(int ancho, int alto)
{
    anchoVista_ = std::max(0, ancho);
    altoVista_ = std::max(0, alto);
    Acota();
}

int TGeometriaRejilla::AnchoColumna(int c) const
{
    if (c < 0 || c >= columnas_) return 0;
    const int a = anchos_[static_cast<size_t>(c)];
    return a < 0 ? anchoDefecto_ : a;
}

int TGeometriaRejilla::AltoFila(int r) const
{
    if (r < 0 || r >= filas_) return 0;
    const int a = altos_[static_cast<size_t>(r)];
    return a < 0 ? altoDefecto_ : a;
}

int TGeometriaRejilla::Tam(bool columnas, int i) const
{
    return columnas ? AnchoColumna(i) : AltoFila(i);
}

// Start pixel of column or row i: the titles, then the cells from the first scrolled one. With
// sizes of 10, a line of 1, one title and first column 3, column 3 starts at 11 and column 4 at
// 22. A column scrolled out also gives 11, so callers must rule it out first, as RectCelda does.
int TGeometriaRejilla::Pos(bool columnas, int i) const
{
    const int fijas = columnas ? fijasC_ : fijasF_;
    int p = 0;
    for (int k = 0; k < fijas && k < i; ++k)
        p += Tam(columnas, k) + linea_;
    if (i < fijas) return p;
    for (int k = columnas ? primeraC_ : primeraF_; k < i; ++k)
        p += Tam(columnas, k) + linea_;
    return p;
}

// Furthest scroll that still shows the last cell whole, found by adding sizes backwards from the
// end. With 10 columns of 20, a line of 1, one title and a view of 100, 79 pixels are left;
// columns 9, 8 and 7 take 63 and a fourth would need 84, so the result is 7. If not even the last
// cell fits, it is still allowed as the first.
int TGeometriaRejilla::MaxPrimera(bool columnas) const
{
    const int n = columnas ? columnas_ : filas_, fijas = columnas ? fijasC_ : fijasF_;
    int libre = columnas ? anchoVista_ : altoVista_; // room after the titles
    for (int i = 0; i < fijas && i < n; ++i)
        libre -= Tam(columnas, i) + linea_;
    int k = n - 1;
    int usado = 0;
    while (k >= fijas) {
        usado += Tam(columnas, k) + linea_;
        if (usado > libre) break;
        --k;
    }
    return std::max(fijas, std::min(n - 1, k + 1));
}

// The cell returned may be cut by the edge of the view. It is n - 1 when the cells end before the
// edge.
int TGeometriaRejilla::UltimaVisible(bool columnas) const
{
    const int n = columnas ? columnas_ : filas_, primera = columnas ? primeraC_ : primeraF_;
    const int vista = columnas ? anchoVista_ : altoVista_;
    int p = Pos(columnas, primera);
    int k = primera;
    for (; k < n; ++k) {
        p += Tam(columnas, k) + linea_;
        if (p >= vista) break;
    }
    return std::min(k, n - 1);
}

int TGeometriaRejilla::MaxPrimeraColumna() const
{
    return MaxPrimera(true);
}

int TGeometriaRejilla::MaxPrimeraFila() const
{
    return MaxPrimera(false);
}

void TGeometriaRejilla::Desplaza(int primeraColumna, int primeraFila)
{
    primeraC_ = std::clamp(primeraColumna, fijasC_, std::max(fijasC_, MaxPrimeraColumna()));
    primeraF_ = std::clamp(primeraFila, fijasF_, std::max(fijasF_, MaxPrimeraFila()));
}

void TGeometriaRejilla::Acota()
{
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires, when the grid has no cells besides titles.
    columna_ = std::clamp(columna_, fijasC_, std::max(fijasC_, columnas_ - 1));
    fila_ = std::clamp(fila_, fijasF_, std::max(fijasF_, filas_ - 1));
    Desplaza(primeraC_, primeraF_);
}

int TGeometriaRejilla::UltimaColumnaVisible() const
{
    return UltimaVisible(true);
}

int TGeometriaRejilla::UltimaFilaVisible() const
{
    return UltimaVisible(false);
}

// The rectangle leaves out the grid line, which starts at Right and Bottom. Cells outside the grid
// or scrolled out get a default rectangle.
TRect TGeometriaRejilla::RectCelda(int c, int r) const
{
    if (c < 0 || r < 0 || c >= columnas_ || r >= filas_) return {};
    if ((c >= fijasC_ && c < primeraC_) || (r >= fijasF_ && r < primeraF_)) return {};
    const int x = X(c), y = Y(r);
    return {x, y, x + AnchoColumna(c), y + AltoFila(r)};
}

bool TGeometriaRejilla::CeldaEn(int x, int y, int& c, int& r) const
{
    c = r = -1;
    if (x < 0 || y < 0 || x >= anchoVista_ || y >= altoVista_) return false;
    // Walks the visible cells only. With widths of 20 and a line of 1, pixels 0 to 19 give column
    // 0, pixel 20 is the line and gives -1, and 21 starts the next visible column.
    auto busca = [&](int v, int n, int fijas, int primera, auto tam) {
        int pos = 0;
        for (int i = 0; i < n; ++i) {
            if (i >= fijas && i < primera) continue;
            const int t = tam(i);
            if (v < pos + t) return v >= pos ? i : -1;
            pos += t + linea_;
            if (v < pos) return -1; // on the grid line
        }
        return -1;
    };
    c = busca(x, columnas_, fijasC_, primeraC_, [this](int i) { return AnchoColumna(i); });
    r = busca(y, filas_, fijasF_, primeraF_, [this](int i) { return AltoFila(i); });
    return c >= 0 && r >= 0;
}

bool TGeometriaRejilla::CompletamenteVisible(int c, int r) const
{
    const TRect R = RectCelda(c, r);
    // A column needs one spare pixel at the right but a row may end exactly at the bottom edge;
    // AjustaPrimera applies the same difference.
    return !R.Vacio() && R.Right < anchoVista_ && R.Bottom <= altoVista_;
}

bool TGeometriaRejilla::MueveActual(int c, int r)
{
    const int nc = std::clamp(c, fijasC_, std::max(fijasC_, columnas_ - 1));
    const int nr = std::clamp(r, fijasF_, std::max(fijasF_, filas_ - 1));
    const bool cambia = nc != columna_ || nr != fila_;
    columna_ = nc;
    fila_ = nr;
    return cambia;
}

// Smallest scroll change that shows `objetivo`. With sizes of 20, a line of 1, one title and a
// view of 100, going from first column 1 to target 5 tries ends 125 and 104, then stops at first
// column 3 with 83. A cell larger than the view ends the loop by becoming the first one.
int TGeometriaRejilla::AjustaPrimera(int actual, int objetivo, int fijas, bool columnas) const
{
    if (objetivo < actual) return objetivo;
    // Advance until the target ends inside the view (or is the first shown).
    const int vista = columnas ? anchoVista_ : altoVista_;
    int titulos = 0;
    for (int i = 0; i < fijas; ++i)
        titulos += Tam(columnas, i) + linea_;
    int primera = actual;
    for (;;) {
        int fin = titulos;
        for (int i = primera; i <= objetivo; ++i)
            fin += Tam(columnas, i) + linea_;
        // The cell's own pixels must fit; its grid line may be cut.
        if (fin - linea_ <= vista - (columnas ? 1 : 0) || primera >= objetivo) return primera;
        ++primera;
    }
}

void TGeometriaRejilla::HazVisibleActual()
{
    Desplaza(AjustaPrimera(primeraC_, columna_, fijasC_, true),
             AjustaPrimera(primeraF_, fila_, fijasF_, false));
}

int TGeometriaRejilla::FilasPorPagina() const
{
    int n = 0;
    for (int r = primeraF_; r < filas_ && Y(r) + AltoFila(r) <= altoVista_; ++r)
        ++n;
    // At least 1, so the page keys still advance when no row fits whole.
    return std::max(1, n);
}

void TGeometriaRejilla::DestinoTecla(TTecla t, bool control, int& c, int& r) const
{
    c = columna_;
    r = fila_;
    switch (t) {
    case TTecla::Arriba:
        --r;
        break;
    case TTecla::Abajo:
        ++r;
        break;
    case TTecla::Izquierda:
        --c;
        break;
    case TTecla::Derecha:
        ++c;
        break;
    case TTecla::RePag:
        r -= FilasPorPagina();
        break;
    case TTecla::AvPag:
        r += FilasPorPagina();
        break;
    case TTecla::Inicio:
        c = fijasC_;
        if (control) r = fijasF_;
        break;
    case TTecla::Fin:
        c = columnas_ - 1;
        if (control) r = filas_ - 1;
        break;
    case TTecla::Ninguna:
        break;
    }
    // Absorbs any overshoot above: a page of 5 from row 8 of 10 gives 13 and ends at row 9.
    c = std::clamp(c, fijasC_, std::max(fijasC_, columnas_ - 1));
    r = std::clamp(r, fijasF_, std::max(fijasF_, filas_ - 1));
}

bool TGeometriaRejilla::Paso(TTecla t, bool control)
{
    int c, r;
    DestinoTecla(t, control, c, r);
    const bool cambia = MueveActual(c, r);
    // Runs even when the cell did not change, so a key press brings back a current cell that was
    // scrolled out.
    HazVisibleActual();
    return cambia;
}

std::vector<TRect> TGeometriaRejilla::LineasRejilla() const
{
    std::vector<TRect> v;
    if (linea_ <= 0) return v;
    const int ultC = UltimaColumnaVisible(), ultF = UltimaFilaVisible();
    const TRect fin = RectCelda(ultC, ultF);
    // Lines stop after the last visible cell when the grid is smaller than the view.
    const int derecha = std::min(anchoVista_, fin.Right + linea_);
    const int abajo = std::min(altoVista_, fin.Bottom + linea_);
    auto fila = [&](int r) {
        // The reference column must be a visible one, since RectCelda gives no position for a
        // scrolled-out cell.
        const TRect R = RectCelda(fijasC_ > 0 ? 0 : primeraC_, r);
        v.push_back({0, R.Bottom, derecha, R.Bottom + linea_});
    };
    auto columna = [&](int c) {
        const TRect R = RectCelda(c, fijasF_ > 0 ? 0 : primeraF_);
        v.push_back({R.Right, 0, R.Right + linea_, abajo});
    };
    for (int r = 0; r < fijasF_ && r < filas_; ++r)
        fila(r);
    for (int r = primeraF_; r <= ultF; ++r)
        fila(r);
    for (int c = 0; c < fijasC_ && c < columnas_; ++c)
        columna(c);
    for (int c = primeraC_; c <= ultC; ++c)
        columna(c);
    return v;
}

// Moves by half rows: up from row 3, half 0, gives row 2, half 1, and up again row 2, half 0. Row
// 1, half 0 and the last row, half 1 are the ends, where nothing changes.
void PasoMediaHora(int& fila, int& media, TTecla t, int numFilas)
{
    if (t == TTecla::Arriba) {
        if (media == 1)
            media = 0;
        else if (fila > 1) {
            --fila;
            media = 1;
        }
    } else if (t == TTecla::Abajo) {
        if (media == 0)
            media = 1;
        else if (fila + 1 < numFilas) {
            ++fila;
            media = 0;
        }
    }
}

} // namespace solucion
