/*
 * Works on rings, sessions linked in a cycle through Siguiente: it pairs old records with new
 * sessions, compares rings and keeps facts about them during a search. EmparejaAnillo chooses
 * among three ways of pairing, which try candidates in index order and write to the caller's
 * arrays without changing the sessions. fichas_anillo::Llena walks a ring once per epoch and
 * stores the facts for its members. MismoAnillo and BuscaCabezaAnillo use stored facts when there
 * are some and follow the links otherwise.
 */
#include "model/Anillos.h"

#include "model/CachesBusqueda.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "platform/Memoria.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <vector>

namespace modelo {

namespace {

bool Placeholder(const TSesion& s)
{
    return s.Linea == VACIO;
}

int UltimaValida(TEscuela& esc)
{
    // UltimaSesion is itself an index to visit, so loops run up to it inclusive; the cap keeps
    // them inside the array.
    return std::min(esc.UltimaSesion, MaxSesiones - 1);
}

// The `tam` sessions numbered from `primera` on.
std::vector<int> Consecutivas(int primera, int tam)
{
    std::vector<int> r(static_cast<size_t>(tam));
    for (int l = 0; l < tam; ++l)
        r[static_cast<size_t>(l)] = primera + l;
    return r;
}

int Bits(const TSesion& n, const TSesion& v)
{
    // One bit for each reference that agrees: the same IdGrupo and IdAula alone give 2 + 8 = 10,
    // and all four give 15.
    return (n.IdNomAsig == v.IdNomAsig ? 1 : 0) | (n.IdGrupo == v.IdGrupo ? 2 : 0) |
           (n.IdProf == v.IdProf ? 4 : 0) | (n.IdAula == v.IdAula ? 8 : 0);
}

bool Base(const TSesion& n, const TSesion& v)
{
    // A new session that already has a position cannot take an old record's place.
    return n.NCON == v.NCON && n.NCONFLEX == v.NCONFLEX && n.Posicion < 0;
}

bool Califica(int valor, int modo)
{
    // Mode 1 asks for all four references; in another mode a single one is enough.
    return modo == 1 ? valor == 15 : valor > 0;
}

char LetraFormato(TEscuela& esc)
{
    // A mark of eight characters or fewer counts as 'K', which is past 'E' and so keeps
    // EmparejaAnillo off the path for old formats.
    return esc.MarcaArchivoLeido.size() > 8 ? esc.MarcaArchivoLeido[8] : 'K';
}

void Reinicia(int* emparejadas, int* posiciones, int n)
{
    // A failed attempt leaves some pairs written, so callers reset the arrays before the next
    // candidate.
    for (int k = 0; k < n; ++k) {
        emparejadas[k] = -1;
        posiciones[k] = k;
    }
}

using Comparacion = int (*)(const TSesion&, const TSesion&);

// The first new session from `desde` on, not yet carried over (Emparejada
// other than `excluida`), that qualifies against `v`; -1 when none.
int PrimeraQueCalifica(TEscuela& esc, int desde, const TSesion& v, Comparacion compara, int modo,
                       int excluida)
{
    for (int i = std::max(desde, 0); i <= UltimaValida(esc); ++i)
        if (esc.Sesiones[i].Emparejada != excluida && Califica(compara(esc.Sesiones[i], v), modo)) return i;
    return -1;
}

// Pairs the old members with the new records `nuevas` (each used once) and
// gives the smallest comparison value, or -1 when some old member finds none.
int Empareja(TEscuela& esc, const TSesion* antiguas, int tam, const std::vector<int>& nuevas,
             int* emparejadas, int* posiciones, Comparacion compara, int modo)
{
    std::vector<uint8_t> usada(nuevas.size(), 0);
    // Above the largest comparison value, 15, so the first pair replaces it.
    int menor = 255;
    for (int j = 0; j < tam; ++j) {
        bool hallada = false;
        // Each old member, in order, takes the first free record that qualifies, and that choice
        // is not undone later. A return of -1 can therefore leave the arrays partly filled.
        for (size_t l = 0; l < nuevas.size(); ++l) {
            if (usada[l]) continue;
            const int valor = compara(esc.Sesiones[nuevas[l]], antiguas[j]);
            if (!Califica(valor, modo)) continue;
            usada[l] = 1;
            // The arrays go by new record, not by old member: if old member 0 takes nuevas[2],
            // then emparejadas[2] is that session and posiciones[2] is 0.
            emparejadas[l] = nuevas[l];
            posiciones[l] = j;
            menor = std::min(menor, valor);
            hallada = true;
            break;
        }
        if (!hallada) return -1;
    }
    return menor;
}

struct RefsEfectivas
{
    int grupo, prof, aula;
    bool operator==(const RefsEfectivas&) const = default;
};

int Primera(std::initializer_list<int> refs)
{
    // Values from INDETERMINADO up do not name a record, so they are passed over; with none left
    // the result is VACIO.
    for (int r : refs)
        if (r < INDETERMINADO) return r;
    return VACIO;
}

RefsEfectivas Efectivas(const TSesion& s)
{
    // The order is the precedence: with no usable IdProfR and an IdProf of 7 the result is 7,
    // whatever IdProfElegido holds.
    return {Primera({s.IdGrupoR, s.IdGrupo}), Primera({s.IdProfR, s.IdProf, s.IdProfElegido}),
            Primera({s.IdAulaR, s.IdAula, s.IdAulaElegida})};
}

bool Implica(TEscuela& esc, const TSesion& s, const TEntidad* e, int x)
{
    // Without this test a value that stands for no record would match the sessions whose fields
    // hold the same value.
    if (x < 0 || x >= INDETERMINADO) return false;
    // The table is recognised by its address, and one that is none of these three involves nobody.
    // Unlike Efectivas, a match in any of the fields counts, even one that a field of higher
    // precedence overrides.
    if (e == esc.Profes) return s.IdProfR == x || s.IdProf == x || s.IdProfElegido == x;
    if (e == esc.Grupos) return s.IdGrupoR == x || s.IdGrupo == x;
    if (e == esc.Aulas) return s.IdAulaR == x || s.IdAula == x || s.IdAulaElegida == x;
    return false;
}

// Members of ring `a` with a real line placed at `c` (and involving record
// `x` of `e` when `e` is given).
std::vector<int> Listados(TEscuela& esc, int a, int c, const TEntidad* e, int x, bool filtra)
{
    std::vector<int> r;
    for (int i : SesionesDelAnillo(esc, a)) {
        const TSesion& s = esc.Sesiones[i];
        if (!LineaReal(s) || s.Posicion != c) continue;
        if (filtra && !Implica(esc, s, e, x)) continue;
        r.push_back(i);
    }
    return r;
}

template <class Igual> bool MismosElementos(const std::vector<int>& p, const std::vector<int>& q, Igual igual)
{
    if (p.size() != q.size()) return false;
    auto contenido = [&](const std::vector<int>& en, int x) {
        return std::any_of(en.begin(), en.end(), [&](int y) { return igual(x, y); });
    };
    // Both directions are needed: with lines {3, 3} and {3, 4} the first list is contained in the
    // second, but 4 is missing from the first. Two empty lists are equal.
    return std::all_of(p.begin(), p.end(), [&](int x) { return contenido(q, x); }) &&
           std::all_of(q.begin(), q.end(), [&](int y) { return contenido(p, y); });
}

} // namespace

int ComparaSesionAnillo(const TSesion& nueva, const TSesion& antigua)
{
    // An old record already carried over matches nothing more, not even a placeholder.
    if (antigua.Emparejada == 1) return 0;
    // Two placeholders have no references worth comparing, so they get the full value and qualify
    // in mode 1 too.
    if (Placeholder(nueva) && Placeholder(antigua)) return 15;
    if (!Base(nueva, antigua) || nueva.Pieza != antigua.Pieza || nueva.Duracion != antigua.Duracion) return 0;
    return Bits(nueva, antigua);
}

int ComparaSesionSuelta(const TSesion& nueva, const TSesion& antigua)
{
    if (antigua.Emparejada == 1) return 0;
    // Looser than ComparaSesionAnillo: Pieza and Duracion are not compared, and two placeholders
    // give 1, which qualifies in modes other than 1.
    if (Placeholder(nueva) && Placeholder(antigua)) return 1;
    if (!Base(nueva, antigua)) return 0;
    return Bits(nueva, antigua);
}

int ComparaSesionAntigua(const TSesion& nueva, const TSesion& antigua)
{
    if (antigua.Emparejada == 1) return 0;
    if (Placeholder(nueva) && Placeholder(antigua)) return 1;
    if (!Base(nueva, antigua) || nueva.NumPiezas * nueva.Duracion == antigua.Duracion) return 0;
    return Bits(nueva, antigua);
}

int EmparejaAnillo(TEscuela& esc, const TSesion* antiguas, int* emparejadas, int* posiciones, int& tam,
                   int modo, int capacidad)
{
    // Returns 0 when nothing pairs, otherwise a positive value; on this function's own path that
    // is the weakest comparison among the pairs, so 15 means that every pair agreed in full.
    if (!esc.Sesiones || !antiguas || !emparejadas || !posiciones || tam <= 0) return 0;
    // The first old record decides for the whole group. This comes before the format test, so
    // disgregated records take their own path in old files too.
    if (antiguas[0].Disgregada)
        return EmparejaAnilloDisgregado(esc, antiguas, emparejadas, posiciones, tam, modo, capacidad);
    if (LetraFormato(esc) < 'E')
        return EmparejaAnilloAntiguo(esc, antiguas, emparejadas, posiciones, tam, modo, capacidad);
    if (tam > capacidad) return 0; // more pairs than the caller has room for
    // A failed candidate fails again, so each attempt starts after the last one.
    for (int desde = 0;;) {
        const int i = PrimeraQueCalifica(esc, desde, antiguas[0], ComparaSesionAnillo, modo, 1);
        if (i < 0) return 0;
        desde = i + 1;
        std::vector<int> anillo = SesionesDelAnillo(esc, i);
        if (static_cast<int>(anillo.size()) != tam) continue;
        // The ring is taken as `tam` consecutive indices from its lowest one, whichever member the
        // search found first; the test below keeps that run inside the array.
        const int m = *std::min_element(anillo.begin(), anillo.end());
        if (m + tam - 1 >= MaxSesiones) continue;
        Reinicia(emparejadas, posiciones, tam);
        const int r = Empareja(esc, antiguas, tam, Consecutivas(m, tam), emparejadas, posiciones,
                               ComparaSesionAnillo, modo);
        if (r >= 0) return r;
    }
}

int EmparejaAnilloDisgregado(TEscuela& esc, const TSesion* antiguas, int* emparejadas, int* posiciones,
                             int& tam, int modo, int capacidad)
{
    if (!esc.Sesiones || !antiguas || !emparejadas || !posiciones || tam <= 0 || tam > capacidad) return 0;
    for (int desde = 0;;) {
        const int i = PrimeraQueCalifica(esc, desde, antiguas[0], ComparaSesionSuelta, modo, 1);
        if (i < 0) return 0;
        desde = i + 1;
        // Siguiente is not followed here: the candidate is the run of `tam` sessions starting at
        // `i`. With `i` at 10 and `tam` at 3, session 12 must still exist.
        if (i + tam - 1 > UltimaValida(esc)) continue;
        Reinicia(emparejadas, posiciones, tam);
        const int r = Empareja(esc, antiguas, tam, Consecutivas(i, tam), emparejadas, posiciones,
                               ComparaSesionSuelta, modo);
        if (r >= 0) return r;
    }
}

int EmparejaAnilloAntiguo(TEscuela& esc, const TSesion* antiguas, int* emparejadas, int* posiciones, int& tam,
                          int modo, int capacidad)
{
    if (!esc.Sesiones || !antiguas || !emparejadas || !posiciones || tam <= 0) return 0;
    const int u = Paso(esc);
    // NCON of the first old record selects between the two ways of pairing below. Either one
    // changes `tam` to the size of the ring found and returns 1, not a comparison value.
    const bool conConexion = antiguas[0].NCON != VACIO;
    if (conConexion)
        for (int j = 0; j < tam; ++j)
            if (antiguas[j].Duracion > u) return 0;
    for (int desde = 0;;) {
        const int i = PrimeraQueCalifica(esc, desde, antiguas[0], ComparaSesionAntigua, modo, -1);
        if (i < 0) return 0;
        const std::vector<int> anillo = SesionesDelAnillo(esc, i);
        const int q = static_cast<int>(anillo.size());
        const int m = *std::min_element(anillo.begin(), anillo.end());
        // Never step back: a ring whose lowest index lies before `i` must not
        // bring the walk round to the same candidate again.
        desde = std::max(m + q, i + 1);
        if (m + q - 1 >= MaxSesiones) continue;
        // Covers the larger of the old and new counts, but no more than the caller's arrays hold.
        Reinicia(emparejadas, posiciones, std::min(capacidad, std::max(q, tam)));
        if (!conConexion) {
            std::vector<uint8_t> usada(static_cast<size_t>(q), 0);
            int pareja = 0; // pairs of this attempt only
            bool completo = true, cabe = true;
            for (int j = 0; j < tam && completo && cabe; ++j) {
                int hallada = -1;
                for (int l = 0; l < q; ++l)
                    if (!usada[static_cast<size_t>(l)] &&
                        ComparaSesionAntigua(esc.Sesiones[m + l], antiguas[j]) != 15) {
                        hallada = l;
                        break;
                    }
                if (hallada < 0) {
                    completo = false;
                    break;
                }
                usada[static_cast<size_t>(hallada)] = 1;
                // One old record can stand for several new ones, as many as NumPiezas. If the
                // first takes a session with 2 and the second one with 1, the pairs are m and m +
                // 1 with 0, then m + 2 with 1.
                for (int p = 0; p < esc.Sesiones[m + hallada].NumPiezas; ++p) {
                    // Both limits count: the room in the caller's arrays and the end of the
                    // session array.
                    if (pareja >= capacidad || m + pareja >= MaxSesiones) {
                        cabe = false;
                        break;
                    }
                    emparejadas[pareja] = m + pareja;
                    posiciones[pareja] = j;
                    ++pareja;
                }
            }
            if (!cabe) return 0; // more pairs than the caller has room for
            if (!completo) continue;
            tam = q;
            return 1;
        }
        // The ring's lowest session must be unplaced, or the next candidate is tried.
        if (esc.Sesiones[m].Posicion != -1) continue;
        if (q > capacidad) return 0;
        int real = 0;
        bool repetida = false;
        for (int k = 0; k < q; ++k) {
            const TSesion& s = esc.Sesiones[m + k];
            emparejadas[k] = m + k;
            // Real lines are numbered in index order and the rest get -1: real, not real, real
            // gives 0, -1, 1.
            posiciones[k] = LineaReal(s) ? real++ : -1;
            if (LineaReal(s) && std::all_of(antiguas, antiguas + tam, [&](const TSesion& v) {
                    return ComparaSesionAntigua(s, v) == 15;
                }))
                repetida = true;
        }
        if (repetida) continue;
        tam = q;
        return 1;
    }
}

int MismoAnillo(TEscuela& esc, int a, int b)
{
    if (a < 0 || b < 0) return 0;
    // Answered before the range test, so an index equals itself even beyond the array.
    if (a == b) return 1;
    if (!esc.Sesiones || !IndiceValido(a, MaxSesiones) || !IndiceValido(b, MaxSesiones)) return 0;
    if (const FichaAnillo* fa = FichaDeAnillo(esc, a)) {
        // b (not a) lies on the cycle of a only when its own walk is that
        // cycle, which then has two members at least.
        if (fa->consecutivo) return fa->Abarca(b) ? 1 : 0;
        const FichaAnillo* fb = FichaDeAnillo(esc, b);
        // The id is the lowest index of the cycle, so two members of one ring have the same id
        // wherever their walks began.
        return fb && fb->id == fa->id ? 1 : 0;
    }
    // A session linked to itself is a ring of one, and `a` and `b` are different here.
    if (esc.Sesiones[a].Siguiente == a || esc.Sesiones[b].Siguiente == b) return 0;
    int i = esc.Sesiones[a].Siguiente;
    // The step limit ends a walk whose links run into a cycle that does not include `a`.
    for (int pasos = 0; pasos < MaxPasosAnillo && IndiceValido(i, MaxSesiones) && i != a; ++pasos) {
        if (i == b) return 1;
        i = esc.Sesiones[i].Siguiente;
    }
    return 0;
}

int ComparaAnillos(TEscuela& esc, int a, int b, int c, int d)
{
    // A negative position is refused, so unplaced sessions are not compared as if they shared a
    // place. Otherwise two rings with no real line at their positions count as equal.
    if (a < 0 || b < 0 || c < 0 || d < 0 || !esc.Sesiones) return 0;
    const std::vector<int> p = Listados(esc, a, c, nullptr, 0, false),
                           q = Listados(esc, b, d, nullptr, 0, false);
    return MismosElementos(p, q, [&](int x, int y) { return esc.Sesiones[x].Linea == esc.Sesiones[y].Linea; })
               ? 1
               : 0;
}

int ComparaAnillosEntidad(TEscuela& esc, int a, int b, int c, int d, const TEntidad* entidades, int indice)
{
    if (a < 0 || b < 0 || c < 0 || d < 0 || !esc.Sesiones) return 0;
    const std::vector<int> p = Listados(esc, a, c, entidades, indice, true);
    const std::vector<int> q = Listados(esc, b, d, entidades, indice, true);
    return MismosElementos(p, q,
                           [&](int x, int y) {
                               return esc.Sesiones[x].Linea == esc.Sesiones[y].Linea &&
                                      Efectivas(esc.Sesiones[x]) == Efectivas(esc.Sesiones[y]);
                           })
               ? 1
               : 0;
}

// ---- ring facts kept during a generation run ----

namespace {

constexpr int Capacidad = MaxSesiones + Reserva;

struct LiberaPorSesion
{
    void operator()(fichas_anillo::PorSesion* p) const
    {
        // The size has to be the one Llena reserved, so both use Capacidad.
        plat::LiberaCeros(p, sizeof(fichas_anillo::PorSesion) * Capacidad);
    }
};

} // namespace

// The school's rings' facts; the school's fichas_anillo points into them.
struct TTrabajoAnillos
{
    // Zeroed pages, touched only where a ring is filled: an entry never
    // filled is of no epoch (0), which is all a reader looks at first.
    std::unique_ptr<fichas_anillo::PorSesion[], LiberaPorSesion> sesiones;
    // Lets SincronizaMarcasGuardadas stop early instead of going through the whole array.
    int hasta = 0;                        // entries filled in this epoch lie below
    TablaSinIniciar<FichaAnillo> anillos; // in the order they were filled
    int numAnillos = 0;
    std::vector<uint64_t> formas, claves;
    // Scratch of one filling.
    std::vector<int32_t> recorrido, siguienteCabeza;
    // Kept between fillings so that their memory is reused; LlenaAnillo clears them before use.
    std::vector<uint64_t> formasAnillo, clavesAnillo;
};

namespace {

using Fichas = TTrabajoAnillos;

Fichas& F(TEscuela& esc)
{
    return TrabajoDe(esc.TrabajoAnillos);
}

uint64_t ClaveForma(const TSesion& s)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(s.Linea)) << 8) | static_cast<uint8_t>(s.Duracion);
}

