/*
 * Rebuilds the sessions from the current data and carries the places of the old timetable over to
 * them. Regenerar keeps a copy of the old state, has Numerar and Apila make the new sessions, and
 * runs the passes of Regeneracion over both sets: two that pair old rings with new ones, a repair
 * of broken links, one that takes out clashing rings, and one for the sessions with an NCONFLEX.
 * The occupation grids and the usage counts are then derived again from the result. The passes
 * record in nuevaDe which new session took each old place, and SesionesRetenidas uses that to
 * translate the indices the editor holds. If Numerar or Apila fails, the copy goes back and the
 * old timetable stands.
 */
#include "model/Regenerar.h"

#include "model/Anillos.h"
#include "model/AuxAsig.h"
#include "model/CachesBusqueda.h"
#include "model/Colocacion.h"
#include "model/Conexiones.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "model/Numerar.h"
#include "model/SeleccionEdicion.h"
#include "model/ServiciosDatos.h"
#include "model/ServiciosSolucion.h"
#include "model/Texto.h"
#include "platform/Bombeo.h"
#include "platform/Mensajes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace modelo {

namespace {

// VACIO narrowed to 16 bits, the form in which it is compared with NCONFLEX and stored in
// IdAnillo.
constexpr int16_t kSin = static_cast<int16_t>(VACIO);

// Cells in one unit of duration: 2 when MediasHoras is 0, 1 when it is 1. Empareja uses it to
// spread the pieces of a long session read from an older format.
int Unidad(TEscuela& esc)
{
    return 2 - esc.MediasHoras;
}
// The format letter is the ninth character of the mark read with the file. A shorter mark counts
// as 'K', so a model without one takes the current matching.
char LetraFormato(TEscuela& esc)
{
    return esc.MarcaArchivoLeido.size() > 8 ? esc.MarcaArchivoLeido[8] : 'K';
}

// The range tests must stay ahead of e[id]: ids such as INDETERMINADO or a negative one are no
// valid index into the table.
bool Usado(const TEntidad* e, int32_t id, int max)
{
    return id >= 0 && id < INDETERMINADO && id < max && e[id].Id < VACIO;
}

struct Efectivas
{
    // Indices into the entity tables; VACIO means that the session occupies none of that kind.
    int grupo = VACIO, prof = VACIO, aula = VACIO;
};

// The reassigned teacher or room, else the line's own, else the chosen one.
int EfectivaDe(const TEntidad* e, int max, int32_t reasignada, int32_t propia, int32_t elegida, bool todas)
{
    // A reassignment counts only while its entity is in use. One that points at an unused entry
    // falls through to the line's own, and so on down to VACIO.
    if (Usado(e, reasignada, max)) return reasignada;
    if (Usado(e, propia, max)) return propia;
    if ((todas || propia == INDETERMINADO) && Usado(e, elegida, max)) return elegida;
    return VACIO;
}

// Effective group, teacher and room of a session. The chosen teacher or room
// counts only for an undetermined one, except in the clash pass (`todas`).
Efectivas EfectivasDe(TEscuela& esc, const TSesion& s, bool todas)
{
    Efectivas e;
    if (Usado(esc.Grupos, s.IdGrupoR, MaxGrupos))
        e.grupo = s.IdGrupoR;
    else if (Usado(esc.Grupos, s.IdGrupo, MaxGrupos))
        e.grupo = s.IdGrupo;
    e.prof = EfectivaDe(esc.Profes, MaxProfes, s.IdProfR, s.IdProf, s.IdProfElegido, todas);
    e.aula = EfectivaDe(esc.Aulas, MaxAulas, s.IdAulaR, s.IdAula, s.IdAulaElegida, todas);
    return e;
}

// Puts the session's index in the grids of its effective group, teacher and room, one entry per
// cell: position 10 with duration 2 fills cells 10 and 11. Unplaced sessions and those without a
// real line write nothing. A cell that is already filled is overwritten, so the last writer stays.
void Escribe(TEscuela& esc, int indice)
{
    const TSesion& s = esc.Sesiones[indice];
    if (!LineaReal(s.Linea) || s.Posicion < 0 || s.Posicion >= CeldasSemana(esc)) return;
    const Efectivas e = EfectivasDe(esc, s, false);
    for (int j = 0; j < s.Duracion; ++j) {
        const int celda = s.Posicion + j;
        if (celda < 0 || celda >= MaxCeldasSemana) break;
        if (e.grupo != VACIO) esc.Grupos[e.grupo].Ocupacion[celda] = indice;
        if (e.prof != VACIO) esc.Profes[e.prof].Ocupacion[celda] = indice;
        if (e.aula != VACIO) esc.Aulas[e.aula].Ocupacion[celda] = indice;
    }
}

// Members of the ring of `s`, bounded by the session array.
void Miembros(TEscuela& esc, int s, std::vector<int>& r)
{
    // The result starts with `s` itself; an invalid `s` gives an empty list. The step limit ends
    // the walk on links that never come back to `s`, in which case the list may hold repeats.
    r.clear();
    int i = s;
    for (int pasos = 0; pasos <= esc.UltimaSesion && IndiceValido(i, MaxSesiones); ++pasos) {
        r.push_back(i);
        i = esc.Sesiones[i].Siguiente;
        if (i == s) break;
    }
}

// Everything a failed rebuild must give back.
struct Respaldo
{
    std::vector<TSesion> sesiones;
    int ultima = 0;
    // One block of MaxCeldasSemana cells per entity: groups first, then teachers, then rooms.
    // Guarda and Restaura must walk it in the same order.
    std::vector<int32_t> ocupacion;
    std::vector<std::array<uint8_t, 10>> usos;
    EstadoSeleccion seleccion;
    uint8_t preguntar = 1, haySolucion = 0;

