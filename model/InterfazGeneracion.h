#pragma once
// The one door between the generation engine and whatever shows a run: the
// generation dialog implements it, tests and the headless benchmark fake it.
// The engine never waits on it: every call returns at once, and the dialog's
// buttons act only by changing the run state (PulsaParar, PulsaSaltar...)
// from inside the pump, which the engine tests at its next candidate cell.
//
// Every method but MuestraDialogo has a harmless default; a run nobody
// watches (tests, the benchmarks) shows itself through InterfazSinDialogo
// (model/Generacion.h), whose MuestraDialogo runs the mode to its end.
#include <string>

namespace modelo {

// Which run buttons are visible.
enum class BotonesGeneracion {
    Inactivos,  // "&Generar" and "&Salir" (idle, suspended)
    EnMarcha,   // "&Parar" and "S&altar Sesión"
    Repasando,  // "&Parar" only
    Terminados, // "&Salir" only
};

// What the progress labels show for the ring being placed.
struct EstadoVisible
{
    int total = 0;      // labTotSes: the number of sessions (UltimaSesion + 1)
    int actual = 0;     // labActSes
    int sinColocar = 0; // labSinColSes: the sessions unplaced now
    std::string texto;  // labTextoGen (Windows-1252, "\n" line breaks)
};

// The levels and depth the basic search is trying (labPond ... labPot); the
// advanced search empties the five condition labels.
struct NivelesVisibles
{
    std::string pond, alter, contig, prefer, prohib, pot;
};

class InterfazGeneracion
{
  public:
    virtual ~InterfazGeneracion() = default;

    // ---- the dialog's controls ----
    // Reads the conditions tree, the depth, the time limit, the advanced box
    // and the current preset into ParamGen, Potencia and the weights. Called
    // before every ring, so changes made while a run is suspended apply.
    virtual void LeeCondiciones() {}
    virtual void MuestraEstado(const EstadoVisible&) {}
    virtual void MuestraNiveles(const NivelesVisibles&) {}
    virtual void MuestraCombinacionesEncontradas(int) {}
    virtual void MuestraTexto(const std::string&) {}
    virtual void MuestraContadores(int /*actual*/, int /*sinColocar*/) {}
    virtual void MuestraBotones(BotonesGeneracion) {}
    // The session clock runs while one ring is being placed.
    virtual void RelojSesion(bool /*enMarcha*/) {}
    // The mosaic of the groups' timetables changed.
    virtual void RefrescaCuadritos() {}
    // Called before every candidate cell the search tests, unthrottled. The
    // dialog has nothing to do here (it pumps through plat::Bombea); fakes use
    // it to press "&Parar" or "S&altar Sesión" at a chosen moment.
    virtual void Latido() {}
    // Seconds a single ring may take before it is skipped; 0 = no limit. The
    // default takes the minutes of ParamGen.
    virtual int LimiteSesionSegundos();
    // The change-combination browser: index to apply, -1 none, -2 stop. The
    // default applies the best one.
    virtual int EligeCombinacion() { return 0; }

    // ---- the main window's services ----
    // Copies the work tables into the model and rewrites the subject table.
    virtual void LeeTablas() {}
    // Applies the generation wizard's choices when the wizard started the run.
    virtual void AplicaAsistente() {}
    // Empties the incidents table before the run.
    virtual void VaciaIncidencias() {}
    // Shows the run modally; returns when it is closed. Left to the
    // implementer: a default that ran the walks would tie this door, and the
    // do-nothing one the search falls back on, to the walks' code.
    virtual void MuestraDialogo() = 0;
    // Closes the dialog (a refused partial run, a failed preparation).
    virtual void CierraDialogo() {}
    // After the dialog: a solution window when none is open and there are no
    // errors; the incidents window when the table holds rows.
    virtual void DespuesDelDialogo() {}
    // Saves the data set (answer Yes to "save the modified solution").
    virtual void SalvaDatos() {}
    // Writes the model into the backup data file of the program folder (the
    // end-of-run copy); 1 on success. It is not the user's save: whatever the
    // writer does, the engine leaves the modified flags as they were, so the
    // new timetable is still offered for saving.
    virtual int GuardaRespaldo() { return 1; }
    virtual void AbreMarcoDatos() {}
    virtual void ActualizaTitulo() {}
    virtual void Pitido() {}
};

struct TRunGeneracion;

// The interface of the running generation; never null (a do-nothing one when
// no run is shown).
InterfazGeneracion& Interfaz();
// Installs `i` in the run in progress for the lifetime of the guard.
class UsaInterfaz
{
  public:
    explicit UsaInterfaz(InterfazGeneracion& i);
    ~UsaInterfaz();
    UsaInterfaz(const UsaInterfaz&) = delete;
    UsaInterfaz& operator=(const UsaInterfaz&) = delete;

  private:
    TRunGeneracion* run_;
    InterfazGeneracion* anterior_;
};

} // namespace modelo
