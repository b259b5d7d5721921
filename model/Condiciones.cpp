#include "model/Condiciones.h"

#include "model/CachesBusqueda.h"
#include "model/Escuela.h"
#include "model/Horas.h"
#include "model/Numerar.h"
#include "model/ParamGen.h"
#include "model/Preferencias.h"
#include "model/Reglas.h"
#include "model/SesionesBusqueda.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace modelo {

void ReiniciaCachesMinimoSesiones(TEscuela& esc)
{
    InvalidaIndiceSesionesLinea(esc);
    for (int i = 0; i < MaxProfes; ++i) {
        esc.HorasSemanaProf[i] = -1;
        esc.DiasSinMinimoProf[i] = -1;
    }
}

namespace {

int CeldasDelDia(TEscuela& esc)
{
    return 2 * esc.NumHoras;
}

int Longitud(TEscuela& esc, const TSesion* m)
{
    const int u = Paso(esc);
    return m->Duracion > u ? m->Duracion : (m->NumPiezas - m->Pieza) * u;
}

int GrupoEfectivo(const TSesion* m)
{
    int g = m->IdGrupoR < INDETERMINADO ? m->IdGrupoR : m->IdGrupo;
    return g < INDETERMINADO && IndiceValido(g, MaxGrupos) ? g : -1;
}

int ProfEfectivo(const TSesion* m)
{
    int t = VACIO;
    if (m->IdProfR < INDETERMINADO)
        t = m->IdProfR;
    else if (m->IdProf < INDETERMINADO)
        t = m->IdProf;
    else if (m->IdProf == INDETERMINADO)
        t = m->IdProfElegido;
    return t < INDETERMINADO && IndiceValido(t, MaxProfes) ? t : -1;
}

int AulaEfectiva(const TSesion* m)
{
    int r = VACIO;
    if (m->IdAulaR < INDETERMINADO)
        r = m->IdAulaR;
    else if (m->IdAula < INDETERMINADO)
        r = m->IdAula;
    else if (m->IdAula == INDETERMINADO)
        r = m->IdAulaElegida;
    return r < INDETERMINADO && IndiceValido(r, MaxAulas) ? r : -1;
}

// ---- painted grids, kept per entity and per subject line ----
// A grid is only rebuilt when the entity's availability grid or codes
// changed since it was painted, so the search pays for it once per entity.
// No member has an initialiser: the school's arrays of them
// (CuadrosEntidades) start as zeros never written, and a page of them costs
// only once an entity of it is painted.
struct CuadroGuardado
{
    bool valido;
    bool evaluable; // CodigosEvaluables of the codes it was painted with (read once valido)
    char cuadro[MaxCeldasSemana];
    char fuente[MaxCeldasSemana];
    char codigos[LongCodigosPref];
    int numHoras, numDias;
};

// The painted grids of every entity, and (see below) the epoch each was
// trusted for: made of zeros never written (ReservaCeros).
struct CuadrosEntidades
{
    CuadroGuardado grupos[MaxGrupos], profes[MaxProfes], aulas[MaxAulas];
    uint32_t epocaGrupos[MaxGrupos], epocaProfes[MaxProfes], epocaAulas[MaxAulas];
};

struct LiberaCuadros
{
    void operator()(CuadrosEntidades* c) const { plat::LiberaCeros(c, sizeof(CuadrosEntidades)); }
};

bool Vigente(TEscuela& esc, const CuadroGuardado& c, const char* fuente, const char* codigos)
{
    return c.valido && c.numHoras == esc.NumHoras && c.numDias == esc.NumDias &&
           std::memcmp(c.codigos, codigos, LongCodigosPref) == 0 &&
           std::memcmp(c.fuente, fuente, MaxCeldasSemana) == 0;
}

void Guarda(TEscuela& esc, CuadroGuardado& c, const char* fuente, const char* codigos)
{
    std::memcpy(c.fuente, fuente, MaxCeldasSemana);
    std::memcpy(c.codigos, codigos, LongCodigosPref);
    c.numHoras = esc.NumHoras;
    c.numDias = esc.NumDias;
    c.evaluable = CodigosEvaluables(codigos);
    c.valido = true;
}

// During a run (model/CachesBusqueda.h) a painted grid is trusted for the
// whole epoch instead of being compared with its sources on every use.

// Availability grid of an entity with its codes painted over it (pass 1).
const CuadroGuardado& CuadroEntidad(TEscuela& esc, const TEntidad* arr, CuadroGuardado* cache,
                                    uint32_t* epocas, int i)
{
    const TEntidad& e = arr[i];
    CuadroGuardado& c = cache[i];
    const bool activas = CachesBusquedaActivas(esc);
    if (activas && c.valido && epocas[i] == esc.EpocaCachesBusquedaActiva) return c;
    if (activas) epocas[i] = esc.EpocaCachesBusquedaActiva;
    if (!Vigente(esc, c, e.Cuadro, e.PREF)) {
        std::memcpy(c.cuadro, e.Cuadro, MaxCeldasSemana);
        ExpandeMacros(esc, c.cuadro, e.PREF, 1);
        Guarda(esc, c, e.Cuadro, e.PREF);
    }
    return c;
}

// Grids of '.' with each line's own codes merged into them, kept during a run.
struct CuadrosLinea
{
    TablaSinIniciar<char> cuadros;
    std::vector<uint32_t> epocas;
    std::vector<uint8_t> evaluables; // CodigosEvaluables of the line's codes
};

struct Veredictos;
TTrabajoCondiciones& Trabajo(TEscuela& esc);
// The painted grids (made on first use, else null).
CuadrosEntidades* Entidades(TEscuela& esc, bool crea = true);
CuadrosLinea& CL(TEscuela& esc);
CuadroGuardado& CacheLinea(TEscuela& esc, int*& lineaCacheada);

// A grid of '.' with the line's own codes merged into it (pass 0).
const char* CuadroLinea(TEscuela& esc, const TLineaAsig& l, int linea)
{
    if (CachesBusquedaActivas(esc)) {
        CuadrosLinea& c = CL(esc);
        if (static_cast<size_t>(linea) >= c.epocas.size()) {
            const size_t n =
                static_cast<size_t>(std::max(linea + 1, std::min(esc.NumLineasAsig, MaxLineasAsig)));
            c.cuadros.Crece(n * MaxCeldasSemana);
            c.epocas.resize(n, 0);
            c.evaluables.resize(n, 1);
        }
        char* cuadro = c.cuadros.data() + static_cast<size_t>(linea) * MaxCeldasSemana;
        if (c.epocas[static_cast<size_t>(linea)] != esc.EpocaCachesBusquedaActiva) {
            std::memset(cuadro, '.', MaxCeldasSemana);
            FundeMacros(esc, cuadro, l.PREF, 0);
            c.evaluables[static_cast<size_t>(linea)] = CodigosEvaluables(l.PREF) ? 1 : 0;
            c.epocas[static_cast<size_t>(linea)] = esc.EpocaCachesBusquedaActiva;
        }
        return cuadro;
    }
    int* lineaCacheada;
    CuadroGuardado& cacheLinea = CacheLinea(esc, lineaCacheada);
    if (*lineaCacheada != linea || !cacheLinea.valido || cacheLinea.numHoras != esc.NumHoras ||
        cacheLinea.numDias != esc.NumDias || std::memcmp(cacheLinea.codigos, l.PREF, LongCodigosPref) != 0) {
        std::memset(cacheLinea.cuadro, '.', MaxCeldasSemana);
        FundeMacros(esc, cacheLinea.cuadro, l.PREF, 0);
        std::memcpy(cacheLinea.codigos, l.PREF, LongCodigosPref);
        cacheLinea.numHoras = esc.NumHoras;
        cacheLinea.numDias = esc.NumDias;
        cacheLinea.valido = true;
        *lineaCacheada = linea;
    }
    return cacheLinea.cuadro;
}

// Teacher availability merged with its codes, the way the minimum test sees it.
int DiasSinMinimo(TEscuela& esc, int t, int minimo)
{
    char cuadro[MaxCeldasSemana];
    std::memset(cuadro, '.', sizeof cuadro);
    FundeCuadro(esc, cuadro, esc.Profes[t].Cuadro, 0);
    FundeMacros(esc, cuadro, esc.Profes[t].PREF, 0);
    const int cd = CeldasDelDia(esc);
    int dias = 0;
    for (int d = 0; d < esc.NumDias; ++d) {
        int libres = 0;
        for (int x = d * cd; x < (d + 1) * cd && x < MaxCeldasSemana; ++x)
            if (!(cuadro[x] > 'w')) ++libres;
        if (libres < minimo) ++dias;
    }
    return dias;
}

// Is cell k of a day the first cell of a block (0, or a cut in use)?
bool InicioBloque(TEscuela& esc, int k)
{
    if (k == 0) return true;
    const int cortes[6] = {esc.Corte1, esc.Corte2, esc.Corte3, esc.Corte4, esc.Corte5, esc.Corte6};
    for (int c : cortes)
        if (c > 0 && c * 2 == k) return true;
    return false;
}

struct Huecos
{
    int n = 0, primero = -1, ultimo = -1;
    void Anota(int x, int cuantas, int hasta)
    {
        n += cuantas;
        if (primero < 0) primero = x;
        if (hasta > ultimo) ultimo = hasta;
    }
    int Valor() const { return n > 0 ? (ultimo - primero + 1) - n : 0; }
    void Limpia() { *this = Huecos{}; }
};

} // namespace

