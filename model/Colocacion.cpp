#include "model/Colocacion.h"

#include "model/Anillos.h"
#include "model/CachesBusqueda.h"
#include "model/Combinaciones.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Horas.h"

#include <algorithm>
#include <vector>

namespace modelo {

namespace {

// The grid of reference `id` when it names a record in use.
int32_t* GridUsable(TEntidad* e, int capacidad, int id)
{
    if (!e || !IndiceValido(id, capacidad) || e[id].Id >= VACIO) return nullptr;
    return e[id].Ocupacion;
}

// The grid of reference `id` when it is below the sentinels (removal does not
// ask whether the record is in use, so stale cells are cleared too).
int32_t* GridReferencia(TEntidad* e, int capacidad, int id)
{
    if (!e || !IndiceValido(id, capacidad)) return nullptr;
    return e[id].Ocupacion;
}

int32_t* GridGrupo(TEscuela& esc, const TSesion& m)
{
    if (int32_t* g = GridUsable(esc.Grupos, MaxGrupos, m.IdGrupoR)) return g;
    return GridUsable(esc.Grupos, MaxGrupos, m.IdGrupo);
}

int32_t* GridProf(TEscuela& esc, const TSesion& m)
{
    if (int32_t* g = GridUsable(esc.Profes, MaxProfes, m.IdProfR)) return g;
    if (int32_t* g = GridUsable(esc.Profes, MaxProfes, m.IdProf)) return g;
    return GridUsable(esc.Profes, MaxProfes, m.IdProfElegido);
}

int32_t* GridAula(TEscuela& esc, const TSesion& m)
{
    if (int32_t* g = GridUsable(esc.Aulas, MaxAulas, m.IdAulaR)) return g;
    if (int32_t* g = GridUsable(esc.Aulas, MaxAulas, m.IdAula)) return g;
    return GridUsable(esc.Aulas, MaxAulas, m.IdAulaElegida);
}

// MismoAnillo(i, v) for every cell value v of one removal, with the ring walked
// once (or its kept facts read).
class MiembrosAnillo
{
  public:
    explicit MiembrosAnillo(TEscuela& esc, int i) : i_(i)
    {
        if (!IndiceValido(i, MaxSesiones) || esc.Sesiones[i].Siguiente == i) return;
        ficha_ = FichaDeAnillo(esc, i);
        if (ficha_) return;
        miembros_ = SesionesDelAnillo(esc, i);
        std::sort(miembros_.begin(), miembros_.end());
    }
    bool Contiene(TEscuela& esc, int v) const
    {
        if (v < 0) return false;
        if (v == i_) return true;
        if (!IndiceValido(v, MaxSesiones) || esc.Sesiones[v].Siguiente == v) return false;
        if (ficha_) {
            const FichaAnillo* f = FichaDeAnillo(esc, v);
            return f && f->id == ficha_->id;
        }
        return std::binary_search(miembros_.begin(), miembros_.end(), v);
    }
    // The ring's facts when it is kept and consecutive (then Contiene(v) is
    // FichaAnillo::Abarca(v)).
    const FichaAnillo* Consecutivo() const { return ficha_ && ficha_->consecutivo ? ficha_ : nullptr; }