uint64_t Huella(uint64_t clave)
{
    // The top six bits of the product choose one of 64 bits. Different keys can share a bit, so in
    // a combined mask a set bit proves nothing, while a clear one proves that the key is absent.
    return uint64_t{1} << ((clave * 0x9E3779B97F4A7C15ull) >> 58);
}

uint64_t ClaveAsigGrupo(int32_t idNomAsig, int32_t idGrupo)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(idNomAsig)) << 32) | static_cast<uint32_t>(idGrupo);
}

// Sorted distinct values appended to `pool`: its offset and count.
void Guarda(std::vector<uint64_t>& pool, std::vector<uint64_t>& valores, int32_t& desde, int32_t& n)
{
    // FormaIncluida and AnilloPuedeTener search these ranges as sorted ones. Offsets are handed
    // back rather than pointers because the pool may move when it grows.
    std::sort(valores.begin(), valores.end());
    valores.erase(std::unique(valores.begin(), valores.end()), valores.end());
    desde = static_cast<int32_t>(pool.size());
    n = static_cast<int32_t>(valores.size());
    pool.insert(pool.end(), valores.begin(), valores.end());
}

// Walks the ring of `s` once and keeps its facts for every member.
void LlenaAnillo(TEscuela& esc, Fichas& f, int s, uint32_t epoca)
{
    std::vector<int32_t>& r = f.recorrido;
    r.clear();
    bool ciclo = false;
    int m = s;
    // Indices are distinct below MaxSesiones: a walk that has not come back
    // by then never will.
    for (int pasos = 0; pasos <= MaxSesiones; ++pasos) {
        r.push_back(m);
        m = esc.Sesiones[m].Siguiente;
        if (m == s) {
            ciclo = true;
            break;
        }
        if (!IndiceValido(m, MaxSesiones)) break;
    }
    if (!ciclo) {
        // Stored as an entry without a ring, so that Llena does not repeat the walk in this epoch.
        // It covers `s` alone: with links s, 5, 6, 5 the start is on no cycle, but 5 and 6 are.
        f.sesiones[static_cast<size_t>(s)] = {epoca, -1, -1, 0, 0, 0};
        f.hasta = std::max(f.hasta, s + 1);
        return;
    }
    const int n = static_cast<int>(r.size());
    FichaAnillo a{};
    // The lowest index comes out the same from whichever member the walk starts, so it can name
    // the ring.
    a.id = *std::min_element(r.begin(), r.end());
    a.tam = n;
    a.duracionMax = INT32_MIN;
    a.piezasMax = INT32_MIN;
    a.aulaIndeterminada = false;
    a.profIndeterminado = false;
    a.huellaForma = 0;
    // The layout the session builder gives a ring: consecutive indices.
    a.consecutivo = *std::max_element(r.begin(), r.end()) - a.id == n - 1;
    std::vector<uint64_t>& formas = f.formasAnillo;
    std::vector<uint64_t>& claves = f.clavesAnillo;
    formas.clear();
    claves.clear();
    // The head from each start: the first real member, in walk order from
    // it, of the least Desplazamiento + Pieza below 1000 (BuscaCabezaAnillo).
    int menor = 1000;
    for (int i : r) {
        const TSesion& x = esc.Sesiones[i];
        formas.push_back(ClaveForma(x));
        a.huellaForma |= Huella(ClaveForma(x));
        // Members without a real line count in the shape above but not in the keys, the maxima or
        // the choice of head.
        if (!LineaReal(x)) continue;
        claves.push_back(ClaveAsigGrupo(x.IdNomAsig, x.IdGrupo));
        // A member adds to one maximum or the other, depending on IdAnillo; a maximum that no
        // member adds to stays at INT32_MIN.
        if (x.IdAnillo == VACIO)
            a.duracionMax = std::max<int32_t>(a.duracionMax, x.Duracion);
        else
            a.piezasMax = std::max<int32_t>(a.piezasMax, x.NumPiezas + x.Desplazamiento);
        if (x.IdAula == INDETERMINADO) a.aulaIndeterminada = true;
        if (x.IdProf == INDETERMINADO) a.profIndeterminado = true;
        menor = std::min(menor, x.Desplazamiento + x.Pieza);
    }
    auto cabeza = [&](int k) {
        const TSesion& x = esc.Sesiones[r[static_cast<size_t>(k)]];
        return LineaReal(x) && x.Desplazamiento + x.Pieza == menor;
    };
    std::vector<int32_t>& sig = f.siguienteCabeza;
    sig.assign(static_cast<size_t>(n), -1);
    if (menor < 1000) {
        int proxima = -1;
        // Going backwards over two laps gives each start the next head, wrapping round the end.
        // With n = 4 and heads at 1 and 3, the first lap leaves 1 pending; then start 3 gets 3,
        // start 2 gets 3, and starts 1 and 0 get 1.
        for (int k = 2 * n - 1; k >= 0; --k) {
            if (cabeza(k % n)) proxima = k % n;
            if (k < n) sig[static_cast<size_t>(k)] = proxima;
        }
    }
    Guarda(f.formas, formas, a.forma, a.numForma);
    Guarda(f.claves, claves, a.claves, a.numClaves);
    // The rings' facts side by side in the order they are first asked for.
    const int ranura = f.numAnillos++;
    f.anillos[static_cast<size_t>(ranura)] = a;
    // All members get their entry from this one walk, so asking about another of them later costs
    // no walk. A ring without a head gives each member itself, as BuscaCabezaAnillo does.
    for (int k = 0; k < n; ++k) {
        const int i = r[static_cast<size_t>(k)];
        const int h = sig[static_cast<size_t>(k)];
        const TSesion& x = esc.Sesiones[i];
        f.sesiones[static_cast<size_t>(i)] = {epoca,   ranura,     h < 0 ? i : r[static_cast<size_t>(h)],
                                              x.Pieza, x.Duracion, Banderas(x)};
        f.hasta = std::max(f.hasta, i + 1);
    }
}

} // namespace