    bool Guarda(TEscuela& esc, int copiar)
    {
        // All the large buffers are obtained here, before the caller changes anything in the
        // model, so running out of memory leaves the timetable untouched.
        try {
            sesiones.assign(esc.Sesiones, esc.Sesiones + copiar);
            ocupacion.resize(static_cast<size_t>(MaxGrupos + MaxProfes + MaxAulas) * MaxCeldasSemana);
            usos.resize(MaxAsigProf);
        } catch (const std::bad_alloc&) {
            return false;
        }
        ultima = esc.UltimaSesion;
        int32_t* p = ocupacion.data();
        // One bound walks the three tables, so this relies on MaxProfes and MaxAulas being equal
        // to MaxGrupos; the buffer is sized by the sum of the three.
        for (TEntidad* e : {esc.Grupos, esc.Profes, esc.Aulas})
            for (int i = 0; i < MaxGrupos; ++i, p += MaxCeldasSemana)
                std::memcpy(p, e[i].Ocupacion, sizeof(int32_t) * MaxCeldasSemana);
        for (int i = 0; i < MaxAsigProf; ++i)
            std::memcpy(usos[i].data(), esc.AsigProf[i].Usos, 10);
        seleccion = SeleccionActual().Lee();
        preguntar = esc.PreguntarComprobaciones;
        haySolucion = esc.HaySolucion;
        return true;
    }

    void Restaura(TEscuela& esc) const
    {
        // The clearing goes first because everything below overwrites what it resets. The copied
        // sessions must still be as Guarda took them, so this is of use only before the passes
        // start marking them.
        BorraSolucion(esc, 0);
        std::copy(sesiones.begin(), sesiones.end(), esc.Sesiones);
        esc.UltimaSesion = ultima;
        const int32_t* p = ocupacion.data();
        for (TEntidad* e : {esc.Grupos, esc.Profes, esc.Aulas})
            for (int i = 0; i < MaxGrupos; ++i, p += MaxCeldasSemana)
                std::memcpy(e[i].Ocupacion, p, sizeof(int32_t) * MaxCeldasSemana);
        for (int i = 0; i < MaxAsigProf; ++i)
            std::memcpy(esc.AsigProf[i].Usos, usos[i].data(), 10);
        SeleccionActual().Fija(seleccion);
        esc.PreguntarComprobaciones = preguntar;
        esc.HaySolucion = haySolucion;
    }
};

// ---- finding the new ring of an old ring ----
//
// The new sessions that may answer an old member are indexed by the fields
// the comparison looks at, so that each old ring only visits its candidates,
// in index order, instead of scanning the whole array. The candidates are a
// superset of the qualifying sessions, each checked with the comparison
// itself, so the ring found is the one a scan from the start would find.
class IndiceNuevas
{
  public:
    // Files each new session under five keys: one for each of its four fields and one for the four
    // together. Empty slots are also listed apart, since an empty old member may be answered by
    // one with which it shares no key.
    void Construye(TEscuela& esc)
    {
        for (auto& m : porCampo_)
            m.clear();
        porTodos_.clear();
        huecos_.clear();
        for (int i = 0; i <= esc.UltimaSesion; ++i) {
            const TSesion& s = esc.Sesiones[i];
            if (s.Linea == VACIO) huecos_.push_back(i);
            for (int k = 0; k < 4; ++k)
                porCampo_[k][ClaveCampo(s, k)].push_back(i);
            porTodos_[ClaveTodos(s)].push_back(i);
        }
    }

    // Candidates for old member v, ascending and without repeats.
    void Candidatas(const TSesion& v, int modo, std::vector<int>& r) const
    {
        // Mode 1 looks only under the key of all four fields. Mode 2 joins the four lists of
        // single fields, so a new session that shares just the group with `v` is still found,
        // provided NCON, NCONFLEX and the duration are equal too.
        r.clear();
        auto anade = [&r](const std::vector<int>* l) {
            if (l) r.insert(r.end(), l->begin(), l->end());
        };
        if (v.Linea == VACIO) anade(&huecos_);
        if (modo == 1) {
            anade(Busca(porTodos_, ClaveTodos(v)));
        } else {
            for (int k = 0; k < 4; ++k)
                anade(Busca(porCampo_[k], ClaveCampo(v, k)));
        }
        // The joined lists are each ascending but not so together, and a session sharing both
        // group and teacher appears twice. Sorting and removing repeats restores the order of a
        // scan from the start, on which the choice of ring depends.
        std::sort(r.begin(), r.end());
        r.erase(std::unique(r.begin(), r.end()), r.end());
    }

