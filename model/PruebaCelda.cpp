#include "model/PruebaCelda.h"

#include "model/Anillos.h"
#include "model/CachesBusqueda.h"
#include "model/Condiciones.h"
#include "model/Escuela.h"
#include "model/Incidencias.h"
#include "model/ParamGen.h"
#include "model/Reglas.h"
#include "model/RunGeneracion.h"
#include "model/Texto.h"

#include <algorithm>
#include <new>
#include <vector>

namespace modelo {

// During a run, the entries of the work arrays a cell test writes are noted,
// so the next test puts back only those instead of every room and teacher.
// Each array is put back in full the first time in an epoch.
struct TTrabajoPruebaCelda
{
    uint32_t epocaAulas = 0, epocaProfes = 0; // the epoch of the last full reset; 0 none
    std::vector<int32_t> aulas, profes;
};

namespace {

using Escritas = TTrabajoPruebaCelda;

Escritas& Esc(TEscuela& esc)
{
    return TrabajoDe(esc.TrabajoPruebaCelda);
}

bool Vigente(TEscuela& esc, uint32_t epoca)
{
    return CachesBusquedaActivas(esc) && epoca == esc.EpocaCachesBusquedaActiva;
}

void PonProfesorAula(TEscuela& esc, int aula, int32_t prof)
{
    esc.AulasBusqueda[aula].Profesor = prof;
    if (!CachesBusquedaActivas(esc)) return;
    Escritas& e = Esc(esc);
    if (e.epocaAulas == esc.EpocaCachesBusquedaActiva) e.aulas.push_back(aula);
}

void SumaAlumnosProfe(TEscuela& esc, int prof, int32_t alumnos)
{
    esc.ProfesBusqueda[prof] += alumnos;
    if (!CachesBusquedaActivas(esc)) return;
    Escritas& e = Esc(esc);
    if (e.epocaProfes == esc.EpocaCachesBusquedaActiva) e.profes.push_back(prof);
}

// Every room's teacher column back to 29999 (step 2 of PruebaCelda).
void LimpiaProfesorAulas(TEscuela& esc)
{
    Escritas& e = Esc(esc);
    if (Vigente(esc, e.epocaAulas)) {
        for (int r : e.aulas)
            if (r < esc.NumAulas && r < esc.NumAulasBusqueda) esc.AulasBusqueda[r].Profesor = VACIO;
    } else {
        for (int r = 0; r < esc.NumAulas && r < esc.NumAulasBusqueda; ++r)
            esc.AulasBusqueda[r].Profesor = VACIO;
        e.epocaAulas = CachesBusquedaActivas(esc) ? esc.EpocaCachesBusquedaActiva : 0;
    }
    e.aulas.clear();
}

// Every teacher's students back to 0 (step 4.2 of PruebaCelda, placing modes).
void LimpiaAlumnosProfes(TEscuela& esc)
{
    Escritas& e = Esc(esc);
    if (Vigente(esc, e.epocaProfes)) {
        for (int i : e.profes)
            if (i < esc.NumProfes && i < esc.NumProfesBusqueda) esc.ProfesBusqueda[i] = 0;
    } else {
        for (int i = 0; i < esc.NumProfes && i < esc.NumProfesBusqueda; ++i)
            esc.ProfesBusqueda[i] = 0;
        e.epocaProfes = CachesBusquedaActivas(esc) ? esc.EpocaCachesBusquedaActiva : 0;
    }
    e.profes.clear();
}

} // namespace

// ---- helpers ----
namespace {

int CeldasDelDia(TEscuela& esc)
{
    return 2 * esc.NumHoras;
}

bool Movible(const TSesion& s)
{
    return (s.Marcas & (MarcaFija | MarcaBusqueda)) == 0;
}

const int32_t* Grid(TEntidad* arr, int idx, int cap)
{
    if (!arr || idx >= INDETERMINADO || !IndiceValido(idx, cap)) return nullptr;
    return arr[idx].Ocupacion;
}

int GrupoEfectivo(const TSesion* m)
{
    return m->IdGrupoR < INDETERMINADO ? m->IdGrupoR : m->IdGrupo;
}

int ProfEfectivo(const TSesion* m)
{
    if (m->IdProfR < INDETERMINADO) return m->IdProfR;
    if (m->IdProf < INDETERMINADO) return m->IdProf;
    if (m->IdProf == INDETERMINADO) return m->IdProfElegido;
    return VACIO;
}

int AulaEfectiva(const TSesion* m)
{
    if (m->IdAulaR < INDETERMINADO) return m->IdAulaR;
    if (m->IdAula < INDETERMINADO) return m->IdAula;
    if (m->IdAula == INDETERMINADO) return m->IdAulaElegida;
    return VACIO;
}

// Index of a session record inside the array.
int IndiceDe(TEscuela& esc, const TSesion* m)
{
    return static_cast<int>(m - esc.Sesiones);
}

bool AsegurArrays(TEscuela& esc)
{
    if (esc.AulasBusqueda && esc.ProfesBusqueda && esc.NumAulasBusqueda >= esc.NumAulas + Reserva &&
        esc.NumProfesBusqueda >= esc.NumProfes)
        return true;
    return ReservaArraysBusqueda(esc, esc.NumAulas, esc.NumProfes) != 0;
}

// Blocks of a day from the cuts in use; false when the cuts in use are not
// the first ones (then no block test applies).
struct Cortes
{
    int w[6];
    int n = 0;
    bool validos = true;
    Cortes(TEscuela& esc)
    {
        const int c[6] = {esc.Corte1, esc.Corte2, esc.Corte3, esc.Corte4, esc.Corte5, esc.Corte6};
        bool hueco = false;
        for (int i = 0; i < 6; ++i) {
            w[i] = c[i] * 2;
            if (c[i] != 0) {
                if (hueco) validos = false;
                ++n;
            } else {
                hueco = true;
            }
        }
    }
    int MaxBloque(TEscuela& esc) const
    {
        if (!validos) return 0;
        int ant = 0, mx = 0;
        for (int i = 0; i < n; ++i) {
            mx = std::max(mx, w[i] - ant);
            ant = w[i];
        }
        return std::max(mx, CeldasDelDia(esc) - ant);
    }
    // Block [ini, fin) holding cell `pos` of a day.
    void Bloque(TEscuela& esc, int pos, int& ini, int& fin) const
    {
        ini = 0;
        fin = CeldasDelDia(esc);
        for (int i = 0; i < n; ++i) {
            if (w[i] <= pos)
                ini = w[i];
            else {
                fin = w[i];
                break;
            }
        }
    }
};

int EligeAula(TEscuela& esc, TSesion* m, int inicio, int len, int8_t f)
{
    for (int r = 0; r < esc.NumAulas && r < esc.NumAulasBusqueda; ++r) {
        esc.AulasBusqueda[r].Holgura = AulaSinPuntuar;
        esc.AulasBusqueda[r].CeldasOcupadas = AulaSinPuntuar;
    }
    PuntuaAulas(esc, m);
    const TLineaAsig* linea = ObtenLineaAsig(esc, m->Linea);
    if (!linea) return 0;
    const int yo = IndiceDe(esc, m);
    for (int r = 0; r < esc.NumAulas && r < MaxAulas; ++r) {
        const TEntidad& aula = esc.Aulas[r];
        if (aula.Id == VACIO || !aula.Ocupacion) continue;
        if (!CoincidePatron(linea->AULA, aula.ABREV, false)) continue;
        bool fija = false;
        RecorreAnillo(esc, yo, [&](int, const TSesion& q) {
            if (q.IdAula == r) fija = true;
            return !fija;
        });
        if (fija) continue;
        bool libre = true;
        for (int x = inicio; x < inicio + len && libre; ++x) {
            if (x < 0 || x >= MaxCeldasSemana || aula.Ocupacion[x] != -1)
                libre = false;
            else if (aula.Cuadro[x] > (f != 0 ? 'o' : 'p'))
                libre = false;
        }
        if (!libre || esc.AulasBusqueda[r].Profesor != VACIO) continue;
        const int32_t maxAlum = aula.MAXHDIA;
        if (maxAlum == 0 || m->IdProf >= INDETERMINADO || !IndiceValido(m->IdProf, esc.NumProfesBusqueda))
            esc.AulasBusqueda[r].Holgura = VACIO;
        else
            esc.AulasBusqueda[r].Holgura = maxAlum - esc.ProfesBusqueda[m->IdProf];
    }
    int mejor = -1, mejorH = VACIO, mejorO = AulaSinPuntuar;
    for (int r = 0; r < esc.NumAulas && r < MaxAulas; ++r) {
        if (esc.Aulas[r].Id == VACIO) continue;
        const TAulaBusqueda& ab = esc.AulasBusqueda[r];
        if (ab.Holgura < 0 || ab.Holgura > VACIO) continue;
        if (ab.Holgura <= mejorH && ab.CeldasOcupadas <= mejorO) {
            mejor = r;
            mejorH = ab.Holgura;
            mejorO = ab.CeldasOcupadas;
        }
    }
    if (mejor < 0) return 0;
    int t = m->IdProf;
    if (m->IdProf == INDETERMINADO && m->IdProfElegido < INDETERMINADO) t = m->IdProfElegido;
    PonProfesorAula(esc, mejor, t);
    RecorreAnillo(esc, yo, [&](int, TSesion& q) {
        if (MiembroReal(&q) && (q.IdProf == t || q.IdProfElegido == t)) q.IdAulaElegida = mejor;
        return true;
    });
    return 1;
}

} // namespace

int InicioMiembro(TEscuela& esc, const TSesion* m, int celdaAnillo)
{
    return celdaAnillo + (m->Desplazamiento + m->Pieza) * Paso(esc);
}

int LongitudMiembro(TEscuela& esc, const TSesion* m)
{
    const int u = Paso(esc);
    return m->Duracion > u ? m->Duracion : (m->NumPiezas - m->Pieza) * u;
}

int AnadeDesplazado(TEscuela& esc, int* lista, int s)
{
    if (!lista || !IndiceValido(s, MaxSesiones)) return 0;
    const int guardada = CabezaAnilloGuardada(esc, s);
    const int h = guardada >= 0 ? guardada : BuscaCabezaAnillo(esc, s);
    bool ya = false;
    if (const FichaAnillo* f = FichaDeAnillo(esc, h)) {
        // A listed head is a member of this ring when its ring is this one.
        for (int i = 0; i < MaxDesplazadosUtiles && !ya; ++i) {
            if (f->consecutivo) {
                ya = f->Abarca(lista[i]);
            } else {
                const FichaAnillo* fi = lista[i] >= 0 ? FichaDeAnillo(esc, lista[i]) : nullptr;
                ya = fi && fi->id == f->id;
            }
        }
    } else {
        RecorreAnillo(esc, h, [&](int k, const TSesion&) {
            for (int i = 0; i < MaxDesplazadosUtiles; ++i)
                if (lista[i] == k) ya = true;
            return !ya;
        });
    }
    if (ya) return 0;
    for (int i = 0; i < MaxDesplazados; ++i)
        if (lista[i] == -1) {
            lista[i] = h;
            return 1;
        }
    return 0;
}

int PuntuaAulas(TEscuela& esc, TSesion* m)
{
    if (!m || m->IdAula != INDETERMINADO) return 0;
    int n = 0;
    const int32_t* ses = SesionesDeLinea(esc, m->Linea, n);
    for (int i = 0; i < n; ++i) {
        const TSesion& s = esc.Sesiones[ses[i]];
        if (s.Posicion >= 0 && s.IdAulaElegida < INDETERMINADO) {
            if (IndiceValido(s.IdAulaElegida, esc.NumAulasBusqueda))
                esc.AulasBusqueda[s.IdAulaElegida].CeldasOcupadas = 0;
            return 1;
        }
    }
    const TLineaAsig* linea = ObtenLineaAsig(esc, m->Linea);
    if (!linea) return 1;
    const int celdas = esc.NumDias * CeldasDelDia(esc);
    for (int r = 0; r < esc.NumAulas && r < MaxAulas && r < esc.NumAulasBusqueda; ++r) {
        const TEntidad& aula = esc.Aulas[r];
        if (aula.Id == VACIO || !aula.Ocupacion) continue;
        if (!CoincidePatron(linea->AULA, aula.ABREV, false)) continue;
        int ocupadas = 0;
        for (int x = 0; x < celdas && x < MaxCeldasSemana; ++x)
            if (aula.Ocupacion[x] >= 0) ++ocupadas;
        esc.AulasBusqueda[r].CeldasOcupadas = ocupadas;
    }
    return 1;
}

namespace {

// The length of a list of displaced rings filled from its start and -1 after,
// else -1.
int LargoLista(const int* lista)
{
    int n = 0;
    while (n < MaxDesplazados && lista[n] != -1)
        ++n;
    for (int i = n; i < MaxDesplazados; ++i)
        if (lista[i] != -1) return -1;
    return n;
}

// The cells of `n` holding a session: the count of the daily maximum cannot
// exceed it, so when it leaves room the sessions need no look.
int CeldasOcupadas(const int32_t* celdas, int n)
{
    int ocupadas = 0;
    for (int k = 0; k < n; ++k)
        ocupadas += celdas[k] >= 0 ? 1 : 0;
    return ocupadas;
}

// Same shape at the same piece: moving it would change nothing. The cell
// `ini` of the member's own grid (the one it names without a reference) and
// of its group, teacher and room grids.
bool MismaFormaEnCelda(TEscuela& esc, const TSesion* m, int ini, const int32_t* G, const int32_t* T,
                       const int32_t* R)
{
    const int32_t* base = nullptr;
    if (m->IdGrupo < INDETERMINADO && m->IdGrupoR >= INDETERMINADO)
        base = Grid(esc.Grupos, m->IdGrupo, MaxGrupos);
    else if (m->IdProf < INDETERMINADO && m->IdProfR >= INDETERMINADO)
        base = Grid(esc.Profes, m->IdProf, MaxProfes);
    else if (m->IdAula < INDETERMINADO && m->IdAulaR >= INDETERMINADO)
        base = Grid(esc.Aulas, m->IdAula, MaxAulas);
    if (!base) return false;
    // The kept facts answer for two rings that are cycles: the walk from a
    // member's Siguiente is its own ring.
    const FichaAnillo* fm = FichaDeAnillo(esc, IndiceDe(esc, m));
    auto misma = [&](const int32_t* g) {
        const int s = g[ini];
        if (s < 0 || !IndiceValido(s, MaxSesiones)) return false;
        if (fm)
            if (const FichaAnillo* fs = FichaDeAnillo(esc, s))
                return FichaDeSesion(esc, s).pieza == m->Pieza && FormaContenida(esc, *fm, *fs) == 1;
        return esc.Sesiones[s].Pieza == m->Pieza &&
               AnillosEquivalentes(esc, m->Siguiente, esc.Sesiones[s].Siguiente) == 1;
    };
    if (misma(base)) return true;
    // The base is one of these grids: it needs no second look.
    for (const int32_t* g : {G, T, R})
        if (g && g != base && g[ini] >= 0 && misma(g)) return true;
    return false;
}

// The member's cells [ini, ini + len) leave the day of the ring's head cell
// (`diaCabeza`) or the week, or cross a cut of the day it fits in.
bool FueraDelDia(TEscuela& esc, int ini, int len, int diaCabeza, const Cortes& cortes)
{
    const int cd = CeldasDelDia(esc);
    const int pos = ini % cd;
    if (pos + len > cd || ini / cd > diaCabeza || ini < 0) return true;
    if (diaCabeza >= esc.NumDias || ini + len > MaxCeldasSemana) return true;
    if (len <= cortes.MaxBloque(esc))
        for (int i = 0; i < cortes.n; ++i)
            if (pos < cortes.w[i] && cortes.w[i] < pos + len) return true;
    return false;
}

// A change of building only at the cuts of the day: the sessions of the
// member's teacher in another building within the block of cell `pos` (of
// the day from cell `base`) are displaced. OcupaFijada when one may not
// leave, else 0.
int DesplazaOtroEdificio(TEscuela& esc, const TSesion* m, int pos, int base, const Cortes& cortes, int* lista,
                         int& enLista)
{
    if (!esc.ParamGen.EdificioEnCortes || m->IdProf >= INDETERMINADO || m->IdProfR < INDETERMINADO ||
        !cortes.validos || !IndiceValido(m->IdProf, MaxProfes) || !esc.Profes[m->IdProf].Ocupacion)
        return 0;
    const TLineaAsig* linea = ObtenLineaAsig(esc, m->Linea);
    if (!linea || linea->EDIFICIO == 0) return 0;
    const int32_t* P = esc.Profes[m->IdProf].Ocupacion;
    int bi, bf;
    cortes.Bloque(esc, pos, bi, bf);
    for (int k = bi; k < bf; ++k) {
        const int s = P[base + k];
        if (s < 0 || !IndiceValido(s, MaxSesiones)) continue;
        const TSesion& ss = esc.Sesiones[s];
        if (ss.IdProf != m->IdProf || ss.EDIFICIO == 0 || ss.EDIFICIO == linea->EDIFICIO) continue;
        const int sig = ss.Siguiente;
        if (IndiceValido(sig, MaxSesiones) && !Movible(esc.Sesiones[sig])) return OcupaFijada;
        if (AnadeDesplazado(esc, lista, s) == 1 && enLista >= 0) ++enLista;
    }
    return 0;
}

// The same subject for the same group once a day: the ring of the day (from
// cell `base` of the group's grid G) with such a member is displaced. The
// first ring of the day with such a member settles it: when both are of type
// 'G' they may share the day, and no later ring of that day is looked at.
// OcupaFijada when it may not leave, else 0.
int DesplazaMismaAsignatura(TEscuela& esc, const TSesion* m, const int32_t* G, int base, int* lista,
                            int& enLista)
{
    const int cd = CeldasDelDia(esc);
    int encontrada = -1;
    int ultimo = -1;
    for (int k = 0; k < cd && encontrada < 0; ++k) {
        const int s = G[base + k];
        if (s < 0 || s == ultimo || !IndiceValido(s, MaxSesiones)) continue;
        ultimo = s;
        if (const FichaAnillo* f = FichaDeAnillo(esc, s);
            f && !AnilloPuedeTener(esc, *f, m->IdNomAsig, m->IdGrupo))
            continue;
        RecorreAnillo(esc, s, [&](int q, const TSesion& r) {
            if (MiembroReal(&r) && r.IdNomAsig == m->IdNomAsig && r.IdGrupo == m->IdGrupo) encontrada = q;
            return encontrada < 0;
        });
    }
    if (encontrada >= 0 && m->TIPO == 'G' && esc.Sesiones[encontrada].TIPO == 'G') encontrada = -1;
    if (encontrada < 0) return 0;
    if (!Movible(esc.Sesiones[encontrada])) return OcupaFijada;
    if (AnadeDesplazado(esc, lista, encontrada) == 1 && enLista >= 0) ++enLista;
    return 0;
}

// The sessions standing in the member's cells [ini, ini + len) of its group,
// teacher and room grids are displaced; a member whose teacher or room is
// still to be chosen gets one here. OcupaFijada, OcupaSinProfesor or
// OcupaSinAula when the member cannot go there, else 0; `liberadas` gets the
// cells of its teacher the displaced sessions not of type 'G' leave free.
int DesplazaOcupantes(TEscuela& esc, TSesion* m, int ini, int len, int8_t f, const int32_t* G,
                      const int32_t* T, const int32_t* R, int* lista, int& enLista, int& liberadas)
{
    // A session met again right after it was looked at (its next cell, or the
    // same cell in the next grid) passed the same test; when its ring is then
    // among the first ten listed (or cannot be listed), AnadeDesplazado would
    // find it and change nothing: it is not looked at again.
    int vista = -1;
    // The session `v` standing in a cell the member needs: OcupaFijada when it
    // may not leave, else AnadeDesplazado's answer (1 listed, 0 not). Its
    // ring's kept facts are looked up once for both. enLista is -1 when the
    // list is not filled from its start (then AnadeDesplazado does all).
    auto desplaza = [&](int v, const FichaAnillo* fv) {
        if (fv ? !MovibleGuardada(esc, v) : !Movible(esc.Sesiones[v])) return OcupaFijada;
        int r = 0;
        if (fv && enLista >= 0 && fv->consecutivo) {
            // AnadeDesplazado with the ring's kept facts: v's head is listed
            // unless one of the first ten holds a member of the ring.
            bool ya = false;
            for (int i = 0; i < enLista && i < MaxDesplazadosUtiles && !ya; ++i)
                ya = fv->Abarca(lista[i]);
            if (!ya && enLista < MaxDesplazados) {
                lista[enLista++] = FichaDeSesion(esc, v).cabeza;
                r = 1;
            }
        } else {
            r = AnadeDesplazado(esc, lista, v);
            enLista = LargoLista(lista);
        }
        vista = r == 0 || lista[MaxDesplazadosUtiles] == -1 ? v : -1;
        return r;
    };
    for (int x = ini; x < ini + len; ++x) {
        const bool ultima = x == ini + len - 1;
        if (G && G[x] >= 0 && IndiceValido(G[x], MaxSesiones) && G[x] != vista) {
            if (desplaza(G[x], FichaDeAnillo(esc, G[x])) == OcupaFijada) return OcupaFijada;
        }
        if (T && T[x] >= 0 && IndiceValido(T[x], MaxSesiones)) {
            if (T[x] != vista) {
                const int v = T[x];
                const FichaAnillo* fv = FichaDeAnillo(esc, v);
                const int r = desplaza(v, fv);
                if (r == OcupaFijada) return OcupaFijada;
                if (r == 1) {
                    if (fv) {
                        const fichas_anillo::PorSesion& s = FichaDeSesion(esc, v);
                        if ((s.banderas & TipoG) == 0) liberadas += s.duracion;
                    } else {
                        const TSesion& s = esc.Sesiones[v];
                        if (s.TIPO != 'G') liberadas += s.Duracion;
                    }
                }
            }
        } else if (!T && m->IdProf == INDETERMINADO && m->IdProfElegido == VACIO && ultima) {
            char texto[64];
            DescribeSesion(esc, m, texto);
            AnotaIncidenciaProfesor(esc, m->Linea, texto);
            return OcupaSinProfesor;
        }
        if (R && R[x] >= 0 && IndiceValido(R[x], MaxSesiones)) {
            if (R[x] != vista && desplaza(R[x], FichaDeAnillo(esc, R[x])) == OcupaFijada) return OcupaFijada;
        } else if (!R && m->IdAula == INDETERMINADO && m->IdAulaElegida == VACIO && ultima) {
            if (!EligeAula(esc, m, ini, len, f)) return OcupaSinAula;
        }
    }
    return 0;
}

// The member's teacher would work more than its daily maximum on the day
// from cell `base`: its busy cells, plus the member's `len`, less the
// `liberadas` the displaced sessions leave. Cells of sessions of type 'G' do
// not count.
bool SuperaMaximoDiario(TEscuela& esc, const TSesion* m, int base, int len, int liberadas)
{
    const int cd = CeldasDelDia(esc);
    int prof = VACIO;
    if (m->IdProf < INDETERMINADO)
        prof = m->IdProf;
    else if (m->IdProfElegido < INDETERMINADO)
        prof = m->IdProfElegido;
    // Counting every busy cell first is enough when that leaves room.
    if (prof >= INDETERMINADO || !IndiceValido(prof, MaxProfes) || m->TIPO == 'G' ||
        !esc.Profes[prof].Ocupacion ||
        esc.Profes[prof].MAXHDIA * 2 >=
            CeldasOcupadas(esc.Profes[prof].Ocupacion + base, cd) + len - liberadas)
        return false;
    const int32_t* P = esc.Profes[prof].Ocupacion;
    int n = 0;
    int anterior = -1;
    bool cuentaAnterior = false;
    for (int k = 0; k < cd; ++k) {
        const int s = P[base + k];
        if (s < 0 || !IndiceValido(s, MaxSesiones)) continue;
        if (s != anterior) { // the cells of one session answer alike
            anterior = s;
            cuentaAnterior = FichaDeAnillo(esc, s) ? (FichaDeSesion(esc, s).banderas & TipoG) == 0
                                                   : esc.Sesiones[s].TIPO != 'G';
        }
        if (cuentaAnterior) ++n;
    }
    return esc.Profes[prof].MAXHDIA * 2 < n + len - liberadas;
}

// CompruebaOcupacion with the list's LargoLista already known (the cell test
// keeps it from one member to the next: it fills the list only through here,
// and a ring head is never -1) and the cuts of the day worked out once.
int Ocupacion(TEscuela& esc, TSesion* m, int a, int* lista, int8_t f, int enLista, const Cortes& cortes)
{
    const int cd = CeldasDelDia(esc);
    if (!m || cd <= 0 || a < 0) return OcupaFueraDia;
    const int diaCabeza = a / cd;
    const int ini = InicioMiembro(esc, m, a);
    const int len = LongitudMiembro(esc, m);
    const bool dentro = ini >= 0 && ini < MaxCeldasSemana;

    const int32_t* G = Grid(esc.Grupos, GrupoEfectivo(m), MaxGrupos);
    const int32_t* T = Grid(esc.Profes, ProfEfectivo(m), MaxProfes);
    const int32_t* R = Grid(esc.Aulas, AulaEfectiva(m), MaxAulas);

    if (m->TIPO != 'G' && dentro && MismaFormaEnCelda(esc, m, ini, G, T, R)) return OcupaMismaForma;
    if (FueraDelDia(esc, ini, len, diaCabeza, cortes)) return OcupaFueraDia;

    const int base = diaCabeza * cd;
    if (DesplazaOtroEdificio(esc, m, ini % cd, base, cortes, lista, enLista) == OcupaFijada)
        return OcupaFijada;
    if (m->TIPO != 'B' && G && DesplazaMismaAsignatura(esc, m, G, base, lista, enLista) == OcupaFijada)
        return OcupaFijada;
    int liberadas = 0;
    if (const int r = DesplazaOcupantes(esc, m, ini, len, f, G, T, R, lista, enLista, liberadas); r != 0)
        return r;
    if (SuperaMaximoDiario(esc, m, base, len, liberadas)) return OcupaMaximoDiario;

    if (enLista >= 0) return enLista;
    int n = 0;
    while (n < MaxDesplazados && lista[n] != -1)
        ++n;
    return n;
}

} // namespace

int CompruebaOcupacion(TEscuela& esc, TSesion* m, int a, int* lista, int8_t f)
{
    return Ocupacion(esc, m, a, lista, f, lista ? LargoLista(lista) : -1, Cortes(esc));
}

namespace {

int Prueba(TEscuela& esc, int a, int b, int8_t p, int8_t t, int8_t c, int8_t f, int* lista, bool libre)
{
    if (b < 0 || !lista || !IndiceValido(a, MaxSesiones)) return CeldaImposible;
    for (int i = 0; i < MaxDesplazados; ++i)
        lista[i] = -1;
    if (!AsegurArrays(esc)) return CeldaImposible;
    // The rooms' teachers and the teachers' students are read only when a
    // member of this ring chooses its room (EligeAula, within this test): a
    // ring known to have none needs them neither cleared nor filled.
    const FichaAnillo* ficha = FichaDeAnillo(esc, a);
    const bool indeterminadas = !ficha || ficha->aulaIndeterminada;
    if (indeterminadas) LimpiaProfesorAulas(esc);

    if (esc.ParamGen.Poniendo == 1 && indeterminadas) {
        RecorreAnillo(esc, a, [&](int, TSesion& m) {
            if (!MiembroReal(&m) || m.IdAula >= INDETERMINADO) return true;
            int prof = VACIO;
            if (m.IdProf < INDETERMINADO)
                prof = m.IdProf;
            else if (m.IdProfElegido < INDETERMINADO)
                prof = m.IdProfElegido;
            else
                return true;
            if (IndiceValido(m.IdAula, esc.NumAulasBusqueda)) PonProfesorAula(esc, m.IdAula, prof);
            RecorreAnillo(esc, a, [&](int, TSesion& q) {
                if (MiembroReal(&q) && q.IdAula == INDETERMINADO &&
                    ((m.IdProf < INDETERMINADO && q.IdProf == m.IdProf) ||
                     (m.IdProfElegido < INDETERMINADO && q.IdProfElegido == m.IdProfElegido)))
                    q.IdAulaElegida = m.IdAula;
                return true;
            });
            return true;
        });
        LimpiaAlumnosProfes(esc);
        RecorreAnillo(esc, a, [&](int, TSesion& m) {
            if (!MiembroReal(&m)) return true;
            int prof = m.IdProf < INDETERMINADO ? m.IdProf
                                                : (m.IdProfElegido < INDETERMINADO ? m.IdProfElegido : -1);
            if (prof >= 0 && IndiceValido(prof, esc.NumProfesBusqueda)) SumaAlumnosProfe(esc, prof, m.NALUM);
            return true;
        });
    }

    bool falla = false;
    // A condition at level 0 accepts every cell: its test is not called (it
    // reads and writes nothing).
    TRunGeneracion& run = RunEnCurso();
    const int8_t minimo = run.NivelMinimoSesiones;
    // The rings listed so far: the occupancy test alone fills the list.
    int enLista = 0;
    const Cortes cortes(esc);
    auto ocupacion = [&](TSesion& m) {
        ++run.PruebasMiembro;
        const int r = Ocupacion(esc, &m, b, lista, f, enLista, cortes);
        if (r < MaxDesplazados) enLista = r;
        return r;
    };
    // A caller that wants a free cell is answered at the first ring to move,
    // when the members left unseen could change nothing: none of them chooses
    // a room or meets a missing teacher (that writes to the sessions and the
    // incidents), and the failure's clearing of chosen rooms would clear none
    // (the other tests only read, or keep what the run does not change).
    int parar = libre ? -1 : 0; // -1 not known yet, 0 no, 1 yes
    auto puedeParar = [&]() {
        if (parar < 0) {
            parar = ficha && !ficha->aulaIndeterminada && !ficha->profIndeterminado ? 1 : 0;
            if (parar && esc.ParamGen.Avanzada == 0)
                RecorreAnillo(esc, a, [&](int, const TSesion& m) {
                    if (MiembroReal(&m) && m.IdAulaElegida != VACIO) parar = 0;
                    return parar == 1;
                });
        }
        return parar == 1;
    };
    bool parado = false;
    RecorreAnillo(esc, a, [&](int, TSesion& m) {
        if (!MiembroReal(&m)) return true;
        if ((t != 0 && EvaluaAlternancia(esc, &m, b, static_cast<uint8_t>(t)) < static_cast<uint8_t>(t)) ||
            ocupacion(m) >= MaxDesplazadosUtiles)
            falla = true;
        else if (enLista > 0 && parar != 0 && puedeParar())
            parado = true;
        else if ((p != 0 && CompruebaPonderacion(esc, &m, b, p) == 0) ||
                 (c != 0 && CompruebaContiguidad(esc, &m, b, c) == 0) ||
                 CompruebaPreferencias(esc, &m, b, f) == 0 ||
                 (minimo != 0 && CompruebaMinimoSesiones(esc, -1, &m, b, minimo) == 0))
            falla = true;
        return !falla && !parado;
    });
    if (parado) return enLista;
    if (falla) {
        if (esc.ParamGen.Avanzada == 0)
            RecorreAnillo(esc, a, [&](int, TSesion& m) {
                if (MiembroReal(&m)) m.IdAulaElegida = VACIO;
                return true;
            });
        return CeldaImposible;
    }
    return enLista;
}

} // namespace

int PruebaCelda(TEscuela& esc, int a, int b, int8_t p, int8_t t, int8_t c, int8_t f, int* lista)
{
    return Prueba(esc, a, b, p, t, c, f, lista, false);
}

int PruebaCeldaLibre(TEscuela& esc, int a, int b, int8_t p, int8_t t, int8_t c, int8_t f, int* lista)
{
    return Prueba(esc, a, b, p, t, c, f, lista, true);
}

} // namespace modelo
