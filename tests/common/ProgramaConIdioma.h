#pragma once
// The program folder and the language name, set for a test and put back when
// the guard goes (also when an assertion ends the test early).
#include "model/Idioma.h"
#include "platform/Archivos.h"

#include <cstring>
#include <filesystem>

namespace tvtest {

using modelo::IdiomaActual;

class ProgramaConIdioma
{
  public:
    ProgramaConIdioma(const std::filesystem::path& carpeta, const char* idioma) : dir_(plat::DirPrograma())
    {
        std::memcpy(idioma_, IdiomaActual().NombreIdioma, sizeof idioma_);
        plat::FijaDirPrograma(carpeta);
        std::strncpy(IdiomaActual().NombreIdioma, idioma, sizeof modelo::TIdioma::NombreIdioma - 1);
        IdiomaActual().NombreIdioma[sizeof modelo::TIdioma::NombreIdioma - 1] = '\0';
    }
    ~ProgramaConIdioma()
    {
        plat::FijaDirPrograma(dir_);
        std::memcpy(IdiomaActual().NombreIdioma, idioma_, sizeof idioma_);
    }
    ProgramaConIdioma(const ProgramaConIdioma&) = delete;
    ProgramaConIdioma& operator=(const ProgramaConIdioma&) = delete;

  private:
    std::filesystem::path dir_;
    char idioma_[sizeof modelo::TIdioma::NombreIdioma];
};

} // namespace tvtest
