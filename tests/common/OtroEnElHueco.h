#pragma once
// Another program that asks for a table's lock at one chosen moment of a
// command (right after a delete's rule has returned, while a command's dialog
// is open): it takes the lock if the command has let it go by then, and then
// stops holding it (as DuenoDetenido), else gives up at once. Whether it took
// it tells whether the command let the table go before its last write. And
// what a folder's files are, beyond their bytes: their inodes and times of
// change, which a write that put the same bytes back would still change.
#include "DuenoDetenido.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace tvtest {

class OtroEnElHueco
{
  public:
    explicit OtroEnElHueco(std::filesystem::path archivo) : archivo_(std::move(archivo)) {}
    // Asks for the lock now, once.
    void Intenta()
    {
        if (!dueno_) dueno_.emplace(archivo_, std::chrono::milliseconds(50));
    }
    bool Intento() const { return dueno_.has_value(); }
    // It took the lock, and keeps it until Suelta.
    bool LaTomo() const { return dueno_ && dueno_->Detenido(); }
    void Suelta() { dueno_.reset(); }

  private:
    std::filesystem::path archivo_;
    std::optional<DuenoDetenido> dueno_;
};

// Every file under `carpeta` by its path, with its inode and its time of last
// change in nanoseconds.
using NodosCarpeta = std::map<std::string, std::pair<ino_t, int64_t>>;

inline NodosCarpeta NodosDe(const std::filesystem::path& carpeta)
{
    namespace fs = std::filesystem;
    NodosCarpeta r;
    for (const fs::directory_entry& d : fs::recursive_directory_iterator(carpeta)) {
        struct stat st
        {
        };
        if (::lstat(d.path().c_str(), &st) != 0) continue;
        r[fs::relative(d.path(), carpeta).generic_string()] = {
            st.st_ino, static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
    }
    return r;
}

} // namespace tvtest
