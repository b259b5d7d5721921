#pragma once
// What the engine needs of the solution editor: its session and free-text
// indices and the free-text helpers. The editor's windows come later.
#include "model/Modelo.h"

extern int SesionEditada;
extern int SesionSeleccionada;
extern int TextoLibreEditado;
extern int TextoLibreSeleccionado;
extern int SesionPorPoner;
extern int AsigDesplazadas[205];

// Clears free texts outside the week or over a cell holding a session.
void DepuraTextosLibres();
