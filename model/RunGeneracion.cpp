/*
 * Keeps a pointer to the run in progress; the random numbers, clocks and button actions here work
 * on whichever run it points at. UsaRun and UsaInterfaz swap a run or an interface in and put the
 * previous one back on destruction, so guards must end in reverse order of creation. During a
 * search, LatidoBusqueda pumps messages, then reads the state and applies the time limit per
 * session.
 */
#include "model/RunGeneracion.h"

#include "model/Escuela.h"
#include "model/InterfazGeneracion.h"
#include "model/ParamGen.h"
#include "platform/Bombeo.h"

namespace modelo {

namespace {

TRunGeneracion RunInactivo;
std::optional<uint32_t> SemillaFija;

double Segundos(std::chrono::steady_clock::time_point desde)
{
    return std::chrono::duration<double>(plat::Ahora() - desde).count();
}

// What the search shows to when no run is: nothing. It never shows a dialog.
struct InterfazInactiva final : InterfazGeneracion
{
    void MuestraDialogo() override {}
};

InterfazGeneracion& InterfazNula()
{
    static InterfazInactiva nula;
    return nula;
}

} // namespace

TRunGeneracion* run_detalle::Actual = &RunInactivo;

UsaRun::UsaRun(TRunGeneracion& run) : anterior_(run_detalle::Actual)
{
    run_detalle::Actual = &run;
}
UsaRun::~UsaRun()
{
    run_detalle::Actual = anterior_;
}

// ---- the interface ----

// The interface's one method defined out of line: its vtable is emitted
// here, below the search and the walks that call through it.
int InterfazGeneracion::LimiteSesionSegundos()
{
    const TEscuela& esc = EscuelaDelRun();
    // 3 minutes give 180; 0 or less gives 0, which LatidoBusqueda takes as no limit.
    return esc.ParamGen.MinutosSesion > 0 ? esc.ParamGen.MinutosSesion * 60 : 0;
}

InterfazGeneracion& Interfaz()
{
    InterfazGeneracion* i = RunEnCurso().Interfaz;
    return i ? *i : InterfazNula();
}

// The run is remembered too, so the destructor restores the interface on that same run even if
// another has become current.
UsaInterfaz::UsaInterfaz(InterfazGeneracion& i) : run_(&RunEnCurso()), anterior_(run_->Interfaz)
{
    run_->Interfaz = &i;
}
UsaInterfaz::~UsaInterfaz()
{
    run_->Interfaz = anterior_;
}

// ---- pseudo-random numbers ----

int Azar(int n)
{
    // This exit draws no number, so the sequence that follows from a fixed seed does not advance.
    if (n <= 0) return 0;
    return static_cast<int>(RunEnCurso().Generador() % static_cast<uint32_t>(n));
}

void SiembraAzar(uint32_t semilla)
{
    RunEnCurso().Generador.seed(semilla);
}

void FijaSemillaGeneracion(std::optional<uint32_t> semilla)
{
    SemillaFija = semilla;
}

uint32_t SemillaDelRun()
{
    if (SemillaFija) return *SemillaFija;
    return static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// ---- clocks ----

double SegundosTotales()
{
    return Segundos(RunEnCurso().InicioTotal);
}

double SegundosSesion()
{
    const TRunGeneracion& run = RunEnCurso();
    return run.SesionEnMarcha ? Segundos(run.InicioSesion) : 0.0;
}

bool RelojSesionEnMarcha()
{
    return RunEnCurso().SesionEnMarcha;
}

void ArrancaRelojSesion()
{
    TRunGeneracion& run = RunEnCurso();
    run.InicioSesion = plat::Ahora();
    run.SesionEnMarcha = true;
}

void ParaRelojSesion()
{
    RunEnCurso().SesionEnMarcha = false;
}

double HoraDelFallo()
{
    // 0 means "no failure": a failure in the first instant still counts.
    const double dias = SegundosTotales() / 86400.0;
    // Half a day, 43200 seconds, gives 0.5.
    return dias > 0 ? dias : 1e-9;
}

// ---- buttons ----

void PulsaParar(TEscuela& esc)
{
    esc.ParamGen.HoraFallo = 0;
    esc.ParamGen.Parar = 1;
    RunEnCurso().EstadoGeneracion = EstadoParado;
    ParaRelojSesion();
    Interfaz().RelojSesion(false);
    Interfaz().MuestraBotones(BotonesGeneracion::Inactivos);
}

void PulsaSaltar()
{
    RunEnCurso().EstadoGeneracion = EstadoSaltar;
    Interfaz().MuestraBotones(BotonesGeneracion::Inactivos);
}

void LatidoBusqueda()
{
    Interfaz().Latido();
    plat::Bombea();
    // The state is read after the pump, so a stop made during it is seen. Testing for
    // EstadoEnMarcha keeps the limit from turning that stop into a skip, and from skipping twice.
    const TRunGeneracion& run = RunEnCurso();
    if (run.EstadoGeneracion == EstadoEnMarcha && run.SesionEnMarcha) {
        const int limite = Interfaz().LimiteSesionSegundos();
        if (limite > 0 && SegundosSesion() > limite) PulsaSaltar();
    }
}

} // namespace modelo
