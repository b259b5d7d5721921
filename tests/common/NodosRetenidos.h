#pragma once
// The files at some names kept from being freed while it lives, by a
// path-only descriptor of each (it neither reads nor locks them): a file
// written afresh at one of those names then never gets the inode number of
// the one it replaced, which the disk may hand out again at once, so that
// comparing inode numbers tells "written afresh" from "left alone" for sure.
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace tvtest {

class NodosRetenidos
{
  public:
    explicit NodosRetenidos(const std::vector<std::filesystem::path>& rutas)
    {
        for (const std::filesystem::path& p : rutas)
            if (const int fd = ::open(p.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC); fd >= 0)
                fds_.push_back(fd);
    }
    ~NodosRetenidos()
    {
        for (const int fd : fds_)
            ::close(fd);
    }
    NodosRetenidos(const NodosRetenidos&) = delete;
    NodosRetenidos& operator=(const NodosRetenidos&) = delete;

  private:
    std::vector<int> fds_;
};

} // namespace tvtest