void InvalidaCacheCondiciones(TEscuela& esc)
{
    if (CuadrosEntidades* e = Entidades(esc, false)) {
        for (auto& c : e->grupos)
            c.valido = false;
        for (auto& c : e->profes)
            c.valido = false;
        for (auto& c : e->aulas)
            c.valido = false;
    }
    int* lineaCacheada;
    CacheLinea(esc, lineaCacheada).valido = false;
    *lineaCacheada = -1;
}

namespace {

// CodigosEvaluables of the line's own codes (kept with its grid during a run).
bool LineaEvaluable(TEscuela& esc, const TLineaAsig& l, int linea)
{
    if (!CachesBusquedaActivas(esc)) return CodigosEvaluables(l.PREF);
    const CuadrosLinea& c = CL(esc);
    if (c.epocas.size() > static_cast<size_t>(linea) &&
        c.epocas[static_cast<size_t>(linea)] == esc.EpocaCachesBusquedaActiva)
        return c.evaluables[static_cast<size_t>(linea)] != 0;
    return CodigosEvaluables(l.PREF);
}

} // namespace

namespace {

// What CompruebaPreferencias reads of a session's subject line and of its
// group, teacher and room, looked up once for every cell it is asked about.
class PreferenciasSesion
{
  public:
    PreferenciasSesion(TEscuela& esc, TSesion* m, int8_t f)
        : m_(m), f_(f), linea_(esc.LineasAsig[m->Linea]), L_(CuadroLinea(esc, linea_, m->Linea))
    {
        const int g = GrupoEfectivo(m), t = ProfEfectivo(m), r = AulaEfectiva(m);
        CuadrosEntidades& e = *Entidades(esc);
        const CuadroGuardado* cg[3] = {
            g >= 0 ? &CuadroEntidad(esc, esc.Grupos, e.grupos, e.epocaGrupos, g) : nullptr,
            t >= 0 ? &CuadroEntidad(esc, esc.Profes, e.profes, e.epocaProfes, t) : nullptr,
            r >= 0 ? &CuadroEntidad(esc, esc.Aulas, e.aulas, e.epocaAulas, r) : nullptr};
        for (int i = 0; i < 3; ++i)
            ent_[i] = cg[i] ? cg[i]->cuadro : nullptr;
        // Entities without count, block or pair codes never fail them.
        reg_[0] = cg[0] && cg[0]->evaluable ? &esc.Grupos[g] : nullptr;
        reg_[1] = cg[1] && cg[1]->evaluable ? &esc.Profes[t] : nullptr;
        reg_[2] = cg[2] && cg[2]->evaluable ? &esc.Aulas[r] : nullptr;
        lineaEvaluable_ = LineaEvaluable(esc, linea_, m->Linea);
    }

