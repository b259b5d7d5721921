#include "model/Claves.h"

#include "model/AuxAsig.h"
#include "model/CachesBusqueda.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Horas.h"
#include "model/Idioma.h"
#include "model/Permutaciones.h"
#include "model/ServiciosDatos.h"
#include "model/Texto.h"
#include "platform/Mensajes.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace modelo {

namespace {

constexpr int16_t kSinConexion = static_cast<int16_t>(VACIO);
constexpr int kMaxMiembrosNivel = 20;

// A page change resolves the keys twice over the same data, and the order
// search of a flexible connection may try a thousand orders a level. Each
// connection keeps what its last search read and the rows it laid out, so
// that the same data give back the same rows and ring numbers without
// searching again.
struct ArregloFlexible
{
    std::vector<int32_t> datos;
    std::vector<std::pair<int32_t, TCeldaConexion>> celdas; // the cells written, by index
    int filas = 0;
    int anillos = 0; // rings numbered, those of discarded tries included
};

// The cells of one row as sortable tuples, in column order.
using ClaveCelda = std::tuple<int32_t, int, int, int, int>;

// An abbreviation's bytes, zero-padded (abbreviations hold no zero byte), and
// the slot of a record that has it.
struct Abreviatura
{
    uint64_t clave;
    int32_t slot;
};

} // namespace

// What an assignment works in besides the school's own records. Every
// buffer keeps its memory to the next assignment: the heap between two of
// them belongs to the windows, and memory asked of it afresh is mostly
// memory never written, whose first write costs a page fault per page.
struct TTrabajoClaves
{
    // Every subject name, group, teacher and room by abbreviation.
    std::vector<Abreviatura> asignaturas, grupos, profes, aulas;
    // Lines with a group by (subject, group).
    std::vector<std::pair<long long, int32_t>> porAsigGrupo;
    std::vector<int32_t> sesionesSemana; // by line
    // The matrix being laid out, until it is known whether the arrangement
    // made earlier stays: then it goes to storage of its own.
    std::vector<TCeldaConexion> matriz;
    std::vector<ClaveCelda> filaNueva, filaVieja;
    std::vector<int32_t> datos;            // what an order search reads
    std::vector<ArregloFlexible> arreglos; // by connection number
    // Set when an allocation inside ConstruyeConexion failed: AsignaClaves stops.
    bool falloMemoriaMatriz = false;
};

namespace {

void BorraTrabajo(TTrabajoClaves* t)
{
    delete t;
}

TTrabajoClaves& Trabajo(TEscuela& esc)
{
    if (!esc.TrabajoClaves) esc.TrabajoClaves = {new TTrabajoClaves, BorraTrabajoClaves{BorraTrabajo}};
    return *esc.TrabajoClaves;
}

// A field set only when its value changes. Over unchanged data an
// assignment then leaves the records' pages unwritten, and a page only read
// costs nothing even when a write would fault: the process's pages are
// shared copy-on-write after it starts a child (as Qt does to launch a
// session bus), and its first write to each one then copies it.
template <class T, class V> void Cambia(T& campo, V valor)
{
    if (campo != static_cast<T>(valor)) campo = static_cast<T>(valor);
}
template <size_t N> void Cambia(char (&campo)[N], const char (&valor)[N])
{
    if (std::memcmp(campo, valor, N) != 0) std::memcpy(campo, valor, N);
}

// Connection numbers come from typed or imported data: only 1..999 name a slot.
inline int16_t NconDe(TEscuela& esc, int linea)
{
    return LineaReal(linea) ? esc.LineasAsig[linea].NCON : kSinConexion;
}

// A text field copied with its terminator, whatever the stored bytes hold.
template <size_t N> void CopiaCampo(char (&destino)[N], const char (&campo)[N])
{
    std::memcpy(destino, campo, N);
    destino[N - 1] = 0;
}

int Unidad(TEscuela& esc)
{
    return 2 - esc.MediasHoras;
}
int ColumnasMatriz(TEscuela& esc)
{
    return esc.NumDias * esc.NumHoras * (esc.MediasHoras + 1);
}

void LiberaCeldas(TConexion& c)
{
    delete[] c.Celdas;
    c.Celdas = nullptr;
}

void VaciaCopia(TEscuela& esc)
{
    for (int n = 0; n < MaxConexiones; ++n) {
        TConexion& k = esc.CopiaConexiones[n];
        k.Filas = k.Columnas = k.Reparto = 0;
        LiberaCeldas(k);
    }
}

void FallaMemoria(TEscuela& esc)
{
    MensajeMemoria("EN ASIGNACLAV 2");
    LiberaAuxAsig(esc);
}

// Fills a length list from a session-lengths text, reading at most
// MaxElementosSesion elements so that a long text never overruns the list.
int LeeLista(const char (&texto)[29], char (&lista)[MaxElementosSesion + 1], int& longitudes)
{
    char t[29];
    CopiaCampo(t, texto);
    std::memset(lista, 0, sizeof lista);
    int n = 0;
    longitudes = 0;
    for (; n < MaxElementosSesion; ++n) {
        const char e = LeeDuracionSesion(t, n);
        if (e == 0) break;
        lista[n] = e;
        if (!EsMarcaSesion(e)) ++longitudes;
    }
    return n;
}

TCeldaConexion& CeldaDe(TConexion& c, int fila, int columna)
{
    return c.Celdas[fila * c.Columnas + columna];
}

// Cells of a matrix of `filas` rows, its header row and one spare cell.
size_t CeldasMatriz(int filas, int columnas)
{
    return static_cast<size_t>(filas + 1) * static_cast<size_t>(columnas) + 1;
}

// The working matrix, every cell empty, as the cells connection c lays out
// into; null when there is no memory for it.
TCeldaConexion* EmpiezaMatriz(TEscuela& esc, TConexion& c)
{
    TCeldaConexion vacia;
    IniciaCeldaConexion(&vacia);
    try {
        std::vector<TCeldaConexion>& m = Trabajo(esc).matriz;
        m.assign(CeldasMatriz(c.Filas, c.Columnas), vacia);
        c.Celdas = m.data();
    } catch (const std::bad_alloc&) {
        c.Celdas = nullptr;
    }
    return c.Celdas;
}

// ---- laying out one row of a matrix ----

struct Trazo
{
    TConexion& c;
    int n;
    int fila;
    int linea;
    bool flexible;
    int p = 0, t = 1, col = 0;