  private:
    // Pieza is left out of the keys: carrying an old place over may change a
    // new session's piece, and a session left unplaced afterwards must still
    // be found under its new piece.
    using Clave = std::tuple<int32_t, int32_t, int32_t, int32_t, int16_t, int16_t, int8_t>;
    static int32_t Campo(const TSesion& s, int k)
    {
        return k == 0 ? s.IdNomAsig : k == 1 ? s.IdGrupo : k == 2 ? s.IdProf : s.IdAula;
    }
    static Clave ClaveCampo(const TSesion& s, int k)
    {
        // The unused places are filled with 0 so that keys compare by the one field `k` and the
        // three values every key carries.
        return {k, Campo(s, k), 0, 0, s.NCON, s.NCONFLEX, s.Duracion};
    }
    static Clave ClaveTodos(const TSesion& s)
    {
        return {s.IdNomAsig, s.IdGrupo, s.IdProf, s.IdAula, s.NCON, s.NCONFLEX, s.Duracion};
    }
    static const std::vector<int>* Busca(const std::map<Clave, std::vector<int>>& m, const Clave& c)
    {
        auto it = m.find(c);
        return it == m.end() ? nullptr : &it->second;
    }

    std::map<Clave, std::vector<int>> porCampo_[4];
    std::map<Clave, std::vector<int>> porTodos_;
    std::vector<int> huecos_;
};

// Mode 1 accepts only the value 15, mode 2 any positive one, so whatever passes the first test
// passes the second as well.
bool Califica(int valor, int modo)
{
    return modo == 1 ? valor == 15 : valor > 0;
}

// The ring matching of a current-format old ring that the user did not break
// up, visiting only the indexed candidates.
int EmparejaIndexado(TEscuela& esc, const IndiceNuevas& indice, const TSesion* antiguas, int tam, int modo,
                     std::vector<int>& emp, std::vector<int>& pos)
{
    // Returns the lowest comparison value among the pairs, or 0 when no ring answers. On success
    // emp[l] is the new session in slot `l` of the ring and pos[l] the old member it answers;
    // after a 0 their contents mean nothing.
    std::vector<int> candidatas, anillo;
    indice.Candidatas(antiguas[0], modo, candidatas);
    for (int i : candidatas) {
        if (esc.Sesiones[i].Emparejada == 1 ||
            !Califica(ComparaSesionAnillo(esc.Sesiones[i], antiguas[0]), modo))
            continue;
        Miembros(esc, i, anillo);
        if (static_cast<int>(anillo.size()) != tam) continue;
        // The members are taken as the `tam` consecutive slots from the lowest index on, whichever
        // member the candidate was. The test below keeps that run inside the session array.
        const int m = *std::min_element(anillo.begin(), anillo.end());
        if (m + tam - 1 >= MaxSesiones) continue;
        // A candidate ring that failed halfway may have left pairs behind, so both arrays start
        // afresh for each one.
        for (int k = 0; k < tam; ++k) {
            emp[k] = -1;
            pos[k] = k;
        }
        std::vector<uint8_t> usada(static_cast<size_t>(tam), 0);
        int menor = 255;
        bool completo = true;
        // Each old member in turn takes the first free slot that qualifies, with no going back. In
        // a ring of two, if old 0 suits only m + 1 and old 1 suits m, the result is emp = {m, m +
        // 1} and pos = {1, 0}. One member without a partner discards the whole ring.
        for (int j = 0; j < tam && completo; ++j) {
            bool hallada = false;
            for (int l = 0; l < tam; ++l) {
                if (usada[l]) continue;
                const int valor = ComparaSesionAnillo(esc.Sesiones[m + l], antiguas[j]);
                if (!Califica(valor, modo)) continue;
                usada[l] = 1;
                emp[l] = m + l;
                pos[l] = j;
                menor = std::min(menor, valor);
                hallada = true;
                break;
            }
            completo = hallada;
        }
        if (completo) return menor;
    }
    return 0;
}

class Regeneracion
{
  public:
    // `viejas` is held by reference and its Emparejada marks are written, so the vector must
    // outlive this object. With no old sessions `ultimaVieja` is -1 and nuevaDe_ is empty.
    Regeneracion(std::vector<TSesion>& viejas, int ultimaVieja)
        : viejas_(viejas), ultimaVieja_(ultimaVieja), nuevaDe_(static_cast<size_t>(ultimaVieja + 1), -1)
    {
    }

    // For each old record, the new session its place was carried to; -1 none.
    const std::vector<int>& NuevaDe() const { return nuevaDe_; }