    // CompruebaPreferencias at ring cell `a`.
    int Celda(TEscuela& esc, int a) const
    {
        const int u = Paso(esc);
        const int ini = a + m_->Desplazamiento * u;
        const int len = Longitud(esc, m_);
        const int fin = ini + len > MaxCeldasSemana ? MaxCeldasSemana : ini + len;
        const int desde = ini < 0 ? 0 : ini;
        const char* L = L_;

        if (esc.ParamGen.Prohib == 0 || esc.ParamGen.Avanzada) {
            for (int x = desde; x < fin; ++x) {
                if (L[x] == 'z') return 0;
                for (const char* c : ent_)
                    if (c && c[x] == 'z') return 0;
            }
            if (MacrosFallan(esc, ini, 'z')) return 0;
            if (MacrosLineaFallan(esc, ini, 'z')) return 0;
            return 1;
        }

        int marca = 1;
        for (int x = desde; x < fin && marca == 1; ++x) {
            if (L[x] == 'o') marca = 2;
            for (const char* c : ent_)
                if (c && c[x] == 'o') marca = 2;
        }
        if (f_ <= 0) {
            for (int x = desde; x < fin; ++x) {
                if (L[x] > 'p') return 0;
                for (const char* c : ent_)
                    if (c && c[x] > 'p') return 0;
            }
            for (int x = desde; x < fin; ++x)
                if (MacrosFallan(esc, x, 'x')) return 0;
            if (MacrosLineaFallan(esc, ini, 'x')) return 0;
        } else {
            for (int x = desde; x < fin; ++x) {
                if (L[x] > 'p') return 0;
                for (const char* c : ent_)
                    if (c && c[x] > 'o') return 0;
            }
            if (MacrosFallan(esc, ini, 'p')) return 0;
            if (MacrosLineaFallan(esc, ini, 'p')) return 0;
        }
        return marca;
    }

