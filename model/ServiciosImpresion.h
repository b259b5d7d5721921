#pragma once
// What the engine and its windows need of printing: the main window's print
// command (installed by the shell; it prints what the active window shows)
// and the list the incidents window hands to the list report.
#include "model/Incidencias.h"

#include <functional>
#include <string>
#include <vector>

namespace modelo {

using FuncionImprimir = std::function<void()>;
// Installs the print command; returns the previous one.
FuncionImprimir InstalaImpresion(FuncionImprimir f);
// Runs the installed print command; nothing when none is installed.
void FilePrint();
// Whether a print command is installed: print buttons are enabled only then.
bool HayImpresion();

// A list for the list report: a title and rows of columns (Windows-1252).
struct TListaImpresion
{
    std::string Titulo;
    std::vector<std::string> Columnas;
    std::vector<std::vector<std::string>> Filas;
};
// The incidents as the list report prints them: every column but NASIG,
// under the translated title "Lista de incidencias".
TListaImpresion ListaIncidenciasParaImprimir(const std::vector<TIncidencia>& filas);

} // namespace modelo