    void Pasadas12(TEscuela& esc, EstadoOcupado& estado, const std::string& trabajando)
    {
        // Built once for both passes: what Empareja carries over changes none of the fields used
        // in the keys.
        indice_.Construye(esc);
        const size_t cap = static_cast<size_t>(std::max(ultimaVieja_ + 1, MaxSesiones) + Reserva);
        emp_.assign(cap, -1);
        pos_.assign(cap, 0);
        // The whole old array is tried with the strict comparison before the loose one, which then
        // sees only the rings still unmatched.
        for (int modo = 1; modo <= 2; ++modo) {
            estado.Texto(trabajando + (modo == 1 ? " 1/4" : " 2/4"));
            ServDatos().Progreso(0);
            int ultimoPct = -1;
            for (int i = 0; i <= ultimaVieja_;) {
                const TSesion& v = viejas_[i];
                // Already matched, or a session of a real line that had no place: there is nothing
                // to carry over. The loop moves on by one slot, not by a ring.
                if (v.Emparejada == 1 || (LineaReal(v.Linea) && v.Posicion < 0)) {
                    ++i;
                    continue;
                }
                // The first member of a ring links to its last one, so the link gives the size:
                // slots 10 to 12 have 10 linked to 12, size 3, and the next ring starts at 13.
                // Starting at a later member, say 11 linked back to 10, gives 0 and is taken as a
                // ring of one. A link past the end is cut at the last old session.
                int tam = v.Siguiente - i + 1;
                if (tam < 1) tam = 1;
                if (tam > ultimaVieja_ - i + 1) tam = ultimaVieja_ - i + 1;
                Empareja(esc, i, tam, modo);
                i += tam;
                const int pct = ultimaVieja_ > 0 ? i * 100 / (ultimaVieja_ + 1) : 100;
                if (pct != ultimoPct && pct % 2 == 0) {
                    ultimoPct = pct;
                    ServDatos().Progreso(pct);
                }
                plat::Bombea();
            }
        }
    }

    // Breaks up what does not come back to its start: a corrupt link.
    void ReparaAnillos(TEscuela& esc)
    {
        for (int s = 0; s <= esc.UltimaSesion; ++s) {
            // Each session is followed on its own until it meets itself. If 5 links to 7 while 7
            // and 8 link to each other, only 5 is broken off and the pair stays.
            int i = esc.Sesiones[s].Siguiente;
            bool vuelve = false;
            for (int pasos = 0;
                 pasos <= esc.UltimaSesion && IndiceValido(i, MaxSesiones) && i <= esc.UltimaSesion;
                 ++pasos) {
                if (i == s) {
                    vuelve = true;
                    break;
                }
                i = esc.Sesiones[i].Siguiente;
            }
            if (vuelve) continue;
            TSesion& x = esc.Sesiones[s];
            // The session becomes a ring of one, linked to itself. The Disgregada mark makes a
            // later rebuild match it with EmparejaAnilloDisgregado instead of the indexed search.
            x.Siguiente = s;
            x.Pieza = 0;
            x.NumPiezas = 1;
            x.IdAnillo = kSin;
            x.Disgregada = 1;
        }
    }

    void Pasada3(TEscuela& esc)
    {
        // Leaves no place that two sessions of a line share, and resolves clashes between rings in
        // favour of the session with the lower index. It walks rings throughout, so ReparaAnillos
        // has to run before it.
        ServDatos().Progreso(0);
        for (int i = 0; i <= esc.UltimaSesion; ++i)
            esc.Sesiones[i].Emparejada = 0;

        // Placed members by (kind, entity, start cell) and by (line, start cell).
        std::unordered_map<long long, std::vector<int>> porEntidad, porLinea;
        // Packs the three numbers into separate bits: the cell in the low 16, the id above them,
        // the kind from bit 40. Id 5 at cell 30 gives 5 * 65536 + 30 = 327710 plus the kind's
        // part. Cells must stay below 65536 and ids below 2^24 or keys would run into each other.
        auto clave = [](long long tipo, long long id, long long celda) {
            return (tipo << 40) | (id << 16) | celda;
        };
        for (int i = 0; i <= esc.UltimaSesion; ++i) {
            const TSesion& s = esc.Sesiones[i];
            if (!LineaReal(s.Linea) || s.Posicion < 0) continue;
            const Efectivas e = EfectivasDe(esc, s, true);
            if (e.grupo != VACIO) porEntidad[clave(1, e.grupo, s.Posicion)].push_back(i);
            if (e.prof != VACIO) porEntidad[clave(2, e.prof, s.Posicion)].push_back(i);
            if (e.aula != VACIO) porEntidad[clave(3, e.aula, s.Posicion)].push_back(i);
            porLinea[clave(0, s.Linea, s.Posicion)].push_back(i);
        }
        // The maps are not updated when a ring is taken out, so the position has to be read from
        // the session at the moment of use.
        auto colocada = [&](int i) { return esc.Sesiones[i].Posicion >= 0; };

        std::vector<int> anilloA, anilloB, candidatas;
        for (int a = 0; a <= esc.UltimaSesion; ++a) {
            if (!colocada(a)) continue;
            const TSesion& sa = esc.Sesiones[a];
            Miembros(esc, a, anilloA);
            // Gathers whom `a` could conflict with: sessions of its line at its cell, and the full
            // rings of those sharing a group, teacher or room at the start cell of any member of
            // its own ring. Both the map and Chocan go by start cell, so they agree on what a
            // clash is.
            candidatas.clear();
            if (auto it = porLinea.find(clave(0, sa.Linea, sa.Posicion)); it != porLinea.end())
                candidatas.insert(candidatas.end(), it->second.begin(), it->second.end());
            for (int x : anilloA) {
                const TSesion& sx = esc.Sesiones[x];
                if (!LineaReal(sx.Linea) || sx.Posicion < 0) continue;
                const Efectivas e = EfectivasDe(esc, sx, true);
                const int ids[3] = {e.grupo, e.prof, e.aula};
                for (int k = 0; k < 3; ++k) {
                    if (ids[k] == VACIO) continue;
                    auto it = porEntidad.find(clave(k + 1, ids[k], sx.Posicion));
                    if (it == porEntidad.end()) continue;
                    for (int y : it->second) {
                        Miembros(esc, y, anilloB);
                        candidatas.insert(candidatas.end(), anilloB.begin(), anilloB.end());
                    }
                }
            }
            std::sort(candidatas.begin(), candidatas.end());
            candidatas.erase(std::unique(candidatas.begin(), candidatas.end()), candidatas.end());
            for (int b : candidatas) {
                // Pairs with a lower `b` were examined when that session was `a`, and `b` may have
                // lost its place since the maps were filled.
                if (b <= a || !colocada(b)) continue;
                const TSesion& sb = esc.Sesiones[b];
                // Two sessions of one line are in conflict only at the same cell; the later one
                // goes. They are never put to the entity test, which they would fail by sharing
                // their group.
                if (sb.Linea == sa.Linea) {
                    if (sb.Posicion == sa.Posicion) QuitaAnillo(esc, b);
                    continue;
                }
                // Members of one ring are placed together on purpose, so sharing an entity is no
                // clash between them.
                if (MismoAnillo(esc, a, b)) continue;
                Miembros(esc, b, anilloB);
                if (Chocan(esc, anilloA, anilloB)) {
                    QuitaAnillo(esc, b);
                    break;
                }
            }
            if (a % 64 == 0) {
                ServDatos().Progreso(esc.UltimaSesion > 0 ? a * 100 / esc.UltimaSesion : 100);
                plat::Bombea();
            }
        }
    }

