#pragma once
// Another program at work: a child process that runs `toma` (it takes
// whatever it holds: a folder selected as a program selects it) and then
// waits, holding it, until it is killed with this object or by Mata. What
// `toma` makes is never let go in the child: only the kill ends it, as a
// program still open does.
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace tvtest {

class ProcesoQueRetiene
{
  public:
    explicit ProcesoQueRetiene(const std::function<bool()>& toma)
    {
        int tubo[2];
        if (::pipe(tubo) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(tubo[0]);
            if (!toma()) ::_exit(2);
            (void)::write(tubo[1], "x", 1);
            // Gone with the test, should it die before the kill.
            ::alarm(120);
            for (;;)
                ::pause();
        }
        ::close(tubo[1]);
        char c = 0;
        tomado_ = pid_ > 0 && ::read(tubo[0], &c, 1) == 1;
        ::close(tubo[0]);
    }
    ~ProcesoQueRetiene() { Mata(); }
    ProcesoQueRetiene(const ProcesoQueRetiene&) = delete;
    ProcesoQueRetiene& operator=(const ProcesoQueRetiene&) = delete;
    // Whether `toma` said it had taken what it holds.
    bool Tomado() const { return tomado_; }
    // The child, for a test that ends it some other way (killed and not yet
    // collected); Mata collects it still.
    pid_t Pid() const { return pid_; }
    // Killed, as a program is: what it held goes with it.
    void Mata()
    {
        if (pid_ > 0 && ::kill(pid_, SIGKILL) == 0) ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    bool tomado_ = false;
};

} // namespace tvtest
