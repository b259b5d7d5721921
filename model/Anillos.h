#pragma once
// Ring comparison: finding, for an old ring of sessions, the new ring that
// corresponds to it after the sessions were rebuilt, and the ring tests used
// by the engine and the views.
#include "model/CachesBusqueda.h"
#include "model/Escuela.h"
#include "model/Modelo.h"

#include <climits>
#include <cstdint>

namespace modelo {

// Pairs of a matching that callers usually provide room for.
inline constexpr int MaxParejasAnillo = 110;

// Finds the new ring for the `tam` old members in `antiguas`. Fills, for each
// pair i, emparejadas[i] (new session, -1 none) and posiciones[i] (old member);
// never more than `capacidad` pairs: a ring that needs more is not matched.
// Result: 0 none, else the smallest comparison value of its pairs (15 in mode
// 1). Mode 1 asks for members equal in subject, group, teacher and room, mode
// 2 for any of them.
int EmparejaAnillo(TEscuela& esc, const TSesion* antiguas, int* emparejadas, int* posiciones, int& tam,
                   int modo, int capacidad = MaxParejasAnillo);
inline int EmparejaAnillo(const TSesion* antiguas, int* emparejadas, int* posiciones, int& tam, int modo,
                          int capacidad = MaxParejasAnillo)
{
    return EmparejaAnillo(Escuela(), antiguas, emparejadas, posiciones, tam, modo, capacidad);
}
// The variant for an old ring that the user broke up.
int EmparejaAnilloDisgregado(TEscuela& esc, const TSesion* antiguas, int* emparejadas, int* posiciones,
                             int& tam, int modo, int capacidad = MaxParejasAnillo);
// The variant for data files older than format letter 'E'; sets `tam` to the
// size of the new ring it found.
int EmparejaAnilloAntiguo(TEscuela& esc, const TSesion* antiguas, int* emparejadas, int* posiciones, int& tam,
                          int modo, int capacidad = MaxParejasAnillo);
inline int EmparejaAnilloAntiguo(const TSesion* antiguas, int* emparejadas, int* posiciones, int& tam,
                                 int modo, int capacidad = MaxParejasAnillo)
{
    return EmparejaAnilloAntiguo(Escuela(), antiguas, emparejadas, posiciones, tam, modo, capacidad);
}

// Comparison values: bit 1 same subject, 2 same group, 4 same teacher, 8 same room.
int ComparaSesionAnillo(const TSesion& nueva, const TSesion& antigua);
int ComparaSesionSuelta(const TSesion& nueva, const TSesion& antigua);
int ComparaSesionAntigua(const TSesion& nueva, const TSesion& antigua);

// 1 when session b belongs to the ring of session a.
int MismoAnillo(TEscuela& esc, int a, int b);
inline int MismoAnillo(int a, int b)
{
    return MismoAnillo(Escuela(), a, b);
}
// 1 when the members of ring a placed at c and of ring b placed at d hold the same subject lines.
int ComparaAnillos(TEscuela& esc, int a, int b, int c, int d);
inline int ComparaAnillos(int a, int b, int c, int d)
{
    return ComparaAnillos(Escuela(), a, b, c, d);
}
// The same, only for members that involve record `indice` of `entidades`
// (Grupos, Profes or Aulas), comparing line and effective references.
int ComparaAnillosEntidad(TEscuela& esc, int a, int b, int c, int d, const TEntidad* entidades, int indice);
inline int ComparaAnillosEntidad(int a, int b, int c, int d, const TEntidad* entidades, int indice)
{
    return ComparaAnillosEntidad(Escuela(), a, b, c, d, entidades, indice);
}

// ---- ring facts kept during a generation run (model/CachesBusqueda.h) ----
// What the search asks about a ring again and again, computed with one walk
// of the ring and kept while a run keeps facts. Only for a session whose walk
// comes back to it (a ring as the session builder lays it out); for any other
// session, and outside a run, the callers walk as they always did.
struct FichaAnillo
{
    int32_t id;                // the lowest index of the ring: one value for all its members
    int32_t tam;               // members, placeholders included
    int32_t duracionMax;       // largest Duracion of its real members that are not pieces (INT32_MIN none)
    int32_t piezasMax;         // largest NumPiezas + Desplazamiento of its real pieces (INT32_MIN none)
    bool aulaIndeterminada;    // a real member has an undetermined room
    bool profIndeterminado;    // a real member has an undetermined teacher
    bool consecutivo;          // its members are exactly the indices id .. id + tam - 1
    uint64_t huellaForma;      // one bit per {Linea, Duracion} pair it holds (a quick subset test)
    int32_t forma, numForma;   // its distinct {Linea, Duracion} pairs, sorted
    int32_t claves, numClaves; // its real members' distinct {IdNomAsig, IdGrupo}, sorted

