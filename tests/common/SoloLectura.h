#pragma once
// A folder or a file the test process cannot write, whoever runs it: the
// tests run as root, whom modes do not stop. A folder is mounted over itself
// read-only where the process may mount (the read-only disk a user meets),
// else made immutable (root), else given mode 0555; a file is made immutable,
// else 0444. `Error()` is what the system answers a write there, for the
// message's check; 0 when nothing could stop a write (the test skips).
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tvtest {

class SoloLectura
{
  public:
    explicit SoloLectura(const std::filesystem::path& p) : ruta_(p)
    {
        const bool carpeta = std::filesystem::is_directory(p);
        if (carpeta && ::mount(p.c_str(), p.c_str(), nullptr, MS_BIND, nullptr) == 0) {
            montada_ = true;
            if (::mount(nullptr, p.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
                (void)::umount2(p.c_str(), MNT_DETACH);
                montada_ = false;
            }
        }
        if (!montada_) inmutable_ = Inmutable(true);
        if (!montada_ && !inmutable_) {
            ::chmod(p.c_str(), carpeta ? 0555 : 0444);
            modo_ = true;
        }
        // What a write meets now.
        const std::filesystem::path prueba = carpeta ? p / ".prueba-escritura" : p;
        const int fd = ::open(prueba.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        error_ = fd < 0 ? errno : 0;
        if (fd >= 0) {
            ::close(fd);
            if (carpeta) ::unlink(prueba.c_str());
        }
    }
    ~SoloLectura()
    {
        if (montada_) (void)::umount2(ruta_.c_str(), MNT_DETACH);
        if (inmutable_) (void)Inmutable(false);
        if (modo_) ::chmod(ruta_.c_str(), std::filesystem::is_directory(ruta_) ? 0755 : 0644);
    }
    SoloLectura(const SoloLectura&) = delete;
    SoloLectura& operator=(const SoloLectura&) = delete;

    int Error() const { return error_; }

  private:
    bool Inmutable(bool si)
    {
        const int fd = ::open(ruta_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return false;
        int banderas = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &banderas) == 0;
        if (ok) {
            banderas = si ? banderas | FS_IMMUTABLE_FL : banderas & ~FS_IMMUTABLE_FL;
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &banderas) == 0;
        }
        ::close(fd);
        return ok;
    }

    std::filesystem::path ruta_;
    bool montada_ = false;
    bool inmutable_ = false;
    bool modo_ = false;
    int error_ = 0;
};

} // namespace tvtest