    void Pasada4(TEscuela& esc)
    {
        // Sessions with an NCONFLEX take over the whole old record with the same NCONFLEX, row,
        // column, subject, group and teacher, even where the ring passes already gave them a
        // place.
        ServDatos().Progreso(0);
        using Clave = std::tuple<int16_t, uint8_t, uint8_t, int32_t, int32_t, int32_t>;
        std::map<Clave, int> primeraVieja;
        for (int i = 0; i <= ultimaVieja_; ++i) {
            const TSesion& v = viejas_[i];
            if (v.NCONFLEX == kSin) continue;
            // emplace keeps the entry that is there, so among old sessions with equal keys the one
            // with the lowest index is used.
            primeraVieja.emplace(Clave{v.NCONFLEX, v.Fila, v.Columna, v.IdNomAsig, v.IdGrupo, v.IdProf}, i);
        }
        std::map<std::tuple<int32_t, int32_t, int32_t, int16_t>, int> lineas;
        for (int s = 0; s <= esc.UltimaSesion; ++s) {
            TSesion& n = esc.Sesiones[s];
            if (n.NCONFLEX == kSin) continue;
            auto it =
                primeraVieja.find(Clave{n.NCONFLEX, n.Fila, n.Columna, n.IdNomAsig, n.IdGrupo, n.IdProf});
            if (it != primeraVieja.end()) {
                // The old link is an index into the old array. The new one is set aside before the
                // record is replaced and put back after, or the ring would lead to unrelated
                // sessions.
                const int32_t siguiente = n.Siguiente;
                // A destination recorded by the earlier passes is kept, and when several new
                // sessions copy the same old one, the first is the one recorded.
                if (nuevaDe_[static_cast<size_t>(it->second)] < 0)
                    nuevaDe_[static_cast<size_t>(it->second)] = s;
                n = viejas_[it->second];
                n.Siguiente = siguiente;
                // An old cell that is no longer in the week is not carried over.
                if (n.Posicion >= CeldasSemana(esc)) n.Posicion = -1;
            }
            // The copied record brings the old line index, which may no longer name the same line,
            // so the line is looked up by subject, group, teacher and NCON. The map saves
            // repeating the search for equal combinations, including those that found nothing.
            if (n.IdNomAsig != VACIO) {
                const auto k = std::make_tuple(n.IdNomAsig, n.IdGrupo, n.IdProf, n.NCON);
                auto l = lineas.find(k);
                if (l == lineas.end()) l = lineas.emplace(k, BuscaLinea(esc, n)).first;
                n.Linea = l->second;
                if (LineaReal(n.Linea)) n.IdAula = esc.LineasAsig[n.Linea].IdAula;
            }
        }
    }

    // Grids back in step with the placed sessions, in index order.
    void ReescribeOcupacion(TEscuela& esc)
    {
        // Empareja wrote cells while matching, and the later passes took out or moved sessions
        // since, so the grids are emptied and filled again. If two sessions cover a cell, the
        // higher index remains.
        BorraOcupacion(esc);
        for (int s = 0; s <= esc.UltimaSesion; ++s)
            Escribe(esc, s);
    }

