#pragma once
// The bounds on the network that the version check, the download and their
// shared libcurl set-up keep: how long they wait and how long an answer is.
#include <chrono>
#include <cstddef>

namespace lanzador {

// How long the launcher waits on the network. The check runs before the
// window shows, so it is bounded; tests shorten these.
struct TiemposRed
{
    std::chrono::milliseconds conexion{5000};      // to connect, each time
    std::chrono::milliseconds comprobacion{10000}; // the whole version check
    std::chrono::milliseconds sinDatos{30000};     // a download stalled this long is given up
};
TiemposRed& Tiempos();

// The server's answers are a number and a version: anything longer is not one.
inline constexpr std::size_t MaxRespuesta = 512;

} // namespace lanzador
