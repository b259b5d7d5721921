#pragma once
// The six views of a solution window as plain data: which layout and entity
// kind each shows, which day, half-hour slot and entity a grid cell stands
// for, and the row order of the all-entity views.
#include "model/TextoItem.h"
#include "solution/DibujoCelda.h"

#include <vector>

namespace solucion {

inline constexpr int NumVistas = 6; // 1 Prof., 2 Grupo, 3 Aula, 4 Profes., 5 Grupos, 6 Aulas

// The record of the cell formats (TPresentacion::FormatosCelda) a view (1..6) is drawn after.
int FormatoDeVista(int vista);
modelo::TTipoEntidades EntidadesDeVista(int vista);

// What a data cell of a view stands for: day, first half-hour slot of the
// period within the day, entity.
struct TCeldaVista
{
    int Dia = -1;
    int Hueco = -1;
    int Entidad = -1;
    bool operator==(const TCeldaVista&) const = default;
};
// False for the titles and for cells outside the week or without an entity
// in use.
bool CeldaDeVista(const TEstadoVista& e, int columna, int fila, TCeldaVista& celda);
// The data cell that shows (dia, hueco, entidad) in a view; false when the
// view does not show it.
bool ColumnaFilaDeVista(const TEstadoVista& e, const TCeldaVista& celda, int& columna, int& fila);

// Rebuilds FilasVista from the IDs of a table's rows in the table's order;
// IDs at or over the kind's capacity name no entity and are left out.
void RellenaFilasVista(const std::vector<int>& ids, int capacidad);

// The first of the ten window slots not open; -1 when all are.
int SlotLibre(const int abiertos[10]);

} // namespace solucion
