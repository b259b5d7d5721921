/*
 * Maps between grid cells of the six views and the day, half-hour slot and entity they stand for.
 * CeldaDeVista goes from grid to timetable and ColumnaFilaDeVista goes back, so their formulas
 * must change together. In the all-entity views both rely on the row order that RellenaFilasVista
 * writes into the editor's state.
 */
#include "solution/VistaSoluc.h"

#include "model/Escuela.h"
#include "model/Modelo.h"
#include "model/ServiciosSolucion.h"
#include "model/TextoItem.h"

#include <algorithm>

using namespace modelo;

namespace solucion {

int FormatoDeVista(int vista)
{
    switch (vista) {
    case 1:
        return FormatoProfe;
    case 2:
        return FormatoGrupo;
    case 3:
        return FormatoAula;
    case 4:
        return FormatoProfes;
    case 5:
        return FormatoGrupos;
    case 6:
        return FormatoAulas;
    default:
        return -1;
    }
}

TTipoEntidades EntidadesDeVista(int vista)
{
    switch (vista) {
    case 1:
    case 4:
        return TTipoEntidades::Profes;
    case 2:
    case 5:
        return TTipoEntidades::Grupos;
    case 3:
    case 6:
        return TTipoEntidades::Aulas;
    default:
        return TTipoEntidades::Ninguna;
    }
}

bool CeldaDeVista(const TEstadoVista& e, int columna, int fila, TCeldaVista& celda)
{
    celda = {};
    if (!e.Formato || columna < 1 || fila < 1) return false;
    const int pv = std::max(1, e.PeriodosVista);
    int entidad;
    if (e.TodasEntidades()) {
        celda.Dia = (columna - 1) / pv;
        // With 6 periods shown from period 1, column 8 is day 1 and slot 2, the start of the
        // second period.
        celda.Hueco = 2 * ((columna - 1) % pv + e.Formato->HoraDesde - 1);
        entidad = e.FilasVista && fila <= e.NumFilasVista ? e.FilasVista[fila] : -1;
    } else {
        if (fila > pv) return false;
        celda.Dia = columna - 1;
        // With HoraDesde 2, row 3 is period 4, whose first slot is 6.
        celda.Hueco = 2 * (e.Formato->HoraDesde + fila - 2);
        entidad = e.Entidad;
    }
    celda.Entidad = entidad;
    return celda.Dia < Escuela().NumDias && celda.Hueco >= 0 && celda.Hueco < 2 * Escuela().NumHoras &&
           IndiceValido(entidad, NumEntidades(e.Entidades));
}

bool ColumnaFilaDeVista(const TEstadoVista& e, const TCeldaVista& celda, int& columna, int& fila)
{
    if (!e.Formato) return false;
    const int pv = std::max(1, e.PeriodosVista);
    // Halving the slot sends both halves of a period to the same cell: with HoraDesde 2, slots 6
    // and 7 both give 2, which is row 3.
    const int periodo = celda.Hueco / 2 - (e.Formato->HoraDesde - 1); // 0-based within the view
    if (periodo < 0 || periodo >= pv || celda.Dia < 0 || celda.Dia >= Escuela().NumDias) return false;
    if (e.TodasEntidades()) {
        columna = celda.Dia * pv + periodo + 1;
        fila = -1;
        for (int r = 1; e.FilasVista && r <= e.NumFilasVista; ++r)
            if (e.FilasVista[r] == celda.Entidad) {
                fila = r;
                break;
            }
        return fila > 0;
    }
    if (celda.Entidad != e.Entidad) return false;
    columna = celda.Dia + 1;
    fila = periodo + 1;
    return true;
}

void RellenaFilasVista(const std::vector<int>& ids, int capacidad)
{
    capacidad = std::clamp(capacidad, 0, MaxFilasVista);
    // Rows count from 1, so the array has one element more than MaxFilasVista and element 0 stays
    // -1.
    std::fill(EstadoEditor().FilasVista, EstadoEditor().FilasVista + MaxFilasVista + 1, -1);
    EstadoEditor().NumFilasVista = 0;
    for (int id : ids)
        if (id >= 0 && id < capacidad && EstadoEditor().NumFilasVista < capacidad)
            EstadoEditor().FilasVista[++EstadoEditor().NumFilasVista] = id;
}

int SlotLibre(const int abiertos[10])
{
    for (int i = 0; i < 10; ++i)
        if (!abiertos[i]) return i;
    return -1;
}

} // namespace solucion