  private:
    void Empareja(TEscuela& esc, int inicio, int tam, int modo)
    {
        const TSesion* antiguas = &viejas_[inicio];
        int tamNuevo = tam;
        int r;
        const int cap = static_cast<int>(emp_.size());
        // Three matchers: one for rings whose first member is marked Disgregada, one for files
        // with a letter below 'E', and the indexed search for the rest. The first two receive
        // `tamNuevo`, which may then differ from `tam`; hence the larger of both below, limited to
        // the size of the buffers.
        if (antiguas[0].Disgregada)
            r = EmparejaAnilloDisgregado(esc, antiguas, emp_.data(), pos_.data(), tamNuevo, modo, cap);
        else if (LetraFormato(esc) < 'E')
            r = EmparejaAnilloAntiguo(esc, antiguas, emp_.data(), pos_.data(), tamNuevo, modo, cap);
        else
            r = EmparejaIndexado(esc, indice_, antiguas, tam, modo, emp_, pos_);
        if (r == 0) return;

        const int pares = std::min(std::max(tam, tamNuevo), cap);
        const int u = Unidad(esc);
        const int semana = CeldasSemana(esc);
        int primera = -1;
        for (int i = 0; i < pares; ++i)
            if (emp_[i] >= 0) {
                primera = emp_[i];
                break;
            }
        for (int i = 0; i < pares; ++i) {
            const int ns = emp_[i];
            const int p = pos_[i];
            if (ns < 0 || ns > esc.UltimaSesion || p < 0 || p >= tam) continue;
            TSesion& S = esc.Sesiones[ns];
            TSesion& V = viejas_[inicio + p];
            // Links the new ring the way Pasadas12 reads it: the first member to the last, every
            // other to the one before. With `primera` 20 and three members, 20 links to 22, 21 to
            // 20 and 22 to 21.
            auto reenlaza = [&] { S.Siguiente = i == 0 ? primera + tamNuevo - 1 : ns - 1; };
            // An empty new slot has no place to receive; it takes only the mark and, with it, the
            // links. The old member still counts as matched but gets no entry in nuevaDe_.
            if (S.Linea == VACIO) {
                S.Disgregada = V.Disgregada;
                if (S.Disgregada) reenlaza();
            } else {
                S.Posicion = V.Posicion;
                S.Marcas = V.Marcas;
                S.IdProfElegido = V.IdProfElegido;
                S.IdAulaElegida = V.IdAulaElegida;
                S.IdGrupoR = V.IdGrupoR;
                S.IdProfR = V.IdProfR;
                S.IdAulaR = V.IdAulaR;
                S.IdProfGuardado = V.IdProfGuardado;
                S.IdAulaGuardada = V.IdAulaGuardada;
                if (LetraFormato(esc) >= 'E') {
                    if (V.Disgregada) reenlaza();
                    S.IdAnillo = V.IdAnillo;
                    S.Pieza = V.Pieza;
                    S.NumPiezas = V.NumPiezas;
                    S.Disgregada = V.Disgregada;
                    S.Desplazamiento = V.Desplazamiento;
                    // The connection's own cell holds the piece numbers too, and must agree with
                    // the session that now carries the old ones.
                    if (ConexionValida(S.NCON))
                        if (TCeldaConexion* c = ObtenCeldaConexion(esc, S.NCON, S.Fila, S.Columna)) {
                            c->Pieza = S.Pieza;
                            c->NumPiezas = S.NumPiezas;
                        }
                } else if (V.Duracion > u) {
                    // In the older formats a long session is one old record that answers several
                    // new pieces, each set further on by its number. With a unit of 2 and an old
                    // session of 4 cells at 10, piece 0 stays at 10 and piece 1 goes to 12.
                    S.Posicion += S.Pieza * u;
                }
                // The week may have become shorter. The session is left unplaced and the old
                // member unmatched, so the second pass can still try it.
                if (S.Posicion < 0 || S.Posicion >= semana) {
                    S.Posicion = -1;
                    continue;
                }
            }
            V.Emparejada = 1;
            if (S.Linea != VACIO) nuevaDe_[static_cast<size_t>(inicio + p)] = ns;
            Escribe(esc, ns);
        }
    }

    static bool Chocan(TEscuela& esc, const std::vector<int>& ra, const std::vector<int>& rb)
    {
        // True when a placed member of each ring start at the same cell with the same effective
        // group, teacher or room. VACIO is excluded, or two sessions without a room would clash
        // over it.
        for (int x : ra) {
            const TSesion& sx = esc.Sesiones[x];
            if (!LineaReal(sx.Linea) || sx.Posicion < 0) continue;
            const Efectivas ex = EfectivasDe(esc, sx, true);
            for (int y : rb) {
                const TSesion& sy = esc.Sesiones[y];
                if (!LineaReal(sy.Linea) || sy.Posicion != sx.Posicion) continue;
                const Efectivas ey = EfectivasDe(esc, sy, true);
                if ((ex.grupo != VACIO && ex.grupo == ey.grupo) || (ex.prof != VACIO && ex.prof == ey.prof) ||
                    (ex.aula != VACIO && ex.aula == ey.aula))
                    return true;
            }
        }
        return false;
    }

    static int BuscaLinea(TEscuela& esc, const TSesion& n)
    {
        // An abbreviation may fill its 5 characters with no terminator, so the length is bounded
        // before copying.
        auto abrev = [](const char* a) { return std::string(a, strnlen(a, 5)); };
        const std::string asig =
            IndiceValido(n.IdNomAsig, MaxNomAsig) ? abrev(esc.NomAsig[n.IdNomAsig].ABREV) : "";
        const std::string grup = IndiceValido(n.IdGrupo, MaxGrupos) ? abrev(esc.Grupos[n.IdGrupo].ABREV) : "";
        // An undetermined teacher is searched for as "*", while an index outside the table gives
        // an empty text.
        const std::string prof = n.IdProf == INDETERMINADO           ? "*"
                                 : IndiceValido(n.IdProf, MaxProfes) ? abrev(esc.Profes[n.IdProf].ABREV)
                                                                     : "";
        return BuscaLineaAsigConex(esc, asig.c_str(), grup.c_str(), prof.c_str(), n.NCON);
    }