const FichaAnillo* fichas_anillo::Llena(TEscuela& esc, int s)
{
    // A null result means no stored facts, not an error: the caller has to follow the links
    // itself.
    if (!esc.Sesiones || !CachesBusquedaActivas(esc) || !IndiceValido(s, MaxSesiones)) return nullptr;
    Fichas& f = F(esc);
    const uint32_t epoca = esc.EpocaCachesBusquedaActiva;
    // The first question of an epoch empties the pools and the ring count. The entries by session
    // need no clearing, since their older epoch already marks them as out of date.
    if (esc.fichas_anillo.Epoca != epoca) {
        if (!f.sesiones) {
            f.sesiones.reset(static_cast<fichas_anillo::PorSesion*>(
                plat::ReservaCeros(sizeof(fichas_anillo::PorSesion) * Capacidad)));
            if (!f.sesiones) throw std::bad_alloc();
            f.anillos.Crece(Capacidad);
            f.formas.reserve(Capacidad);
            f.claves.reserve(Capacidad);
            f.recorrido.reserve(Capacidad);
            f.siguienteCabeza.reserve(Capacidad);
        }
        esc.fichas_anillo.Sesiones = f.sesiones.get();
        esc.fichas_anillo.Anillos = f.anillos.data();
        f.formas.clear();
        f.claves.clear();
        f.numAnillos = 0;
        f.hasta = 0;
        // Set once the tables are in place, because the functions that update flags go by this
        // number before touching them.
        esc.fichas_anillo.Epoca = epoca;
    }
    if (esc.fichas_anillo.Sesiones[s].epoca != epoca) LlenaAnillo(esc, f, s, epoca);
    const int32_t a = esc.fichas_anillo.Sesiones[s].anillo;
    // The slot is used again in the next epoch, so the pointer must not be kept beyond this one.
    return a >= 0 ? &esc.fichas_anillo.Anillos[a] : nullptr;
}

