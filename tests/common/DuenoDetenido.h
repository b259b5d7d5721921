#pragma once
// A process that holds a file's lock and is stopped, as a debugger or a hung
// program leaves it: what the programs meet when another program holding a
// work table stops answering. And the watchdog that lets go of a lock a test
// holds, should a wait for it never end, and a lock a test takes within a
// bound.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tvtest {

// The lock of `fd` (`op`: LOCK_EX or LOCK_SH) taken within `plazo`, tried
// again and again without blocking: a lock some earlier step failed to let go
// of makes the test fail instead of waiting for ever.
inline bool TomaCerrojoAcotado(int fd, int op, std::chrono::milliseconds plazo = std::chrono::seconds(10))
{
    const auto fin = std::chrono::steady_clock::now() + plazo;
    for (;;) {
        if (::flock(fd, op | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= fin) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Runs `suelta` once `plazo` has passed, unless this goes first. `suelta`
// lets go of a lock the test holds: a wait for it that should have ended at
// its bound then goes through, and the test that expects it refused fails
// instead of hanging.
class Vigia
{
  public:
    Vigia(std::chrono::milliseconds plazo, std::function<void()> suelta)
        : suelta_(std::move(suelta)), hilo_([this, plazo] {
              std::unique_lock<std::mutex> l(m_);
              const bool acabado = fin_.wait_for(l, plazo, [this] { return acabado_; });
              l.unlock();
              if (!acabado) suelta_();
          })
    {
    }
    ~Vigia()
    {
        {
            std::lock_guard<std::mutex> l(m_);
            acabado_ = true;
        }
        fin_.notify_all();
        hilo_.join();
    }
    Vigia(const Vigia&) = delete;
    Vigia& operator=(const Vigia&) = delete;

  private:
    std::function<void()> suelta_;
    std::mutex m_;
    std::condition_variable fin_;
    bool acabado_ = false;
    std::thread hilo_; // last: it starts once the rest is made
};

// A lock of one of the test's own open files: `fd`, let go of by the
// watchdog after a while.
inline Vigia VigiaDeCerrojo(int fd)
{
    return Vigia(std::chrono::seconds(10), [fd] { (void)::flock(fd, LOCK_UN); });
}

// A process that holds the lock of the file at `p` (exclusive) and is then
// stopped, as a debugger or a hung program leaves it; gone (killed) with
// this object, or earlier by Mata.
class DuenoDetenido
{
  public:
    // `plazo`: how long the child tries to take the lock before it gives up
    // (and Detenido() is false).
    explicit DuenoDetenido(const std::filesystem::path& p,
                           std::chrono::milliseconds plazo = std::chrono::seconds(10))
    {
        int tubo[2];
        if (::pipe(tubo) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // A lock nobody lets go of ends the child, and the test fails on
            // Detenido(), rather than both waiting for ever.
            const int fd = ::open(p.c_str(), O_RDWR | O_CLOEXEC);
            if (fd < 0 || !TomaCerrojoAcotado(fd, LOCK_EX, plazo)) ::_exit(2);
            (void)::write(tubo[1], "x", 1);
            for (;;)
                ::pause();
        }
        ::close(tubo[1]);
        char c = 0;
        pollfd espera{tubo[0], POLLIN, 0};
        const bool tomado = pid_ > 0 && ::poll(&espera, 1, static_cast<int>(plazo.count()) + 5'000) == 1 &&
                            ::read(tubo[0], &c, 1) == 1;
        ::close(tubo[0]);
        int estado = 0;
        detenido_ = tomado && ::kill(pid_, SIGSTOP) == 0 && ::waitpid(pid_, &estado, WUNTRACED) == pid_ &&
                    WIFSTOPPED(estado);
        // Should a wait never end, the holder goes after a while.
        vigia_.emplace(std::chrono::seconds(30), [this] { Mata(); });
    }
    ~DuenoDetenido()
    {
        vigia_.reset();
        Mata();
    }
    DuenoDetenido(const DuenoDetenido&) = delete;
    DuenoDetenido& operator=(const DuenoDetenido&) = delete;
    bool Detenido() const { return detenido_; }
    // Killed: its lock goes at once.
    void Mata()
    {
        const pid_t p = pid_.exchange(-1);
        if (p <= 0) return;
        ::kill(p, SIGKILL);
        ::waitpid(p, nullptr, 0);
    }

  private:
    std::atomic<pid_t> pid_{-1};
    bool detenido_ = false;
    std::optional<Vigia> vigia_;
};

} // namespace tvtest
