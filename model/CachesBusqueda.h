#pragma once
// The search reads the same facts over and over: the ring of a session and
// its head and shape, the merged preference grids of a subject line, the
// painted grids of an entity. None of them depends on where sessions are
// placed, only on the data and on how the sessions are laid out, and neither
// changes while a generation run goes on (its dialog is modal): while a run
// is open, each fact is computed once and kept.
//
// Outside a run every caller computes afresh, as it always did, so the
// windows and the tests that change the data between two calls see their
// change at once. Inside a run, whatever resolves the references again or
// rebuilds the sessions (AsignaClaves, Numerar, Apila, Regenerar, the
// re-arrangement of a flexible connection) runs under a
// SuspendeCachesBusqueda, and BorraSolucion and BorraModelo drop what is kept.
#include "model/Escuela.h"
#include "model/Modelo.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

namespace modelo {

// The current epoch while facts are kept, 0 while they are not, is the
// school's EpocaCachesBusquedaActiva (read it through the two functions below).
// true while a run keeps the facts (an AmbitoCachesBusqueda lives and no
// SuspendeCachesBusqueda does).
inline bool CachesBusquedaActivas(TEscuela& esc)
{
    return esc.EpocaCachesBusquedaActiva != 0;
}
// The school's EpocaCachesBusquedaActiva changes whenever its kept facts stop
// being valid, and no two spans of its kept facts share an epoch: a fact is
// stamped with the epoch it was computed in, and one stamped with another
// value is computed again. Every store of kept facts is the school's own
// (TEscuela's Trabajo... members), so two schools never read each other's.
// InvalidaCachesBusqueda, which the model's resets call, is declared with them
// (model/Modelo.h).

// Test hook: while the school's CachesBusquedaDesactivadas is true, an
// AmbitoCachesBusqueda keeps nothing (every run computes afresh, as outside a run).
// Opens the keeping of facts for its lifetime (a generation run). Nests.
class AmbitoCachesBusqueda
{
  public:
    explicit AmbitoCachesBusqueda(TEscuela& esc);
    ~AmbitoCachesBusqueda();
    AmbitoCachesBusqueda(const AmbitoCachesBusqueda&) = delete;
    AmbitoCachesBusqueda& operator=(const AmbitoCachesBusqueda&) = delete;

  private:
    TEscuela& esc_;
};

// While it lives nothing is kept (its owner rewrites what the facts come
// from); everything kept before goes when it starts and when it ends. Nests.
class SuspendeCachesBusqueda
{
  public:
    explicit SuspendeCachesBusqueda(TEscuela& esc);
    ~SuspendeCachesBusqueda();
    SuspendeCachesBusqueda(const SuspendeCachesBusqueda&) = delete;
    SuspendeCachesBusqueda& operator=(const SuspendeCachesBusqueda&) = delete;

  private:
    TEscuela& esc_;
};

// ---- unplaced sessions, counted during a run ----
// The real sessions with Posicion -1 from index `desde` up to the last one;
// -1 when no run keeps the count (the caller counts).
int SinColocarDesde(TEscuela& esc, int desde);
// Session `i` (record `m`) had Posicion `antes` and has m.Posicion now: the
// placement and the removal of a member, the only writers of Posicion while
// the sessions keep their layout, keep the count with this.
void NotaPosicionSesion(TEscuela& esc, int i, const TSesion& m, int32_t antes);
inline void NotaPosicionSesion(int i, const TSesion& m, int32_t antes)
{
    return NotaPosicionSesion(Escuela(), i, m, antes);
}
// The epoch the count belongs to is the school's EpocaSinColocar (0 none):
// NotaPosicionSesion has nothing to do for another.
inline void NotaPosicion(TEscuela& esc, int i, const TSesion& m, int32_t antes)
{
    if (esc.EpocaSinColocar != 0 && esc.EpocaSinColocar == esc.EpocaCachesBusquedaActiva)
        NotaPosicionSesion(esc, i, m, antes);
}

// A growing array of plain values whose new elements are left as they come
// from the allocator: a page of it is touched only when something is written
// there (the kept facts of a run use only part of what they make room for).
template <class T> class TablaSinIniciar
{
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    size_t size() const { return n_; }
    T* data() { return p_.get(); }
    const T* data() const { return p_.get(); }
    T& operator[](size_t i) { return p_[i]; }
    // Room for at least `n` elements; those already there keep their values.
    void Crece(size_t n)
    {
        if (n <= n_) return;
        std::unique_ptr<T[]> q(new T[n]);
        if (n_) std::memcpy(static_cast<void*>(q.get()), p_.get(), n_ * sizeof(T));
        p_ = std::move(q);
        n_ = n;
    }

  private:
    std::unique_ptr<T[]> p_;
    size_t n_ = 0;
};

} // namespace modelo