    // Writes a session of `l` half-hours from column `desde`.
    void Escribe(TEscuela& esc, int l, int desde)
    {
        const int u = Unidad(esc);
        col = desde;
        for (int paso = 0; paso < l && col < c.Columnas; paso += u) {
            TCeldaConexion& x = CeldaDe(c, fila, col);
            x.Linea = linea;
            x.Duracion = static_cast<uint8_t>(u);
            x.Pieza = static_cast<int16_t>(p);
            x.NumPiezas = static_cast<int16_t>(t);
            x.Conexion = flexible ? NconDe(esc, linea) : static_cast<int16_t>(n);
            x.IdAnillo = t > 1 ? static_cast<int16_t>(esc.ContadorAnillos) : kSinConexion;
            if (t > 1) ++p;
            ++col;
        }
    }
};

// Sum of the pieces (lengths / U) of the elements after `i` up to the first of `fin`.
int SumaPiezas(TEscuela& esc, const char* lista, int i, bool paraEnPunto)
{
    const int u = Unidad(esc);
    int suma = 0;
    for (int j = i + 1; j < MaxElementosSesion && lista[j] != 0; ++j) {
        const char e = lista[j];
        if (e == ElemCierra || (paraEnPunto && e == ElemPunto)) break;
        if (!EsMarcaSesion(e)) suma += e / u;
    }
    return suma;
}

// Does the row f hold, in column col, a line of plain connection `ncon` in a row above f?
bool ArribaComparte(TEscuela& esc, TConexion& c, int f, int col, int16_t ncon)
{
    for (int r = 0; r < f; ++r) {
        const TCeldaConexion& x = CeldaDe(c, r, col);
        if (LineaReal(x.Linea) && esc.LineasAsig[x.Linea].NCON == ncon) return true;
    }
    return false;
}

// Start column for a session of `l` half-hours of member x in row f of a
// flexible matrix; -1 when there is none.
int BuscaSitio(TEscuela& esc, TConexion& c, int n, int f, int x, int l)
{
    const int u = Unidad(esc);
    const int16_t ncon = NconDe(esc, x);
    int compartidas = 0;
    if (ConexionValida(ncon))
        for (int col = 0; col < c.Columnas; ++col)
            if (ArribaComparte(esc, c, f, col, ncon)) ++compartidas;

    int cuenta = 0, inicio = 0;
    for (int col = 0; col < c.Columnas; ++col) {
        const bool libre = CeldaDe(c, f, col).Linea == VACIO;
        const bool vale = compartidas > 0 ? libre && ArribaComparte(esc, c, f, col, ncon)
                                          : libre && CabeEnConexion(esc, n, x, col) == 0;
        if (!vale) {
            cuenta = 0;
            continue;
        }
        if (cuenta == 0) inicio = col;
        cuenta += u;
        if (cuenta >= l) return inicio;
    }
    return -1;
}

// Lays out the lengths of member x into row f. Plain rows go side by side from
// column 0; flexible rows place each session where the place search finds room.
bool TrazaFila(TEscuela& esc, TConexion& c, int n, int f, int x, bool flexible)
{
    const TAuxAsig& aux = esc.AuxAsig[x];
    const char* lista = aux.DuracionesSesicon;
    const int u = Unidad(esc);
    Trazo tr{c, n, f, x, flexible};
    bool parentesis = false;
    for (int i = 0; i < MaxElementosSesion && lista[i] != 0; ++i) {
        const char e = lista[i];
        if (e == ElemAbre) {
            tr.t = SumaPiezas(esc, lista, i, !flexible);
            tr.p = 0;
            ++esc.ContadorAnillos;
            parentesis = true;
        } else if (e == ElemCierra) {
            tr.p = 0;
            tr.t = 1;
            parentesis = false;
        } else if (e == ElemPunto) {
            tr.p = 0;
            tr.t = 1;
            if (flexible) continue;
            if (parentesis) {
                if (tr.col < c.Columnas) CeldaDe(c, f, tr.col).Duracion = 1;
                tr.t = SumaPiezas(esc, lista, i, true);
                if (tr.t == 0) tr.t = 1;
            }
            ++tr.col;
        } else {
            const int l = e;
            if (l > u) {
                tr.t = l / u;
                if (!parentesis && tr.t > 1) {
                    tr.p = 0;
                    ++esc.ContadorAnillos;
                }
            }
            int desde = tr.col;
            if (flexible) {
                desde = BuscaSitio(esc, c, n, f, x, l);
                if (desde < 0) return false;
            }
            tr.Escribe(esc, l, desde);
            if (l > u && !parentesis) {
                tr.p = 0;
                tr.t = 1;
            }
        }
    }
    return true;
}

void LimpiaFila(TConexion& c, int f)
{
    for (int col = 0; col < c.Columnas; ++col)
        IniciaCeldaConexion(&CeldaDe(c, f, col));
}

// -1 on a memory failure, 1 otherwise.
int MatrizPlana(TEscuela& esc, TConexion& c, int n)
{
    c.Filas = esc.CuentaMiembrosConexion[n];
    c.Columnas = ColumnasMatriz(esc);
    if (!EmpiezaMatriz(esc, c)) return -1;
    for (int f = 0; f < c.Filas; ++f) {
        const int x = c.Lineas[f];
        if (LineaReal(x)) TrazaFila(esc, c, n, f, x, false);
    }
    return 1;
}

// The members of a flexible connection by level, as its arrangement search
// takes them: at most kMaxMiembrosNivel a level, with the sum of their lengths.
struct NivelesFlexibles
{
    int maximo = -1; // the highest level of a member
    int suma[10] = {};
    int tabla[10][kMaxMiembrosNivel];
    int enNivel[10] = {};

