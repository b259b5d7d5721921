#pragma once
// The state of one generation run, in one object: the walk's position and
// state, the search's tree and levels, the random generator, the clocks and
// the interface that shows the run. GeneraHorario creates it and installs it
// for as long as the run lives; the walks, the search and the cell test reach
// it through RunEnCurso(). Outside a run that is an idle run nothing drives.
#include "model/Escuela.h"
#include "model/ModoGeneracion.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>

namespace modelo {

class InterfazGeneracion;
class TReservaNodos;
struct TNodoColoca;

// Values of EstadoGeneracion.
inline constexpr int EstadoEnMarcha = 0;
inline constexpr int EstadoParado = 1;
inline constexpr int EstadoSaltar = 2;               // skip the current session
inline constexpr int EstadoPararTrasCombinacion = 3; // stop after the combination just applied

// SesionGenerada of a search interrupted by "&Parar" or out of memory.
inline constexpr int SesionInterrumpida = -111;

struct TRunGeneracion
{
    // ---- the walk ----
    TModoGeneracion ModoGeneracion = TModoGeneracion::Ninguno;
    int EstadoGeneracion = EstadoEnMarcha;
    int SesionGenerada = 0; // the walk runs downwards and ends below 0
    int SesionReanudar = 0; // where "&Generar" resumes a suspended walk
    int UltimaSesionTratada = -1;
    int SesionEditadaGeneracion = -1; // the solution editor's edited session as the run found it
    int RunTerminado = 0;             // 1 once Termina has run: only "&Salir" is left
    int DialogoAbierto = 0;

    // ---- the search ----
    TNodoColoca* RaizBusqueda = nullptr; // null between searches
    int8_t ProfundidadActual = 0;        // depth of the current deepening iteration
    int8_t NivelMinimoSesiones = 0;      // minimum-sessions level in force for the cell tests
    long MemoriaNodos = 0;               // what the tree holds, as the dialog shows it
    // A node could not be allocated: the search ends as a failure, never as a placement.
    bool FalloMemoriaBusqueda = false;
    int EnArbol = 0;                       // set by BuscaEnArbol when the ring is already in the tree
    long long PruebasCelda = 0;            // cells the tree has tested (the benchmark's count)
    long long PruebasMiembro = 0;          // ring members whose occupancy those tests looked at
    TReservaNodos* ReservaNodos = nullptr; // where nodes come from; null: ReservaPropia
    // The run's own (model/Arbol.cpp): the heap, with the nodes the search
    // frees kept for its next ones; made on first use (a copy of the run
    // shares it).
    std::shared_ptr<TReservaNodos> ReservaPropia;

    // ---- random numbers and clocks ----
    std::mt19937 Generador{1};
    std::chrono::steady_clock::time_point InicioTotal{}; // the dialog's creation
    std::chrono::steady_clock::time_point InicioSesion{};
    bool SesionEnMarcha = false; // the session clock runs (one ring is being placed)

    // ---- the dialog ----
    InterfazGeneracion* Interfaz = nullptr; // null: one that does nothing

    // The school the run works on; null in the idle run.
    TEscuela* EscuelaRun = nullptr;
};

namespace run_detalle {
extern TRunGeneracion* Actual;
}

// The run in progress (an idle one when none is).
inline TRunGeneracion& RunEnCurso()
{
    return *run_detalle::Actual;
}

// The school of the run in progress, for the dialog's buttons and timer and
// the interface's defaults, which are called without one; the school in use
// when no run is.
inline TEscuela& EscuelaDelRun()
{
    TEscuela* e = RunEnCurso().EscuelaRun;
    return e ? *e : Escuela();
}

// Makes `run` the run in progress for the lifetime of the guard.
class UsaRun
{
  public:
    explicit UsaRun(TRunGeneracion& run);
    ~UsaRun();
    UsaRun(const UsaRun&) = delete;
    UsaRun& operator=(const UsaRun&) = delete;

  private:
    TRunGeneracion* anterior_;
};

// ---- pseudo-random numbers ----
// 0 .. n-1 (0 when n is 0).
int Azar(int n);
void SiembraAzar(uint32_t semilla);
// A fixed seed for the next runs (tests, benchmarks); nullopt: seed from the clock.
void FijaSemillaGeneracion(std::optional<uint32_t> semilla);
// The seed a run starts with: the fixed one, else one from the clock.
uint32_t SemillaDelRun();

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

// ---- what the dialog's buttons do to a run under way ----
void PulsaParar(TEscuela& esc);
inline void PulsaParar()
{
    PulsaParar(EscuelaDelRun());
}
void PulsaSaltar();

// Called by the search before every candidate cell: the interface's beat,
// the throttled pump and the time limit per session.
void LatidoBusqueda();

} // namespace modelo
