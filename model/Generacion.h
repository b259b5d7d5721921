#pragma once
// A generation run: places or moves sessions in one of seven modes, hands one
// ring at a time to the placement search, reviews what is left unplaced and
// closes the run. Engine side of the generation dialog: its buttons and timer
// call PulsaGenerar, PulsaParar, PulsaSaltar and TicTemporizador; everything
// the run shows or asks goes through InterfazGeneracion.
#include "model/InterfazGeneracion.h"
#include "model/RunGeneracion.h"

namespace modelo {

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
// the run, installs it (RunEnCurso()) holding the school, and shows the
// dialog. The walks, the preparation and the search take the school from
// here down; the dialog's buttons and timer, and the doors below, find it in
// the run (EscuelaDelRun()). The engine's entry: the main window's command
// hands it the program's school (Escuela()), so the dialog's own reads of the
// school in use see the same one.
TResultadoRun GeneraHorario(TEscuela& escuela, TModoGeneracion modo, InterfazGeneracion& ui);
// Closes the dialog (engine side first: no further restart).
void CierraDialogoRun();
// What the dialog does when it is created / closed (engine side).
void IniciaDialogoGeneracion(TEscuela& esc);
inline void IniciaDialogoGeneracion()
{
    return IniciaDialogoGeneracion(EscuelaDelRun());
}
void CierraDialogoGeneracion(TEscuela& esc);
// A run shown by no dialog: "&Generar", then every automatic restart the
// dialog's timer would make, without waiting.
void EjecutaSinDialogo(TEscuela& esc);
inline void EjecutaSinDialogo()
{
    return EjecutaSinDialogo(EscuelaDelRun());
}

// The interface of a run nobody watches (tests, the benchmarks): its
// "dialog" is EjecutaSinDialogo; every other method keeps its default.
class InterfazSinDialogo : public InterfazGeneracion
{
  public:
    void MuestraDialogo() override;
};

// ---- the dialog's buttons and timer (PulsaParar, PulsaSaltar: RunGeneracion.h) ----
void PulsaGenerar(TEscuela& esc);
inline void PulsaGenerar()
{
    return PulsaGenerar(EscuelaDelRun());
}
// Every second: time limit per session, restart after a failure.
void TicTemporizador(TEscuela& esc);
inline void TicTemporizador()
{
    return TicTemporizador(EscuelaDelRun());
}

// ---- walks ----
void IniciaPonerTodas(TEscuela& esc);
void ColocaTodas(TEscuela& esc);
void ColocaNoColocadas(TEscuela& esc);
void PoneEditada(TEscuela& esc, int sesion);
inline void PoneEditada(int sesion)
{
    return PoneEditada(EscuelaDelRun(), sesion);
}
void PoneDesplazadas(TEscuela& esc);
void MueveEditada(TEscuela& esc, int sesion);
inline void MueveEditada(int sesion)
{
    return MueveEditada(EscuelaDelRun(), sesion);
}
void MueveNoCondic(TEscuela& esc);
void MueveMarcadas(TEscuela& esc);
void Repasa(TEscuela& esc);
inline void Repasa()
{
    return Repasa(EscuelaDelRun());
}
void Termina(TEscuela& esc);
int ReorganizaSistema(TEscuela& esc);
inline int ReorganizaSistema()
{
    return ReorganizaSistema(EscuelaDelRun());
}

} // namespace modelo
