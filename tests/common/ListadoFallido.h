#pragma once
// A disk whose reading of a folder's names fails once, with EIO: the
// listing number `n` (from 1) that a look-up of a name asks for, counting
// those of one folder (or of any folder); every other listing is the
// system's. And what a folder holds down to each file's identity, to tell
// that a command refused changed nothing, not even a file put back.
#include "common/FalloEnDisco.h"
#include "platform/Archivos.h"

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace tvtest {

class ListadoFallido : public FalloEnDisco
{
  public:
    explicit ListadoFallido(int n, const std::filesystem::path& carpeta = {})
        : FalloEnDisco(LlamadaDisco::Listado, carpeta, n)
    {
    }
};

// Every entry under `carpetas`, by its path: its inode and, for a file, its
// bytes ("/" for a folder).
inline std::map<std::string, std::pair<ino_t, std::string>>
HuellaCarpetas(const std::vector<std::filesystem::path>& carpetas)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::pair<ino_t, std::string>> h;
    for (const fs::path& c : carpetas)
        for (const fs::directory_entry& d : fs::recursive_directory_iterator(c)) {
            struct stat st
            {
            };
            ::lstat(d.path().c_str(), &st);
            std::string bytes = "/";
            if (d.is_regular_file()) plat::LeeArchivo(d.path(), bytes);
            h[d.path().string()] = {st.st_ino, bytes};
        }
    return h;
}

} // namespace tvtest
