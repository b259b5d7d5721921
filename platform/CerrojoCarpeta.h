#pragma once
// A folder for one program at a time: Tarvel's program folder, whose work
// tables are that Tarvel's scratch copies, and the data folder a Grupos works
// on, whose tables it edits and replaces as a set. A second program started
// there would make or replace them under the first. The folder itself is
// held, through an advisory lock on the open folder kept as long as the
// object lives, so the system drops it with the process however it ends (a
// kill included) and nothing is left in the folder to clean up. The lock is
// the folder's (its device and inode, whatever path reaches it: a link, a
// relative path, a bind mount), not a file's in it: it is taken before
// anything there is touched.
#include "platform/IdentidadArchivo.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace plat {

class CerrojoCarpeta
{
  public:
    enum class Estado {
        Tomado,     // this process holds the folder
        EnUso,      // another holder has it (another process, or another object of this one)
        SinCerrojo, // the folder cannot be held here (a file system without locks,
                    // a folder that cannot be opened): nothing tells who else uses it
    };

    explicit CerrojoCarpeta(const std::filesystem::path& carpeta);
    ~CerrojoCarpeta();
    CerrojoCarpeta(const CerrojoCarpeta&) = delete;
    CerrojoCarpeta& operator=(const CerrojoCarpeta&) = delete;

    Estado Resultado() const { return estado_; }
    // The system's error number when SinCerrojo.
    int Error() const { return error_; }
    // SinCerrojo because the folder could not even be opened (missing, no
    // folder, no permission), not because its file system keeps no locks.
    bool SinAbrir() const { return sinAbrir_; }
    const std::filesystem::path& Carpeta() const { return carpeta_; }
    // What the program that did not get the folder says (Windows-1252),
    // naming it; `programa` is the program's name.
    std::string TextoEnUso(std::string_view programa) const;
    std::string TextoSinCerrojo(std::string_view programa) const;

    // Whether an object of this process holds `carpeta` (the same folder by
    // device and inode): the program's own work in a folder it holds for its
    // run goes on under that hold, where a lock of its own would find the
    // folder in use.
    static bool LaTieneEsteProceso(const std::filesystem::path& carpeta);
    // Whether `carpeta` is the folder this object was made for (by device
    // and inode; false when it could not be opened).
    bool Es(const std::filesystem::path& carpeta) const;

  private:
    std::filesystem::path carpeta_;
    int fd_ = -1;
    int error_ = 0;
    // The folder's identity, once open.
    IdentidadArchivo id_;
    bool sinAbrir_ = false;
    Estado estado_ = Estado::SinCerrojo;
};

} // namespace plat