int fichas_anillo::FormaIncluida(TEscuela& esc, const FichaAnillo& a, const FichaAnillo& b)
{
    const uint64_t* p = F(esc).formas.data();
    // Asks whether the shapes of `a` all occur in `b`: {770} within {770, 1026} gives 1, the other
    // way round 0. Repeats were removed, so how many members share a shape does not matter.
    return std::includes(p + b.forma, p + b.forma + b.numForma, p + a.forma, p + a.forma + a.numForma) ? 1
                                                                                                       : 0;
}

bool AnilloPuedeTener(TEscuela& esc, const FichaAnillo& f, int32_t idNomAsig, int32_t idGrupo)
{
    const uint64_t* p = F(esc).claves.data() + f.claves;
    // The keys are sorted and come from members with a real line; a ring with none has an empty
    // range and gives false.
    return std::binary_search(p, p + f.numClaves, ClaveAsigGrupo(idNomAsig, idGrupo));
}

void MarcaSesionGuardada(TEscuela& esc, int s, uint8_t marcas)
{
    const uint32_t e = esc.EpocaCachesBusquedaActiva;
    // Epoch 0 has to be refused: entries never filled carry it and would pass for current ones.
    if (e == 0 || !IndiceValido(s, MaxSesiones) || esc.fichas_anillo.Epoca != e) return;
    fichas_anillo::PorSesion& f = esc.fichas_anillo.Sesiones[s];
    // Replaces the two marks and keeps the stored TipoG bit, so `marcas` cannot change that one. A
    // session not yet filled needs nothing, since LlenaAnillo will read its flags.
    if (f.epoca == e)
        f.banderas = static_cast<uint8_t>((f.banderas & TipoG) | (marcas & (MarcaFija | MarcaBusqueda)));
}

