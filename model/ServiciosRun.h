#pragma once
// What a generation run needs of the main window and its frames, filled by the
// main window and handed to the generation dialog through the factory the
// program installs. Every member may be empty: the run then does without it.
#include "model/ParamGen.h"

#include <functional>
#include <vector>

namespace modelo {

struct ServiciosRun
{
    // The data frame copies its tables into the model and rewrites the subject table.
    std::function<void()> LeeTablas;
    // The user's save of the data set (answer Yes to "save the modified solution").
    std::function<void()> SalvaDatos;
    // The end-of-run copy into the backup data file; 1 on success.
    std::function<int()> GuardaRespaldo;
    // Brings up the data frame (after failed checks).
    std::function<void()> AbreMarcoDatos;
    std::function<void()> ActualizaTitulo;
    // After the dialog, when the checks left no error: opens a solution
    // window unless one is open.
    std::function<void()> AbreMarcoSolucSiNoHay;
    // The current solution window refreshes its summary.
    std::function<void()> ActualizaResumen;
    // The main window's "Salvar estado actual".
    std::function<void()> SalvaEstado;
    // True when the generation wizard started the run; fills its choices.
    std::function<bool(OpcionesAsistente&)> Asistente;
    std::function<void()> OcultaAsistente;
    // Group slots in the order of the group table (default: slot order).
    std::function<std::vector<int>()> OrdenGrupos;
};

} // namespace modelo
