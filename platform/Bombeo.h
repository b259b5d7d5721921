#pragma once
// Long computations run on the GUI thread and keep the windows alive by
// calling Bombea() often; it hands control to the installed pump (the window
// layer's event processing) at most every ~20 ms of a monotonic clock.
// While an Ocupado guard lives, idle work (the timed backup) must not run.
#include <chrono>
#include <functional>

namespace plat {

using FuncionBomba = std::function<void()>;

// Returns the previous pump. An empty function means "no pump" (headless runs).
FuncionBomba InstalaBomba(FuncionBomba f);

// Throttled: runs the pump only when at least IntervaloBombeo has passed since
// the last time it ran. Cheap enough to call on every candidate cell.
void Bombea();
// Runs the pump now, whatever the time.
void BombeaYa();

// While a table waits for a lock another program holds, the windows stay
// painted but take nothing from the user: nothing the user does may start
// in the middle of the open, copy or write that waits. The window layer
// installs this pump; without one, the wait only waits.
FuncionBomba InstalaBombaEspera(FuncionBomba f);
void BombeaEspera();

inline constexpr std::chrono::milliseconds IntervaloBombeo{20};

// A monotonic clock that tests can replace.
using Reloj = std::function<std::chrono::steady_clock::time_point()>;
void InstalaReloj(Reloj r); // empty restores steady_clock::now
std::chrono::steady_clock::time_point Ahora();

// Busy guard: nests; idle work checks EstaOcupado() before it runs.
class Ocupado
{
  public:
    Ocupado();
    ~Ocupado();
    Ocupado(const Ocupado&) = delete;
    Ocupado& operator=(const Ocupado&) = delete;
};
bool EstaOcupado();

} // namespace plat
