#include "platform/Procesos.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace plat {

Proceso IniciaProceso(const std::filesystem::path& programa, const std::vector<std::string>& argumentos,
                      const std::filesystem::path& carpeta)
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
    pid_t pid = -1;
    int r = posix_spawn(&pid, programa.c_str(), &acciones, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acciones);
    Proceso p;
    if (r == 0) p.pid = pid;
    return p;
}

int EsperaProceso(Proceso& p)
{
    if (!p.Valido()) return -1;
    int estado = 0;
    while (waitpid(p.pid, &estado, 0) < 0) {
        if (errno != EINTR) {
            p.pid = -1;
            return -1;
        }
    }
    p.pid = -1;
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

bool ProcesoVivo(Proceso& p)
{
    if (!p.Valido()) return false;
    int estado = 0;
    pid_t r = waitpid(p.pid, &estado, WNOHANG);
    if (r == 0) return true;
    p.pid = -1;
    return false;
}

void TerminaProceso(Proceso& p)
{
    if (!p.Valido()) return;
    kill(p.pid, SIGTERM);
    EsperaProceso(p);
}

void Pitido()
{
    std::fputc('\a', stderr);
    std::fflush(stderr);
}

} // namespace plat
