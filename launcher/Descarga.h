#pragma once
// Fetching the update installer by FTP and making it ready to run.
//
// The installer and its signature ("<name>.sig") come from the folder
// "html/vlv8" of the update server. The installer is written to a temporary
// file beside its place in the program folder; only when its byte count
// matches the size the server reported (when it reported one) and the
// signature holds under the installation's public key is it made executable
// and renamed into place. Any refusal removes the temporary file and leaves
// a file already in place untouched.
#include "launcher/Actualizacion.h"
#include "platform/Procesos.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace lanzador {

// What shows a download. The transfer runs on the calling (GUI) thread and
// hands control to the window through plat::Bombea between its steps.
class InterfazDescarga
{
  public:
    virtual ~InterfazDescarga() = default;
    // The installer's bytes received so far and the size the server reported
    // for it (-1 when it reported none).
    virtual void Progreso(std::int64_t /*hechos*/, std::int64_t /*tam*/) {}
    // Asked after every pump: true stops the download.
    virtual bool Parar() { return false; }
};

enum class ResultadoDescarga {
    Hecha,           // verified and in place
    SinServidor,     // no update server configured
    SinClavePublica, // nothing to check a signature against: nothing is fetched
    SinConexion,     // the server could not be reached or the transfer failed
    AccesoDenegado,  // the account was refused
    NoEncontrado,    // no such folder or installer on the server
    Incompleta,      // fewer (or more) bytes than the server reported
    SinFirma,        // no signature beside the installer
    FirmaNoValida,   // the signature does not hold (other key, altered file)
    NoGuardada,      // the program folder could not take the file
    Interrumpida,    // stopped through InterfazDescarga::Parar
};

struct Descarga
{
    ResultadoDescarga resultado = ResultadoDescarga::SinServidor;
    std::filesystem::path instalador; // where it lies, with Hecha
    std::int64_t tam = -1;            // the size the server reported, -1 none
};

Descarga DescargaInstalador(const ConfigActualizacion& config, const std::string& nombre,
                            const std::filesystem::path& dirPrograma, InterfazDescarga& ui);

// The message for a failed download (Windows-1252); empty for Hecha.
std::string TextoResultado(ResultadoDescarga r);

// The progress bar's position (0 to 100) for `hechos` bytes of `tam`; 0
// while the size is unknown.
int PosicionBarra(std::int64_t hechos, std::int64_t tam);

// Starts the installer by its full path, without arguments or a shell, in
// the program folder.
plat::Proceso IniciaInstalador(const std::filesystem::path& instalador,
                               const std::filesystem::path& dirPrograma);

} // namespace lanzador