    // Celda for the ring cells 0 .. ancho - 1 into `fila`, for a session
    // whose line and entities have no count, block or pair codes: each cell of
    // the grids is classified once, and a ring cell only gathers the classes
    // of the cells its member covers.
    void Fila(TEscuela& esc, uint8_t* fila, int ancho) const
    {
        enum : uint8_t { Z = 1, O = 2, MalaP = 4, MalaO = 8 };
        const int d = m_->Desplazamiento * Paso(esc);
        const int len = Longitud(esc, m_);
        const int lo = std::max(d, 0), hi = std::min(ancho - 1 + d + len, MaxCeldasSemana);
        uint8_t clase[MaxCeldasSemana];
        for (int x = lo; x < hi; ++x) {
            const char l = L_[x];
            uint8_t b = (l == 'z' ? Z : 0) | (l == 'o' ? O : 0) | (l > 'p' ? MalaP | MalaO : 0);
            for (const char* c : ent_)
                if (c)
                    b |= (c[x] == 'z' ? Z : 0) | (c[x] == 'o' ? O : 0) | (c[x] > 'p' ? MalaP : 0) |
                         (c[x] > 'o' ? MalaO : 0);
            clase[x] = b;
        }
        const bool soloZ = esc.ParamGen.Prohib == 0 || esc.ParamGen.Avanzada;
        const uint8_t falla = soloZ ? Z : (f_ <= 0 ? MalaP : MalaO);
        for (int a = 0; a < ancho; ++a) {
            const int ini = a + d;
            const int fin = std::min(ini + len, MaxCeldasSemana);
            uint8_t b = 0;
            for (int x = std::max(ini, 0); x < fin; ++x)
                b |= clase[x];
            if (b & falla)
                fila[a] = 0;
            else
                fila[a] = !soloZ && (b & O) ? 2 : 1;
        }
    }

  private:
    // Count, block and pair codes of the group, teacher and room, then the line's own.
    bool MacrosFallan(TEscuela& esc, int celda, uint8_t fuerza) const
    {
        for (const TEntidad* e : reg_)
            if (e && EvaluaMacrosCuadro(esc, e->Ocupacion, e->PREF, celda, fuerza) > 0) return true;
        return false;
    }
    bool MacrosLineaFallan(TEscuela& esc, int ini, uint8_t fuerza) const
    {
        return lineaEvaluable_ && EvaluaMacrosSesion(esc, m_, linea_.PREF, ini, fuerza) > 0;
    }

