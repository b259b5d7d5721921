#pragma once
// A program folder for one program at a time. Its work tables are that
// program's scratch copies: a second one started there would make them again
// under the first. The folder itself is held, through an advisory lock on the
// open folder kept for the whole run, so the system drops it with the process
// however it ends (a kill included) and nothing is left in the folder to
// clean up. The lock is the folder's, not a file's in it: it is taken before
// anything there is touched.
#include <filesystem>
#include <string>
#include <string_view>

namespace plat {

class CerrojoPrograma
{
  public:
    enum class Estado {
        Tomado,     // this process holds the folder for its run
        EnUso,      // another process holds it
        SinCerrojo, // the folder cannot be held here (a file system without locks,
                    // a folder that cannot be opened): nothing tells who else uses it
    };

    explicit CerrojoPrograma(const std::filesystem::path& carpeta);
    ~CerrojoPrograma();
    CerrojoPrograma(const CerrojoPrograma&) = delete;
    CerrojoPrograma& operator=(const CerrojoPrograma&) = delete;

    Estado Resultado() const { return estado_; }
    // The system's error number when SinCerrojo.
    int Error() const { return error_; }
    // What the program that did not get the folder says (Windows-1252),
    // naming it; `programa` is the program's name.
    std::string TextoEnUso(std::string_view programa) const;
    std::string TextoSinCerrojo(std::string_view programa) const;

  private:
    std::filesystem::path carpeta_;
    int fd_ = -1;
    int error_ = 0;
    Estado estado_ = Estado::SinCerrojo;
};

} // namespace plat
