#pragma once
// Files and folders as the programs see them: a program folder taken at start,
// names found regardless of letter case, the exchange folder, and writes that
// never leave a half-written file behind.
#include "platform/NombreTemporal.h"
#include "platform/TemporalRetenido.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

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

// ---- the one door: is it there, what is in this folder ----
// Every look at what stands at a name or what a folder holds goes through
// here, and has three answers: there, not there, or a look that failed (a
// disk that fails, too many files open, a folder that may not be read). A
// failed look is never taken for "not there": whoever asked would make
// afresh, over the user's file, what it took for missing. The throwing forms
// raise ErrorTabla naming the path and the system's reason.

// What stands at a name, its links followed: nothing (a dangling link
// included), a plain file, or what is no file (a folder, a pipe, a device, a
// socket), which a reader neither takes as missing nor opens as a file: a
// pipe would keep it waiting for a writer.
enum class Presencia { Nada, Archivo, NoArchivo };
// One look at a name, never thrown: `error` the errno of a look that failed
// (then nothing else holds). With Enlaces::SinSeguir a symbolic link is
// looked at itself.
struct Mirada
{
    Presencia presencia = Presencia::Nada;
    bool carpeta = false; // a folder stands there
    bool enlace = false;  // with SinSeguir: a symbolic link itself
    int error = 0;
    explicit operator bool() const { return error == 0; }
};
enum class Enlaces { Sigue, SinSeguir };
Mirada Mira(const fs::path& p, Enlaces enlaces = Enlaces::Sigue);
// The system's whole answer of one look (a file's times, its size): 0, or
// the errno of the failure.
int EstadoEn(const fs::path& p, struct stat& st, Enlaces enlaces = Enlaces::Sigue);
// The same, a failed look thrown.
Presencia PresenciaEn(const fs::path& p);
bool ExisteArchivo(const fs::path& p);
bool EsCarpeta(const fs::path& p);
// Whether `a` and `b` are the same folder (device and inode); two paths of
// which one is missing compare by their spelling.
bool MismaCarpeta(const fs::path& a, const fs::path& b);
// The error of a failed look at `p` (Mira's `error`), ready to throw.
[[noreturn]] void NoSeVe(const fs::path& p, int err);
// The text of the same, for a message that goes on.
std::string TextoNoSeVe(const fs::path& p, int err);

// The names of a folder's entries ("." and ".." left out), in the system's
// order; a missing folder (or none there) holds none. A folder that cannot
// be read throws, naming it and the reason: an empty listing would read as
// nothing to do, nothing to recover, nothing to keep.
std::vector<std::string> NombresEnCarpeta(const fs::path& dir);
// The same, never thrown: 0, or the errno of the failed listing (ENOENT or
// ENOTDIR: no folder there).
int LeeCarpeta(const fs::path& dir, std::vector<std::string>& nombres);
// The text of a failed listing of `dir`, for a message.
std::string TextoNoSeLeeCarpeta(const fs::path& dir, int err);

// An existing entry of `dir` whose name equals `nombre` without regard to case
// (exact match preferred). Returns dir/nombre when none exists (nor `dir`
// itself), so callers can create it under the spelling they asked for. A
// folder that cannot be looked through (a disk that fails, a folder that may
// not be read) is no answer that the name is missing: ErrorTabla naming the
// folder and the system's reason.
fs::path BuscaEnCarpeta(const fs::path& dir, std::string_view nombre);

// Opens a folder for reading (O_RDONLY | O_DIRECTORY | O_CLOEXEC): its
// descriptor, or -1 with errno set.
int AbreCarpeta(const fs::path& dir);