void SincronizaMarcasGuardadas(TEscuela& esc)
{
    const uint32_t e = esc.EpocaCachesBusquedaActiva;
    if (e == 0 || esc.fichas_anillo.Epoca != e || !esc.Sesiones) return;
    Fichas& f = F(esc);
    // Rereads the flags of the filled entries from the sessions themselves, for when marks were
    // changed without MarcaSesionGuardada.
    for (int i = 0; i < f.hasta && i < MaxSesiones; ++i)
        if (f.sesiones[static_cast<size_t>(i)].epoca == e)
            f.sesiones[static_cast<size_t>(i)].banderas = Banderas(esc.Sesiones[i]);
}

int BuscaCabezaAnillo(TEscuela& esc, int sesion)
{
    TSesion* s0 = ObtenSesion(esc, sesion);
    if (!s0) return sesion;
    // A negative answer means that no head is stored, and the walk below finds it.
    if (const int h = CabezaAnilloGuardada(esc, sesion); h >= 0) return h;
    int mejor = sesion, cota = 1000;
    int s = sesion;
    for (int pasos = 0; pasos < MaxPasosAnillo; ++pasos) {
        TSesion& m = esc.Sesiones[s];
        int suma = m.Desplazamiento + m.Pieza;
        // Strictly less, so the first member in walk order wins a tie: sums 2, 1, 1 give the
        // second one. LlenaAnillo keeps the same rule and the same limit of 1000, and both must
        // change together.
        if (m.Linea >= 0 && m.Linea < MaxLineasAsig && suma < cota) {
            cota = suma;
            mejor = s;
        }
        s = m.Siguiente;
        // Stops after one lap or at a link that leaves the array; the best member seen so far is
        // still returned, or `sesion` itself when none qualified.
        if (s == sesion || !IndiceValido(s, MaxSesiones)) break;
    }
    return mejor;
}

} // namespace modelo
