#pragma once
// A generation run: places or moves sessions in one of seven modes, hands one
// ring at a time to the placement search, reviews what is left unplaced and
// closes the run. Engine side of the generation dialog: its buttons and timer
// call PulsaGenerar, PulsaParar, PulsaSaltar and TicTemporizador; everything
// the run shows or asks goes through InterfazGeneracion.
#include <cstdint>
#include <optional>
#include <string>

class InterfazGeneracion;

// ---- run state ----
extern std::string ModoGeneracion;
// 0 running, 1 stopped, 2 skip the current session, 3 stop after the
// combination just applied.
extern int EstadoGeneracion;
extern int SesionGenerada;
extern int SesionReanudar;
extern int UltimaSesionTratada;
extern long MemoriaNodos;
// The solution editor's edited session as the run found it.
extern int SesionEditadaGeneracion;
// 1 once Termina has run; the dialog then offers only "&Salir".
extern int RunTerminado;

inline constexpr int EstadoEnMarcha = 0;
inline constexpr int EstadoParado = 1;
inline constexpr int EstadoSaltar = 2;
inline constexpr int EstadoPararTrasCombinacion = 3;

// ---- pseudo-random numbers ----
// 0 .. n-1 (0 when n is 0).
int Azar(int n);
void SiembraAzar(uint32_t semilla);
// A fixed seed for the next runs (tests, benchmarks); nullopt: seed from the clock.
void FijaSemillaGeneracion(std::optional<uint32_t> semilla);

// ---- clocks of the run (the platform's monotonic clock) ----
// Since the dialog was created.
double SegundosTotales();
// Of the ring being placed; 0 while no ring is.
double SegundosSesion();
bool RelojSesionEnMarcha();
void ArrancaRelojSesion();
void ParaRelojSesion();
// The elapsed run time as ParamGen.HoraFallo keeps it (days), never 0.
double HoraDelFallo();

// ---- entry ----
// Runs a generation in `modo` with `ui` as its dialog. The engine's entry:
// the main window's command hands it the dialog.
void GeneraHorario(const std::string& modo, InterfazGeneracion& ui);
// Closes the dialog (engine side first: no further restart).
void CierraDialogoRun();
// 1 while the dialog is open.
extern int DialogoAbierto;
// What the dialog does when it is created / closed (engine side).
void IniciaDialogoGeneracion();
void CierraDialogoGeneracion();
// The default of InterfazGeneracion::MuestraDialogo: "&Generar", then every
// automatic restart the dialog's timer would make, without waiting.
void EjecutaSinDialogo();

// ---- the dialog's buttons and timer ----
void PulsaGenerar();
void PulsaParar();
void PulsaSaltar();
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

// The headline and counters for the ring at `sesion`.
void MuestraEstadoGeneracion(int sesion);

// Called by the search before every candidate cell: the interface's beat,
// the throttled pump and the time limit per session.
void LatidoBusqueda();