    TSesion* m_;
    int8_t f_;
    const TLineaAsig& linea_;
    const char* L_;
    const char* ent_[3];
    const TEntidad* reg_[3];
    bool lineaEvaluable_;
};

// What a kept row is made of besides the epoch and mode: the line, the
// group, teacher and room whose grids it merges, and the cells the session
// covers from the ring cell. Two sessions alike in all of it have one row.
struct EntradasFila
{
    int32_t linea, grupo, prof, aula, desplazamiento, longitud;
    bool operator==(const EntradasFila&) const = default;
};

// The answers of CompruebaPreferencias kept during a run, per session and
// ring cell, for the sessions whose answer depends on nothing that changes in
// a run: their teacher and room are not chosen by the search, and neither
// their line nor their group, teacher or room has count, block or pair codes
// (those read the occupancy). A session's row is answered whole the first
// time it is asked (its grids looked up once): a run asks most of its cells.
struct Veredictos
{
    uint32_t epoca = 0;
    int ancho = MaxCeldasSemana;        // the cells of the week in the epoch
    TablaSinIniciar<uint8_t> celdas;    // per session: one answer per cell, then whether it can be kept
    std::vector<uint64_t> claves;       // per session: the epoch and mode (Clave below) its row belongs to
    std::vector<EntradasFila> entradas; // per session: what its kept row was made of
    // Per line: the session whose row was last worked out in this epoch, -1
    // none. The sessions of a line mostly share their group, teacher and
    // room, so the row of the next one is often a copy.
    std::vector<int32_t> ultimaDeLinea;
};

} // namespace

// What the preference tests keep for the school between two calls.
struct TTrabajoCondiciones
{
    std::unique_ptr<CuadrosEntidades, LiberaCuadros> entidades;
    CuadroGuardado cacheLinea{}; // the subject line last asked for
    int lineaCacheada = -1;
    CuadrosLinea lineas;
    Veredictos veredictos;
};