    std::vector<TSesion>& viejas_;
    int ultimaVieja_;
    std::vector<int> nuevaDe_;
    IndiceNuevas indice_;
    // Working arrays reused for each ring: emp_[i] is a new session or -1, and pos_[i] the place
    // in the old ring of the member it answers.
    std::vector<int> emp_, pos_;
};

// The sessions the solution editor holds by index while the user works: the
// stored one the next put places, the edited and the selected one, those
// marked for a permutation. The rebuild numbers the sessions afresh, and an
// old index may now name another session. Each is found again by what
// survives the rebuild: the new session its old place was carried to; else
// its line, still the same line (subject and group), and its place among the
// line's sessions of its length that took no old place. One that finds none
// no longer exists and is let go. The free texts are not rebuilt: their
// indices stay.
class SesionesRetenidas
{
  public:
    // Takes its own copies of the editor's indices, so it has to be built before the solution is
    // cleared, while they still refer to the old sessions.
    SesionesRetenidas(TEscuela& esc, const EstadoSeleccion& seleccion)
        : seleccion_(seleccion), porPoner_(EstadoEditor(esc).SesionPorPoner)
    {
        std::copy(std::begin(EstadoEditor(esc).ListaPermutacion),
                  std::end(EstadoEditor(esc).ListaPermutacion), permutacion_.begin());
    }

    void Devuelve(TEscuela& esc, const std::vector<TSesion>& viejas, const std::vector<int>& nuevaDe) const
    {
        // Marks the new sessions that received an old place; they are left out when the remaining
        // ones are counted.
        std::vector<uint8_t> tomada(static_cast<size_t>(esc.UltimaSesion + 1), 0);
        for (int n : nuevaDe)
            if (n >= 0 && n <= esc.UltimaSesion) tomada[static_cast<size_t>(n)] = 1;
        auto nueva = [&](int v) {
            if (v < 0 || v >= static_cast<int>(nuevaDe.size()) || v >= static_cast<int>(viejas.size()))
                return -1;
            const TSesion& sv = viejas[static_cast<size_t>(v)];
            if (!LineaReal(sv)) return -1;
            if (nuevaDe[static_cast<size_t>(v)] >= 0) return nuevaDe[static_cast<size_t>(v)];
            auto igual = [&sv](const TSesion& s) { return s.Linea == sv.Linea && s.Duracion == sv.Duracion; };
            // Counts the like old sessions before `v` that found no destination, then skips as
            // many free new ones. If old 4, 6 and 9 were left over, 9 has place 2, and among free
            // new sessions 12, 15 and 18 it becomes 18.
            int lugar = 0;
            for (int k = 0; k < v; ++k)
                if (nuevaDe[static_cast<size_t>(k)] < 0 && igual(viejas[static_cast<size_t>(k)])) ++lugar;
            for (int i = 0; i <= esc.UltimaSesion; ++i) {
                const TSesion& s = esc.Sesiones[i];
                if (tomada[static_cast<size_t>(i)] || !igual(s)) continue;
                if (lugar-- > 0) continue;
                // The line's slot may hold another line now.
                return s.IdNomAsig == sv.IdNomAsig && s.IdGrupo == sv.IdGrupo ? i : -1;
            }
            return -1;
        };
        EstadoSeleccion s = seleccion_;
        s.SesionEditada = nueva(s.SesionEditada);
        s.SesionSeleccionada = nueva(s.SesionSeleccionada);
        SeleccionActual().Fija(s);
        TEstadoEditor& editor = EstadoEditor(esc);
        editor.SesionPorPoner = nueva(porPoner_);
        // A permutation moves what stands where the user marked it: a marked
        // session the rebuild took out of the timetable is marked no more.
        // The list keeps the others from entry 1 on, with no gaps.
        auto marcada = [&](const TEntradaPermutacion& e) {
            const int n = nueva(e.Sesion);
            return n >= 0 && esc.Sesiones[n].Posicion >= 0 ? TEntradaPermutacion{n, e.Posicion}
                                                           : TEntradaPermutacion{-1, -1};
        };
        // Entry 0 keeps its own slot even when it comes out empty; closing the gaps starts at 1.
        // If entry 2 of three is lost, entry 3 moves into slot 2 and the rest are set to -1.
        editor.ListaPermutacion[0] = marcada(permutacion_[0]);
        int j = 1;
        for (int k = 1; k < NumEntradasPermutacion; ++k)
            if (const TEntradaPermutacion e = marcada(permutacion_[static_cast<size_t>(k)]); e.Sesion >= 0)
                editor.ListaPermutacion[j++] = e;
        for (; j < NumEntradasPermutacion; ++j)
            editor.ListaPermutacion[j] = {-1, -1};
    }

  private:
    EstadoSeleccion seleccion_;
    int porPoner_;
    std::array<TEntradaPermutacion, NumEntradasPermutacion> permutacion_{};
};

// Takes the array as an argument so that the old copy and the new sessions are counted by the same
// rule; with `ultima` at -1 the result is 0.
int Colocadas(const TSesion* s, int ultima)
{
    int n = 0;
    for (int i = 0; i <= ultima; ++i)
        if (LineaReal(s[i].Linea) && s[i].Posicion >= 0) ++n;
    return n;
}

} // namespace

