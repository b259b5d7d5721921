/*
 * Holds the state of the connection on show and changes the layout of its matrix: by dragging a
 * block, by exchanging two sessions of one row, by asking for another distribution of the whole,
 * or by regenerating the school's data. MuestraConexion sets up the counters, the marks and the
 * history that the row exchange depends on. Commands that change the layout clear
 * ConexionPreparada, and OtraCombinacionPorNivel then calls MuestraConexion again before it
 * searches. A drag is two calls, EmpiezaArrastre and then SueltaArrastre, joined by the origin and
 * width left in the shared state.
 */
#include "dataentry/DistriConex.h"

#include "model/Claves.h"
#include "model/Colocacion.h"
#include "model/Conexiones.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/Regenerar.h"
#include "model/ServiciosDatos.h"

#include <algorithm>
#include <cstdio>

using namespace modelo;

namespace entrada {

EstadoDistriConex DistriConex;

namespace {

EstadoDistriConex& S = DistriConex;

// Accepts null, so the result of CeldaMostrada can be passed straight in. The last bound makes it
// valid to index LineasAsig with the cell's line afterwards.
bool TieneLinea(const TCeldaConexion* c)
{
    return c && c->Linea >= 0 && c->Linea < VACIO && c->Linea < Escuela().NumLineasAsig;
}

// A line of cell's row may go to column `columna`: no placed session there,
// and no other level holds there a line with its teacher or room.
bool CabeEnColumna(int linea, int columna, int filaPropia)
{
    const TConexion* c = ConexionActual();
    if (!c || linea < 0 || linea >= Escuela().NumLineasAsig) return false;
    const TLineaAsig& a = Escuela().LineasAsig[linea];
    for (int f = 0; f < c->Filas; ++f) {
        const TCeldaConexion* x = CeldaMostrada(f, columna);
        // A column outside the matrix counts as no room.
        if (!x) return false;
        // This comes before the rows are skipped below, so a placed session blocks the column even
        // in the row being changed.
        if (CeldaColocada(*x)) return false;
        // The current row and the line's own row are not compared, as a line there is the one
        // moving or the one giving up its place.
        if (f == S.FilaActualConex || f == filaPropia || !TieneLinea(x)) continue;
        const TLineaAsig& b = Escuela().LineasAsig[x->Linea];
        if ((a.IdProf != VACIO && a.IdProf == b.IdProf) || (a.IdAula != VACIO && a.IdAula == b.IdAula))
            return false;
    }
    return true;
}

// Some row's cell of column `col` belongs to plain connection g and passes `que`.
template <class F> bool ColumnaConPiezaDe(int col, int g, F que)
{
    const TConexion* c = ConexionActual();
    for (int f = 0; c && f < c->Filas; ++f) {
        const TCeldaConexion* x = CeldaMostrada(f, col);
        if (x && TieneLinea(x) && x->Conexion == g && que(*x)) return true;
    }
    return false;
}

std::vector<int32_t> RepartoFila(int fila)
{
    std::vector<int32_t> r(static_cast<size_t>(std::max(S.ColumnasUsadas, 0)), VACIO);
    for (int col = 0; col < S.ColumnasUsadas; ++col)
        if (const TCeldaConexion* x = CeldaMostrada(fila, col)) r[static_cast<size_t>(col)] = x->Linea;
    return r;
}

// ---- the pair exchange of one level ----

// Each of the pair's cells is empty or the first piece of a line outside any
// plain connection, and the two differ.
bool CombinacionValida(int r)
{
    const TCeldaConexion* a = CeldaMostrada(r, S.ColumnasElegidas[r][0]);
    const TCeldaConexion* b = CeldaMostrada(r, S.ColumnasElegidas[r][1]);
    if (!a || !b) return false;
    // A line of a plain connection shares its columns with lines in other rows, so an exchange
    // within one row would pull them apart.
    for (const TCeldaConexion* x : {a, b})
        if (TieneLinea(x) && (x->Pieza > 0 || Escuela().LineasAsig[x->Linea].NCON != VACIO)) return false;
    const bool la = TieneLinea(a), lb = TieneLinea(b);
    // One session and one empty cell make a valid pair, as the session simply moves; two empty
    // cells do not.
    if (la != lb) return true;
    if (!la) return false;
    const TLineaAsig& x = Escuela().LineasAsig[a->Linea];
    const TLineaAsig& y = Escuela().LineasAsig[b->Linea];
    return x.IdNomAsig != y.IdNomAsig || x.IdGrupo != y.IdGrupo || x.IdProf != y.IdProf ||
           x.IdAula != y.IdAula;
}

// The next valid pair in colexicographic order; false when none is left.
bool AvanzaPar(int r)
{
    // Keeps p[0] below p[1]. From (0, 1) it goes to (0, 2), (1, 2), (0, 3), (1, 3), (2, 3). With
    // four used columns NumPares is 6, so the sixth step ends the search, and the pair then lies
    // outside the columns until it is reset.
    auto& p = S.ColumnasElegidas[r];
    for (;;) {
        if (p[0] + 1 < p[1])
            ++p[0];
        else {
            p[0] = 0;
            ++p[1];
        }
        ++S.ContadorPares[r];
        if (S.ContadorPares[r] >= S.NumPares[r]) return false;
        if (CombinacionValida(r)) return true;
    }
}

// Whether the w cells of row r from column `s` form whole sessions with no
// placed piece (an exchange never cuts a session or moves a placed one).
bool BloqueEntero(int r, int s, int w)
{
    for (int k = 0; k < w; ++k) {
        const TCeldaConexion* x = CeldaMostrada(r, s + k);
        if (!x || CeldaColocada(*x)) return false;
        // A later piece in the first cell means that the session began before the block.
        if (k == 0 && TieneLinea(x) && x->Pieza > 0) return false;
    }
    // A later piece just after the block means that its last session would be cut. Past the last
    // column there is no cell, and that is accepted.
    const TCeldaConexion* tras = CeldaMostrada(r, s + w);
    return !(tras && TieneLinea(tras) && tras->Pieza > 0);
}

bool CabeIntercambio(int r, int w)
{
    const int a = S.ColumnasElegidas[r][0], b = S.ColumnasElegidas[r][1];
    // Overlapping blocks cannot change places without losing or doubling cells.
    if (std::abs(a - b) < w) return false;
    // Tried both ways, because each block must be whole and its lines must fit in the other's
    // columns. For the pair (0, 3) and width 2, columns 0 and 1 are tested at 3 and 4, then 3 and
    // 4 at 0 and 1.
    for (auto [s, t] : {std::pair{a, b}, std::pair{b, a}}) {
        if (!BloqueEntero(r, s, w)) return false;
        if (!TieneLinea(CeldaMostrada(r, s))) continue;
        if (t + w > S.ColumnasUsadas) return false;
        for (int k = 0; k < w; ++k) {
            const TCeldaConexion* x = CeldaMostrada(r, s + k);
            if (TieneLinea(x) && !CabeEnColumna(x->Linea, t + k, r)) return false;
        }
    }
    return true;
}

void Intercambia(int r, int w)
{
    const int a = S.ColumnasElegidas[r][0], b = S.ColumnasElegidas[r][1];
    const TConexion* c = ConexionActual();
    // The row is copied first because the loop below writes to both blocks; reading from the live
    // cells would pick up cells already replaced.
    std::vector<TCeldaConexion> copia;
    for (int col = 0; col < c->Columnas; ++col)
        copia.push_back(*CeldaMostrada(r, col));
    for (int k = 0; k < w && a + k < c->Columnas && b + k < c->Columnas; ++k) {
        *CeldaMostrada(r, a + k) = copia[static_cast<size_t>(b + k)];
        *CeldaMostrada(r, b + k) = copia[static_cast<size_t>(a + k)];
    }
    // For each of the two starting columns, takes the highest piece number found in the other rows
    // and gives it to the cells that hold a piece. If another row has its third piece there, the
    // value is 2.
    for (int s : {a, b}) {
        int m = 0;
        for (int f = 0; f < c->Filas; ++f)
            if (f != r) m = std::max(m, static_cast<int>(CeldaMostrada(f, s)->Pieza));
        for (int f = 0; f < c->Filas; ++f) {
            TCeldaConexion* x = CeldaMostrada(f, s);
            if (x->NumPiezas >= 1) x->Desplazamiento = static_cast<int16_t>(m);
        }
    }
}

// A flexible connection's sessions are built from its matrix: once it is
// laid out anew they are out of step with it, and the timetable rebuilds
// them when it is next shown.
void MatrizRedistribuida()
{
    Escuela().SistemaReorganizado = 0;
}

} // namespace

// ---- history ----

size_t EstadoDistriConex::Hash::operator()(const std::vector<int32_t>& v) const
{
    // Mixes in the entries one after another, so the order of the lines in the row counts as well
    // as which lines they are.
    size_t h = 1469598103934665603ull;
    for (int32_t x : v)
        h = (h ^ static_cast<uint32_t>(x)) * 1099511628211ull;
    return h;
}

bool EstadoDistriConex::RepartoYaVisto(const std::vector<int32_t>& r) const
{
    return vistos_.count(r) > 0;
}

// The history is a ring: once full, a new layout takes the place of the oldest. HistoriaRepartos
// keeps the order and vistos_ answers the lookups, so both must change together.
void EstadoDistriConex::AnotaReparto(std::vector<int32_t> r)
{
    if (NumHistoria < 0 || NumHistoria >= MaxHistoriaRepartos) NumHistoria = 0;
    const auto i = static_cast<size_t>(NumHistoria);
    if (i < HistoriaRepartos.size()) {
        // The layout about to be overwritten leaves the lookup too; otherwise it would count as
        // seen for good.
        auto viejo = vistos_.find(HistoriaRepartos[i]);
        if (viejo != vistos_.end()) vistos_.erase(viejo);
        HistoriaRepartos[i] = r;
    } else {
        HistoriaRepartos.resize(i + 1);
        HistoriaRepartos[i] = r;
    }
    // The move comes last, since r has to be copied into the ring before it is emptied.
    vistos_.insert(std::move(r));
    NumHistoria = (NumHistoria + 1) % MaxHistoriaRepartos;
}

// ---- the shown connection ----

TConexion* ConexionActual()
{
    // Connection 0 is not accepted, and one without cells gives null, so a non-null answer
    // guarantees that Celdas can be read.
    const int n = S.ConexionMostrada;
    if (!Escuela().Conexiones || n < 1 || n >= MaxConexiones) return nullptr;
    TConexion& c = Escuela().Conexiones[n];
    return c.Celdas ? &c : nullptr;
}

TCeldaConexion* CeldaMostrada(int fila, int columna)
{
    TConexion* c = ConexionActual();
    // Row Filas is let through on purpose: it is the extra row that the grid draws as its block
    // row. Callers that want lines must stop before it.
    if (!c || fila < 0 || fila > c->Filas || columna < 0 || columna >= c->Columnas) return nullptr;
    // Cells lie row after row: with 10 columns, row 2 and column 3 is index 23.
    return &c->Celdas[fila * c->Columnas + columna];
}

// Counts up to the last column with a line, gaps included: if that is column 4 the answer is 5. An
// empty matrix or an invalid number gives 1, not 0.
int CuentaColumnasUsadas(int conexion)
{
    if (!Escuela().Conexiones || conexion < 1 || conexion >= MaxConexiones) return 1;
    const TConexion& c = Escuela().Conexiones[conexion];
    int ultima = 0;
    for (int f = 0; c.Celdas && f < c.Filas; ++f)
        for (int col = 0; col < c.Columnas; ++col)
            if (c.Celdas[f * c.Columnas + col].Linea < VACIO) ultima = std::max(ultima, col);
    return ultima + 1;
}

void MarcaSesionesColocadas(int n)
{
    if (!Escuela().Conexiones || n < 1 || n >= MaxConexiones || !Escuela().Conexiones[n].Celdas) return;
    TConexion& c = Escuela().Conexiones[n];
    // Marks of sessions removed since the last showing must not stay.
    for (int f = 0; f < c.Filas; ++f)
        for (int col = 0; col < c.Columnas; ++col) {
            TCeldaConexion& x = c.Celdas[f * c.Columnas + col];
            x.Posicion = -1;
            x.Sesion = -1;
        }
    if (!Escuela().Sesiones) return;
    // Flexible membership goes first and plain membership second, so where both lead to the same
    // cell the plain one stays.
    for (bool flexible : {true, false})
        for (int s = 0; s <= Escuela().UltimaSesion && s < MaxSesiones; ++s) {
            const TSesion& x = Escuela().Sesiones[s];
            // A session with 255 as its row or column is passed over.
            if ((flexible ? x.NCONFLEX : x.NCON) != n || x.Fila == 255 || x.Columna == 255) continue;
            if (x.Fila >= c.Filas || x.Columna >= c.Columnas) continue;
            TCeldaConexion& celda = c.Celdas[x.Fila * c.Columnas + x.Columna];
            // The position is copied as it is, even when negative. Sesion alone therefore does not
            // tell that a cell is placed; Posicion must be looked at too.
            celda.Posicion = x.Posicion;
            celda.Sesion = s;
        }
}

void MuestraConexion(int n)
{
    S.ConexionMostrada = n;
    // Stays 0 until the last step, so the early returns below leave the connection unprepared.
    S.ConexionPreparada = 0;
    TConexion* c = ConexionActual();
    if (!c) {
        S.ColumnasUsadas = 0;
        S.FilasConexion = 0;
        return;
    }
    S.ColumnasUsadas = CuentaColumnasUsadas(n);
    S.FilasConexion = c->Filas;
    // The search for pairs is reset only for flexible connections, the ones whose rows may be
    // exchanged.
    if (c->Reparto > 0)
        for (int r = 0; r < FilasDistribucion; ++r) {
            S.ColumnasElegidas[r] = {0, 1};
            S.OrdenElegido[r] = {0, 1};
            S.ContadorOrdenes[r] = S.ContadorPares[r] = 0;
            S.NumOrdenes[r] = 2;
            const auto u = static_cast<unsigned>(S.ColumnasUsadas);
            // The number of ways to pick two columns: 5 used columns give 10. Below two it is 0,
            // which makes OtraCombinacionPorNivel give up at once.
            S.NumPares[r] = u >= 2 ? u * (u - 1) / 2 : 0;
        }
    MarcaSesionesColocadas(n);
    if (S.FilaActualConex < 0 || S.FilaActualConex >= c->Filas) return;
    S.VaciaHistoria();
    // The present layout of the current row goes in first, so that a later exchange leading back
    // to it counts as already seen.
    S.AnotaReparto(RepartoFila(S.FilaActualConex));
    S.ConexionPreparada = 1;
}

// Two characters, right-aligned: 3 gives a space and 3, while a longer number is cut to its first
// two digits.
std::string EtiquetaColumna(int c)
{
    char b[16];
    std::snprintf(b, sizeof b, "%2d", c);
    return std::string(b).substr(0, 2);
}

void FijaFilaActual(int filaRejilla)
{
    const TConexion* c = ConexionActual();
    const int filas = c ? c->Filas : 0;
    // Grid rows 0 and 1 are the column numbers and the block row, so grid row 2 is matrix row 0.
    // Clicks above go to the first row and clicks below to the last; without a connection the
    // result is 0.
    S.FilaActualConex = std::clamp(filaRejilla - 2, 0, std::max(filas - 1, 0));
}

std::string TextoDiaHora(int fila, int columna)
{
    const TCeldaConexion* x = CeldaMostrada(fila, columna);
    const TConexion* c = ConexionActual();
    // CeldaMostrada also answers for the block row, which has no day or hour to show.
    if (!x || !c || fila >= c->Filas) return {};
    if (x->Sesion >= 0 && Escuela().Sesiones && x->Sesion <= Escuela().UltimaSesion &&
        x->Sesion < MaxSesiones) {
        const TSesion& s = Escuela().Sesiones[x->Sesion];
        // In a plain connection, a session that also belongs to a flexible one shows no time, in
        // line with the mark the grid can leave out.
        if (s.NCON == S.ConexionMostrada && s.NCONFLEX != VACIO) return {};
    }
    const int p = x->Posicion;
    if (p < 0 || Escuela().NumHoras <= 0) return {};
    // Positions count half hours from the start of the first day. With NumHoras 6 a day has 12
    // cells, so position 15 is day 2 and, with 3 left over, hour (3 + 2) * 0.5 = 2.5. The first
    // cell of a day reads 1.0.
    const int celdasDia = Escuela().NumHoras * 2;
    char b[64];
    std::snprintf(b, sizeof b, ": %d, ", p / celdasDia + 1);
    std::string texto = TraduceTexto("SDia", "D\xED"
                                             "a");
    texto += b;
    texto += TraduceTexto("SHora", "Hora");
    std::snprintf(b, sizeof b, ": %1.1f", (p % celdasDia + 2) * 0.5);
    texto += b;
    return texto;
}

// ---- drag and drop ----

void EmpiezaArrastre(int fila, int columna)
{
    // -1 means that no drag is under way. It is replaced only on the last line, so each early
    // return refuses the drag.
    S.ColumnaOrigen = -1;
    S.AnchoArrastre = 1;
    TConexion* c = ConexionActual();
    if (!c) return;
    S.ColumnasUsadas = CuentaColumnasUsadas(S.ConexionMostrada);
    S.FilaActualConex = std::clamp(fila, 0, std::max(c->Filas - 1, 0));
    if (c->Reparto == 0 || columna < 0 || columna > S.ColumnasUsadas - 1) return;
    const int f = S.FilaActualConex;
    const TCeldaConexion* x = CeldaMostrada(f, columna);
    // An empty cell is nothing to drag (its drop would find no line).
    if (!TieneLinea(x) || CeldaColocada(*x)) return;
    int primera = columna;
    const int g = x->Conexion;
    // A line outside any connection is dragged by itself, as the whole session of this row: taking
    // hold of its third piece in column 6 gives origin 4 and width 3.
    if (g == VACIO) {
        if (x->NumPiezas > 1) {
            while (primera > 0 && CeldaMostrada(f, primera)->Pieza > 0)
                --primera;
            S.AnchoArrastre = x->NumPiezas;
        }
    } else {
        // The lines of a connection are dragged together, so the block must cover the longest of
        // them. It grows to the left while some row has a later piece, then to the right while
        // some row still has pieces to come. A three-piece row beside a one-piece row gives width
        // 3.
        while (primera > 0 &&
               ColumnaConPiezaDe(primera, g, [](const TCeldaConexion& y) { return y.Pieza > 0; }))
            --primera;
        int ultima = primera;
        while (ultima < S.ColumnasUsadas && ColumnaConPiezaDe(ultima, g, [](const TCeldaConexion& y) {
                   return y.Pieza < y.NumPiezas - 1;
               }))
            ++ultima;
        S.AnchoArrastre = ultima - primera + 1;
        // One placed piece in any row of the block refuses the whole drag.
        for (int col = primera; col <= ultima; ++col)
            if (ColumnaConPiezaDe(col, g, [](const TCeldaConexion& y) { return CeldaColocada(y); })) return;
    }
    S.FilaArrastrada = f;
    S.ColumnaArrastrada = primera;
    S.ColumnaOrigen = primera;
}

bool SueltaArrastre(int d)
{
    TConexion* c = ConexionActual();
    bool movido = false;
    const TCeldaConexion* arrastrada = CeldaMostrada(S.FilaArrastrada, S.ColumnaArrastrada);
    if (c && c->Reparto > 0 && S.ColumnaOrigen >= 0 && TieneLinea(arrastrada) && d >= 0) {
        const int origen = S.ColumnaOrigen, ancho = S.AnchoArrastre;
        if (d == origen) {
            S.ColumnaOrigen = -1;
        } else {
            const int e = Escuela().LineasAsig[arrastrada->Linea].NCON;
            // The rows that take part: the current one and those whose cell in the origin column
            // belongs to the same connection.
            auto participa = [&](int i) {
                if (i == S.FilaActualConex) return true;
                const TCeldaConexion* x = CeldaMostrada(i, origen);
                return TieneLinea(x) && x->Conexion != VACIO && x->Conexion == e;
            };
            bool cabe = true;
            if (d < S.ColumnasUsadas) {
                cabe = !CeldaColocada(*arrastrada);
                // Within the used columns, each participating row needs empty destination cells,
                // and its lines must not clash with the teacher or room of other rows there.
                for (int i = 0; cabe && i < c->Filas; ++i) {
                    if (!participa(i)) continue;
                    for (int j = 0; cabe && j < ancho; ++j) {
                        const TCeldaConexion* destino = CeldaMostrada(i, d + j);
                        const TCeldaConexion* fuente = CeldaMostrada(i, origen + j);
                        cabe = destino && !TieneLinea(destino) &&
                               (!TieneLinea(fuente) || CabeEnColumna(fuente->Linea, d + j, i));
                    }
                }
            } else {
                // A drop past the used columns lands on the first free one, where there are no
                // lines to clash with: with 5 used, a drop on column 9 goes to column 5.
                d = S.ColumnasUsadas;
            }
            if (cabe && d + ancho <= c->Columnas) {
                // Sources are lifted first so that no cell is lost where the
                // block lands on itself.
                std::vector<std::pair<TCeldaConexion*, TCeldaConexion>> llevar;
                for (int j = 0; j < ancho; ++j)
                    for (int i = 0; i < c->Filas; ++i) {
                        TCeldaConexion* x = CeldaMostrada(i, origen + j);
                        // Without a connection only the current row is lifted, even if other rows
                        // hold lines in the same columns.
                        const bool va = e == VACIO ? i == S.FilaActualConex : (x && x->Conexion == e);
                        if (!va || !x) continue;
                        llevar.emplace_back(CeldaMostrada(i, d + j), *x);
                        IniciaCeldaConexion(x);
                    }
                for (auto& [destino, celda] : llevar)
                    *destino = celda;
                movido = true;
                MatrizRedistribuida();
            }
        }
    }
    // Done whether or not something moved: the drag ends, and the pair search has to be prepared
    // again because the used columns may have changed.
    S.ColumnaOrigen = -1;
    S.ColumnasUsadas = CuentaColumnasUsadas(S.ConexionMostrada);
    CalculaDesplazamientos(S.ConexionMostrada);
    S.ConexionPreparada = 0;
    return movido;
}

// ---- the commands ----

bool OtraCombinacion()
{
    const TConexion* c = ConexionActual();
    if (!c || c->Reparto == 0) return false;
    const bool hecho = DistribuyeConexion(S.ConexionMostrada) != 0;
    if (hecho) MatrizRedistribuida();
    // After a failure the distribution state goes back to zero, so the next call does not carry on
    // from it.
    if (!hecho)
        for (int& e : Escuela().EstadoDistribucion)
            e = 0;
    S.ConexionPreparada = 0;
    return hecho;
}

bool OtraCombinacionPorNivel(int fila)
{
    const TConexion* c = ConexionActual();
    if (!c || c->Reparto == 0) return false;
    if (!S.ConexionPreparada) MuestraConexion(S.ConexionMostrada);
    c = ConexionActual();
    if (!c || c->Filas <= 0) return false;
    const int r = std::clamp(fila, 0, c->Filas - 1);
    S.FilaActualConex = r;
    // The pair and order counters exist for the first FilasDistribucion rows only.
    if (r >= FilasDistribucion || S.NumPares[r] == 0) return false;
    // The last search ran out of pairs, so this one starts again from the first.
    if (S.ContadorPares[r] >= S.NumPares[r]) {
        S.ColumnasElegidas[r] = {0, 1};
        S.OrdenElegido[r] = {0, 1};
        S.ContadorOrdenes[r] = S.ContadorPares[r] = 0;
    }
    if (++S.ContadorOrdenes[r] == S.NumOrdenes[r]) {
        S.ContadorOrdenes[r] = 1;
        if (!AvanzaPar(r)) return false;
        S.OrdenElegido[r] = {0, 1};
    }
    for (;;) {
        if (S.ContadorOrdenes[r] >= S.NumOrdenes[r]) {
            S.ContadorOrdenes[r] = 1;
            // False here means that the pairs have run out; the next call then restarts them.
            if (!AvanzaPar(r)) return false;
        }
        uint8_t orden[20] = {};
        GeneraPermutacion(2, S.ContadorOrdenes[r], orden);
        S.OrdenElegido[r] = {orden[0], orden[1]};
        ++S.ContadorOrdenes[r];
        if (!CombinacionValida(r)) continue;
        int w = 0;
        // The longer of the two sessions sets the width of both blocks: a one-piece and a
        // three-piece session exchange three columns each.
        for (int s : S.ColumnasElegidas[r]) {
            const TCeldaConexion* x = CeldaMostrada(r, s);
            if (TieneLinea(x)) w = std::max(w, static_cast<int>(x->NumPiezas));
        }
        w = std::max(w, 1);
        if (!CabeIntercambio(r, w)) {
            // Takes the order counter past its limit, so the next turn goes on to another pair.
            ++S.ContadorOrdenes[r];
            continue;
        }
        Intercambia(r, w);
        MatrizRedistribuida();
        std::vector<int32_t> reparto = RepartoFila(r);
        // A layout still in the history is not offered again; the search continues with the next
        // pair.
        if (S.RepartoYaVisto(reparto)) {
            ++S.ContadorOrdenes[r];
            continue;
        }
        S.AnotaReparto(std::move(reparto));
        CalculaDesplazamientos(S.ConexionMostrada);
        return true;
    }
}

bool HaySesionesColocadas()
{
    const TConexion* c = ConexionActual();
    for (int f = 0; c && f < c->Filas; ++f)
        for (int col = 0; col < c->Columnas; ++col)
            if (CeldaColocada(*CeldaMostrada(f, col))) return true;
    return false;
}

void QuitaSesionesColocadas()
{
    const TConexion* c = ConexionActual();
    for (int f = 0; c && f < c->Filas; ++f)
        for (int col = 0; col < c->Columnas; ++col) {
            TCeldaConexion* x = CeldaMostrada(f, col);
            // The cell's mark is a copy taken when the connection was shown, so the session's own
            // position is checked before its removal. The cell is cleared in either case.
            if (x->Sesion >= 0 && x->Posicion >= 0 && Escuela().Sesiones && x->Sesion < MaxSesiones &&
                Escuela().Sesiones[x->Sesion].Posicion >= 0)
                QuitaAnillo(x->Sesion);
            x->Posicion = -1;
            x->Sesion = -1;
        }
}

void RedistribuyeConexion()
{
    const int n = S.ConexionMostrada;
    for (int& e : Escuela().EstadoDistribucion)
        e = 0;
    VaciarErrores(Escuela());
    ServDatos().AjustarPanelSol();
    // Set before the keys are assigned and the data regenerated, and put back to VACIO once the
    // connection is shown, so that it names this connection only during that work.
    Escuela().ConexionRedistribuida = n;
    AsignaClaves(Escuela());
    Regenerar(Escuela());
    MuestraConexion(n);
    Escuela().ConexionRedistribuida = VACIO;
    S.ConexionPreparada = 0;
}

void FijaConexion(bool fija)
{
    TConexion* c = ConexionActual();
    // A plain connection, with Reparto 0, is left alone; 1 and 2 are both flexible, and 2 is the
    // fixed one.
    if (c && c->Reparto > 0) c->Reparto = fija ? 2 : 1;
}

} // namespace entrada
