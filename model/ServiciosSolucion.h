#pragma once
// What the engine needs of the solution editor: its state (the session and
// free text to put, the permutation marks, the displaced lines, the view
// rows) and the free-text helpers. The editor's windows come later.
#include "model/Modelo.h"

#include <string>

namespace modelo {

// The texts that show the edited session or free text; the session search
// reads its description from them.
struct TTextosSesion
{
    std::string Asig;
    std::string Prof;
    std::string Grupo;
    std::string Aula;
    std::string Sesiones;
    std::string Tipo;
    std::string DiaHora;
    std::string PatronProf;
    std::string PatronAula;
    int32_t Posicion = -1;
};
// The permute command's list: entries 1 to 9 hold the sessions marked for it
// (the timetable shows their number), entry 0 is the command's own; -1 empty.
struct TEntradaPermutacion
{
    int Sesion;
    int Posicion;
};
inline constexpr int NumEntradasPermutacion = 10;
// Lines whose sessions the placing of displaced sessions looks for; the
// entries past MaxAsigDesplazadas are spare.
inline constexpr int MaxAsigDesplazadas = 200;
// Row order of the all-entity views: entries 1 to NumFilasVista hold the
// entity of each grid row, the others -1.
inline constexpr int MaxFilasVista = 400;

// The solution editor's state that outlives one command: what the next put
// places, what the session panel shows, the permutation marks, the lines the
// placing of displaced sessions looks for and the row order of the views.
// The engine, the solution windows and printing share the one of the school
// in use, EstadoEditor().
struct TEstadoEditor
{
    TEstadoEditor();

    // The session the next put places (-1 none); a regeneration finds it
    // again under its new index, and lets it go when it no longer exists.
    int SesionPorPoner = -1;
    TTextosSesion TextosEditados;
    // The free text the next put places when SesionPorPoner is -1; Posicion
    // -1 means none.
    TTextoLibre CopiaTextoLibre = {-1, VACIO, VACIO, VACIO, {}};
    TEntradaPermutacion ListaPermutacion[NumEntradasPermutacion];
    int AsigDesplazadas[MaxAsigDesplazadas + Reserva] = {-1};
    // Shared by every solution window and read by printing.
    int FilasVista[MaxFilasVista + 1];
    int NumFilasVista = 0;
};
TEstadoEditor& EstadoEditor(TEscuela& esc);
inline TEstadoEditor& EstadoEditor()
{
    return EstadoEditor(Escuela());
}

// VaciaTextoLibre, which empties a free-text record, is in model/Modelo.h.
// Index of the first free free-text record (unplaced, or with five empty
// lines), emptied for use; -1 when every record is in use.
int NuevoTextoLibre();

// LimpiaDesplazadas, which empties the move lists, lives with the change
// combinations (model/Combinaciones.h).

// Index of the free text placed at (dia, celda of the day) for record `indice`
// of `entidades` (Profes, Grupos or Aulas); -1 when none.
int BuscaTextoLibre(int dia, int celda, const TEntidad* entidades, int indice);

} // namespace modelo