namespace {

TTrabajoCondiciones& Trabajo(TEscuela& esc)
{
    return TrabajoDe(esc.TrabajoCondiciones);
}

CuadrosEntidades* Entidades(TEscuela& esc, bool crea)
{
    TTrabajoCondiciones& t = Trabajo(esc);
    if (!t.entidades && crea) {
        t.entidades.reset(static_cast<CuadrosEntidades*>(plat::ReservaCeros(sizeof(CuadrosEntidades))));
        if (!t.entidades) throw std::bad_alloc();
    }
    return t.entidades.get();
}

CuadrosLinea& CL(TEscuela& esc)
{
    return Trabajo(esc).lineas;
}

CuadroGuardado& CacheLinea(TEscuela& esc, int*& lineaCacheada)
{
    TTrabajoCondiciones& t = Trabajo(esc);
    lineaCacheada = &t.lineaCacheada;
    return t.cacheLinea;
}

// What the answer depends on besides the session and the cell.
uint8_t Modo(TEscuela& esc, int8_t f)
{
    if (esc.ParamGen.Prohib == 0 || esc.ParamGen.Avanzada) return 2;
    return f <= 0 ? 0 : 1;
}

uint64_t Clave(uint32_t epoca, uint8_t modo)
{
    return (static_cast<uint64_t>(epoca) << 8) | modo;
}

// The row of session `m` (an index below claves.size()) for this epoch and
// mode, answered whole when it is not yet: each cell's answer, then whether
// they can be kept.
const uint8_t* Fila(TEscuela& esc, Veredictos& v, TSesion* m, size_t fila, uint64_t clave, int8_t f)
{
    uint8_t* celdas = v.celdas.data() + fila * static_cast<size_t>(v.ancho + 1);
    if (v.claves[fila] == clave) return celdas;
    // Codes that read the occupancy make the answer change with it, and so
    // does a teacher or room the search chooses.
    const TLineaAsig& l = esc.LineasAsig[m->Linea];
    const int g = GrupoEfectivo(m), t = ProfEfectivo(m), r = AulaEfectiva(m);
    const bool cambia = (m->IdProfR >= INDETERMINADO && m->IdProf == INDETERMINADO) ||
                        (m->IdAulaR >= INDETERMINADO && m->IdAula == INDETERMINADO) ||
                        CodigosEvaluables(l.PREF) || (g >= 0 && CodigosEvaluables(esc.Grupos[g].PREF)) ||
                        (t >= 0 && CodigosEvaluables(esc.Profes[t].PREF)) ||
                        (r >= 0 && CodigosEvaluables(esc.Aulas[r].PREF));
    celdas[v.ancho] = cambia ? 0 : 1;
    if (!cambia) {
        const EntradasFila e{m->Linea, g, t, r, m->Desplazamiento, Longitud(esc, m)};
        // A line beyond the epoch's count has no row to share.
        int32_t ninguna = -1;
        const auto lin = static_cast<size_t>(m->Linea);
        int32_t& ultima = lin < v.ultimaDeLinea.size() ? v.ultimaDeLinea[lin] : ninguna;
        const size_t u = static_cast<size_t>(ultima);
        if (ultima >= 0 && v.claves[u] == clave && v.entradas[u] == e) {
            const uint8_t* otra = v.celdas.data() + u * static_cast<size_t>(v.ancho + 1);
            std::memcpy(celdas, otra, static_cast<size_t>(v.ancho));
        } else {
            PreferenciasSesion(esc, m, f).Fila(esc, celdas, v.ancho);
        }
        v.entradas[fila] = e;
        ultima = static_cast<int32_t>(fila);
    }
    v.claves[fila] = clave;
    return celdas;
}

// The kept answer of session `m` at ring cell `a` (a >= 0), or null when its
// answer cannot be kept. Only while the caches are active.
const uint8_t* Veredicto(TEscuela& esc, TSesion* m, int a, int8_t f)
{
    Veredictos& v = Trabajo(esc).veredictos;
    const uint32_t epoca = esc.EpocaCachesBusquedaActiva;
    // Room for the sessions of the run and the cells of its week, made when
    // an epoch starts (a session or cell beyond it is answered without
    // keeping).
    if (v.epoca != epoca) {
        v.epoca = epoca;
        v.ancho = std::clamp(CeldasSemana(esc), 1, MaxCeldasSemana);
        const size_t n =
            static_cast<size_t>(std::min(std::max(esc.UltimaSesion, 0) + 1 + Reserva, MaxSesiones));
        if (v.claves.size() < n) v.claves.resize(n, 0);
        v.entradas.resize(v.claves.size());
        v.celdas.Crece(v.claves.size() * static_cast<size_t>(v.ancho + 1));
        v.ultimaDeLinea.assign(static_cast<size_t>(std::clamp(esc.NumLineasAsig, 0, MaxLineasAsig)), -1);
    }
    const ptrdiff_t i = m - esc.Sesiones;
    if (i < 0 || static_cast<size_t>(i) >= v.claves.size() || a >= v.ancho) return nullptr;
    const uint8_t* celdas = Fila(esc, v, m, static_cast<size_t>(i), Clave(epoca, Modo(esc, f)), f);
    return celdas[v.ancho] ? celdas + a : nullptr;
}

} // namespace

int CompruebaPreferencias(TEscuela& esc, TSesion* m, int a, int8_t f)
{
    if (!m || !IndiceValido(m->Linea, MaxLineasAsig) || a < 0) return 0;
    if (CachesBusquedaActivas(esc))
        if (const uint8_t* v = Veredicto(esc, m, a, f)) return *v;
    return PreferenciasSesion(esc, m, f).Celda(esc, a);
}

