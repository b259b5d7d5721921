#pragma once
// Starting other programs (the launcher starts the suite's programs, the
// generator starts converter programs), waiting for or ending them.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace plat {

// How long a process asked to end may take before it is killed.
inline constexpr std::chrono::milliseconds GraciaTerminacion{2000};

struct Proceso
{
    int pid = -1;
    // The process group it leads, whose other members end with it; kept
    // after the process itself has ended and been reaped until they are gone.
    int grupo = -1;
    bool Valido() const { return pid > 0; }
};

// Starts `programa` with `argumentos` (passed as they are, never through a
// shell) in `carpeta` (empty: the current folder). An invalid Proceso when it
// could not be started. With `grupoPropio` it starts a process group of its
// own: whatever it starts in turn (a wrapper script's programs, a writer it
// leaves behind) ends with it, however it ends: when EsperaProceso or
// ProcesoVivo find it ended, and by TerminaProceso. A program that leaves the
// group (setsid) is beyond reach.
Proceso IniciaProceso(const std::filesystem::path& programa, const std::vector<std::string>& argumentos,
                      const std::filesystem::path& carpeta = {}, bool grupoPropio = false);
// Waits for the end; returns the exit code, or -1.
int EsperaProceso(Proceso& p);
// true while the process runs (reaps it when it has ended, and then ends what
// is left of its group, as TerminaProceso does).
bool ProcesoVivo(Proceso& p);
// Lets go of a process that outlives its caller's interest in it (an
// installer the launcher started, whose window goes): reaped now when it has
// ended, else by a thread of its own once it ends, so that it is never left
// defunct for the rest of this process's life. It runs on untouched. `p` is
// invalid afterwards.
void SueltaProceso(Proceso& p);
// Asks the process (its whole group, when it leads one, also after the
// process itself has ended) to end (SIGTERM) and kills it (SIGKILL) when it
// has not ended within `gracia`; either way it is reaped. The caller (often
// the window thread) waits the grace and a moment more, never for a process
// that ignores the request. `p` is invalid afterwards.
void TerminaProceso(Proceso& p, std::chrono::milliseconds gracia = GraciaTerminacion);

void Pitido();

} // namespace plat