    // Whether session `v` is a member (for a consecutive ring).
    bool Abarca(int v) const { return static_cast<uint32_t>(v - id) < static_cast<uint32_t>(tam); }
};

// PorSesion::banderas: TIPO 'G' (the marks keep their own bits).
inline constexpr uint8_t TipoG = 0x80;
inline uint8_t Banderas(const TSesion& s)
{
    return static_cast<uint8_t>((s.Marcas & (MarcaFija | MarcaBusqueda)) | (s.TIPO == 'G' ? TipoG : 0));
}

namespace fichas_anillo {
struct PorSesion
{
    uint32_t epoca; // valid while it is the current epoch
    int32_t anillo; // where its ring's facts are, -1 when the walk from the session is no cycle
    int32_t cabeza; // BuscaCabezaAnillo of the session
    int16_t pieza;  // the session's Pieza and Duracion (they never change in a run)
    int8_t duracion;
    uint8_t banderas; // Banderas(): its marks kept in step by the search's writers
};
// The facts live in the school (TEscuela::fichas_anillo): per session, and
// per ring in the order they were filled.
const FichaAnillo* Llena(TEscuela& esc, int s);
// The subset test of AnillosEquivalentesGuardado.
int FormaIncluida(TEscuela& esc, const FichaAnillo& a, const FichaAnillo& b);
} // namespace fichas_anillo

// The facts of the ring of `s`, or null (no run keeps them, `s` is not a
// session, or its walk does not come back to it).
inline const FichaAnillo* FichaDeAnillo(TEscuela& esc, int s)
{
    const uint32_t e = esc.EpocaCachesBusquedaActiva;
    if (e == 0 || !IndiceValido(s, MaxSesiones)) return nullptr;
    if (esc.fichas_anillo.Epoca != e || esc.fichas_anillo.Sesiones[s].epoca != e)
        return fichas_anillo::Llena(esc, s);
    const int32_t a = esc.fichas_anillo.Sesiones[s].anillo;
    return a >= 0 ? &esc.fichas_anillo.Anillos[a] : nullptr;
}
inline const FichaAnillo* FichaDeAnillo(int s)
{
    return FichaDeAnillo(Escuela(), s);
}

// The kept facts of session `s` itself when FichaDeAnillo(s) is not null.
inline const fichas_anillo::PorSesion& FichaDeSesion(TEscuela& esc, int s)
{
    return esc.fichas_anillo.Sesiones[s];
}

// The search changes Marcas while facts are kept: the in-tree mark of a
// ring's real members set or cleared (MarcaSesionGuardada for each), or every
// session's Marcas cleaned (SincronizaMarcasGuardadas afterwards: the kept
// copies are read again).
void MarcaSesionGuardada(TEscuela& esc, int s, uint8_t marcas);
void SincronizaMarcasGuardadas(TEscuela& esc);

// Whether session `s` may leave its cell (neither fixed nor moved by the
// search), from the kept copy of its Marcas; only when FichaDeAnillo(s) is
// not null.
inline bool MovibleGuardada(TEscuela& esc, int s)
{
    return (esc.fichas_anillo.Sesiones[s].banderas & (MarcaFija | MarcaBusqueda)) == 0;
}

// BuscaCabezaAnillo(s) from the kept facts; -1 when FichaDeAnillo(s) is null.
inline int CabezaAnilloGuardada(TEscuela& esc, int s)
{
    return FichaDeAnillo(esc, s) ? esc.fichas_anillo.Sesiones[s].cabeza : -1;
}

// AnillosEquivalentes of a member of ring a and a member of ring b: 1 when
// every {Linea, Duracion} pair of a has a partner in b, else 0.
inline int FormaContenida(TEscuela& esc, const FichaAnillo& a, const FichaAnillo& b)
{
    if (a.id == b.id) return 1;
    if (a.numForma > b.numForma || (a.huellaForma & ~b.huellaForma) != 0) return 0;
    return fichas_anillo::FormaIncluida(esc, a, b);
}

// 1 / 0 as AnillosEquivalentes(a, b) answers, from the kept facts; -1 when
// they do not settle it (the caller walks).
inline int AnillosEquivalentesGuardado(TEscuela& esc, int a, int b)
{
    const FichaAnillo* fa = FichaDeAnillo(esc, a);
    if (!fa) return -1;
    const FichaAnillo* fb = FichaDeAnillo(esc, b);
    if (!fb) return -1;
    return FormaContenida(esc, *fa, *fb);
}
// false when no real member of the ring has that subject name and group
// (from the kept facts); true when one may have (the caller walks to find it).
bool AnilloPuedeTener(TEscuela& esc, const FichaAnillo& f, int32_t idNomAsig, int32_t idGrupo);

// CabeEnDia for every real member of the ring from cell `celda` of a day.
inline bool CabeAnilloEnDia(TEscuela& esc, const FichaAnillo& f, int celda)
{
    const int celdasDia = 2 * esc.NumHoras;
    const int u = 2 - esc.MediasHoras;
    if (f.duracionMax != INT32_MIN && f.duracionMax + celda > celdasDia) return false;
    if (f.piezasMax != INT32_MIN && f.piezasMax * u + celda > celdasDia) return false;
    return true;
}

} // namespace modelo