int CompruebaContiguidad(TEscuela& esc, TSesion* m, int a, int8_t c)
{
    if (c == 0) return 1;
    if (!m || a < 0) return 1;
    const int u = Paso(esc);
    const int cd = CeldasDelDia(esc);
    if (cd <= 0) return 1;
    const int ini = a + m->Desplazamiento * u;
    const int len = Longitud(esc, m);
    const int dia = ini / cd, pos = ini % cd;
    const int g = GrupoEfectivo(m);
    const int t = ProfEfectivo(m);
    const int32_t* G = g >= 0 ? esc.Grupos[g].Ocupacion : nullptr;
    const int32_t* T = t >= 0 ? esc.Profes[t].Ocupacion : nullptr;

    int resultado = 1;
    if (T && dia < esc.NumDias) {
        // Before: the teacher's gaps on the member's day as it stands.
        int huecos0 = 0, total0 = 0;
        Huecos h;
        for (int k = 0; k < cd; ++k) {
            if (InicioBloque(esc, k)) {
                huecos0 += h.Valor();
                h.Limpia();
            }
            if (T[dia * cd + k] >= 0) {
                h.Anota(k, 1, k);
                ++total0;
            }
        }
        huecos0 += h.Valor();

        if (total0 > 0) {
            // After: the whole week with the member put at (dia, pos).
            int A = 0, B = 0, totalCon = 0;
            for (int d = 0; d < esc.NumDias; ++d) {
                Huecos b;
                bool conMiembro = false;
                auto cierra = [&]() -> bool {
                    if (conMiembro && b.n == len) return false;
                    if (b.n > 0) A += b.Valor();
                    if (conMiembro)
                        B += huecos0;
                    else if (d != dia && b.n > 0)
                        B += b.Valor();
                    return true;
                };
                for (int k = 0; k < cd; ++k) {
                    if (k > 0 && InicioBloque(esc, k)) {
                        if (!cierra()) return 0;
                        b.Limpia();
                        conMiembro = false;
                    }
                    const int x = d * cd + k;
                    if (T[x] >= 0) {
                        b.Anota(k, 1, k);
                        ++totalCon;
                    }
                    if (d == dia && k == pos) {
                        b.Anota(k, len, pos + len - 1);
                        totalCon += len;
                        conMiembro = true;
                    }
                }
                if (!cierra()) return 0;
            }
            if (c == NivelContiguidadEstricto && A > 0) return 0;
            int horasClase = 0;
            if (esc.HorasClaseProf && IndiceValido(t, esc.NumHorasClaseProf))
                horasClase = esc.HorasClaseProf[t];
            else
                horasClase = CuentaHorasProf(esc, t);
            if ((esc.ParamGen.ContigDesde - c) * 4 + A > horasClase - totalCon) resultado = 0;
            if (c == 2 && B > A) resultado = 1;
            if (c == 1 && B >= A) resultado = 1;
        }
    }

    // Odd lengths must join another class of the group across the half hour.
    if ((len & 1) && m->IdGrupo >= 0 && m->IdGrupo < INDETERMINADO && G && dia < esc.NumDias) {
        resultado = 0;
        const int base = dia * cd;
        if ((pos & 1) && G[base + pos - 1] >= 0 && G[base + pos] == -1) resultado = 1;
        if (((pos + len) & 1) && pos + len < cd && G[base + pos + len] >= 0 && G[base + pos + len - 1] == -1)
            resultado = 1;
    }
    return resultado;
}

