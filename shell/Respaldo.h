#pragma once
// The timed backup: idle work that writes the whole data set into a backup
// data file once the chosen interval has passed. It never runs while a long
// operation holds the busy guard (plat::Ocupado), and the write goes through a
// hook the main window fills with the data-file writer in its backup form
// (which leaves the modified flags, the history and the per-file
// configuration alone).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace entorno {

extern char NombreRespaldo[256];
extern double IntervaloRespaldo; // minutes

inline constexpr const char* NombreRespaldoPorDefecto = "RESPALDO";

// The writer: data set to `ruta`; 1 on success.
using EscritorRespaldo = std::function<int(const std::string& ruta)>;
EscritorRespaldo InstalaEscritorRespaldo(EscritorRespaldo e);

struct TRelojIdle
{
    int32_t UltimoSegundo = 0;
    int32_t UltimoRespaldo = 0;
};

// Seconds of the platform's monotonic clock (plat::Ahora, which tests replace).
int32_t SegundoActual();
void IniciarReloj(TRelojIdle& r);

// The idle check; 1 when a backup was written (or attempted), else 0.
int RespaldoTemporizado(TRelojIdle& r);

// The backup name reduced to a bare file name: any folder part is dropped, and
// an empty or unusable name becomes "RESPALDO". The name travels with data
// files, so it must never steer the write elsewhere.
std::string NombreRespaldoSeguro(const std::string& nombre);
// <program folder>/<NombreRespaldo>.DAT
std::filesystem::path RutaRespaldo();

} // namespace entorno