    NivelesFlexibles(TEscuela& esc, const TConexion& c, int miembros)
    {
        for (int i = 0; i < miembros; ++i) {
            const int x = c.Lineas[i];
            if (LineaReal(x)) maximo = std::max(maximo, static_cast<int>(esc.LineasAsig[x].NIVELCON));
        }
        for (int i = 0; i < miembros; ++i) {
            const int x = c.Lineas[i];
            if (!LineaReal(x)) continue;
            const int nivel = esc.LineasAsig[x].NIVELCON;
            if (nivel < 0 || nivel > 9) continue;
            const char* lista = esc.AuxAsig[x].DuracionesSesicon;
            for (int j = 0; j < MaxElementosSesion && lista[j] != 0; ++j)
                if (!EsMarcaSesion(lista[j])) suma[nivel] += lista[j];
            if (enNivel[nivel] < kMaxMiembrosNivel) tabla[nivel][enNivel[nivel]++] = x;
        }
    }
    // The longest level, in columns.
    int MasLarga(TEscuela& esc) const
    {
        int masLarga = 0;
        for (const int s : suma)
            masLarga = std::max(masLarga, s);
        return masLarga / Unidad(esc);
    }
};

// Lays out the q members of one level into row f, trying their orders until
// one fits: first one that ends before the longest level does, then any that
// places every session, else the first order as it comes. Every try numbers
// its rings, kept or not.
void ColocaNivel(TEscuela& esc, TConexion& c, int n, int f, const int* miembros, int q, int masLarga)
{
    unsigned a = 0;
    uint8_t orden[20];
    for (int i = 0; i < q; ++i)
        orden[i] = static_cast<uint8_t>(i);
    int etapa = masLarga > c.Columnas ? 3 : 1;
    const unsigned factorial = CalculaFactorial(q);
    for (;;) {
        bool fallo = false;
        for (int i = 0; i < q && !fallo; ++i)
            fallo = !TrazaFila(esc, c, n, f, miembros[orden[i]], true);
        int ultima = 0;
        for (int col = 0; col < c.Columnas; ++col)
            if (CeldaDe(c, f, col).Linea != VACIO) ultima = col;
        const bool aceptada =
            (etapa == 1 && !fallo && ultima < masLarga) || (etapa == 2 && !fallo) || etapa >= 3;
        if (aceptada) return;
        LimpiaFila(c, f);
        if (a + 1 <= 1000 && a + 1 < factorial) {
            ++a;
            GeneraPermutacion(q, a, orden);
        } else {
            a = 0;
            for (int i = 0; i < q; ++i)
                orden[i] = static_cast<uint8_t>(i);
            ++etapa;
        }
    }
}

// Everything the order search of connection n reads, the ring number it
// starts from included.
void DatosArreglo(TEscuela& esc, const TConexion& c, int n, std::vector<int32_t>& v)
{
    const int miembros = esc.CuentaMiembrosConexion[n];
    v.assign({esc.MediasHoras, esc.NumDias, esc.NumHoras, esc.ContadorAnillos, miembros});
    for (int i = 0; i < miembros; ++i) {
        const int x = c.Lineas[i];
        v.push_back(x);
        if (!LineaReal(x)) continue;
        const TLineaAsig& l = esc.LineasAsig[x];
        v.insert(v.end(), {l.NIVELCON, l.NCON, l.IdProf, l.IdAula});
        for (const char e : esc.AuxAsig[x].DuracionesSesicon)
            v.push_back(e);
    }
}

// The rows kept for connection n when they were laid out from `datos`.
const ArregloFlexible* ArregloGuardado(const TTrabajoClaves& t, int n, const std::vector<int32_t>& datos)
{
    if (static_cast<size_t>(n) >= t.arreglos.size()) return nullptr;
    const ArregloFlexible& g = t.arreglos[static_cast<size_t>(n)];
    return g.filas > 0 && g.datos == datos ? &g : nullptr;
}

void GuardaArreglo(TTrabajoClaves& t, const TConexion& c, int n, int anillos)
{
    // Keeping is only a saving: without the memory the next search runs again.
    try {
        if (t.arreglos.size() <= static_cast<size_t>(n)) t.arreglos.resize(static_cast<size_t>(n) + 1);
        ArregloFlexible& g = t.arreglos[static_cast<size_t>(n)];
        g.filas = 0;
        g.celdas.clear();
        for (int i = 0; i < c.Filas * c.Columnas; ++i)
            if (c.Celdas[i].Linea != VACIO) g.celdas.emplace_back(i, c.Celdas[i]);
        g.datos = t.datos;
        g.anillos = anillos;
        g.filas = c.Filas;
    } catch (const std::bad_alloc&) {
        if (static_cast<size_t>(n) < t.arreglos.size()) t.arreglos[static_cast<size_t>(n)] = {};
    }
}

// 0 when the connection gets no matrix, -1 on a memory failure, 1 otherwise.
// One row a level with members; the rows of levels without members are not
// used, and the header row is the first row after the used ones (still empty,
// as allocated).
int MatrizFlexible(TEscuela& esc, TConexion& c, int n)
{
    const NivelesFlexibles niveles(esc, c, esc.CuentaMiembrosConexion[n]);
    if (niveles.maximo < 1 || niveles.maximo > 9) return 0;
    c.Columnas = ColumnasMatriz(esc);
    TTrabajoClaves& t = Trabajo(esc);
    DatosArreglo(esc, c, n, t.datos);
    if (const ArregloFlexible* g = ArregloGuardado(t, n, t.datos)) {
        // Only the rows used and the header row.
        c.Filas = g->filas;
        if (!EmpiezaMatriz(esc, c)) return -1;
        for (const auto& [i, celda] : g->celdas)
            c.Celdas[i] = celda;
        esc.ContadorAnillos += g->anillos;
        return 1;
    }
    // The search looks at a row for every level.
    c.Filas = niveles.maximo + 1;
    if (!EmpiezaMatriz(esc, c)) return -1;
    const int anillos = esc.ContadorAnillos;
    const int masLarga = niveles.MasLarga(esc);
    int f = 0;
    for (int nivel = 0; nivel <= niveles.maximo; ++nivel)
        if (niveles.enNivel[nivel] > 0)
            ColocaNivel(esc, c, n, f++, niveles.tabla[nivel], niveles.enNivel[nivel], masLarga);
    c.Filas = f;
    GuardaArreglo(t, c, n, esc.ContadorAnillos - anillos);
    return 1;
}

// Row f's cells as tuples, in column order.
void ClavesFila(TConexion& c, int f, std::vector<ClaveCelda>& v)
{
    v.clear();
    for (int col = 0; col < c.Columnas; ++col) {
        const TCeldaConexion& x = CeldaDe(c, f, col);
        v.emplace_back(x.Linea, x.Duracion, x.Pieza, x.NumPiezas, x.IdAnillo);
    }
}

// Whether two rows hold the same cells in any order. Rows alike column by
// column (the usual case: the copy is the arrangement as it was) need no
// sorting.
bool MismasCeldas(std::vector<ClaveCelda>& a, std::vector<ClaveCelda>& b)
{
    if (a == b) return true;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

// Whether the arrangement kept in the copy k still fits the data of the
// matrix just laid out in c.
bool ArregloSigue(TEscuela& esc, TConexion& c, TConexion& k, int n)
{
    if (!c.Celdas || !k.Celdas || n == esc.ConexionRedistribuida || k.Filas != c.Filas ||
        k.Columnas != c.Columnas)
        return false;
    for (int col = 0; col < k.Columnas; ++col)
        for (int fa = 0; fa < k.Filas; ++fa) {
            const int a = CeldaDe(k, fa, col).Linea;
            if (!LineaReal(a)) continue;
            for (int fb = 0; fb < k.Filas; ++fb) {
                if (fb == fa) continue;
                const int b = CeldaDe(k, fb, col).Linea;
                if (!LineaReal(b)) continue;
                const TLineaAsig& la = esc.LineasAsig[a];
                const TLineaAsig& lb = esc.LineasAsig[b];
                if (ConexionValida(lb.NCON) && lb.NCON == la.NCON) continue;
                if ((lb.IdProf != VACIO && lb.IdProf == la.IdProf) ||
                    (lb.IdAula != VACIO && lb.IdAula == la.IdAula))
                    return false;
            }
        }
    TTrabajoClaves& t = Trabajo(esc);
    for (int f = 0; f < c.Filas; ++f) {
        ClavesFila(c, f, t.filaNueva);
        ClavesFila(k, f, t.filaVieja);
        if (!MismasCeldas(t.filaNueva, t.filaVieja)) return false;
    }
    return true;
}

// Gives the matrix laid out in the working one storage of its own: the
// arrangement kept in the copy when it still fits the data; else the copy's
// storage when the new matrix fits in it (every matrix has room for its
// rows, its header row and a spare cell), else new storage. The copy's
// storage taken leaves it. false on a memory failure.
bool ColocaMatriz(TEscuela& esc, TConexion& c, int n)
{
    TConexion& k = esc.CopiaConexiones[n];
    if (ArregloSigue(esc, c, k, n)) {
        c.Celdas = std::exchange(k.Celdas, nullptr);
        return true;
    }
    const TCeldaConexion* nueva = c.Celdas;
    const size_t celdas = CeldasMatriz(c.Filas, c.Columnas);
    c.Celdas = k.Celdas && celdas <= CeldasMatriz(k.Filas, k.Columnas) ? std::exchange(k.Celdas, nullptr)
                                                                       : new (std::nothrow)
                                                                             TCeldaConexion[celdas];
    if (!c.Celdas) return false;
    std::copy(nueva, nueva + celdas, c.Celdas);
    return true;
}

bool ComparteProfOAula(const TLineaAsig& m, const TLineaAsig& x)
{
    return (m.IdProf != VACIO && m.IdProf == x.IdProf) || (m.IdAula != VACIO && m.IdAula == x.IdAula);
}

// Some member of connection n with plain number `ncon` shares a teacher or room with line x.
bool MiembroComparte(TEscuela& esc, const TConexion& c, int miembros, int16_t ncon, const TLineaAsig& x)
{
    for (int i = 0; i < miembros; ++i) {
        const int m = c.Lineas[i];
        if (LineaReal(m) && esc.LineasAsig[m].NCON == ncon && ComparteProfOAula(esc.LineasAsig[m], x))
            return true;
    }
    return false;
}

} // namespace

void OlvidaArreglosFlexibles(TEscuela& esc)
{
    if (esc.TrabajoClaves) std::vector<ArregloFlexible>().swap(esc.TrabajoClaves->arreglos);
}

void IniciaCeldaConexion(TCeldaConexion* celda)
{
    if (!celda) return;
    celda->Linea = VACIO;
    celda->Duracion = 255;
    celda->Pieza = -1;
    celda->NumPiezas = -1;
    celda->Desplazamiento = 0;
    celda->Conexion = kSinConexion;
    celda->IdAnillo = kSinConexion;
    celda->Posicion = -1;
    celda->Sesion = -1;
}

int CabeEnConexion(TEscuela& esc, int n, int linea, int columna)
{
    if (!esc.Conexiones || !IndiceValido(n, MaxConexiones) || !LineaReal(linea)) return 0;
    const TConexion& c = esc.Conexiones[n];
    if (!c.Celdas || columna < 0 || columna >= c.Columnas) return 0;
    const int miembros = c.Lineas ? esc.CuentaMiembrosConexion[n] : 0;
    const TLineaAsig& A = esc.LineasAsig[linea];
    const bool aCon = ConexionValida(A.NCON);
    for (int f = 0; f < c.Filas; ++f) {
        const int b = c.Celdas[f * c.Columnas + columna].Linea;
        if (!LineaReal(b) || b == linea) continue;
        const TLineaAsig& B = esc.LineasAsig[b];
        const bool bCon = ConexionValida(B.NCON);
        if (aCon && bCon && A.NCON == B.NCON) continue;
        if (!aCon && bCon) {
            if (MiembroComparte(esc, c, miembros, B.NCON, A)) return 1;
        } else if (aCon && !bCon) {
            if (MiembroComparte(esc, c, miembros, A.NCON, B)) return 1;
        } else if (!aCon && !bCon) {
            if (ComparteProfOAula(B, A)) return 1;
        } else {
            for (int i = 0; i < miembros; ++i) {
                const int ma = c.Lineas[i];
                if (!LineaReal(ma) || esc.LineasAsig[ma].NCON != A.NCON) continue;
                if (MiembroComparte(esc, c, miembros, B.NCON, esc.LineasAsig[ma])) return 1;
            }
        }
    }
    return 0;
}

int ConstruyeConexion(TEscuela& esc, int n)
{
    esc.ContadorAnillos = -1;
    if (!esc.Conexiones || !IndiceValido(n, MaxConexiones)) return 0;
    TConexion& c = esc.Conexiones[n];
    if (esc.CuentaMiembrosConexion[n] <= 0 || !c.Lineas || !esc.AuxAsig) return 0;
    LiberaCeldas(c);
    c.Filas = c.Columnas = 0;
    // Laid out in the working matrix, which c.Celdas names meanwhile (the
    // place search reads the connection's own cells).
    const int r = c.Reparto == 0 ? MatrizPlana(esc, c, n) : MatrizFlexible(esc, c, n);
    if (r > 0 && ColocaMatriz(esc, c, n)) return 1;
    c.Celdas = nullptr;
    c.Filas = c.Columnas = 0;
    if (r != 0) {
        Trabajo(esc).falloMemoriaMatriz = true;
        FallaMemoria(esc);
    }
    return 0;
}

void CalculaDesplazamientos(TEscuela& esc, int n)
{
    if (!esc.Conexiones || !IndiceValido(n, MaxConexiones)) return;
    TConexion& c = esc.Conexiones[n];
    if (!c.Celdas || c.Filas <= 0 || c.Columnas <= 0) return;
    auto continua = [&](int col) {
        for (int f = 0; f < c.Filas; ++f) {
            const TCeldaConexion& x = CeldaDe(c, f, col);
            if (LineaReal(x.Linea) && x.Pieza > 0) return true;
        }
        return false;
    };
    auto corte = [&](int col) {
        for (int f = 0; f < c.Filas; ++f) {
            const TCeldaConexion& x = CeldaDe(c, f, col);
            if (x.Linea == VACIO && x.Duracion == 1) return true;
        }
        return false;
    };
    int numero = 1;
    int s = 0;
    for (;;) {
        int inicio = s;
        while (inicio < c.Columnas && continua(inicio))
            ++inicio;
        if (inicio >= c.Columnas) return;
        int fin = inicio + 1;
        while (fin < c.Columnas && (continua(fin) || corte(fin)))
            ++fin;
        if (fin >= c.Columnas) return;
        for (int col = inicio; col < fin; ++col) {
            bool contenido = false;
            for (int f = 0; f < c.Filas; ++f) {
                TCeldaConexion& x = CeldaDe(c, f, col);
                if (col == 0)
                    Cambia(x.Desplazamiento, 0);
                else if (x.Pieza == 0)
                    Cambia(x.Desplazamiento, col - inicio);
                else
                    Cambia(x.Desplazamiento, CeldaDe(c, f, col - 1).Desplazamiento);
                if (x.Duracion != 255) contenido = true;
            }
            if (contenido) Cambia(CeldaDe(c, c.Filas, col).Duracion, numero);
        }
        ++numero;
        s = fin;
    }
}

namespace {

// ---- the steps of AsignaClaves ----

uint64_t ClaveAbreviatura(const char* t, size_t n)
{
    uint64_t k = 0;
    std::memcpy(&k, t, std::min(n, sizeof k));
    return k;
}

// The records' abbreviations sorted, each with its slot, the lowest slot first.
template <class R>
const std::vector<Abreviatura>& OrdenaAbreviaturas(std::vector<Abreviatura>& v, const R* registros, int n)
{
    static_assert(sizeof registros->ABREV <= sizeof(uint64_t));
    v.clear();
    for (int i = 0; i < n; ++i)
        v.push_back(
            {ClaveAbreviatura(registros[i].ABREV, strnlen(registros[i].ABREV, sizeof registros[i].ABREV)),
             i});
    std::sort(v.begin(), v.end(), [](const Abreviatura& a, const Abreviatura& b) {
        return a.clave != b.clave ? a.clave < b.clave : a.slot < b.slot;
    });
    return v;
}

// The first slot whose abbreviation is the text `t`, or -1.
int PrimeroCon(const std::vector<Abreviatura>& v, const char* t)
{
    const size_t n = std::strlen(t);
    if (n > sizeof(uint64_t)) return -1;
    const uint64_t k = ClaveAbreviatura(t, n);
    const auto it =
        std::lower_bound(v.begin(), v.end(), k, [](const Abreviatura& a, uint64_t c) { return a.clave < c; });
    return it != v.end() && it->clave == k ? it->slot : -1;
}

// Every line's subject, group, teacher and room texts as the records they
// name: the first record of each abbreviation, as the lookups' first pass
// finds it; an abbreviation that names none goes through the lookup itself.
void ResuelveReferencias(TEscuela& esc, int lineas)
{
    TTrabajoClaves& w = Trabajo(esc);
    auto& asignaturas = OrdenaAbreviaturas(w.asignaturas, esc.NomAsig, std::min(esc.NumNomAsig, MaxNomAsig));
    auto& grupos = OrdenaAbreviaturas(w.grupos, esc.Grupos, std::min(esc.NumGrupos, MaxGrupos));
    auto& profes = OrdenaAbreviaturas(w.profes, esc.Profes, std::min(esc.NumProfes, MaxProfes));
    auto& aulas = OrdenaAbreviaturas(w.aulas, esc.Aulas, std::min(esc.NumAulas, MaxAulas));
    auto busca = [&](const std::vector<Abreviatura>& v, TEntidad* e, int* num, const char* t) {
        const int slot = PrimeroCon(v, t);
        if (slot >= 0) return e[slot].Id;
        esc.NumEntidadesBusqueda = num;
        return BuscaEntidad(esc, e, t, -1);
    };
    for (int i = 0; i < lineas; ++i) {
        TLineaAsig& l = esc.LineasAsig[i];
        int asignatura = VACIO, grupo = VACIO, profe = VACIO, aula = VACIO;
        char t[5];
        CopiaCampo(t, l.ASIG);
        if (t[0]) {
            const int slot = PrimeroCon(asignaturas, t);
            asignatura = slot >= 0 ? esc.NomAsig[slot].Id : BuscaNomAsig(esc, t, -1);
        }
        CopiaCampo(t, l.GRUP);
        if (t[0]) {
            esc.NumEntidadesBusqueda = &esc.NumGrupos;
            grupo = busca(grupos, esc.Grupos, &esc.NumGrupos, t);
        }
        CopiaCampo(t, l.PROF);
        if (t[0]) {
            esc.NumEntidadesBusqueda = &esc.NumProfes;
            profe = busca(profes, esc.Profes, &esc.NumProfes, t);
        }
        CopiaCampo(t, l.AULA);
        if (t[0]) {
            esc.NumEntidadesBusqueda = &esc.NumAulas;
            aula = busca(aulas, esc.Aulas, &esc.NumAulas, t);
        }
        Cambia(l.IdNomAsig, asignatura);
        Cambia(l.IdGrupo, grupo);
        Cambia(l.IdProf, profe);
        Cambia(l.IdAula, aula);
    }
}

// Every line's working record: the subject-teacher row that serves its
// undetermined teacher, and its two session-length lists.
void LeeRegistrosAuxiliares(TEscuela& esc, int lineas)
{
    for (int i = 0; i < lineas; ++i) {
        TAuxAsig& a = esc.AuxAsig[i];
        const TLineaAsig& l = esc.LineasAsig[i];
        int fila = VACIO;
        if (l.PROF[0] == '*' && IndiceValido(l.IdGrupo, MaxGrupos)) {
            const TEntidad& g = esc.Grupos[l.IdGrupo];
            const int filas = esc.NumAsigProf < MaxAsigProf ? esc.NumAsigProf : MaxAsigProf;
            for (int r = 0; r < filas; ++r) {
                const TAsigProf& ap = esc.AsigProf[r];
                if (ap.IdNomAsig == l.IdNomAsig && std::strncmp(ap.NIVEL, g.NIVEL(), sizeof ap.NIVEL) == 0 &&
                    std::strncmp(ap.CURSO, g.CURSO(), sizeof ap.CURSO) == 0) {
                    fila = r;
                    break;
                }
            }
        }
        Cambia(a.FilaAsigProf, fila);
        char lista[MaxElementosSesion + 1];
        int longitudes = 0;
        Cambia(a.NumSesi, LeeLista(l.SESI, lista, longitudes));
        Cambia(a.DuracionesSesi, lista);
        LeeLista(l.SESICON, lista, longitudes);
        Cambia(a.DuracionesSesicon, lista);
        Cambia(a.NumSesicon, longitudes);
    }
}

// Moves every connection's matrix into the copy, so that the new layout can
// take its arrangement back, or else its storage.
void ApartaMatrices(TEscuela& esc)
{
    for (int n = 0; n < MaxConexiones; ++n) {
        TConexion& c = esc.Conexiones[n];
        TConexion& k = esc.CopiaConexiones[n];
        LiberaCeldas(k);
        k.COLORFONDO = c.COLORFONDO;
        k.ESTILOFOND = c.ESTILOFOND;
        k.COLORFUENT = c.COLORFUENT;
        k.Reparto = c.Reparto;
        k.Filas = c.Filas;
        k.Columnas = c.Columnas;
        if (c.Filas > 0 && c.Columnas > 0) k.Celdas = std::exchange(c.Celdas, nullptr);
    }
}

// Member count of each connection number: plain members first, then flexible
// ones, then the plain numbers of flexible members. false, after its message,
// when a connection has too many.
bool CuentaMiembros(TEscuela& esc, int lineas)
{
    std::memset(esc.CuentaMiembrosConexion, 0, sizeof esc.CuentaMiembrosConexion);
    auto cuenta = [&](int n) {
        if (!ConexionValida(n)) return true;
        if (esc.CuentaMiembrosConexion[n] >= 100 - 1) {
            plat::MuestraMensaje(
                plat::TipoMensaje::Error, IdiomaActual().TituloAtencion,
                TraduceFormato("SDemasAsigConect",
                               "Demasiadas asignaturas conectadas (mas de 100) en conexi\xF3n %d", n));
            return false;
        }
        ++esc.CuentaMiembrosConexion[n];
        return true;
    };
    bool bien = true;
    for (int i = 0; i < lineas && bien; ++i)
        if (ConexionValida(esc.LineasAsig[i].NCON) && !ConexionValida(esc.LineasAsig[i].NCONFLEX))
            bien = cuenta(esc.LineasAsig[i].NCON);
    for (int i = 0; i < lineas && bien; ++i)
        bien = cuenta(esc.LineasAsig[i].NCONFLEX);
    for (int i = 0; i < lineas && bien; ++i)
        if (ConexionValida(esc.LineasAsig[i].NCON) && ConexionValida(esc.LineasAsig[i].NCONFLEX))
            bien = cuenta(esc.LineasAsig[i].NCON);
    return bien;
}

// Each connection's member list, in line order, and whether it is plain or
// flexible (a flexible one arranged by the user stays so). false on a memory
// failure, after its message.
bool ReparteMiembros(TEscuela& esc, int lineas)
{
    for (int n = 0; n < MaxConexiones; ++n) {
        TConexion& c = esc.Conexiones[n];
        c.Filas = c.Columnas = c.Reparto = 0;
        delete[] c.Lineas;
        c.Lineas = nullptr;
        LiberaCeldas(c);
        if (esc.CuentaMiembrosConexion[n] > 0) {
            c.Lineas = new (std::nothrow) int32_t[esc.CuentaMiembrosConexion[n] + 1];
            if (!c.Lineas) {
                VaciaCopia(esc);
                FallaMemoria(esc);
                return false;
            }
            std::fill(c.Lineas, c.Lineas + esc.CuentaMiembrosConexion[n] + 1, -1);
        }
    }
    int usados[MaxConexiones] = {};
    for (int i = 0; i < lineas; ++i) {
        const TLineaAsig& l = esc.LineasAsig[i];
        if (ConexionValida(l.NCON) && usados[l.NCON] < esc.CuentaMiembrosConexion[l.NCON]) {
            esc.Conexiones[l.NCON].Lineas[usados[l.NCON]++] = i;
            esc.Conexiones[l.NCON].Reparto = 0;
        }
        if (ConexionValida(l.NCONFLEX) && usados[l.NCONFLEX] < esc.CuentaMiembrosConexion[l.NCONFLEX]) {
            esc.Conexiones[l.NCONFLEX].Lineas[usados[l.NCONFLEX]++] = i;
            esc.Conexiones[l.NCONFLEX].Reparto = esc.CopiaConexiones[l.NCONFLEX].Reparto == 2 ? 2 : 1;
        }
    }
    return true;
}

// Sessions a week of every line's subject in its group; a connected line
// counts the longest connected part of its subject once.
void CuentaSesionesSemana(TEscuela& esc, int lineas)
{
    auto clave = [](const TLineaAsig& l) { return (static_cast<long long>(l.IdNomAsig) << 32) | l.IdGrupo; };
    TTrabajoClaves& t = Trabajo(esc);
    std::vector<int32_t>& sesiones = t.sesionesSemana;
    sesiones.assign(static_cast<size_t>(lineas), 0);
    std::vector<std::pair<long long, int32_t>>& v = t.porAsigGrupo;
    v.clear();
    for (int i = 0; i < lineas; ++i)
        if (esc.LineasAsig[i].IdGrupo != VACIO) v.emplace_back(clave(esc.LineasAsig[i]), i);
    std::sort(v.begin(), v.end());
    for (auto a = v.begin(); a != v.end();) {
        auto b = a;
        int suma = 0;
        for (; b != v.end() && b->first == a->first; ++b)
            suma += esc.AuxAsig[b->second].NumSesi;
        for (; a != b; ++a)
            sesiones[static_cast<size_t>(a->second)] = suma;
    }
    for (int i = 0; i < lineas; ++i) {
        const TLineaAsig& l = esc.LineasAsig[i];
        if (!ConexionValida(l.NCON) || !esc.Conexiones[l.NCON].Lineas) continue;
        const TConexion& c = esc.Conexiones[l.NCON];
        int mayor = 0, resto = 0;
        for (int j = 0; j < esc.CuentaMiembrosConexion[l.NCON]; ++j) {
            const int m = c.Lineas[j];
            if (!LineaReal(m) || esc.LineasAsig[m].IdNomAsig != l.IdNomAsig ||
                esc.LineasAsig[m].IdGrupo != l.IdGrupo)
                continue;
            mayor = std::max(mayor, static_cast<int>(esc.AuxAsig[m].NumSesicon));
            resto += esc.AuxAsig[m].NumSesi - esc.AuxAsig[m].NumSesicon;
        }
        sesiones[static_cast<size_t>(i)] = mayor + resto;
    }
    for (int i = 0; i < lineas; ++i)
        Cambia(esc.AuxAsig[i].SesionesSemana, sesiones[static_cast<size_t>(i)]);
}

// Lays out every connection's matrix and cuts it into runs. false on a
// memory failure.
bool ConstruyeMatrices(TEscuela& esc)
{
    TTrabajoClaves& t = Trabajo(esc);
    t.falloMemoriaMatriz = false;
    for (int n = 0; n < MaxConexiones; ++n) {
        ConstruyeConexion(esc, n);
        if (t.falloMemoriaMatriz) return false;
    }
    for (int n = 0; n < MaxConexiones; ++n)
        CalculaDesplazamientos(esc, n);
    return true;
}

} // namespace

int AsignaClaves(TEscuela& esc)
{
    SuspendeCachesBusqueda sinCaches(esc);
    if (!esc.RecalcularClaves) return 1;
    if (!esc.LineasAsig || !esc.Conexiones || !esc.CopiaConexiones) return 0;
    EstadoOcupado estado(TraduceTexto("STrabajando", " - Trabajando . . ."));

    if (!esc.AuxAsig && !CreaAuxAsig(esc)) {
        MensajeMemoria("EN ASIGNACLAV 1");
        return 0;
    }
    const int lineas = LineasEnUso(esc);
    ResuelveReferencias(esc, lineas);
    LeeRegistrosAuxiliares(esc, lineas);
    // Counted before the matrices move: a connection with too many members
    // leaves every matrix where it was.
    if (!CuentaMiembros(esc, lineas)) {
        BorraAuxAsig(esc);
        VaciaCopia(esc);
        return 0;
    }
    ApartaMatrices(esc);
    if (!ReparteMiembros(esc, lineas)) return 0;
    CuentaSesionesSemana(esc, lineas);
    const bool bien = ConstruyeMatrices(esc);
    VaciaCopia(esc);
    return bien ? 1 : 0;
}

} // namespace modelo
