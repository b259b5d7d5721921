#include "platform/Procesos.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace plat {

Proceso IniciaProceso(const std::filesystem::path& programa, const std::vector<std::string>& argumentos,
                      const std::filesystem::path& carpeta, bool grupoPropio)
{
    std::vector<std::string> todos;
    todos.push_back(programa.string());
    todos.insert(todos.end(), argumentos.begin(), argumentos.end());
    std::vector<char*> argv;
    for (auto& a : todos)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 29))
    if (!carpeta.empty()) posix_spawn_file_actions_addchdir_np(&acciones, carpeta.c_str());
#endif
    posix_spawnattr_t atributos;
    posix_spawnattr_init(&atributos);
    if (grupoPropio) {
        posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&atributos, 0);
    }
    pid_t pid = -1;
    int r = posix_spawn(&pid, programa.c_str(), &acciones, &atributos, argv.data(), environ);
    posix_spawnattr_destroy(&atributos);
    posix_spawn_file_actions_destroy(&acciones);
    Proceso p;
    if (r == 0) {
        p.pid = pid;
        p.grupo = grupoPropio ? pid : -1;
    }
    return p;
}

int EsperaProceso(Proceso& p)
{
    if (!p.Valido()) return -1;
    int estado = 0;
    int codigo = -1;
    for (;;) {
        if (waitpid(p.pid, &estado, 0) >= 0) {
            codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
            break;
        }
        if (errno != EINTR) break;
    }
    p.pid = -1;
    TerminaProceso(p);
    return codigo;
}

bool ProcesoVivo(Proceso& p)
{
    if (!p.Valido()) return false;
    int estado = 0;
    pid_t r = waitpid(p.pid, &estado, WNOHANG);
    if (r == 0) return true;
    p.pid = -1;
    // What it left running in its group (a writer it forked) must not go on
    // once the caller has moved on.
    TerminaProceso(p);
    return false;
}

namespace {

// Reaps `pid` whenever it ends, from a thread of its own: the caller goes on.
void RecogeAlAcabar(pid_t pid)
{
    std::thread([pid] {
        int estado = 0;
        while (waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace

void SueltaProceso(Proceso& p)
{
    if (!ProcesoVivo(p)) return;
    const pid_t pid = p.pid;
    p = {};
    RecogeAlAcabar(pid);
}

namespace {

// Reaps `pid` within `plazo`; false when it is still running then.
bool RecogeAntesDe(pid_t pid, std::chrono::milliseconds plazo)
{
    const auto limite = std::chrono::steady_clock::now() + plazo;
    for (;;) {
        int estado = 0;
        const pid_t r = waitpid(pid, &estado, WNOHANG);
        // Ended, or no child of ours any more: nothing left to wait for.
        if (r == pid || (r < 0 && errno != EINTR)) return true;
        if (std::chrono::steady_clock::now() >= limite) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Reaps `pid` (none when it is -1: reaped already) and waits for the rest
// of its group `grupo` to end, within `plazo`; false when something of it
// still runs then.
bool GrupoAcabaAntesDe(pid_t pid, pid_t grupo, std::chrono::milliseconds plazo)
{
    const auto limite = std::chrono::steady_clock::now() + plazo;
    bool recogido = pid < 0;
    for (;;) {
        if (!recogido) {
            int estado = 0;
            const pid_t r = waitpid(pid, &estado, WNOHANG);
            recogido = r == pid || (r < 0 && errno != EINTR);
        }
        if (recogido && kill(-grupo, 0) != 0 && errno == ESRCH) return true;
        if (std::chrono::steady_clock::now() >= limite) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

void TerminaProceso(Proceso& p, std::chrono::milliseconds gracia)
{
    const pid_t pid = p.pid, grupo = p.grupo;
    p.pid = -1;
    p.grupo = -1;
    if (grupo > 0) {
        // The whole group: a wrapper's programs must not go on writing after
        // the program that started them ended. The group's number is not
        // given to another process while any member of it lives.
        if (kill(-grupo, SIGTERM) != 0 && pid < 0) return; // nothing of it left
        if (GrupoAcabaAntesDe(pid, grupo, gracia)) return;
        kill(-grupo, SIGKILL);
        if (GrupoAcabaAntesDe(pid, grupo, std::chrono::milliseconds(1000)) || pid < 0) return;
    } else if (pid < 0) {
        return;
    } else {
        kill(pid, SIGTERM);
        if (RecogeAntesDe(pid, gracia)) return;
        kill(pid, SIGKILL);
    }
    // A killed process ends at once unless it is stuck in the kernel (a dead
    // network mount): then a thread of its own waits for it, not the caller.
    if (!RecogeAntesDe(pid, std::chrono::milliseconds(1000))) RecogeAlAcabar(pid);
}

void Pitido()
{
    std::fputc('\a', stderr);
    std::fflush(stderr);
}

} // namespace plat
