#pragma once
// The capacities of the model's arrays: the records each holds at most.
#include "platform/Constantes.h"

namespace modelo {

// ---- capacities ----
inline constexpr int MaxNomAsig = 1200;
inline constexpr int MaxGrupos = 400;
inline constexpr int MaxProfes = 400;
inline constexpr int MaxAulas = 400;
inline constexpr int MaxAsigProf = 500;
inline constexpr int MaxLineasAsig = 6000;
inline constexpr int MaxSesiones = 12000;
inline constexpr int MaxTextosLibres = 3000;
inline constexpr int MaxConexiones = 1000; // numbers 1..999; slot 0 unused
inline constexpr int MaxMiembrosConexion = 99;
inline constexpr int Reserva = 5; // spare records of some arrays beyond their capacity
inline constexpr int MaxComentarios = MaxGrupos + MaxProfes + MaxAulas + 2;
inline constexpr int LongComentario = 1200;
inline constexpr int LongComentarioEntidad = 300;
inline constexpr int MaxCeldasSemana = tv::MaxCeldas; // 280

} // namespace modelo
