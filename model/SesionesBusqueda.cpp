/*
 * Holds what the search derives from the school's sessions: work arrays sized for rooms and
 * teachers, and an index grouping sessions by subject line. A lookup builds the index on demand,
 * reuses it while the session array, last index and, during a run, cache epoch match, and checks
 * its entries before handing them out. Ring comparison and the unplaced count ask the search
 * caches first and walk the sessions only when those have no answer. The last function lays one
 * session out as fixed-column text.
 */
#include "model/SesionesBusqueda.h"

#include "model/Anillos.h"
#include "model/CachesBusqueda.h"
#include "model/Escuela.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace modelo {

int ReservaArraysBusqueda(TEscuela& esc, int numAulas, int numProfes)
{
    // Freeing first means a repeated call does not leak the earlier arrays, and the school holds
    // nulls and zero sizes if what follows fails.
    LiberaArraysBusqueda(esc);
    // A negative count is taken as 0, so -1 and 0 both give exactly Reserva slots.
    const int na = (numAulas < 0 ? 0 : numAulas) + Reserva;
    const int np = (numProfes < 0 ? 0 : numProfes) + Reserva;
    esc.AulasBusqueda = new (std::nothrow) TAulaBusqueda[na];
    esc.ProfesBusqueda = new (std::nothrow) int32_t[np];
    // Either allocation can fail alone; the release then deletes the one that succeeded, and
    // delete[] on the null one does nothing.
    if (!esc.AulasBusqueda || !esc.ProfesBusqueda) {
        LiberaArraysBusqueda(esc);
        return 0;
    }
    for (int i = 0; i < na; ++i)
        esc.AulasBusqueda[i] = {VACIO, AulaSinPuntuar, AulaSinPuntuar};
    for (int i = 0; i < np; ++i)
        esc.ProfesBusqueda[i] = 0;
    esc.NumAulasBusqueda = na;
    esc.NumProfesBusqueda = np;
    return 1;
}

void LiberaArraysBusqueda(TEscuela& esc)
{
    delete[] esc.AulasBusqueda;
    delete[] esc.ProfesBusqueda;
    esc.AulasBusqueda = nullptr;
    esc.ProfesBusqueda = nullptr;
    esc.NumAulasBusqueda = esc.NumProfesBusqueda = 0;
}

// ---- sessions by subject line ----

struct TTrabajoSesiones
{
    bool valido = false;
    const TSesion* sesiones = nullptr;
    int ultima = -2;
    uint32_t epoca = 0;          // during a run: the epoch it was built in
    std::vector<int32_t> inicio; // per line: first position in `lista`; size MaxLineasAsig + 1
    std::vector<int32_t> lista;

    void Construye(TEscuela& esc)
    {
        sesiones = esc.Sesiones;
        ultima = esc.UltimaSesion;
        epoca = esc.EpocaCachesBusquedaActiva;
        inicio.assign(MaxLineasAsig + 1, 0);
        lista.clear();
        const int fin = esc.UltimaSesion < MaxSesiones ? esc.UltimaSesion : MaxSesiones - 1;
        if (esc.Sesiones)
            for (int i = 0; i <= fin; ++i)
                if (IndiceValido(esc.Sesiones[i].Linea, MaxLineasAsig)) ++inicio[esc.Sesiones[i].Linea + 1];
        for (int l = 0; l < MaxLineasAsig; ++l)
            inicio[l + 1] += inicio[l];
        lista.assign(inicio[MaxLineasAsig], 0);
        // Write cursors are a copy, so `inicio` keeps the starts. Filling in ascending i leaves
        // each line's sessions in index order.
        std::vector<int32_t> pos(inicio.begin(), inicio.end() - 1);
        if (esc.Sesiones)
            for (int i = 0; i <= fin; ++i)
                if (IndiceValido(esc.Sesiones[i].Linea, MaxLineasAsig))
                    lista[pos[esc.Sesiones[i].Linea]++] = i;
        valido = true;
    }
};

namespace {

using IndiceLineas = TTrabajoSesiones;

} // namespace

void InvalidaIndiceSesionesLinea(TEscuela& esc)
{
    // Only the flag changes; the next lookup does the rebuilding.
    if (esc.TrabajoSesiones) esc.TrabajoSesiones->valido = false;
}

const int32_t* SesionesDeLinea(TEscuela& esc, int linea, int& n)
{
    // Set before the early return, so a refused line reads as zero sessions.
    n = 0;
    if (!IndiceValido(linea, MaxLineasAsig) || !esc.Sesiones) return nullptr;
    IndiceLineas& ix = TrabajoDe(esc.TrabajoSesiones);
    // The epoch counts only while the search caches are active; outside a run the array pointer
    // and last index decide.
    if (!ix.valido || ix.sesiones != esc.Sesiones || ix.ultima != esc.UltimaSesion ||
        (CachesBusquedaActivas(esc) && ix.epoca != esc.EpocaCachesBusquedaActiva))
        ix.Construye(esc);
    for (int intento = 0; intento < 2; ++intento) {
        // The result points into `lista`, so it holds only until the next rebuild. A line without
        // sessions gives n = 0, and callers should test n rather than the pointer.
        const int32_t* p = ix.lista.data() + ix.inicio[linea];
        const int k = ix.inicio[linea + 1] - ix.inicio[linea];
        bool bien = true;
        for (int i = 0; i < k && bien; ++i)
            bien = esc.Sesiones[p[i]].Linea == linea;
        if (bien) {
            n = k;
            return p;
        }
        ix.Construye(esc); // the sessions were rebuilt behind our back
    }
    return nullptr;
}