int Regenerar(TEscuela& esc, bool avisaAutomatica, bool simulaFaltaMemoria)
{
    // Declared first and so destroyed last: it is in force through every return, including the one
    // that restores the old state.
    SuspendeCachesBusqueda sinCaches(esc);
    if (!esc.Sesiones || !esc.LineasAsig) return 0;
    plat::Ocupado ocupado;
    const int ultimaVieja = std::min(esc.UltimaSesion, MaxSesiones - 1);
    const int copiar = ultimaVieja + 1 > 0 ? ultimaVieja + 1 : 0;

    auto respaldo = std::make_unique<Respaldo>();
    // Nothing has been changed up to here, so the failure needs no restoring. The simulated
    // shortage follows the same path as a real one.
    if (simulaFaltaMemoria || !respaldo->Guarda(esc, copiar)) {
        plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion,
                             TraduceTexto("SMemInsufRegen", "Memoria insuficiente para regenerar."));
        return 0;
    }
    // The copy doubles as the old sessions that the passes match.
    std::vector<TSesion>& viejas = respaldo->sesiones;

    const SesionesRetenidas retenidas(esc, respaldo->seleccion);
    std::vector<int> nuevaDe;

    // While this is set, Pruebas stops to ask the user about the optional checks; it stays off
    // while the sessions are rebuilt. A failure gives back the earlier value through Restaura, a
    // success sets it to 1.
    esc.PreguntarComprobaciones = 0;
    BorraSolucion(esc, 0);
    if (!Numerar(esc) || !Apila(esc)) {
        // The old timetable stays as it was (the copy is still untouched).
        respaldo->Restaura(esc);
        return 0;
    }
    esc.PreguntarComprobaciones = 1;

    const std::string trabajando = TraduceTexto("STrabajando", " - Trabajando . . .");
    {
        EstadoOcupado estado(trabajando + " 1/4");
        ServDatos().Progreso(0);
        // Both sets start unmarked. An old session still marked from an earlier rebuild would be
        // skipped by the first two passes and lose its place.
        for (int i = 0; i <= esc.UltimaSesion; ++i)
            esc.Sesiones[i].Emparejada = 0;
        for (TSesion& v : viejas)
            v.Emparejada = 0;

        Regeneracion r(viejas, ultimaVieja);
        r.Pasadas12(esc, estado, trabajando);
        r.ReparaAnillos(esc);
        estado.Texto(trabajando + " 3/4");
        r.Pasada3(esc);
        estado.Texto(trabajando + " 4/4");
        r.Pasada4(esc);
        r.ReescribeOcupacion(esc);
        ServDatos().Progreso(0);
        // The object ends with this block, while the table is needed at the very end for the
        // editor's indices.
        nuevaDe = r.NuevaDe();
    }
    for (int i = 0; i <= esc.UltimaSesion; ++i)
        if (esc.Sesiones[i].Posicion < 0) esc.Sesiones[i].Posicion = -1;

    // Usage is counted from nothing over the sessions as the passes left them; without the zeroing
    // the counts of the old timetable would remain in it.
    for (int i = 0; i < MaxAsigProf; ++i)
        std::memset(esc.AsigProf[i].Usos, 0, sizeof esc.AsigProf[i].Usos);
    for (int i = 0; i <= esc.UltimaSesion; ++i)
        RegistraAsigProf(esc, i);

    // Sessions were taken out when fewer stand in the timetable than before.
    // Counting the unplaced ones instead would blame every line added to a
    // timetable that was never generated, where nothing was taken out at all,
    // and stay silent when a placed line is deleted.
    const int antes = Colocadas(viejas.data(), ultimaVieja);
    const int ahora = Colocadas(esc.Sesiones, esc.UltimaSesion);
    if (ultimaVieja > 0 && esc.UltimaSesion > 0 && ahora < antes) {
        // The timetable the file holds is no longer this one: saved or not,
        // it changed (else the file keeps the lost sessions, and the warning
        // comes back at every open).
        esc.SolucionModificada = 1;
        std::string texto =
            TraduceTexto("SQuitadoSes",
                         "Se han quitado algunas sesiones debido a los cambios efectuados en los datos.") +
            "\n\n";
        if (avisaAutomatica && esc.ReorganizacionAutomatica)
            texto += TraduceTexto("STengaEnCuenta",
                                  "Tenga en cuenta que est\xE1 activada la reorganizaci\xF3n autom\xE1tica.");
        plat::MuestraMensaje(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAtencion, texto);
    }

    esc.SistemaReorganizado = 1;
    // The sessions are now in the current layout. The letter may be raised only after the passes,
    // which choose their matcher by it; left as it was, the next rebuild would treat the new rings
    // as old-format ones.
    if (esc.MarcaArchivoLeido.size() > 8 && esc.MarcaArchivoLeido[8] < 'K') esc.MarcaArchivoLeido[8] = 'K';
    // Comes last because it needs the final positions: a marked session that lost its place in any
    // pass must drop out of the permutation list.
    retenidas.Devuelve(esc, viejas, nuevaDe);
    return 1;
}

} // namespace modelo
