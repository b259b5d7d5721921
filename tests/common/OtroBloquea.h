#pragma once
// Whether a file's lock is free for another open file: what a test asks of a
// hold it expects to be there, or gone.
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace tvtest {

// Whether another open file of `p` can take its lock now; -1 when it cannot
// be opened.
inline int OtroPuedeBloquear(const std::filesystem::path& p)
{
    const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    const int r = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
    ::close(fd);
    return r;
}

} // namespace tvtest