// The system calls behind the door: the system's, unless a test puts
// another in its place (a disk that fails one look). Each returns 0 or the
// errno of its failure (the folder's open: its descriptor, or minus the
// errno); a stand-in passes what it does not fail on to the one it
// replaced, which Instala* returns, never empty (an empty one installs the
// system's).
using LlamadaListado = std::function<int(const fs::path& carpeta, std::vector<std::string>& nombres)>;
LlamadaListado InstalaLlamadaListado(LlamadaListado f);
using LlamadaEstado = std::function<int(const fs::path& p, Enlaces enlaces, struct stat& st)>;
LlamadaEstado InstalaLlamadaEstado(LlamadaEstado f);
using LlamadaAbreCarpeta = std::function<int(const fs::path& carpeta)>;
LlamadaAbreCarpeta InstalaLlamadaAbreCarpeta(LlamadaAbreCarpeta f);
// The removal behind BorraArchivo.
using LlamadaBorraArchivo = std::function<int(const fs::path& p)>;
LlamadaBorraArchivo InstalaLlamadaBorraArchivo(LlamadaBorraArchivo f);

// Maps a path as the programs write it (backslashes, a drive letter, "\QTEMP",
// relative names) onto this system, resolving each component without regard to
// case. Relative paths hang from `base` (the program folder by default).
fs::path ResuelveRuta(std::string_view ruta);
fs::path ResuelveRuta(std::string_view ruta, const fs::path& base);

// What a message says of a name where PresenciaEn finds no file: "no es un
// archivo, sino una carpeta" (a pipe, a device, a socket).
std::string TextoNoEsArchivo(const fs::path& p);
// Deletes a file; true when it is gone afterwards (nothing there to delete
// included), false with errno set when it stays. A table's file is removed
// through the table layer instead (CopiaTabla.h), under its lock.
bool BorraArchivo(const fs::path& p);
// Removes the folder `p` only while it is empty: never a file, nor anything
// a folder holds. True when it is gone.
bool BorraCarpetaVacia(const fs::path& p);

// ---- whole-file writes ----
// Every write that replaces a whole file goes through EscrituraAparte (or
// EscribeArchivo, its one-call form): the new contents go to a temporary
// beside the file the name stands for (a symbolic link, with `Enlace::Sigue`,
// or a chain of them, is followed to its target and stays a link), the
// temporary takes the old file's mode, and its owner and group where the
// process may, it is flushed and renamed over the old file, and the folder
// is flushed. The result says which step failed, and so what the disk holds.

enum class FinEscritura {
    Escrito,      // the new file is in place (and on disk, when durable)
    NoEscrito,    // a step before the rename failed: the old file, or none, is as it was
    SinConfirmar, // the new file is in place, but the disk did not confirm the rename
};

struct ResultadoEscritura
{
    FinEscritura fin = FinEscritura::Escrito;
    std::string error;        // what failed, ready for a message (Spanish); empty when written
    int errnum = 0;           // the system's error number of the failed step
    bool soloLectura = false; // refused: the file is read-only (nothing written)
    explicit operator bool() const { return fin == FinEscritura::Escrito; }
    // The new contents are the file's now, confirmed or not.
    bool EnSuSitio() const { return fin != FinEscritura::NoEscrito; }
};

// What a write does with a name that is a symbolic link: writes the file it
// points to (a file of the user's own that the user may keep elsewhere: a
// data file, a settings file, a saved report), or puts its own file in the
// link's place (a table, whose writers never reach outside its folder; a
// temporary or a journal of the program's own, where a link is no one's to
// follow). No writer has a default: each says which it is.
enum class Enlace { Sigue, Reemplaza };

class EscrituraAparte
{
  public:
    // Not `duradero`: neither the file nor the rename is flushed, for files
    // made afresh at every start, which a power cut may leave old or empty.
    EscrituraAparte(const fs::path& destino, Enlace enlace, bool duradero = true);
    ~EscrituraAparte(); // a temporary not put in place goes
    EscrituraAparte(const EscrituraAparte&) = delete;
    EscrituraAparte& operator=(const EscrituraAparte&) = delete;

