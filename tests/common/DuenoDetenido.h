#pragma once
// A process that holds a file's lock and is stopped, as a debugger or a hung
// program leaves it: what the programs meet when another program holding a
// work table stops answering.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tvtest {

// A process that holds the lock of the file at `p` (exclusive) and is then
// stopped, as a debugger or a hung program leaves it; gone (killed) with
// this object, or earlier by Mata.
class DuenoDetenido
{
  public:
    explicit DuenoDetenido(const std::filesystem::path& p)
    {
        int tubo[2];
        if (::pipe(tubo) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(p.c_str(), O_RDWR | O_CLOEXEC);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(2);
            (void)::write(tubo[1], "x", 1);
            for (;;)
                ::pause();
        }
        ::close(tubo[1]);
        char c = 0;
        const bool tomado = ::read(tubo[0], &c, 1) == 1;
        ::close(tubo[0]);
        int estado = 0;
        detenido_ = tomado && ::kill(pid_, SIGSTOP) == 0 && ::waitpid(pid_, &estado, WUNTRACED) == pid_ &&
                    WIFSTOPPED(estado);
        // Should a wait never end, the holder goes after a while, and what
        // waited then goes through: a test that expects it refused fails
        // instead of hanging.
        vigia_ = std::thread([this] {
            std::unique_lock<std::mutex> l(m_);
            if (!fin_.wait_for(l, std::chrono::seconds(30), [this] { return acabado_; })) Mata();
        });
    }
    ~DuenoDetenido()
    {
        {
            std::lock_guard<std::mutex> l(m_);
            acabado_ = true;
        }
        fin_.notify_all();
        if (vigia_.joinable()) vigia_.join();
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
    std::thread vigia_;
    std::mutex m_;
    std::condition_variable fin_;
    bool acabado_ = false;
};

} // namespace tvtest
