#pragma once
// Working record of a subject line while the data are prepared for generation.
// (Filled in by the preparation code.)
#include "model/Modelo.h"

struct TAuxAsig {
    int32_t SesionesSemana;
};

// Allocates AuxAsig (MaxLineasAsig records) when it does not exist; 0 on failure.
int CreaAuxAsig();
void LiberaAuxAsig();
