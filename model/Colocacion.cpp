#include "model/Colocacion.h"

#include "model/Anillos.h"
#include "model/Combinaciones.h"
#include "model/Estado.h"

#include <algorithm>
#include <vector>

namespace {

int CeldasPorDia()
{
    return 2 * std::clamp(NumHoras, 0, tv::MaxHoras);
}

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

int32_t* GridGrupo(const TSesion& m)
{
    if (int32_t* g = GridUsable(Grupos, MaxGrupos, m.IdGrupoR)) return g;
    return GridUsable(Grupos, MaxGrupos, m.IdGrupo);
}

int32_t* GridProf(const TSesion& m)
{
    if (int32_t* g = GridUsable(Profes, MaxProfes, m.IdProfR)) return g;
    if (int32_t* g = GridUsable(Profes, MaxProfes, m.IdProf)) return g;
    return GridUsable(Profes, MaxProfes, m.IdProfElegido);
}

int32_t* GridAula(const TSesion& m)
{
    if (int32_t* g = GridUsable(Aulas, MaxAulas, m.IdAulaR)) return g;
    if (int32_t* g = GridUsable(Aulas, MaxAulas, m.IdAula)) return g;
    return GridUsable(Aulas, MaxAulas, m.IdAulaElegida);
}

// MismoAnillo(i, v) for every cell value v of one removal, with the ring walked once.
class MiembrosAnillo
{
  public:
    explicit MiembrosAnillo(int i) : i_(i)
    {
        if (!IndiceValido(i, MaxSesiones) || Sesiones[i].Siguiente == i) return;
        miembros_ = SesionesDelAnillo(i);
        std::sort(miembros_.begin(), miembros_.end());
    }
    bool Contiene(int v) const
    {
        if (v < 0) return false;
        if (v == i_) return true;
        if (!IndiceValido(v, MaxSesiones) || Sesiones[v].Siguiente == v) return false;
        return std::binary_search(miembros_.begin(), miembros_.end(), v);
    }

  private:
    int i_;
    std::vector<int> miembros_;
};

void Limpia(int32_t* grid, const MiembrosAnillo& anillo, int valor, int celdas)
{
    if (!grid) return;
    for (int c = 0; c < celdas; ++c)
        if (grid[c] >= 0 && anillo.Contiene(grid[c])) grid[c] = valor;
}

} // namespace

void ColocaAnillo(int sesion, int celda)
{
    if (Sesiones && IndiceValido(sesion, MaxSesiones)) {
        const int cabeza = BuscaCabezaAnillo(sesion);
        for (int i : SesionesDelAnillo(cabeza)) {
            TSesion& m = Sesiones[i];
            if (!LineaReal(m)) continue;
            if (!ColocaMiembro(&m, i, celda, i == cabeza)) break;
        }
    }
    SolucionModificada = 1;
}

int ColocaMiembro(TSesion* m, int indice, int celda, bool cabeza)
{
    if (!m || indice < 0 || indice > UltimaSesion || indice >= MaxSesiones) return 0;
    const int dia = CeldasPorDia();
    if (dia <= 0 || celda < 0) return 0;
    const int d = Paso() * (m->Desplazamiento + m->Pieza);
    m->Posicion = celda + d;
    int32_t* grids[3] = {GridGrupo(*m), GridProf(*m), GridAula(*m)};
    for (int j = celda; j < celda + m->Duracion; ++j) {
        const int c = j + d;
        if (c / dia > celda / dia || c < 0 || c >= MaxCeldasSemana) continue;
        for (int k = 0; k < 3; ++k) {
            int32_t* g = grids[k];
            if (!g) continue;
            const int32_t v = g[c];
            const bool libre = (k == 0 ? v == -1 : v < 0) || (v >= 0 && MismoAnillo(indice, v));
            if (libre) {
                g[c] = indice;
            } else if (cabeza) {
                QuitaAnillo(indice);
                return 0;
            }
        }
    }
    return 1;
}

int QuitaAnillo(int sesion)
{
    int r = -1;
    if (Sesiones && IndiceValido(sesion, MaxSesiones))
        for (int i : SesionesDelAnillo(sesion))
            if (LineaReal(Sesiones[i])) r = QuitaMiembro(&Sesiones[i], i, r);
    SolucionModificada = 1;
    return r;
}

int QuitaMiembro(TSesion* m, int indice, int anterior)
{
    if (!m) return anterior;
    if (anterior == -1) anterior = m->Posicion;
    m->Posicion = -1;
    const MiembrosAnillo anillo(indice);
    const int celdas = std::min(std::clamp(NumDias, 0, tv::MaxDias) * CeldasPorDia(), MaxCeldasSemana);
    if (IndiceValido(m->IdGrupoR, MaxGrupos))
        Limpia(GridReferencia(Grupos, MaxGrupos, m->IdGrupoR), anillo, -1, celdas);
    else
        Limpia(GridReferencia(Grupos, MaxGrupos, m->IdGrupo), anillo, -1, celdas);
    Limpia(GridReferencia(Profes, MaxProfes, m->IdProfR), anillo, -2, celdas);
    if (IndiceValido(m->IdProf, MaxProfes))
        Limpia(GridReferencia(Profes, MaxProfes, m->IdProf), anillo, -2, celdas);
    else
        Limpia(GridReferencia(Profes, MaxProfes, m->IdProfElegido), anillo, -2, celdas);
    Limpia(GridReferencia(Aulas, MaxAulas, m->IdAulaR), anillo, -2, celdas);
    if (IndiceValido(m->IdAula, MaxAulas))
        Limpia(GridReferencia(Aulas, MaxAulas, m->IdAula), anillo, -2, celdas);
    else
        Limpia(GridReferencia(Aulas, MaxAulas, m->IdAulaElegida), anillo, -2, celdas);
    return anterior;
}

void AplicaCombinacion(int n)
{
    if (!IndiceValido(n, NumRegistrosCombinacion)) return;
    const TCombinacion& c = Combinaciones[n];
    const int num = std::clamp(static_cast<int>(c.NumMovimientos), 0, MaxMovimientos);
    for (int k = num - 1; k >= 0; --k)
        if (c.Movimientos[k].Sesion >= 0 && c.Movimientos[k].Origen >= 0)
            QuitaAnillo(c.Movimientos[k].Sesion);
    for (int k = num - 1; k >= 0; --k)
        if (c.Movimientos[k].Sesion >= 0 && c.Movimientos[k].Destino >= 0)
            ColocaAnillo(c.Movimientos[k].Sesion, c.Movimientos[k].Destino);
}