  private:
    int i_;
    const FichaAnillo* ficha_ = nullptr;
    std::vector<int> miembros_;
};

// What the search leaves behind between two LimpiaMarcasBusqueda: the
// sessions it gave the in-tree mark and the room cells it freed (-2). Kept
// only while a run keeps facts and only after a full cleaning in the same
// epoch; each session and each cell is noted once per cleaning.
struct Rastro
{
    uint32_t epoca = 0;  // the epoch of the last full cleaning; 0 none
    uint32_t vuelta = 1; // the cleaning the notes below belong to
    std::vector<int32_t> marcadas;
    std::vector<uint32_t> marcadaEn; // per session: the cleaning it was noted in
    std::vector<int32_t> celdasAula; // room * MaxCeldasSemana + cell
    std::vector<uint32_t> celdaEn;
};

Rastro& R(TEscuela& esc);

bool RastroVigente(TEscuela& esc)
{
    return CachesBusquedaActivas(esc) && R(esc).epoca == esc.EpocaCachesBusquedaActiva;
}

void AnotaCeldaAula(Rastro& r, int aula, int celda)
{
    const int k = aula * MaxCeldasSemana + celda;
    // Rooms beyond the ones in use are never cleaned: nothing to note.
    if (static_cast<size_t>(k) >= r.celdaEn.size()) return;
    if (r.celdaEn[static_cast<size_t>(k)] == r.vuelta) return;
    r.celdaEn[static_cast<size_t>(k)] = r.vuelta;
    r.celdasAula.push_back(k);
}

// Cells of the grid holding a member of the ring take `valor`; a room's freed
// cells are noted for the next cleaning (aula >= 0).
void Limpia(TEscuela& esc, int32_t* grid, const MiembrosAnillo& anillo, int valor, int celdas, int aula = -1)
{
    if (!grid) return;
    const bool anota = aula >= 0 && valor == -2 && RastroVigente(esc);
    Rastro* r = anota ? &R(esc) : nullptr;
    if (const FichaAnillo* f = anillo.Consecutivo()) {
        if (!anota) {
            for (int c = 0; c < celdas; ++c)
                grid[c] = f->Abarca(grid[c]) ? valor : grid[c];
            return;
        }
        for (int c = 0; c < celdas; ++c)
            if (f->Abarca(grid[c])) {
                grid[c] = valor;
                AnotaCeldaAula(*r, aula, c);
            }
        return;
    }
    for (int c = 0; c < celdas; ++c)
        if (grid[c] >= 0 && anillo.Contiene(esc, grid[c])) {
            grid[c] = valor;
            if (anota) AnotaCeldaAula(*r, aula, c);
        }
}

int IndiceAula(int id)
{
    return IndiceValido(id, MaxAulas) ? id : -1;
}

// The grids a removal of a whole ring has already cleared. Clearing the
// ring's cells from a grid leaves none for a second pass, so the members
// that share a group, teacher or room clear its grid once.
struct GridsLimpios
{
    uint32_t vuelta = 0;
    uint32_t grupos[MaxGrupos] = {}, profes[MaxProfes] = {}, aulas[MaxAulas] = {};
};

} // namespace

// What the search's placement and removal keep for the school between two
// calls.
struct TTrabajoColocacion
{
    Rastro rastro;
    GridsLimpios limpios;
};

namespace {

Rastro& R(TEscuela& esc)
{
    return TrabajoDe(esc.TrabajoColocacion).rastro;
}

GridsLimpios& Limpios(TEscuela& esc)
{
    return TrabajoDe(esc.TrabajoColocacion).limpios;
}

// Clears the ring's member at `indice` from its grids; with a `vuelta` (the
// mark of this removal in `g`, 0 none) only from those not cleared yet in it.
int QuitaDeGrids(TEscuela& esc, TSesion* m, int indice, int anterior, GridsLimpios& g, uint32_t vuelta)
{
    if (!m) return anterior;
    if (anterior == -1) anterior = m->Posicion;
    const int32_t antes = m->Posicion;
    m->Posicion = -1;
    if (IndiceValido(indice, MaxSesiones)) NotaPosicion(esc, indice, *m, antes);
    const MiembrosAnillo anillo(esc, indice);
    const int celdas = std::min(DiasEnUso(esc) * CeldasDiaEnUso(esc), MaxCeldasSemana);
    // The grid of `id` in `e`, unless this removal cleared it already.
    auto grid = [&](TEntidad* e, int capacidad, uint32_t* marcas, int id) -> int32_t* {
        int32_t* r = GridReferencia(e, capacidad, id);
        if (!r || vuelta == 0) return r;
        if (marcas[id] == vuelta) return nullptr;
        marcas[id] = vuelta;
        return r;
    };
    if (IndiceValido(m->IdGrupoR, MaxGrupos))
        Limpia(esc, grid(esc.Grupos, MaxGrupos, g.grupos, m->IdGrupoR), anillo, -1, celdas);
    else
        Limpia(esc, grid(esc.Grupos, MaxGrupos, g.grupos, m->IdGrupo), anillo, -1, celdas);
    Limpia(esc, grid(esc.Profes, MaxProfes, g.profes, m->IdProfR), anillo, -2, celdas);
    if (IndiceValido(m->IdProf, MaxProfes))
        Limpia(esc, grid(esc.Profes, MaxProfes, g.profes, m->IdProf), anillo, -2, celdas);
    else
        Limpia(esc, grid(esc.Profes, MaxProfes, g.profes, m->IdProfElegido), anillo, -2, celdas);
    Limpia(esc, grid(esc.Aulas, MaxAulas, g.aulas, m->IdAulaR), anillo, -2, celdas, IndiceAula(m->IdAulaR));
    if (IndiceValido(m->IdAula, MaxAulas))
        Limpia(esc, grid(esc.Aulas, MaxAulas, g.aulas, m->IdAula), anillo, -2, celdas, IndiceAula(m->IdAula));
    else
        Limpia(esc, grid(esc.Aulas, MaxAulas, g.aulas, m->IdAulaElegida), anillo, -2, celdas,
               IndiceAula(m->IdAulaElegida));
    return anterior;
}

} // namespace

void ColocaAnillo(TEscuela& esc, int sesion, int celda)
{
    if (esc.Sesiones && IndiceValido(sesion, MaxSesiones)) {
        const int cabeza = BuscaCabezaAnillo(esc, sesion);
        // Placing changes no link: the ring can be walked as it is written.
        RecorreAnillo(esc, cabeza, [&](int i, TSesion& m) {
            if (!LineaReal(m)) return true;
            return ColocaMiembro(esc, &m, i, celda, i == cabeza) != 0;
        });
    }
    esc.SolucionModificada = 1;
}

bool AnilloCabe(TEscuela& esc, int sesion, int celda)
{
    if (!esc.Sesiones || !IndiceValido(sesion, MaxSesiones) || celda < 0) return false;
    const int dia = CeldasDiaEnUso(esc);
    const int semana = std::min(DiasEnUso(esc) * dia, MaxCeldasSemana);
    if (dia <= 0 || celda >= semana) return false;
    bool cabe = true;
    RecorreAnillo(esc, BuscaCabezaAnillo(esc, sesion), [&](int i, TSesion& m) {
        if (!LineaReal(m)) return true;
        const int desde = celda + Paso(esc) * (m.Desplazamiento + m.Pieza);
        const int32_t* grids[3] = {GridGrupo(esc, m), GridProf(esc, m), GridAula(esc, m)};
        for (int c = desde; c < desde + m.Duracion && cabe; ++c) {
            if (c < 0 || c >= semana || c / dia != celda / dia) {
                cabe = false;
                break;
            }
            for (int k = 0; k < 3 && cabe; ++k) {
                if (!grids[k]) continue;
                const int32_t v = grids[k][c];
                cabe = (k == 0 ? v == -1 : v < 0) || (v >= 0 && MismoAnillo(esc, i, v));
            }
        }
        return cabe;
    });
    return cabe;
}

int ColocaMiembro(TEscuela& esc, TSesion* m, int indice, int celda, bool cabeza)
{
    if (!m || indice < 0 || indice > esc.UltimaSesion || indice >= MaxSesiones) return 0;
    const int dia = CeldasDiaEnUso(esc);
    if (dia <= 0 || celda < 0) return 0;
    const int d = Paso(esc) * (m->Desplazamiento + m->Pieza);
    const int32_t antes = m->Posicion;
    m->Posicion = celda + d;
    NotaPosicion(esc, indice, *m, antes);
    int32_t* grids[3] = {GridGrupo(esc, *m), GridProf(esc, *m), GridAula(esc, *m)};
    for (int j = celda; j < celda + m->Duracion; ++j) {
        const int c = j + d;
        if (c / dia > celda / dia || c < 0 || c >= MaxCeldasSemana) continue;
        for (int k = 0; k < 3; ++k) {
            int32_t* g = grids[k];
            if (!g) continue;
            const int32_t v = g[c];
            const bool libre = (k == 0 ? v == -1 : v < 0) || (v >= 0 && MismoAnillo(esc, indice, v));
            if (libre) {
                g[c] = indice;
            } else if (cabeza) {
                QuitaAnillo(esc, indice);
                return 0;
            }
        }
    }
    return 1;
}

int QuitaAnillo(TEscuela& esc, int sesion)
{
    int r = -1;
    if (esc.Sesiones && IndiceValido(sesion, MaxSesiones)) {
        GridsLimpios& g = Limpios(esc);
        if (++g.vuelta == 0) { // the marks wrapped: none of them may pass for this removal's
            g = GridsLimpios{};
            g.vuelta = 1;
        }
        RecorreAnillo(esc, sesion, [&](int i, TSesion& m) {
            if (LineaReal(m)) r = QuitaDeGrids(esc, &m, i, r, g, g.vuelta);
        });
    }
    esc.SolucionModificada = 1;
    return r;
}

void AplicaCombinacion(TEscuela& esc, int n)
{
    if (!IndiceValido(n, NumRegistrosCombinacion)) return;
    const TCombinacion& c = esc.Combinaciones[n];
    const int num = std::clamp(static_cast<int>(c.NumMovimientos), 0, MaxMovimientos);
    for (int k = num - 1; k >= 0; --k)
        if (c.Movimientos[k].Sesion >= 0 && c.Movimientos[k].Origen >= 0)
            QuitaAnillo(esc, c.Movimientos[k].Sesion);
    for (int k = num - 1; k >= 0; --k)
        if (c.Movimientos[k].Sesion >= 0 && c.Movimientos[k].Destino >= 0)
            ColocaAnillo(esc, c.Movimientos[k].Sesion, c.Movimientos[k].Destino);
}

void MarcaAnilloEnArbol(TEscuela& esc, int sesion)
{
    const bool anota = RastroVigente(esc);
    Rastro& r = R(esc);
    RecorreAnillo(esc, sesion, [&](int i, TSesion& m) {
        if (!LineaReal(m)) return;
        m.Marcas |= MarcaBusqueda;
        MarcaSesionGuardada(esc, i, m.Marcas);
        if (!anota) return;
        const auto k = static_cast<size_t>(i);
        if (k >= r.marcadaEn.size()) r.marcadaEn.resize(k + 1 + Reserva, 0);
        if (r.marcadaEn[k] != r.vuelta) {
            r.marcadaEn[k] = r.vuelta;
            r.marcadas.push_back(i);
        }
    });
}

bool LimpiaRastroBusqueda(TEscuela& esc)
{
    if (!RastroVigente(esc)) return false;
    Rastro& r = R(esc);
    // What the full cleaning does, on what the search touched since.
    for (int i : r.marcadas)
        if (i <= esc.UltimaSesion) {
            esc.Sesiones[i].Marcas &= MarcaFija | MarcaMarcada;
            MarcaSesionGuardada(esc, i, esc.Sesiones[i].Marcas);
        }
    const int celdas = CeldasSemana(esc);
    for (int k : r.celdasAula) {
        const int a = k / MaxCeldasSemana, c = k % MaxCeldasSemana;
        if (a >= esc.NumAulas || esc.Aulas[a].Id == VACIO || !esc.Aulas[a].Ocupacion || c >= celdas) continue;
        int32_t& v = esc.Aulas[a].Ocupacion[c];
        if (v < 0) v = -1;
    }
    r.marcadas.clear();
    r.celdasAula.clear();
    ++r.vuelta;
    return true;
}

void DesmarcaAnilloEnArbol(TEscuela& esc, int sesion)
{
    RecorreAnillo(esc, sesion, [&](int i, TSesion& m) {
        if (!LineaReal(m)) return;
        m.Marcas &= MarcaFija | MarcaMarcada;
        MarcaSesionGuardada(esc, i, m.Marcas);
    });
}

void RastroBusquedaLimpio(TEscuela& esc)
{
    SincronizaMarcasGuardadas(esc);
    Rastro& r = R(esc);
    r.epoca = 0;
    if (!CachesBusquedaActivas(esc)) return;
    // As large as the school's sessions, not the capacity: a note of an
    // earlier cleaning never equals this one's number, so what a bigger
    // school left needs no clearing.
    const size_t sesiones =
        static_cast<size_t>(std::clamp(esc.UltimaSesion + 1 + Reserva, 0, MaxSesiones + Reserva));
    if (r.marcadaEn.size() < sesiones) {
        r.marcadaEn.resize(sesiones, 0);
        r.marcadas.reserve(sesiones);
    }
    const size_t celdas = static_cast<size_t>(std::clamp(esc.NumAulas, 0, MaxAulas)) * MaxCeldasSemana;
    if (r.celdaEn.size() < celdas) {
        r.celdaEn.resize(celdas, 0);
        r.celdasAula.reserve(celdas);
    }
    r.marcadas.clear();
    r.celdasAula.clear();
    ++r.vuelta;
    r.epoca = esc.EpocaCachesBusquedaActiva;
}

} // namespace modelo
