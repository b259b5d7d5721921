#include "model/Cargas.h"

TPesoLinea* PesosLineas = nullptr;
int NumPesosLineas = 0;
int32_t* HorasClaseProf = nullptr;
int32_t* HorasClaseGrupo = nullptr;
int32_t* HorasClaseAula = nullptr;
uint8_t* PonderacionGrupo = nullptr;
float* CargaGrupo = nullptr;
float* CargaProf = nullptr;
float* CargaAula = nullptr;
float* CargaConexion = nullptr;
int NumHorasClaseProf = 0, NumHorasClaseGrupo = 0, NumHorasClaseAula = 0, NumPonderacionGrupo = 0;
