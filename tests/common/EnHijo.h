#pragma once
// `f` run in a child process, for what the test process itself must not do
// (give up root's privileges): the child ends with the status `f` returns,
// and what it writes to the descriptor it is given comes back with it.
#include <functional>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tvtest {

struct SalidaHijo
{
    int estado = -1; // the child's exit status; -1 when it did not exit
    std::string escrito;
};

inline SalidaHijo EnHijo(const std::function<int(int fd)>& f)
{
    SalidaHijo r;
    int tubo[2];
    if (::pipe(tubo) != 0) return r;
    const pid_t hijo = ::fork();
    if (hijo < 0) {
        ::close(tubo[0]);
        ::close(tubo[1]);
        return r;
    }
    if (hijo == 0) {
        ::close(tubo[0]);
        ::_exit(f(tubo[1]));
    }
    ::close(tubo[1]);
    char b[1024];
    for (ssize_t n; (n = ::read(tubo[0], b, sizeof b)) > 0;)
        r.escrito.append(b, static_cast<size_t>(n));
    ::close(tubo[0]);
    int estado = 0;
    if (::waitpid(hijo, &estado, 0) == hijo && WIFEXITED(estado)) r.estado = WEXITSTATUS(estado);
    return r;
}

} // namespace tvtest
