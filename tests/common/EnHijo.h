#pragma once
// `f` run in a child process, for what the test process itself must not do
// (give up root's privileges): the child ends with the status `f` returns,
// and what it writes to the descriptor it is given comes back with it. And
// the bounded waits for a child of a test: a child that never ends, or never
// writes what the test waits for, fails the test instead of hanging it.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tvtest {

// How long a test waits for a child of its own.
inline constexpr std::chrono::milliseconds kPlazoHijo = std::chrono::seconds(60);

// The end of `hijo` awaited within `plazo`, its status in `estado`. A child
// still running then is killed and reaped (`estado` says so) and the answer
// is false.
inline bool EsperaHijo(pid_t hijo, int& estado, std::chrono::milliseconds plazo = kPlazoHijo)
{
    const auto fin = std::chrono::steady_clock::now() + plazo;
    for (;;) {
        const pid_t r = ::waitpid(hijo, &estado, WNOHANG);
        if (r == hijo) return true;
        if (r < 0 && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= fin) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(hijo, SIGKILL);
    while (::waitpid(hijo, &estado, 0) < 0 && errno == EINTR) {
    }
    return false;
}

// What comes through `fd` until its writers close it, read within `plazo`:
// false when the time runs out first (what came so far is in `leido`).
inline bool LeeHastaElFin(int fd, std::string& leido, std::chrono::milliseconds plazo = kPlazoHijo)
{
    const auto fin = std::chrono::steady_clock::now() + plazo;
    char b[4096];
    for (;;) {
        const auto queda =
            std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        const int listo = ::poll(&p, 1, static_cast<int>(std::max<long long>(0, queda.count())));
        if (listo < 0 && errno == EINTR) continue;
        if (listo <= 0) return false;
        const ssize_t n = ::read(fd, b, sizeof b);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0;
        leido.append(b, static_cast<size_t>(n));
    }
}

// One byte from `fd` within `plazo`; false when none comes (its writers
// closed it, or the time ran out).
inline bool LeeUnoAcotado(int fd, char& c, std::chrono::milliseconds plazo = kPlazoHijo)
{
    pollfd p{fd, POLLIN, 0};
    int listo;
    while ((listo = ::poll(&p, 1, static_cast<int>(plazo.count()))) < 0 && errno == EINTR) {
    }
    return listo == 1 && ::read(fd, &c, 1) == 1;
}

// All of `texto` written to `fd` (a child's end of its pipe); false when
// the pipe would take no more.
inline bool EscribeEnTubo(int fd, const std::string& texto)
{
    for (size_t hecho = 0; hecho < texto.size();) {
        const ssize_t n = ::write(fd, texto.data() + hecho, texto.size() - hecho);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        hecho += static_cast<size_t>(n);
    }
    return true;
}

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
    if (!LeeHastaElFin(tubo[0], r.escrito)) ::kill(hijo, SIGKILL);
    ::close(tubo[0]);
    int estado = 0;
    if (EsperaHijo(hijo, estado) && WIFEXITED(estado)) r.estado = WEXITSTATUS(estado);
    return r;
}

} // namespace tvtest
