#pragma once
// The program folder and the language name, set for a test and put back when
// the guard goes (also when an assertion ends the test early).
#include "model/Idioma.h"
#include "platform/Archivos.h"

#include <cstring>
#include <filesystem>

namespace tvtest {

using modelo::NombreIdioma;

class ProgramaConIdioma
{
  public:
    ProgramaConIdioma(const std::filesystem::path& carpeta, const char* idioma) : dir_(plat::DirPrograma())
    {
        std::memcpy(idioma_, NombreIdioma, sizeof idioma_);
        plat::FijaDirPrograma(carpeta);
        std::strncpy(NombreIdioma, idioma, sizeof NombreIdioma - 1);
        NombreIdioma[sizeof NombreIdioma - 1] = '\0';
    }
    ~ProgramaConIdioma()
    {
        plat::FijaDirPrograma(dir_);
        std::memcpy(NombreIdioma, idioma_, sizeof idioma_);
    }
    ProgramaConIdioma(const ProgramaConIdioma&) = delete;
    ProgramaConIdioma& operator=(const ProgramaConIdioma&) = delete;

  private:
    std::filesystem::path dir_;
    char idioma_[sizeof NombreIdioma];
};

} // namespace tvtest
