#pragma once
// The row under which each record is reported in the error table (1-based,
// per model slot; 0 never numbered), as the copy from the work tables or the
// checks last numbered them. The data module's: its copies and checks write
// them, its checks read them, and the engine's own checks ask for the rows of
// groups, teachers and rooms through modelo::ServiciosDatos::FilaEntidad.
#include "model/Capacidades.h"

#include <cstdint>

namespace entrada {

struct FilasError
{
    int32_t NomAsig[modelo::MaxNomAsig] = {};
    int32_t Prof[modelo::MaxProfes] = {};
    int32_t Grupo[modelo::MaxGrupos] = {};
    int32_t Aula[modelo::MaxAulas] = {};
    int32_t AsigProf[modelo::MaxAsigProf] = {};
};

// The data module's row maps.
FilasError& FilasDelModulo();

} // namespace entrada
