#pragma once
// Files and folders as the programs see them: a program folder taken at start,
// names found regardless of letter case, the exchange folder, and writes that
// never leave a half-written file behind.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace plat {

namespace fs = std::filesystem;

// The program folder: the current folder when the program started.
// FijaDirPrograma() records it (the programs call it first thing); tests may
// point it anywhere.
void FijaDirPrograma(const fs::path& dir = fs::current_path());
const fs::path& DirPrograma();

// The exchange folder between the programs ("\QTEMP", "C:\QTEMP"):
// $QTEMP when set, else QTEMP in the user's home folder. Never created here.
fs::path CarpetaIntercambio();

// An existing entry of `dir` whose name equals `nombre` without regard to case
// (exact match preferred). Returns dir/nombre when none exists, so callers can
// create it under the spelling they asked for.
fs::path BuscaEnCarpeta(const fs::path& dir, std::string_view nombre);

// Maps a path as the programs write it (backslashes, a drive letter, "\QTEMP",
// relative names) onto this system, resolving each component without regard to
// case. Relative paths hang from `base` (the program folder by default).
fs::path ResuelveRuta(std::string_view ruta);
fs::path ResuelveRuta(std::string_view ruta, const fs::path& base);

bool ExisteArchivo(const fs::path& p);
// Deletes a file; true when it is gone afterwards.
bool BorraArchivo(const fs::path& p);

// Writes `datos` to `destino` through a temporary file in the same folder that
// is flushed and renamed over the target, so a failure keeps the old file.
// The temporaries of earlier writers that were killed go first. Not
// `duradero`: neither the file nor the rename is flushed to disk, for files
// made afresh at every start, which a power cut may leave old or empty.
bool EscribeArchivoAtomico(const fs::path& destino, std::string_view datos, std::string* error = nullptr,
                           bool duradero = true);
bool LeeArchivo(const fs::path& origen, std::string& datos);

// A temporary name beside `destino`, for writers that stream their output:
// <name>.velmora-tmp<process id>_<counter>.
fs::path NombreTemporalJunto(const fs::path& destino);
// Renames `temporal` over `destino` (same folder), then (when `duradero`)
// syncs the folder so the new name survives a power cut; removes `temporal`
// on failure.
bool ReemplazaCon(const fs::path& temporal, const fs::path& destino, std::string* error = nullptr,
                  bool duradero = true);

// The file a save to `p` must replace: `p` itself, or the file its symbolic
// link (or chain of links) points to, relative targets taken from the link's
// folder. Replacing the link itself would leave its target behind.
fs::path DestinoDeEscritura(const fs::path& p);
// Flushes a folder's entries to disk; false when it could not.
bool SincronizaCarpeta(const fs::path& dir);

// ---- faults on purpose (tests) ----
// The steps that change files on disk. A probe a test installs runs before
// each: false makes the step fail as a full disk would; a test may also end
// the process there, to play a kill right after the step before.
enum class PasoDisco { Escritura, Sincronizacion, Renombrado };
using SondaDisco = std::function<bool(PasoDisco paso, const fs::path& archivo)>;
// Installs `s` (empty: none) and returns the previous probe.
SondaDisco InstalaSondaDisco(SondaDisco s);
// For the writers: false (errno ENOSPC) when the probe fails this step.
bool SondaPermite(PasoDisco paso, const fs::path& archivo);

// Byte-for-byte copy of `origen` onto `destino` (destination first, as the
// programs call it). 1 on success, 0 when the source cannot be read or the
// destination written; a failed copy never leaves a partial destination.
int CopiarArchivo(const std::string& destino, const std::string& origen);

} // namespace plat