    // Creates the temporary (after removing what killed writers of the same
    // file left). NoEscrito when it cannot, or when the file is read-only: a
    // rename would replace it whatever its mode.
    ResultadoEscritura Abre();
    // Appends to the temporary; false after any failure (Confirma reports it).
    bool Escribe(std::string_view datos);
    // Before Abre: the new file gets `modo` whatever the old one's, and only
    // once it is whole; until then its owner alone reads it (an installer,
    // made executable when its last byte is in).
    void FijaModo(mode_t modo) { modo_ = modo; }
    // Flushes the temporary, renames it over the file and flushes the folder.
    ResultadoEscritura Confirma();

    // The file replaced: the name given with its links followed.
    const fs::path& Real() const { return real_; }
    // The temporary, open and locked (exclusive) from Abre until the rename,
    // or -1: a hold of the file replaced that must pass to the new one
    // takes a duplicate of it.
    int FdTemporal() const { return retenido_.Fd(); }

  private:
    fs::path real_;
    fs::path temporal_;
    bool duradero_;
    TemporalRetenido retenido_;
    std::optional<mode_t> modo_;
    bool colocado_ = false;
    int errorEscritura_ = 0;
};

ResultadoEscritura EscribeArchivo(const fs::path& destino, std::string_view datos, Enlace enlace,
                                  bool duradero = true);
// The same, true only when written and confirmed; `error` says what failed.
bool EscribeArchivoAtomico(const fs::path& destino, std::string_view datos, Enlace enlace,
                           std::string* error = nullptr, bool duradero = true);

bool LeeArchivo(const fs::path& origen, std::string& datos);
// A file whose format does not bound its size (ini and language files, the
// journals): one larger than `maximo` bytes is not read, nor anything but a
// plain file, nor one that changes size while it is read (another program
// writing it: what was read would be a text the file never held whole).
// `error` says why it was not read. `Enlace::Reemplaza` reads a name of the
// program's own, where a symbolic link is no one's to follow: a link is
// refused, dangling or not.
enum class Lectura { Leido, NoExiste, Ilegible };
Lectura LeeArchivoAcotado(const fs::path& origen, std::string& datos, std::uintmax_t maximo, Enlace enlace,
                          std::string* error = nullptr);

// The file a save to `p` must replace: `p` itself, or the file its symbolic
// link (or chain of links) points to, relative targets taken from the link's
// folder. Replacing the link itself would leave its target behind.
fs::path DestinoDeEscritura(const fs::path& p);
// Flushes a folder's entries to disk, as the disk probe allows: the one
// flush of a folder, whoever asks for it. False (errno set) when the disk
// did not confirm them. The folder is `dir`, opened here, or the descriptor
// `fd` of it already open (a journal reaches its folders without following
// links), `dir` then naming it to the probe.
bool SincronizaCarpeta(const fs::path& dir);
bool SincronizaCarpeta(int fd, const fs::path& dir);

// ---- faults on purpose (tests) ----
// The steps that change files on disk. A probe a test installs runs before
// each: false makes the step fail as a full disk would, or with the error
// the probe sets in errno before it answers (a disk failing, EIO); a test may
// also end the process there, to play a kill right after the step before.
enum class PasoDisco { Escritura, Sincronizacion, Renombrado };
using SondaDisco = std::function<bool(PasoDisco paso, const fs::path& archivo)>;
// Installs `s` (empty: none) and returns the previous probe.
SondaDisco InstalaSondaDisco(SondaDisco s);
// For the writers: false when the probe fails this step, errno the error it
// set, else ENOSPC.
bool SondaPermite(PasoDisco paso, const fs::path& archivo);

// Byte-for-byte copy of `origen` onto `destino` (destination first, as the
// programs call it). 1 on success, 0 when the source cannot be read or the
// destination written; a failed copy never leaves a partial destination.
int CopiarArchivo(const std::string& destino, const std::string& origen, Enlace enlace);

} // namespace plat