// ---- ring steps and descriptions ----

namespace {

bool SesionValida(int i)
{
    return i >= 0 && i < MaxSesiones;
}

// Copies a text into the buffer at a column, without its terminator.
void EscribeEn(char* buffer, int columna, const char* texto, int ancho)
{
    for (int i = 0; i < ancho && texto[i]; ++i)
        buffer[columna + i] = texto[i];
}

const char* AbrevEntidad(const TEntidad* e, int capacidad, int id)
{
    // Refuses both VACIO and INDETERMINADO, which lets the caller fall through to its next
    // candidate.
    if (!e || id < 0 || id >= capacidad || id >= INDETERMINADO) return nullptr;
    return e[id].ABREV;
}

} // namespace

int AnillosEquivalentes(TEscuela& esc, int a, int b)
{
    if (a < 0 || b < 0) return 0;
    if (a == b) return 1;
    if (!SesionValida(a) || !SesionValida(b)) return 0;
    if (const int r = AnillosEquivalentesGuardado(esc, a, b); r >= 0) return r;
    int x = a;
    // The step limits end the walks even when the links never lead back to the starting session.
    for (int pasos = 0; pasos < MaxPasosAnillo; ++pasos) {
        const TSesion& sx = esc.Sesiones[x];
        bool pareja = false;
        int y = b;
        for (int p2 = 0; p2 < MaxPasosAnillo; ++p2) {
            const TSesion& sy = esc.Sesiones[y];
            if (sy.Linea == sx.Linea && sy.Duracion == sx.Duracion) {
                pareja = true;
                break;
            }
            y = sy.Siguiente;
            if (y == b || !SesionValida(y)) break;
        }
        if (!pareja) return 0;
        x = sx.Siguiente;
        if (x == a || !SesionValida(x)) break;
    }
    return 1;
}

// Relies on a ring filling consecutive indices, each member linking to a lower one and the lowest
// linking upwards. With links 6 to 5, 5 to 4 and 4 to 6, starting at 5 steps down to 4, stops
// there and returns 3.
int AnilloAnterior(TEscuela& esc, int n)
{
    if (n < 0) return n;
    if (n >= MaxSesiones) n = MaxSesiones - 1;
    while (n > 0 && esc.Sesiones[n].Siguiente < n)
        --n;
    return n - 1;
}

int AnilloSiguiente(TEscuela& esc, int n)
{
    if (n < 0) return n;
    while (n < MaxSesiones - 1 && esc.Sesiones[n].Siguiente == n - 1)
        ++n;
    return n + 1;
}

int CuentaSinColocar(TEscuela& esc, int desde)
{
    if (const int k = SinColocarDesde(esc, desde); k >= 0) return k; // kept during a run
    int n = 0;
    for (int i = desde < 0 ? 0 : desde; i <= esc.UltimaSesion && i < MaxSesiones; ++i)
        if (LineaReal(esc.Sesiones[i]) && esc.Sesiones[i].Posicion == -1) ++n;
    return n;
}

char* DescribeSesion(TEscuela& esc, const TSesion* s, char* buffer)
{
    buffer[0] = 0;
    if (!s || s->Linea == VACIO) return buffer;
    std::memset(buffer, ' ', 40);
    // Column 31 ends the text, so the fields below must stay within columns 0 to 30.
    for (int i = 31; i <= 35; ++i)
        buffer[i] = 0;

    if (s->IdNomAsig >= 0 && s->IdNomAsig < MaxNomAsig)
        EscribeEn(buffer, 0, esc.NomAsig[s->IdNomAsig].ABREV, 4);

    // The first usable id wins: the R field, then the line's own, then for teachers and rooms the
    // chosen one.
    const char* g = AbrevEntidad(esc.Grupos, MaxGrupos, s->IdGrupoR);
    if (!g) g = AbrevEntidad(esc.Grupos, MaxGrupos, s->IdGrupo);
    if (g) EscribeEn(buffer, 5, g, 4);

    const char* p = AbrevEntidad(esc.Profes, MaxProfes, s->IdProfR);
    if (!p) p = AbrevEntidad(esc.Profes, MaxProfes, s->IdProf);
    if (!p) p = AbrevEntidad(esc.Profes, MaxProfes, s->IdProfElegido);
    if (p) EscribeEn(buffer, 10, p, 4);

    const char* a = AbrevEntidad(esc.Aulas, MaxAulas, s->IdAulaR);
    if (!a) a = AbrevEntidad(esc.Aulas, MaxAulas, s->IdAula);
    if (!a) a = AbrevEntidad(esc.Aulas, MaxAulas, s->IdAulaElegida);
    if (a) EscribeEn(buffer, 15, a, 4);

    const int u = Paso(esc);
    // A duration of one step or less is replaced by the pieces from this one to the last. Piece 1
    // of 3 gives (3 - 1) * u, printed as 2.0.
    const int longitud = s->Duracion > u ? s->Duracion : (s->NumPiezas - s->Pieza) * u;
    if (longitud > 0) {
        char num[32];
        std::snprintf(num, sizeof num, "%1.1f", static_cast<double>(longitud) / u);
        EscribeEn(buffer, 20, num, 5);
    }
    if (s->TIPO) buffer[25] = s->TIPO;
    const int con = s->NCONFLEX != VACIO ? s->NCONFLEX : s->NCON;
    if (con != VACIO) {
        char num[16];
        std::snprintf(num, sizeof num, "%d", static_cast<int>(con));
        EscribeEn(buffer, 28, num, 3);
    }
    return buffer;
}

} // namespace modelo
