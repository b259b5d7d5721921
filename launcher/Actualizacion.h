#pragma once
// Where the updates come from and the version check the launcher runs before
// its window shows.
//
// The update server is named by the installation, never by the program:
// section [Actualizacion] of Velmora.ini in the program folder. Its accounts
// are held here only to be handed to the transfer library; nothing prints,
// logs or shows them.
#include "launcher/Red.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace lanzador {

inline constexpr const char* ArchivoIniLanzador = "Velmora.ini";
inline constexpr const char* SeccionActualizacion = "Actualizacion";

struct ConfigActualizacion
{
    std::string servidor; // host name or address
    int puertoHttp = 80;
    int puertoFtp = 21;
    std::string usuarioHttp;
    std::string claveHttp;
    std::string usuarioFtp;
    std::string claveFtp;

    // A server to ask: a host name or address and nothing more (so the
    // setting cannot change what is asked of it), and ports in range.
    bool HayServidor() const;
};

ConfigActualizacion LeeConfigActualizacion(const std::filesystem::path& dirPrograma);

enum class EstadoComprobacion {
    SinServidor,     // none configured: no check, no message
    SinRespuesta,    // unreachable, or silent past the time allowed: no message
    ErrorConexion,   // the reachability answer was not the number sent: "Error de conexión"
    SinVersionLocal, // no version file: no version query, no message
    SinVersion,      // the version query failed: no message
    MismaVersion,
    NombreNoValido, // another version, whose characters cannot name an installer: no offer
    OtraVersion,    // the update is offered
};

struct Comprobacion
{
    EstadoComprobacion estado = EstadoComprobacion::SinServidor;
    std::string local;      // the installed version, when read
    std::string respuesta;  // the server's version, when asked
    std::string instalador; // the installer's file name, with OtraVersion
};

// Asks the server whether it is there (it must echo a number), then reads
// the installed version and asks the server for the latest one.
Comprobacion ComprobarVersion(const ConfigActualizacion& config, const std::filesystem::path& dirPrograma);

} // namespace lanzador
