#pragma once
// A generation run: places or moves sessions in one of seven modes, hands one
// ring at a time to the placement search, reviews what is left unplaced and
// closes the run. Engine side of the generation dialog: its buttons and timer
// call PulsaGenerar, PulsaParar, PulsaSaltar and TicTemporizador; everything
// the run shows or asks goes through InterfazGeneracion.
#include "model/RunGeneracion.h"

class InterfazGeneracion;
struct TEscuela;

// ---- entry ----
// What a run leaves for its caller.
struct TResultadoRun
{
    int RunTerminado = 0;         // 1 when the run reached its end (Termina)
    long long PruebasCelda = 0;   // cells the search tested
    long long PruebasMiembro = 0; // ring members whose occupancy those tests looked at
};

// Runs a generation of `escuela` in `modo` with `ui` as its dialog: creates
// the run, installs it (RunEnCurso()), puts the school in use for the run's
// length and shows the dialog. The engine's entry: the main window's command
// hands it the program's school (Escuela()) and the dialog.
TResultadoRun GeneraHorario(TEscuela& escuela, TModoGeneracion modo, InterfazGeneracion& ui);
// Closes the dialog (engine side first: no further restart).
void CierraDialogoRun();
// What the dialog does when it is created / closed (engine side).
void IniciaDialogoGeneracion();
void CierraDialogoGeneracion();
// The default of InterfazGeneracion::MuestraDialogo: "&Generar", then every
// automatic restart the dialog's timer would make, without waiting.
void EjecutaSinDialogo();

// ---- the dialog's buttons and timer (PulsaParar, PulsaSaltar: RunGeneracion.h) ----
void PulsaGenerar();
// Every second: time limit per session, restart after a failure.
void TicTemporizador();

// ---- walks ----
void IniciaPonerTodas();
void ColocaTodas();
void ColocaNoColocadas();
void PoneEditada(int sesion);
void PoneDesplazadas();
void MueveEditada(int sesion);
void MueveNoCondic();
void MueveMarcadas();
void Repasa();
void Termina();
int ReorganizaSistema();
