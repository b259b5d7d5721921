#pragma once
// What the whole organiser shares: the folders, the step of the wizard, the
// working course and the row number for inserts. The wizard owns the one
// instance; every window and the engine read it, and only the wizard, the
// data-folder routines and the course editor write it.
#include "organiser/Etiquetas.h"
#include "platform/CerrojoCarpeta.h"

#include <filesystem>
#include <memory>
#include <string>

namespace organizador {

struct EstadoOrganizador
{
    // Folders are file-system paths (native bytes), not Windows-1252 texts.
    std::filesystem::path CarpetaPrograma; // the current folder at start-up
    std::filesystem::path CarpetaDatos;    // the data folder in use; empty = none
    // The data folder as captions show it: its whole path with a trailing
    // separator (native bytes, like the paths).
    std::string CarpetaActual;
    // The data folder in use, held for this Grupos while it is (another
    // Grupos there, or an import into it from one, is refused): its tables
    // are edited and replaced under open windows.
    std::shared_ptr<const plat::CerrojoCarpeta> CarpetaTenida;

    int Paso = 0; // the wizard's current step

    // The working course (Windows-1252, as stored in `cursos`); an empty
    // TncActual means none.
    std::string TurnoActual;
    std::string NivelActual;
    std::string CursoActual;
    std::string TncActual;

    int NActual = 0; // the number the editor grids give a row they insert

    // How groups, divisions and connections are lettered: chosen in the
    // organisation dialog, kept until the program ends, never stored.
    AlfabetosEtiquetas Alfabetos;

    bool HayCarpeta() const { return !CarpetaDatos.empty(); }
    bool HayCurso() const { return !TncActual.empty(); }
    void OlvidaCurso()
    {
        TurnoActual.clear();
        NivelActual.clear();
        CursoActual.clear();
        TncActual.clear();
    }
};

// The text captions show for a data folder: its path and a separator.
std::string TextoCarpeta(const std::filesystem::path& carpeta);

} // namespace organizador
