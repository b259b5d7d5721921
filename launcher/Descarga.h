#pragma once
// Fetching the update installer by FTP and making it ready to run.
//
// Everything comes from the folder "html/vlv8" of the update server: first
// the installer's signed manifest (Manifiesto.h) and its signature, which
// must hold under the installation's public key, name this installer and the
// version offered, and that version must be later than the installed one;
// only then the installer, never more bytes than the manifest's size,
// hashed as it arrives into a temporary file beside its place in the program
// folder (the common write aside, plat::EscrituraAparte). Only when its size
// and SHA-256 are the manifest's is it made executable and renamed into
// place. Any refusal, a write or flush the disk refuses among them, removes
// the temporary file and leaves a file already in place untouched.
#include "launcher/Actualizacion.h"
#include "launcher/Manifiesto.h"
#include "platform/Procesos.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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
    Incompleta,      // fewer bytes than signed
    Excesiva,        // more bytes than signed: stopped at the bound
    SinFirma,        // no manifest or no signature beside the installer
    FirmaNoValida,   // the signature does not hold (other key, altered manifest or file)
    OtroInstalador,  // validly signed, but for another installer or version than offered
    NoPosterior,     // validly signed, but not later than the installed version
    NoGuardada,      // the program folder could not take the file
    Interrumpida,    // stopped through InterfazDescarga::Parar
};

struct Descarga
{
    ResultadoDescarga resultado = ResultadoDescarga::SinServidor;
    std::filesystem::path instalador; // where it lies, with Hecha
    std::int64_t tam = -1;            // the size the server reported, -1 none
    std::string causa;                // with NoGuardada: the failed step and the system's reason
};

// Fetches the installer `nombre` of the offered `version` (the server's
// answer it was named after).
Descarga DescargaInstalador(const ConfigActualizacion& config, const std::string& nombre,
                            const std::string& version, const std::filesystem::path& dirPrograma,
                            InterfazDescarga& ui);

// Whether the manifest `texto`, signed by `firma` under the key in
// `clavePublica`, vouches for the installer `nombre` of the offered
// `version` over the installed one (`instalada`, nothing when unknown):
// Hecha, with the manifest in `m`, or why not.
ResultadoDescarga CompruebaManifiesto(std::string_view texto, std::string_view firma,
                                      const std::filesystem::path& clavePublica, const std::string& nombre,
                                      const std::string& version, const std::optional<std::string>& instalada,
                                      Manifiesto& m);

// One line of an FTP server's reply: its three-digit code, and whether it
// ends the reply ("213 ...") or more lines follow ("213-..."). Nothing when
// the line does not start that way (a continuation's free text).
struct LineaFtp
{
    int codigo = 0;
    bool final = false;
};
std::optional<LineaFtp> LeeLineaFtp(std::string_view linea);
// The size a reply to SIZE gives: "213 <digits>" (spaces and a line end
// after them allowed), anything else -1: no size, and the download goes on.
std::int64_t TamDeRespuestaSize(std::string_view linea);

// Removes from the program folder the installers' temporary files that
// downloads killed midway left behind (their writers are gone). Returns how
// many went. A folder that cannot be listed throws plat::ErrorTabla naming it.
int BorraDescargasAbandonadas(const std::filesystem::path& dirPrograma);

// The message for a failed download (Windows-1252); empty for Hecha.
std::string TextoResultado(ResultadoDescarga r);
// The same for a download, with the reason the program folder did not take
// the file when there is one.
std::string TextoDescarga(const Descarga& d);

// The progress bar's position (0 to 100) for `hechos` bytes of `tam`; 0
// while the size is unknown.
int PosicionBarra(std::int64_t hechos, std::int64_t tam);

// Starts the installer by its full path, without arguments or a shell, in
// the program folder.
plat::Proceso IniciaInstalador(const std::filesystem::path& instalador,
                               const std::filesystem::path& dirPrograma);

} // namespace lanzador