int CompruebaMinimoSesiones(TEscuela& esc, int profesor, TSesion* m, int a, int8_t nivel)
{
    if (nivel == 0) return 1;
    const int u = Paso(esc);
    const int cd = CeldasDelDia(esc);
    if (cd <= 0) return 1;
    if (a >= 0 && m) a += m->Desplazamiento * u;
    if (m && m->Pieza != 0) return 1;
    const int dia = a >= 0 ? a / cd : -1;

    int t = -1;
    if (profesor >= 0 && profesor != VACIO && IndiceValido(profesor, MaxProfes))
        t = profesor;
    else if (m)
        t = ProfEfectivo(m);
    if (t < 0 || !esc.Profes[t].Ocupacion) return 1;
    const int minimo = esc.Profes[t].MINHDIA, maximo = esc.Profes[t].MAXHDIA;
    const int32_t* T = esc.Profes[t].Ocupacion;

    int carga[tv::MaxDias] = {}, cuenta[tv::MaxDias] = {};
    int total = 0;
    for (int d = 0; d < esc.NumDias && d < tv::MaxDias; ++d)
        for (int k = 0; k < cd; k += u) {
            const int v = T[d * cd + k];
            if (v < 0 || !IndiceValido(v, MaxSesiones) || esc.Sesiones[v].TIPO == 'G') continue;
            carga[d] += esc.Sesiones[v].Duracion;
            ++cuenta[d];
        }
    if (a >= 0 && m && m->TIPO != 'G' && dia < tv::MaxDias) {
        carga[dia] += m->Duracion;
        ++cuenta[dia];
    }
    for (int d = 0; d < esc.NumDias && d < tv::MaxDias; ++d)
        total += carga[d];

    if (a < 0) {
        for (int d = 0; d < esc.NumDias && d < tv::MaxDias; ++d)
            if (cuenta[d] > 1 && carga[d] > maximo * u) return 0;
    } else {
        if (dia >= tv::MaxDias) return 1;
        if (cuenta[dia] > 1 && carga[dia] > maximo * u) return 0;
        if (carga[dia] <= minimo * u || cuenta[dia] < 1) return 1;
    }
    if (esc.HorasSemanaProf[t] == -1) esc.HorasSemanaProf[t] = CuentaHorasProf(esc, t);
    if (esc.DiasSinMinimoProf[t] == -1) esc.DiasSinMinimoProf[t] = DiasSinMinimo(esc, t, minimo * u);
    if (esc.HorasSemanaProf[t] < esc.NumDias * minimo * u) return 1;
    int resto = esc.NumDias - esc.DiasSinMinimoProf[t];
    for (int d = 0; d < esc.NumDias && d < tv::MaxDias; ++d)
        if (carga[d] >= minimo * u) --resto;
    if (resto < 1) return 1;
    return (esc.HorasSemanaProf[t] - total) / resto < minimo * u ? 0 : 1;
}

int CompruebaPonderacion(TEscuela& esc, TSesion* m, int a, int8_t nivel)
{
    if (nivel == 0 || !m) return 1;
    const int g = m->IdGrupo;
    if (g >= INDETERMINADO || !IndiceValido(g, MaxGrupos) || esc.Grupos[g].Id == VACIO) return 1;
    if (!esc.PonderacionGrupo || !IndiceValido(g, esc.NumPonderacionGrupo)) return 1;
    const int pg = esc.PonderacionGrupo[g];
    if (pg == 2) return 1;
    const int cd = CeldasDelDia(esc);
    if (cd <= 0 || a < 0) return 1;
    const int u = Paso(esc);
    const int ini = a + m->Desplazamiento * u;
    const int dia = ini / cd, pos = ini % cd;
    if (dia >= esc.NumDias) return 1;
    const int len = Longitud(esc, m);
    auto pond = [&](int sesion) -> int {
        if (!IndiceValido(sesion, MaxSesiones)) return 0;
        const int n = esc.Sesiones[sesion].IdNomAsig;
        return IndiceValido(n, MaxNomAsig) ? esc.NomAsig[n].POND : 0;
    };
    const int W = IndiceValido(m->IdNomAsig, MaxNomAsig) ? esc.NomAsig[m->IdNomAsig].POND : 0;
    const int32_t* G = esc.Grupos[g].Ocupacion;
    if (!G) return 1;
    int carga = 0, disponibles = 0;
    for (int k = 0; k < cd; ++k) {
        const int x = dia * cd + k;
        if (G[x] >= 0) carga += pond(G[x]);
        if (esc.Grupos[g].Cuadro[x] < 'x') ++disponibles;
    }
    if (pg * disponibles < W * len + carga) return 0;
    int lim = pg * 2 * esc.NumHoras / 5;
    if (lim == 0) lim = esc.NumHoras;
    switch (esc.ParamGen.AsigPondAlta) {
    case 'P':
        if ((W > 3 && pos > lim) || (W < 3 && pos < lim)) return 0;
        break;
    case 'F':
        if ((W > 3 && pos < cd - lim) || (W < 3 && pos > cd - lim)) return 0;
        break;
    case 'A':
        for (int k : {pos + 1, pos - 1}) {
            if (k < 0 || k >= cd) continue;
            const int v = G[dia * cd + k];
            if (v < 0) continue;
            const int pv = pond(v);
            if ((W > 3 && pv > 3) || (W < 3 && pv < 3)) return 0;
        }
        break;
    default:
        break;
    }
    return 1;
}

} // namespace modelo
