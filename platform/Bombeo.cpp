/*
 * Runs the installed pump from inside long work: Bombea throttled, BombeaYa at once, both through
 * Ejecuta. The waiting pump has its own slot and re-entry flag, so either can run inside the
 * other. State sits in one static with plain flags and counters, so callers must share one thread.
 */
#include "platform/Bombeo.h"

#include "platform/Ambito.h"
#include "platform/Reemplazable.h"

namespace plat {
namespace {

struct Estado
{
    Reemplazable<FuncionBomba> bomba;
    Reemplazable<FuncionBomba> bombaEspera;
    Reemplazable<Reloj> reloj;
    std::chrono::steady_clock::time_point ultimo{};
    int ocupado = 0;
    bool dentro = false;
    bool dentroEspera = false;
};

Estado& E()
{
    static Estado e;
    return e;
}

void Ejecuta()
{
    Estado& e = E();
    // The pump may run code that calls Bombea again: never re-enter.
    if (!e.bomba || e.dentro) return;
    e.dentro = true;
    // A copy, so a pump that installs another one does not destroy the function being run.
    FuncionBomba f = e.bomba.Actual();
    f();
    e.dentro = false;
}

} // namespace

FuncionBomba InstalaBomba(FuncionBomba f)
{
    return E().bomba.Instala(std::move(f));
}

void Bombea()
{
    Estado& e = E();
    // Without a pump (a headless run) there is nothing to run: no clock to read.
    if (!e.bomba) return;
    auto ahora = Ahora();
    if (ahora - e.ultimo < IntervaloBombeo) return;
    // Stamped before the run, so pump time counts: after 15 ms inside, the next may start 5 ms
    // later.
    e.ultimo = ahora;
    Ejecuta();
}

void BombeaYa()
{
    E().ultimo = Ahora();
    Ejecuta();
}

FuncionBomba InstalaBombaEspera(FuncionBomba f)
{
    return E().bombaEspera.Instala(std::move(f));
}

void BombeaEspera()
{
    Estado& e = E();
    if (!e.bombaEspera || e.dentroEspera) return;
    const ValorMientras<bool> dentro(e.dentroEspera, true);
    FuncionBomba f = e.bombaEspera.Actual();
    f();
}

void InstalaReloj(Reloj r)
{
    E().reloj.Instala(std::move(r));
}

std::chrono::steady_clock::time_point Ahora()
{
    return E().reloj ? E().reloj() : std::chrono::steady_clock::now();
}

Ocupado::Ocupado()
{
    ++E().ocupado;
}
Ocupado::~Ocupado()
{
    --E().ocupado;
}
bool EstaOcupado()
{
    return E().ocupado > 0;
}

} // namespace plat
