#include "model/CachesBusqueda.h"
#include "model/Escuela.h"

#include <algorithm>
#include <vector>

namespace modelo {

namespace {

// An epoch names one span of the school's kept facts, which it compares with
// its current epoch (EpocaCachesBusquedaActiva); every store of them is the
// school's own, so its own counter gives each span a new one.
void Actualiza(TEscuela& esc)
{
    esc.EpocaCachesBusquedaActiva =
        esc.AmbitosCaches > 0 && esc.SuspensionesCaches == 0 && !esc.CachesBusquedaDesactivadas
            ? esc.UltimaEpocaCaches
            : 0;
}

} // namespace

void InvalidaCachesBusqueda(TEscuela& esc)
{
    if (++esc.UltimaEpocaCaches == 0) esc.UltimaEpocaCaches = 1;
    Actualiza(esc);
}

AmbitoCachesBusqueda::AmbitoCachesBusqueda(TEscuela& esc) : esc_(esc)
{
    ++esc_.AmbitosCaches;
    InvalidaCachesBusqueda(esc_);
}

AmbitoCachesBusqueda::~AmbitoCachesBusqueda()
{
    --esc_.AmbitosCaches;
    InvalidaCachesBusqueda(esc_);
}

SuspendeCachesBusqueda::SuspendeCachesBusqueda(TEscuela& esc) : esc_(esc)
{
    ++esc_.SuspensionesCaches;
    InvalidaCachesBusqueda(esc_);
}

SuspendeCachesBusqueda::~SuspendeCachesBusqueda()
{
    --esc_.SuspensionesCaches;
    InvalidaCachesBusqueda(esc_);
}

// ---- unplaced sessions ----

// The unplaced sessions (a real line, Posicion -1) by index, counted in a
// Fenwick tree during a run: built when an epoch starts, kept up to date by
// the placement and removal of members (the only writers of Posicion while
// the sessions keep their layout).
struct TTrabajoSinColocar
{
    uint32_t epoca = 0; // the epoch the tree belongs to; 0 none
    int n = 0;          // sessions 0 .. n-1
    std::vector<int32_t> arbol;
};

namespace {

using SinColocar = TTrabajoSinColocar;

SinColocar& SC(TEscuela& esc)
{
    return TrabajoDe(esc.TrabajoSinColocar);
}

bool Pendiente(const TSesion& s)
{
    return LineaReal(s) && s.Posicion == -1;
}

void SumaPendiente(SinColocar& s, int i, int d)
{
    for (int k = i + 1; k <= s.n; k += k & -k)
        s.arbol[static_cast<size_t>(k)] += d;
}

} // namespace

void NotaPosicionSesion(TEscuela& esc, int i, const TSesion& m, int32_t antes)
{
    SinColocar& s = SC(esc);
    if (s.epoca == 0 || s.epoca != esc.EpocaCachesBusquedaActiva || !CachesBusquedaActivas(esc) || i >= s.n)
        return;
    const bool era = LineaReal(m) && antes == -1, es = Pendiente(m);
    if (era != es) SumaPendiente(s, i, es ? 1 : -1);
}

int SinColocarDesde(TEscuela& esc, int desde)
{
    if (!CachesBusquedaActivas(esc) || !esc.Sesiones) return -1;
    SinColocar& s = SC(esc);
    const uint32_t epoca = esc.EpocaCachesBusquedaActiva;
    const int n = std::min(esc.UltimaSesion, MaxSesiones - 1) + 1;
    if (s.epoca != epoca || s.n != n) {
        s.epoca = 0;
        esc.EpocaSinColocar = 0;
        s.n = std::max(n, 0);
        s.arbol.assign(static_cast<size_t>(s.n) + 1, 0);
        for (int i = 0; i < s.n; ++i) {
            s.arbol[static_cast<size_t>(i) + 1] += Pendiente(esc.Sesiones[i]) ? 1 : 0;
            const int padre = (i + 1) + ((i + 1) & -(i + 1));
            if (padre <= s.n) s.arbol[static_cast<size_t>(padre)] += s.arbol[static_cast<size_t>(i) + 1];
        }
        s.epoca = epoca;
        esc.EpocaSinColocar = epoca;
    }
    auto prefijo = [&](int k) { // sessions 0 .. k-1
        int t = 0;
        for (; k > 0; k -= k & -k)
            t += s.arbol[static_cast<size_t>(k)];
        return t;
    };
    const int d = std::clamp(desde, 0, s.n);
    return prefijo(s.n) - prefijo(d);
}

} // namespace modelo
